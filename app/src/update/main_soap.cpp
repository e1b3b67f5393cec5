/*
 * Asks the version service one question over SOAP and turns the answer into records. GetITessaly
 * picks and checks the address; GetVersionInfo then builds the request XML, sends it with
 * http_post and passes the body to parse_version_reply. A failed transfer or an answer of the
 * wrong structure raises Soap_Error, while a missing or unreadable field merely stays unset in its
 * record. Elements are found by local name, so the prefixes the server picks do not matter. The
 * one changeable state is the address override for tests.
 */
#include "update/main_soap.h"

#include <charconv>
#include <cstring>

#include "foundation/codepage.h"
#include "foundation/web_download.h"
#include "foundation/xml.h"

namespace soap {

// The service is not deployed yet: its address stays empty, which makes every check end at once
// without sending anything. The namespaces must match the service's contracts.
const char* const interface_namespace = "https://www.corvane.example/WebService";
const char* const data_contract_namespace =
    "http://schemas.datacontract.org/2004/07/TessalyPluginStore.Web.WebService";
const char* const envelope_namespace = "http://schemas.xmlsoap.org/soap/envelope/";

std::string soap_action(std::string_view operation) {
  return std::string(interface_namespace) + "/ITessaly/" + std::string(operation);
}

}  // namespace soap

namespace {

constexpr const char* kCompiledServiceAddress = "";

std::string& service_address_override() {
  static std::string address;
  return address;
}
// A flag apart from the address, so that an override with an empty address still counts as set and
// replaces the compiled one.
bool& service_address_overridden() {
  static bool overridden = false;
  return overridden;
}

// Works byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or above
// and match none of the cases. Each input character is handled once, so an added ampersand is not
// escaped again.
void append_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
}

// An unset value writes nothing, an empty one writes an empty element. The name goes out unescaped
// and must be a valid XML name.
void append_field(std::string& out, const char* name, const std::optional<std::string>& value) {
  if (!value) return;
  out += "<a:";
  out += name;
  out += '>';
  append_escaped(out, *value);
  out += "</a:";
  out += name;
  out += '>';
}

