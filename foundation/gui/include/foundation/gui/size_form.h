#pragma once
// Base classes of the program's dialogs and tool windows: TOstForm (the library's root form)
// and TSizeForm (a minimum client size, the program-wide style applied before the form is
// shown, and the edits' insert mode as the application decides it).

#include <QDialog>

#include <functional>

// The program's form style: the tables its style routine applies (screen fonts and text
// elements, print fonts and text elements). Opaque here; the routine knows their types.
struct Form_Style_Params {
  const void* screen_fonts = nullptr;
  const void* print_elements = nullptr;
  const void* print_fonts = nullptr;
  const void* screen_elements = nullptr;
};

// Applies the style to a component (a form or one of its controls); `style_self` false styles
// only its children.
using Form_Style_Callback =
    std::function<void(QObject* component, bool style_self, const Form_Style_Params& params)>;

// True while a form is being moved or sized by the user; the library's controls postpone
// layout and background work meanwhile. The window system reports no start and end of such a
// drag on Linux, so the flag is raised by every move or size the window system reports for a
// form and lowered once none has come for a short while.
bool window_moving();
// Raises window_moving and restarts the quiet period that lowers it (main thread).
void note_window_move_or_size();
// Raises window_moving for as long as it lives (a routine that restyles a whole form at once) and
// lowers it at the end, however the routine ends.
class Window_Sizing_Scope {
 public:
  Window_Sizing_Scope();
  ~Window_Sizing_Scope();
  Window_Sizing_Scope(const Window_Sizing_Scope&) = delete;
  Window_Sizing_Scope& operator=(const Window_Sizing_Scope&) = delete;
};

class TOstForm : public QDialog {
 public:
  explicit TOstForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

class TSizeForm : public TOstForm {
 public:
  explicit TSizeForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // The form's client area is never made smaller than width x height (0 = no limit); the form's
  // current size is remembered as its design size.
  void set_min_size(int width, int height);
  int min_client_width() const { return min_width_; }
  int min_client_height() const { return min_height_; }
  int design_width() const { return design_width_; }
  int design_height() const { return design_height_; }

  // apply_style_to(this); called before the form is shown.
  virtual void apply_style();
  // Calls the registered style call-back with (component, true, this form's style
  // parameters); nothing without one.
  virtual void apply_style_to(QObject* component);
  // Insert mode of every edit, multi-line edit and combo box on the form.
  virtual void set_insert_mode(bool insert);

  // Registers the program-wide style; forms made afterwards take the parameters. An empty
  // call-back removes it.
  static void set_style_callback(Form_Style_Callback callback, const Form_Style_Params& params);

  const Form_Style_Params& style_params() const { return style_params_; }

  // Before the first show the edits get the application's insert mode; before every show the
  // style is applied.
  void setVisible(bool visible) override;

 protected:
  bool event(QEvent* event) override;

 private:
  Form_Style_Params style_params_;
  int min_width_ = 0;
  int min_height_ = 0;
  int design_width_ = 0;
  int design_height_ = 0;
  bool insert_mode_set_ = false;
};

// Gives the focus to `control` only when it and every parent up to its form are shown (not
// hidden) and enabled; otherwise nothing happens.
void set_active_control_safe(QWidget* control);
