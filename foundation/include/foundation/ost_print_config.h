#pragma once
// Print settings that grid printouts derive: output device, margins, copies, page range,
// orientation and three fonts.

#include <cstdint>
#include <string>

#include "foundation/ost_config.h"
#include "foundation/settings_property.h"

enum DEVICE_type : int32_t { DEV_PRINTER, DEV_PDF };

enum class Print_Orientation : int32_t { poPortrait, poLandscape };

// Font styles as bits of Font_Spec::Style.
enum Font_Style_Bit : uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as settings keep it; the GUI layer turns it into a real font.
struct Font_Spec {
  static constexpr int32_t k_black = 0;
  // The system's window-text colour (a system colour reference, not an RGB value).
  static constexpr int32_t k_window_text = static_cast<int32_t>(0xFF000008u);
  static constexpr int32_t k_central_european_charset = 238;

  Font_Spec() = default;
  Font_Spec(std::string name, int32_t size, uint32_t style)
      : Name(std::move(name)), Size(size), Style(style) {}

  std::string Name = "Arial";
  int32_t Size = 8;  // points
  uint32_t Style = 0;
  int32_t Charset = k_central_european_charset;
  int32_t Color = k_black;

  static const Property_Table<Font_Spec>& properties();
};

class Ost_print_config : public Ost_config {
 public:
  // Sets the print defaults, then reads the file at `path` (an empty path reads nothing).
  explicit Ost_print_config(std::u16string path);
  ~Ost_print_config() override;

  // Copies margins, device, copy and page fields, orientation and the three fonts.
  void assign(const Ost_print_config& source);

  void to_stream(Stream_Object& out) const override;
  // Also turns fonts whose colour is the window-text colour into black.
  void from_stream(const Stream_Object& in) override;

  static const Property_Table<Ost_print_config>& properties();

  DEVICE_type Device;
  int32_t MarginLeft;
  int32_t MarginTop;
  int32_t MarginRight;
  int32_t MarginBottom;
  int32_t CopyCount;
  int32_t FirstPageNumber;
  int32_t PageFrom;
  int32_t PageTo;
  Print_Orientation Orientation;
  Font_Spec FontTitle;
  Font_Spec FontNormal;
  Font_Spec FontHeader;

 protected:
  // Turns each font whose colour is the window-text colour into black (fonts of older files).
  void reset_font_colours();
};
