// STAND-IN until the XML module lands: writes the text with a local sink and reads nothing.
#include "ost_config_io.h"

#include "foundation/native_path.h"

namespace {

class String_Sink : public Settings_Xml_Sink {
 public:
  std::string text;
  void raw(std::string_view t) override { text += t; }
  void escaped(std::string_view t) override {
    for (char c : t) {
      switch (c) {
        case '"': text += "&quot;"; break;
        case '&': text += "&amp;"; break;
        case '\'': text += "&apos;"; break;
        case '<': text += "&lt;"; break;
        case '>': text += "&gt;"; break;
        case '\r': break;
        default: text += c;
      }
    }
  }
};

}  // namespace

std::string settings_document_text(const Ost_config& config) {
  String_Sink sink;
  sink.raw("<?xml version=\"1.0\"  encoding=\"none\"?>\n");
  Stream_Object object;
  config.to_stream(object);
  write_settings_object(sink, object, 0);
  return sink.text;
}

bool load_settings_document(const std::u16string&, Settings_Xml_Element&) { return false; }

std::filesystem::path settings_native_path(const std::u16string& path) {
  return std::filesystem::path(path_to_native(path));
}
