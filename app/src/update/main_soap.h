#pragma once
// The client of the maker's version web service: one SOAP 1.1 operation, "GetVersionInfo",
// document/literal with wrapped parameters, sent as an HTTP POST with the answer kept in memory.
// Qt-free; runs on the update check's worker thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

// The interface namespace (the operation wrapper) and the data-contract namespace of the
// records, the parameter "client" and the result; SOAPAction = interface namespace +
// "/ITessaly/" + operation.
extern const char* const interface_namespace;
extern const char* const data_contract_namespace;
extern const char* const envelope_namespace;
std::string soap_action(std::string_view operation);

}  // namespace soap

// Every field has its own "set" state: only set fields are written, and a field missing from an
// answer (or one whose value does not parse) stays unset. Texts are UTF-8.
struct ClientVersion2 {
  std::optional<std::string> Branding;
  std::optional<std::string> Guid;
  std::optional<std::string> Lang;
  std::optional<bool> Test;
  std::optional<std::string> Version;
};

struct ViewerVersion2 {
  std::optional<std::string> DownloadLink;
  std::optional<int32_t> Major;
  std::optional<int32_t> Minor;
  std::optional<int32_t> Release;
};

struct NotificationData2 {
  std::optional<std::string> Description;
  std::optional<std::vector<uint8_t>> Icon;
  std::optional<int32_t> Id;
  std::optional<std::vector<uint8_t>> Image;
  std::optional<std::string> Link;
  std::optional<int32_t> Popup;
  std::optional<std::string> Title;
};

struct ServerVersion2 {
  std::vector<NotificationData2> Notifications;
  std::optional<ViewerVersion2> latest;
  std::optional<ViewerVersion2> main;
};

// A transport error, an HTTP error, a SOAP fault or an answer that is not the expected XML.
class Soap_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The request's envelope for "GetVersionInfo".
std::string build_version_request(const ClientVersion2& client);
// Reads an answer's envelope; throws Soap_Error for a fault or anything but the expected reply.
ServerVersion2 parse_version_reply(std::string_view xml);
// Strict base64 (standard alphabet, "=" padding, blanks between groups allowed); nothing for
// anything else.
std::optional<std::vector<uint8_t>> decode_base64(std::string_view text);

// Limits of one call: connection, whole request, largest answer.
struct Soap_Limits {
  int connect_ms = 4000;
  int total_ms = 20000;
  uint64_t maximum = 1 << 20;
};

class ITessaly {
 public:
  explicit ITessaly(std::string address) : address_(std::move(address)) {}
  // Sends the request; throws Soap_Error on any failure. `cancel` (may be null) breaks it.
  ServerVersion2 GetVersionInfo(const ClientVersion2& client,
                                const std::atomic<bool>* cancel = nullptr) const;
  const std::string& address() const { return address_; }
  Soap_Limits limits;

 private:
  std::string address_;
};

// True for an address the service may be reached at: https, or plain http only to the loopback
// host (127.0.0.1 or [::1]), which the tests' server uses.
bool service_address_allowed(std::string_view address);

// The interface at `address`, or the compiled service address when it is empty; null when the
// address is empty or not allowed. WSDL is not used by this client (use_wsdl gives null).
std::unique_ptr<ITessaly> GetITessaly(bool use_wsdl, const std::string& address);

// The compiled service address ("" until the service runs), unless tests set another.
const std::string& default_service_address();
void set_service_address_for_tests(std::string address);
