/*
 * Runs the update check on worker threads and brings its result back to the GUI thread. start()
 * cancels the earlier check and launches a worker that joins its predecessor, waits out the delay,
 * calls run_update_check and posts the outcome through the Gate; accept() then takes it if its
 * generation is still current. Checker and worker share just the gate and the cancel flag, both
 * held by shared_ptr, so a detached worker can outlive its checker. A process-wide count of
 * workers lets the exit wait for them.
 */
#include "update/ifc_update.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

#include "foundation/codepage.h"
#include "foundation/localisation.h"
#include "foundation/shell_paths.h"
#include "foundation/shell_services.h"
#include "foundation/version_info.h"

namespace {

// Counts the running workers of every checker, for wait_for_workers.
struct Worker_Count {
  std::mutex mutex;
  std::condition_variable changed;
  // Raised by start() before the thread exists and lowered as the worker's last step, so a wait
  // begun right after start() already covers the new check.
  int running = 0;
};
Worker_Count& worker_count() {
  static Worker_Count count;
  return count;
}

// Sleeps in short slices; false when cancelled meanwhile.
bool wait_unless_cancelled(std::chrono::milliseconds delay, const std::atomic<bool>& cancel) {
  const auto end = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < end) {
    if (cancel.load()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Catches a cancel that came during the last slice; with a zero delay the loop is skipped and
  // this is the one test.
  return !cancel.load();
}

std::string version_text(const Program_Version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.release);
}

}  // namespace

// The poster behind a lock: the checker's destructor closes it, after which no worker posts.
struct Ifc_Update::Gate {
  // Held by the worker while it posts and by the destructor while it closes the gate, so a post in
  // progress ends before the checker is gone. A poster must not destroy the checker from inside
  // its call: that would lock this mutex twice.
  std::mutex mutex;
  bool open = true;
  Update_Poster poster;
};

Program_Version running_program_version() {
  Program_Version version;
  try {
    VersionInfo& v = program_version();
    version = {v.major(), v.minor(), v.release(), v.is_prerelease()};
  } catch (const Version_Exception&) {
    // Without a readable version the check compares against 0.0.0.
  }
  return version;
}

Update_Environment program_update_environment() {
  Update_Environment environment;
  environment.version = running_program_version();
  environment.lang = utf16_to_utf8(global_strings().get(k_language_id_key));
  environment.test = is_command_line_switch("-test");
  environment.id_folder = special_folder(special_folder_all_users) + u"/Corvane View";
  return environment;
}

bool is_newer_version(const ViewerVersion2& v, const Program_Version& running) {
  const int major = v.Major.value_or(0);
  const int minor = v.Minor.value_or(0);
  const int release = v.Release.value_or(0);
  if (running.major != major) return running.major < major;
  if (running.minor != minor) return running.minor < minor;
  if (running.release != release) return running.release < release;
  // A final release of the running pre-release's own number replaces it.
  return running.prerelease;
}

bool read_installation_id(std::array<uint8_t, 16>& id, const std::u16string& folder) {
  const std::filesystem::path dir(utf16_to_utf8(folder));
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const std::filesystem::path file = dir / "dat";
  if (std::FILE* in = std::fopen(file.c_str(), "rbe")) {
    // Reads one item of 16 bytes, so the result is 1 only for a complete id. A shorter file counts
    // as missing and is replaced by a new id below.
    const size_t read = std::fread(id.data(), id.size(), 1, in);
    std::fclose(in);
    if (read == 1) return true;
  }
  std::random_device random;
  for (size_t i = 0; i < id.size(); i += 4) {
    const uint32_t value = random();
    for (size_t k = 0; k < 4; ++k) id[i + k] = static_cast<uint8_t>(value >> (8 * k));
  }
  // A random (version 4) GUID: Data3's top nibble is 4, Data4's first byte starts with bits 10.
  id[7] = static_cast<uint8_t>((id[7] & 0x0F) | 0x40);
  id[8] = static_cast<uint8_t>((id[8] & 0x3F) | 0x80);
  std::FILE* out = std::fopen(file.c_str(), "wbe");
  if (out == nullptr) return false;
  const bool written = std::fwrite(id.data(), id.size(), 1, out) == 1;
  // fclose writes out buffered bytes, so its failure counts too. It stands first so that the file
  // is closed even after a failed fwrite.
  return std::fclose(out) == 0 && written;
}

std::string installation_id_text(const std::array<uint8_t, 16>& id) {
  // Data1 to Data3 are stored lowest byte first: the bytes 78 56 34 12 print as 12345678.
  const uint32_t data1 = static_cast<uint32_t>(id[0]) | static_cast<uint32_t>(id[1]) << 8 |
                         static_cast<uint32_t>(id[2]) << 16 | static_cast<uint32_t>(id[3]) << 24;
  const unsigned data2 = id[4] | id[5] << 8;
  const unsigned data3 = id[6] | id[7] << 8;
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", data1,
                data2, data3, id[8], id[9], id[10], id[11], id[12], id[13], id[14], id[15]);
  return text;
}

