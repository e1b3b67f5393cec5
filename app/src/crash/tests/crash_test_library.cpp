// A library the crash test child loads, calls into from a thread of its own and frees while the
// thread still runs in it, as a plug-in that leaves its thread running when it is unloaded.
#include <atomic>
#include <chrono>
#include <thread>

extern "C" __attribute__((visibility("default"))) void run_on(std::atomic<bool>* started) {
  started->store(true);
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
