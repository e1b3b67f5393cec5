#pragma once
// The update check: each start runs one worker thread that waits 1,250 ms, asks the version
// service once, compares the versions with the running program's and hands exactly one outcome
// (5056, 5057 or 5060) to the poster. The worker holds no window and touches no state of the
// checker: its outcome travels in the posted value, and the GUI thread takes it with accept().
// start(), clear() and the destructor never wait: they cancel a running check and make its
// outcome stale; the next worker waits for its predecessor, which keeps the checks in order.
// Qt-free: the caller's poster turns outcomes into window events.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "update/main_soap.h"

// Messages of the main window that the check posts.
constexpr int k_update_available = 5056;
constexpr int k_newer_version_notice = 5057;
constexpr int k_update_check_done = 5060;

// One notice of the notifications gallery. Id 0 is the program-update notice. Glyph and picture
// are encoded images (PNG and the like); empty when there is none.
struct Notification {
  int32_t id = 0;
  int32_t popup_mode = 0;
  bool seen = false;
  std::u16string caption;
  std::u16string description;
  std::u16string link;
  std::vector<uint8_t> glyph;
  std::vector<uint8_t> picture;
};

struct Update_Outcome {
  int message = k_update_check_done;
  uint64_t generation = 0;
  std::vector<Notification> notices;
  std::string download_link;
};

// Called on the worker thread, at most once per start; must not block.
using Update_Poster = std::function<void(Update_Outcome&&)>;

// The running program's version as the comparison sees it.
struct Program_Version {
  int major = 0;
  int minor = 0;
  int release = 0;
  bool prerelease = false;
};

// The running program's version (0.0.0 when it cannot be read).
Program_Version running_program_version();

// What a check sends and how it runs; taken at start() on the GUI thread.
struct Update_Environment {
  Program_Version version;
  std::string lang;                          // ".language.id", UTF-8
  bool test = false;                         // the switch "-test"
  std::u16string id_folder;                  // folder of the installation id file "dat"
  std::string address;                       // "" = the compiled service address
  std::chrono::milliseconds delay{1250};     // before the request
  Soap_Limits limits;
};

// The environment of the running program: its version, language, switches and folders.
Update_Environment program_update_environment();

// True when `v` is newer than the running program (equal counts only for a pre-release).
bool is_newer_version(const ViewerVersion2& v, const Program_Version& running);

// The installation id (16 bytes, the GUID's Windows layout: Data1-3 little-endian, Data4 as
// is) from "dat" in `folder`, created with a new random id when missing. False when it could be
// neither read nor stored; the id then holds a new value that is not to be sent.
bool read_installation_id(std::array<uint8_t, 16>& id, const std::u16string& folder);
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper-case (the registry form without braces).
std::string installation_id_text(const std::array<uint8_t, 16>& id);

// The version text "M.m.r" of a reply record; unset numbers count as 0.
std::u16string version_caption(const ViewerVersion2& v);

// The whole check as the worker runs it (without the wait): the outcome's message, notices and
// link. Never throws; `cancel` breaks the request.
Update_Outcome run_update_check(const Update_Environment& environment,
                                const std::atomic<bool>* cancel);

class Ifc_Update {
 public:
  explicit Ifc_Update(Update_Poster poster);
  ~Ifc_Update();
  Ifc_Update(const Ifc_Update&) = delete;
  Ifc_Update& operator=(const Ifc_Update&) = delete;

  // Clears, then starts a new check with `environment` (the program's when not given).
  void start();
  void start(const Update_Environment& environment);
  // Frees the notices and cancels a running check, whose outcome is then dropped. The link and
  // has_result stay.
  void clear();
  // GUI thread: takes a posted outcome. False, and nothing changes, for a stale one.
  bool accept(Update_Outcome&& outcome);

  bool has_result() const { return has_result_; }
  std::vector<Notification>& notices() { return notices_; }
  const std::vector<Notification>& notices() const { return notices_; }
  const std::string& download_link() const { return download_link_; }
  uint64_t generation() const { return generation_; }

  // Waits up to `limit` until no worker of any checker runs; true when none does. For the
  // program's exit and for tests, never for a GUI reaction.
  static bool wait_for_workers(std::chrono::milliseconds limit);

 private:
  struct Gate;

  std::shared_ptr<Gate> gate_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::thread thread_;
  uint64_t generation_ = 0;
  bool has_result_ = false;
  std::vector<Notification> notices_;
  std::string download_link_;
};
