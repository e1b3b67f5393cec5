#pragma once
// The grids' share of one run of the program: the layout settings, the export dialog and the
// sizes every grid follows. Whoever runs grids (the program's context, a test, a tool) owns one
// and puts it in force for as long as a `Grids_Context_Scope` lives; the grids read the context
// in force (main thread only). Without one they take the defaults: no layouts are kept and the
// export command is hidden.
//
// The grids' class-wide names (`Ost_standard_grid::touchMode`, `minColumnWidth`,
// `touchModeMargin`, `Ost_column_grid::SaveDialog`, `config::GridsConfig::Current`) are doors
// onto the context in force: they hold nothing themselves.
#include <stdexcept>
#include <type_traits>

class Ost_save_dialog;
namespace config {
class GridsConfig;
}

struct Grids_Context {
  config::GridsConfig* layouts = nullptr;  // "grids.cfg"; none: layouts are not kept
  Ost_save_dialog* save_dialog = nullptr;  // the export's dialog; none: no export command
  bool touch_mode = false;                 // taller rows and wider sizing grips
  int min_column_width = 10;               // pixels: the narrowest a fitted column gets
  int touch_mode_margin = 4;               // pixels above and below a row's text in touch mode
};

// The context in force, or the defaults when none is.
const Grids_Context& grids_context();
// The context in force; null when none is.
Grids_Context* grids_context_in_force();

// Puts a context in force for its lifetime; the one in force before comes back at its end.
// Scopes end in the reverse order of their start.
class Grids_Context_Scope {
 public:
  explicit Grids_Context_Scope(Grids_Context& context);
  ~Grids_Context_Scope();
  Grids_Context_Scope(const Grids_Context_Scope&) = delete;
  Grids_Context_Scope& operator=(const Grids_Context_Scope&) = delete;

 private:
  Grids_Context* previous_;
};

// A class-wide name of the grids for one part of the context in force: reading it gives that
// part (the default without a context), writing it sets the part. A write with no context in
// force has nowhere to go and throws std::logic_error.
template <class T, T Grids_Context::*Part>
class Grids_Setting {
 public:
  operator T() const { return grids_context().*Part; }
  T operator->() const
    requires std::is_pointer_v<T>
  {
    return grids_context().*Part;
  }
  Grids_Setting& operator=(T value) {
    Grids_Context* context = grids_context_in_force();
    if (context == nullptr)
      throw std::logic_error("a grid setting written with no grids context in force");
    context->*Part = value;
    return *this;
  }
};
