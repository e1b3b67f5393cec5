/*
 * Holds print settings and their fonts, described by property tables that tie each stored name to
 * a member and its default. Resetting, copying, reading and writing all go through these tables,
 * so a new setting needs a member and a table row. An object loads itself on construction and
 * saves itself on destruction.
 */
#include "foundation/ost_print_config.h"

#include <array>
#include <string_view>

namespace {

using Names = std::span<const std::string_view>;

constexpr std::array<std::string_view, 2> k_device_names = {"DEV_PRINTER", "DEV_PDF"};
constexpr std::array<std::string_view, 2> k_orientation_names = {"poPortrait", "poLandscape"};
constexpr std::array<std::string_view, 4> k_style_names = {"fsBold", "fsItalic", "fsUnderline",
                                                           "fsStrikeOut"};
constexpr int32_t k_max_margin = 1000;  // millimetres
constexpr int32_t k_max_page = 999999;

}  // namespace

const Property_Table<Font_Spec>& Font_Spec::properties() {
  using F = Font_Spec;
  // Built once, on the first call, and then shared, so the returned reference stays valid while
  // the program runs.
  static const Property_Table<F> table = {
      int_property<F>("Charset", &F::Charset, k_central_european_charset, 0, 255),
      int_property<F>("Color", &F::Color, k_black),
      ansi_property<F>("Name", &F::Name, "Arial"),
      int_property<F>("Size", &F::Size, 8, 1, 1000),
      set_property<F>("Style", &F::Style, 0, Names(k_style_names)),
  };
  return table;
}

const Property_Table<Ost_print_config>& Ost_print_config::properties() {
  using P = Ost_print_config;
  // Asking for the font table first means it is built before this one and, as statics are
  // destroyed in reverse order, also outlives it.
  const auto& font = Font_Spec::properties();
  static const Property_Table<P> table = {
      enum_property<P>("Device", &P::Device, DEV_PRINTER, Names(k_device_names)),
      int_property<P>("MarginLeft", &P::MarginLeft, 6, 0, k_max_margin),
      int_property<P>("MarginTop", &P::MarginTop, 6, 0, k_max_margin),
      int_property<P>("MarginRight", &P::MarginRight, 6, 0, k_max_margin),
      int_property<P>("MarginBottom", &P::MarginBottom, 6, 0, k_max_margin),
      int_property<P>("CopyCount", &P::CopyCount, 1, 1, 9999),
      int_property<P>("FirstPageNumber", &P::FirstPageNumber, 1, 0, k_max_page),
      int_property<P>("PageFrom", &P::PageFrom, 1, 1, k_max_page),
      int_property<P>("PageTo", &P::PageTo, 9999, 1, k_max_page),
      enum_property<P>("Orientation", &P::Orientation, Print_Orientation::poPortrait,
                       Names(k_orientation_names)),
      object_property<P>("FontTitle", &P::FontTitle, Font_Spec("Arial", 12, fsBold), font),
      object_property<P>("FontNormal", &P::FontNormal, Font_Spec("Arial", 8, 0), font),
      object_property<P>("FontHeader", &P::FontHeader, Font_Spec("Arial", 8, fsBold), font),
  };
  return table;
}

Ost_print_config::Ost_print_config(std::u16string path) : Ost_config(std::move(path)) {
  // Defaults must be set before loading, because load may find no file and its result is ignored
  // here. Loading belongs in this constructor: while the base is being built, this class's
  // from_stream cannot be reached yet.
  reset_properties(*this, properties());
  load();
}

// Saving has to happen here, while the members that to_stream reads still exist.
Ost_print_config::~Ost_print_config() { save_at_exit(); }

void Ost_print_config::assign(const Ost_print_config& source) {
  // Copies just what the table lists, so this object keeps its own file path.
  copy_properties(*this, source, properties());
}

void Ost_print_config::to_stream(Stream_Object& out) const {
  write_properties(*this, properties(), "", out.properties);
}

void Ost_print_config::from_stream(const Stream_Object& in) {
  read_properties(*this, properties(), in.properties);
  reset_font_colours();
}

void Ost_print_config::reset_font_colours() {
  // Goes through pointers so that the members themselves change. A stored window-text colour
  // becomes black after each read; other colours stay.
  for (Font_Spec* font : {&FontTitle, &FontNormal, &FontHeader}) {
    if (font->Color == Font_Spec::k_window_text) font->Color = Font_Spec::k_black;
  }
}