std::u16string version_caption(const ViewerVersion2& v) {
  return utf8_to_utf16(std::to_string(v.Major.value_or(0)) + "." +
                       std::to_string(v.Minor.value_or(0)) + "." +
                       std::to_string(v.Release.value_or(0)));
}

Update_Outcome run_update_check(const Update_Environment& environment,
                                const std::atomic<bool>* cancel) {
  Update_Outcome outcome;
  try {
    const std::unique_ptr<ITessaly> service = GetITessaly(false, environment.address);
    if (!service) return outcome;
    service->limits = environment.limits;
    ClientVersion2 client;
    std::array<uint8_t, 16> id{};
    // If the id could not be stored, Guid stays unset and the request leaves it out; otherwise
    // each check would report a different installation.
    if (read_installation_id(id, environment.id_folder)) client.Guid = installation_id_text(id);
    client.Branding = "CORVANE";
    client.Test = environment.test;
    client.Version = version_text(environment.version);
    client.Lang = environment.lang;
    const ServerVersion2 reply = service->GetVersionInfo(client, cancel);

    const bool main_newer = reply.main && is_newer_version(*reply.main, environment.version);
    // Looked at only when main is not newer, so a newer main decides the message and there is at
    // most one notice.
    const bool latest_newer =
        !main_newer && reply.latest && is_newer_version(*reply.latest, environment.version);
    if (main_newer || latest_newer) {
      // Both take the notice and the link from the newest published version.
      const ViewerVersion2 latest = reply.latest.value_or(ViewerVersion2{});
      Notification notice;
      notice.caption = version_caption(latest);
      outcome.notices.push_back(std::move(notice));
      // Only an https link may ever be downloaded.
      const std::string link = latest.DownloadLink.value_or("");
      // rfind from position 0 tests just the prefix. A rejected link leaves download_link empty,
      // but the notice still goes out.
      if (link.rfind("https://", 0) == 0 && service_address_allowed(link)) {
        outcome.download_link = link;
      }
      outcome.message = main_newer ? k_update_available : k_newer_version_notice;
    }
  } catch (const std::exception&) {
    // Any failure ends the check quietly with "done".
    outcome = Update_Outcome{};
  }
  return outcome;
}

Ifc_Update::Ifc_Update(Update_Poster poster)
    : gate_(std::make_shared<Gate>()), cancel_(std::make_shared<std::atomic<bool>>(false)) {
  gate_->poster = std::move(poster);
}

Ifc_Update::~Ifc_Update() {
  {
    std::lock_guard lock(gate_->mutex);
    gate_->open = false;
  }
  cancel_->store(true);
  // Never waited for here: the worker ends by itself once it sees the cancel.
  if (thread_.joinable()) thread_.detach();
}

void Ifc_Update::clear() {
  notices_.clear();
  cancel_->store(true);
  // An outcome posted before the cancel may still be on its way; the new number makes accept()
  // refuse it.
  ++generation_;
}

void Ifc_Update::start() { start(program_update_environment()); }

void Ifc_Update::start(const Update_Environment& environment) {
  clear();
  // A new flag rather than the old one reset: the predecessor still holds the old flag and must go
  // on seeing its cancel.
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard lock(worker_count().mutex);
    ++worker_count().running;
  }
  // The captures are built before thread_ is assigned, so moving the old thread into predecessor
  // leaves thread_ empty; assigning over a joinable std::thread would end the program. The checker
  // itself is not captured, as it may be destroyed first.
  thread_ = std::thread([gate = gate_, cancel = cancel_, generation = generation_, environment,
                         predecessor = std::move(thread_)]() mutable {
    if (predecessor.joinable()) predecessor.join();
    // No service: nothing is sent and the check is done at once.
    const bool has_service = !(environment.address.empty() ? default_service_address()
                                                           : environment.address)
                                  .empty();
    if (!has_service || wait_unless_cancelled(environment.delay, *cancel)) {
      Update_Outcome outcome = has_service ? run_update_check(environment, cancel.get())
                                           : Update_Outcome{};
      outcome.generation = generation;
      std::lock_guard lock(gate->mutex);
      // The cancel is tested again because it may have come during the request.
      if (gate->open && !cancel->load() && gate->poster) gate->poster(std::move(outcome));
    }
    std::lock_guard lock(worker_count().mutex);
    --worker_count().running;
    worker_count().changed.notify_all();
  });
}

bool Ifc_Update::accept(Update_Outcome&& outcome) {
  if (outcome.generation != generation_) return false;
  has_result_ = true;
  notices_ = std::move(outcome.notices);
  // A check that ends with "done" keeps the link found earlier, although the notices are replaced
  // either way.
  if (outcome.message != k_update_check_done) download_link_ = std::move(outcome.download_link);
  return true;
}

bool Ifc_Update::wait_for_workers(std::chrono::milliseconds limit) {
  std::unique_lock lock(worker_count().mutex);
  // The wait releases the mutex, so workers can lower the count meanwhile. The predicate is tested
  // first, which returns at once when nothing runs, and again at the time limit for the result.
  return worker_count().changed.wait_for(lock, limit, [] { return worker_count().running == 0; });
}