// The element name without its namespace prefix.
std::string_view local_name(const Xml_Tree_Node* node) {
  const char* name = node->name();
  if (name == nullptr) return {};
  // "s:Body" gives "Body", and a name without a colon is returned whole. The view points into the
  // node's own text, so it must not outlive the tree.
  const char* colon = std::strrchr(name, ':');
  return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

// Searches direct children only and returns the first match. The parent must not be null.
const Xml_Tree_Node* child(const Xml_Tree_Node* parent, std::string_view name) {
  for (auto* node = parent->first_child_node(); node != nullptr; node = node->next_sibling_node()) {
    if (local_name(node) == name) return node;
  }
  return nullptr;
}

std::string trimmed(const char* text) {
  if (text == nullptr) return {};
  std::string_view view(text);
  const size_t first = view.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = view.find_last_not_of(" \t\r\n");
  return std::string(view.substr(first, last - first + 1));
}

// The parser hands texts over in Windows-1250; the records keep UTF-8.
std::optional<std::string> text_field(const Xml_Tree_Node* parent, std::string_view name) {
  const Xml_Tree_Node* node = child(parent, name);
  if (node == nullptr) return std::nullopt;
  // An element without text is present but empty: it gives an empty string, whereas a missing
  // element gives nullopt.
  const char* text = node->text();
  return utf16_to_utf8(w1250_to_utf16(text != nullptr ? text : ""));
}

std::optional<int32_t> int_field(const Xml_Tree_Node* parent, std::string_view name) {
  const Xml_Tree_Node* node = child(parent, name);
  if (node == nullptr) return std::nullopt;
  const std::string text = trimmed(node->text());
  int32_t value = 0;
  const char* begin = text.c_str();
  // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
  if (!text.empty() && text[0] == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), value);
  // The number must fill the whole trimmed text: "12a", "1.5" and values beyond 32 bits all come
  // back as unset instead of being cut short.
  if (text.empty() || error != std::errc() || end != text.c_str() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::vector<uint8_t>> bytes_field(const Xml_Tree_Node* parent,
                                                std::string_view name) {
  const Xml_Tree_Node* node = child(parent, name);
  // Unlike in text_field, an element without text counts as unset here. The text needs no
  // conversion from Windows-1250, since base64 digits are plain ASCII.
  if (node == nullptr || node->text() == nullptr) return std::nullopt;
  return decode_base64(node->text());
}

ViewerVersion2 read_version(const Xml_Tree_Node* node) {
  ViewerVersion2 v;
  v.DownloadLink = text_field(node, "DownloadLink");
  v.Major = int_field(node, "Major");
  v.Minor = int_field(node, "Minor");
  v.Release = int_field(node, "Release");
  return v;
}

NotificationData2 read_notification(const Xml_Tree_Node* node) {
  NotificationData2 n;
  n.Description = text_field(node, "Description");
  n.Icon = bytes_field(node, "Icon");
  n.Id = int_field(node, "Id");
  n.Image = bytes_field(node, "Image");
  n.Link = text_field(node, "Link");
  n.Popup = int_field(node, "Popup");
  n.Title = text_field(node, "Title");
  return n;
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> decode_base64(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    digits += c;
  }
  // Counted after white space is dropped, so wrapped lines are accepted. Empty text passes and
  // gives an empty vector, not nullopt.
  if (digits.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  bytes.reserve(digits.size() / 4 * 3);
  for (size_t i = 0; i < digits.size(); i += 4) {
    const bool last = i + 4 == digits.size();
    int padding = 0;
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = digits[i + k];
      if (c == '=') {
        // Padding only at the end of the last group, and at most two.
        if (!last || k < 2) return std::nullopt;
        ++padding;
        // Six zero bits take the place of the missing digit, so the real digits keep their
        // position in the 24-bit group.
        group <<= 6;
        continue;
      }
      // A digit after padding, as in "TQ=A", makes the whole text invalid.
      if (padding > 0) return std::nullopt;
      const int value = base64_value(c);
      if (value < 0) return std::nullopt;
      group = (group << 6) | static_cast<uint32_t>(value);
    }
    // "TWE=" has the values 19, 22 and 4 plus one padding, which makes the group 0x4D6100. The
    // first two bytes, 0x4D and 0x61, are stored; the third is left out because padding is 1.
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
  }
  return bytes;
}

std::string build_version_request(const ClientVersion2& client) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  out += "<s:Envelope xmlns:s=\"";
  out += soap::envelope_namespace;
  out += "\"><s:Body><GetVersionInfo xmlns=\"";
  out += soap::interface_namespace;
  out += "\"><a:client xmlns:a=\"";
  out += soap::data_contract_namespace;
  out += "\">";
  // In the order of the data contract (alphabetical), each only when set.
  append_field(out, "Branding", client.Branding);
  append_field(out, "Guid", client.Guid);
  append_field(out, "Lang", client.Lang);
  if (client.Test) append_field(out, "Test", std::string(*client.Test ? "true" : "false"));
  append_field(out, "Version", client.Version);
  out += "</a:client></GetVersionInfo></s:Body></s:Envelope>";
  return out;
}

ServerVersion2 parse_version_reply(std::string_view xml) {
  Xml_Tree tree;
  std::string error;
  if (!xml_parse(tree, xml.data(), static_cast<int64_t>(xml.size()), &error)) {
    throw Soap_Error("answer is not XML: " + error);
  }
  const Xml_Tree_Node* envelope = tree.document_element();
  if (envelope == nullptr || local_name(envelope) != "Envelope") {
    throw Soap_Error("answer is no SOAP envelope");
  }
  const Xml_Tree_Node* body = child(envelope, "Body");
  if (body == nullptr) throw Soap_Error("answer has no body");
  // Tested before the response, so that the service's own error text reaches the exception instead
  // of the general message about a missing result.
  if (const Xml_Tree_Node* fault = child(body, "Fault")) {
    const auto text = text_field(fault, "faultstring");
    throw Soap_Error("SOAP fault: " + text.value_or(""));
  }
  const Xml_Tree_Node* response = child(body, "GetVersionInfoResponse");
  // A missing response is carried on as a null result, so both cases end in the same error below.
  const Xml_Tree_Node* result = response != nullptr ? child(response, "GetVersionInfoResult")
                                                     : nullptr;
  if (result == nullptr) throw Soap_Error("answer holds no GetVersionInfoResult");

  ServerVersion2 reply;
  if (const Xml_Tree_Node* list = child(result, "Notifications")) {
    for (auto* item = list->first_child_node(); item != nullptr;
         item = item->next_sibling_node()) {
      if (local_name(item) == "NotificationData") {
        reply.Notifications.push_back(read_notification(item));
      }
    }
  }
  // An absent element leaves the optional unset, which run_update_check treats as not newer. One
  // that is present without numbers gives a record that compares as 0.0.0.
  if (const Xml_Tree_Node* node = child(result, "latest")) reply.latest = read_version(node);
  if (const Xml_Tree_Node* node = child(result, "main")) reply.main = read_version(node);
  return reply;
}

ServerVersion2 ITessaly::GetVersionInfo(const ClientVersion2& client,
                                        const std::atomic<bool>* cancel) const {
  Http_Post_Request request;
  request.url = address_;
  request.body = build_version_request(client);
  // SOAP 1.1 expects the action in double quotes. CR LF separates the two headers, with none after
  // the last.
  request.request_headers = "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"" +
                            soap::soap_action("GetVersionInfo") + "\"";
  request.connect_ms = limits.connect_ms;
  request.total_ms = limits.total_ms;
  request.maximum = limits.maximum;
  // Only the pointer is passed on, so the flag must live until http_post returns; the update
  // worker ensures this by holding the flag through a shared_ptr.
  request.cancel = cancel;
  Http_Post_Reply reply;
  const Download_Result result = http_post(request, reply);
  if (result != Download_Result::ok) {
    throw Soap_Error(std::string("request failed: ") + download_result_name(result) +
                     " (HTTP " + std::to_string(reply.status) + ")");
  }
  return parse_version_reply(reply.body);
}

bool service_address_allowed(std::string_view address) {
  return download_address_allowed(address);
}

std::unique_ptr<ITessaly> GetITessaly(bool use_wsdl, const std::string& address) {
  if (use_wsdl) return nullptr;
  const std::string& chosen = address.empty() ? default_service_address() : address;
  // Null means that there is no usable service. run_update_check then returns its default outcome,
  // so a refused address ends like a check that found nothing.
  if (chosen.empty() || !service_address_allowed(chosen)) return nullptr;
  return std::make_unique<ITessaly>(chosen);
}

const std::string& default_service_address() {
  static const std::string compiled = kCompiledServiceAddress;
  return service_address_overridden() ? service_address_override() : compiled;
}

// Call this before a check starts: the worker reads both statics without a lock. GetITessaly hands
// the chosen address to the new service object, and later calls here affect the services made
// after them.
void set_service_address_for_tests(std::string address) {
  service_address_override() = std::move(address);
  service_address_overridden() = true;
}
