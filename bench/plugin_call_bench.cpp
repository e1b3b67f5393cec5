// plugin-call-bench [CALLS]: nanoseconds per call of a trivial exported function (get_selected_id)
// on the main thread and from a plug-in's own thread, against a direct call of the same method.
// The program's own plug-in host and exports, with one plug-in object registered by hand.
#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "exports/plugin_api.h"
#include "plugin_host/main_thread_call.h"
#include "plugin_host/plugin.h"
#include "plugin_host/handle_registry.h"
#include "plugin_host/plugin_container.h"
#include "plugin_host/shell.h"
#include "tool_start.h"

namespace {

// Carries one call through Qt's event queue. The shared pointer keeps the call alive until the
// event is destroyed, even if the poster has let go of its own reference by then.
class Call_Event : public QEvent {
 public:
  explicit Call_Event(std::shared_ptr<plugin::Main_Thread_Call> carried)
      : QEvent(QEvent::Type(5055)), call(std::move(carried)) {}
  std::shared_ptr<plugin::Main_Thread_Call> call;
};

// Registers itself as the container's shell for its own lifetime. A posted call becomes an event
// to this object, so Qt delivers it on the thread the object lives in, here the main thread, and
// event() hands it to the container there.
class Bench_Shell : public QObject, public plugin::Shell {
 public:
  explicit Bench_Shell(plugin::PluginContainer& c) : container(c) { c.set_shell(this); }
  ~Bench_Shell() override { container.set_shell(nullptr); }
  void post_plugin_call(std::shared_ptr<plugin::Main_Thread_Call> call) override {
    // postEvent may be called from another thread and takes ownership of the event, so nothing
    // here deletes it.
    QCoreApplication::postEvent(this, new Call_Event(std::move(call)));
  }
  bool event(QEvent* e) override {
    // The type test is what makes the cast below valid; other events go to QObject.
    if (e->type() != QEvent::Type(5055)) return QObject::event(e);
    container.dispatch_call(*static_cast<Call_Event*>(e)->call);
    return true;
  }
  plugin::PluginContainer& container;
};

// The best of five runs: the machine's other work only ever adds time.
double ns_per_call(long calls, const std::function<void()>& body) {
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double, std::nano> ns = std::chrono::steady_clock::now() - start;
    // The first run seeds the minimum, since best starts at 0 and no time would be below that.
    if (run == 0 || ns.count() < best) best = ns.count();
  }
  return best / double(calls);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char usage[] = "plugin-call-bench [CALLS]";
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  if (argc > 2 || (argc == 2 && is_option(argv[1]))) return print_usage(usage);
  const long calls = argc > 1 ? std::atol(argv[1]) : 2000000;
  QCoreApplication app(argc, argv);
  plugin::PluginContainer container;
  // Declared after the container so that it is destroyed first and can still clear the shell
  // pointer.
  Bench_Shell shell(container);
  plugin::Plugin object(container);
  const plugin::PluginHandle handle = plugin::handle_registry().add(object);
  // Collects every loop's sum, and the exit code reads it, so the measured calls have a used
  // result.
  std::atomic<uint64_t> sink{0};

  const double direct = ns_per_call(calls, [&] {
    uint64_t s = 0;
    for (long i = 0; i < calls; ++i) s += object.get_selected_id();
    sink += s;
  });
  const double main_thread = ns_per_call(calls, [&] {
    uint64_t s = 0;
    for (long i = 0; i < calls; ++i) s += plugin::api::get_selected_id(handle);
    sink += s;
  });
  // A hundredth of the calls, but at least one: 2000000 gives 20000, and 50 gives 1.
  const long worker_calls = calls / 100 > 0 ? calls / 100 : 1;
  // Each run's time also includes starting and joining the thread, spread over worker_calls.
  const double worker = ns_per_call(worker_calls, [&] {
    std::atomic<bool> done{false};
    std::thread t([&] {
      uint64_t s = 0;
      for (long i = 0; i < worker_calls; ++i) s += plugin::api::get_selected_id(handle);
      sink += s;
      // Set last, because the main thread stops delivering posted events once it sees this.
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents);
    t.join();
  });
  plugin::handle_registry().remove(handle);
  std::printf("direct_ns=%.1f\nmain_thread_export_ns=%.1f\nworker_export_ns=%.1f\n", direct,
              main_thread, worker);
  std::printf("main_thread_ratio=%.2f\n", main_thread / direct);
  return sink == 1 ? 1 : 0;
}
