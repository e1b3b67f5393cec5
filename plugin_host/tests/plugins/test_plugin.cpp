// The test suite's plug-ins: one source, built as several libraries that differ by TEST_PLUGIN_*
// definitions (interface version, missing entry points, throwing, an own thread, one left running
// after the unload). They bind the program's functions by name, as real plug-ins do, and keep a
// log the tests read through their own test_* exports.
#define PLUGIN_ABI_NO_PROTOTYPES
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plugin_host/plugin_abi.h"

#ifndef TEST_PLUGIN_MAJOR
// The guard lets a build pass its own number with -D; without one the library reports 5.16.
#define TEST_PLUGIN_MAJOR 5
#endif
#ifndef TEST_PLUGIN_MINOR
#define TEST_PLUGIN_MINOR 16
#endif

// extern "C" keeps the plain name a lookup by name needs, and default visibility exports it even
// from a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Set first thing in on_plugin_load; every later call to the program passes it, from the worker
// thread too.
PluginHandle handle = nullptr;
// Each entry ends in ';', as in "load1;model;draw;". test_log() hands out this string's own
// buffer, so its pointer holds only until the next append or clear.
std::string event_log;
// Hooks the tests set: called inside the callback of the event with the same index.
enum Event { ev_model_load, ev_save_qpf, ev_selection, ev_hover, ev_draw, ev_click, ev_measure, ev_tab, ev_count };
void (*hooks[ev_count])(void*) = {};
void* hook_data[ev_count] = {};

// RTLD_DEFAULT searches the global scope, program first, so the program must export its functions
// dynamically. An unknown name gives null, and callers call the result at once, so each name must
// exist.
template <class F>
F bind(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Every event callback passes through here. The entry is written and the hook run before a variant
// throws or sleeps, so the log shows the event even when the callback fails.
void record(Event e, const char* text) {
  event_log += text;
  event_log += ';';
  if (hooks[e]) hooks[e](hook_data[e]);
#ifdef TEST_PLUGIN_THROWS
  if (e == ev_selection || e == ev_draw) throw std::runtime_error("broken on purpose");
#endif
#ifdef TEST_PLUGIN_THROWS_ALWAYS
  throw std::runtime_error("broken in every callback");
#endif
#ifdef TEST_PLUGIN_SLOW_DRAW
  if (e == ev_draw) std::this_thread::sleep_for(std::chrono::milliseconds(200));
#endif
}

#ifdef TEST_PLUGIN_DRAWS
// Markers on the objects whose GlobalIds TEST_PLUGIN_ANCHORS lists (comma-separated): a sphere,
// a view-cone pyramid, an icon (the PNG TEST_PLUGIN_ICON names) and a label, each pickable.
std::vector<ObjectId> anchors;

// Runs at each model load and starts from an empty list, so ids of an earlier model don't linger.
void find_anchors() {
  anchors.clear();
  const char* list = std::getenv("TEST_PLUGIN_ANCHORS");
  auto calculate = bind<PluginFn_calculate_object_id>("calculate_object_id");
  for (std::string rest = list ? list : ""; !rest.empty();) {
    // For "A,B" the first pass takes "A" and leaves "B"; the second finds no comma, takes the
    // whole rest and ends the loop. A trailing comma adds nothing, a double one passes an empty
    // name.
    const size_t comma = rest.find(',');
    anchors.push_back(calculate(handle, rest.substr(0, comma).c_str()));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  if (const char* icon = std::getenv("TEST_PLUGIN_ICON")) {
    // Widens byte by byte without decoding UTF-8, so the path must be ASCII.
    std::u16string path(icon, icon + std::char_traits<char>::length(icon));
    bind<PluginFn_load_icon_image>("load_icon_image")(handle, path.c_str());
  }
}

void draw_markers() {
  auto set_id = bind<PluginFn_set_draw_object_id>("set_draw_object_id");
  for (size_t i = 0; i < anchors.size(); ++i) {
    const ObjectPos at{anchors[i], 0.5, 0.5, 0.5};
    // Each anchor takes four consecutive draw ids, starting at 1: anchor 0 has 1 to 4, anchor 1
    // has 5 to 8. The id is set before each shape so that a click can tell the shapes apart.
    set_id(handle, int32_t(i * 4 + 1));
    const DrawSphereInfo sphere{{anchors[i], 0.4, 0.4, 8.4}, 0xFF2020E0u, 0.45f};
    bind<PluginFn_draw_sphere>("draw_sphere")(handle, &sphere);
    set_id(handle, int32_t(i * 4 + 2));
    // Zeroed first, since the rotations not set below must be 0.
    DrawPyramidInfo cone{};
    cone.apex = {anchors[i], 0.4, -1.4, 8.4};
    cone.rotation_z = 90;
    cone.length = 1.2f;
    cone.horizontal_angle = 50;
    cone.vertical_angle = 35;
    cone.face_color = 0x9020C0F0u;
    cone.edge_color = 0xFF000000u;
    bind<PluginFn_draw_pyramid>("draw_pyramid")(handle, &cone);
    set_id(handle, int32_t(i * 4 + 3));
    const DrawIconInfo icon{{anchors[i], 0.4, 0.4, 9.2}, 0, 28, 1};
    bind<PluginFn_draw_icon>("draw_icon")(handle, &icon);
    set_id(handle, int32_t(i * 4 + 4));
    const DrawLabelInfo label{{255, 240, 170}, {}, {anchors[i], 0.4, 0.4, 9.6}, u"Marker",
                              u"checked by the plug-in", 1, 0};
    bind<PluginFn_draw_label>("draw_label")(handle, &label);
    (void)at;
  }
}
#endif

void cb_model_load() {
  // Comes before find_anchors(), so a hook still sees the anchors of the previous model, and a
  // throwing variant never refreshes them.
  record(ev_model_load, "model");
#ifdef TEST_PLUGIN_DRAWS
  find_anchors();
#endif
}
void cb_save_qpf() { record(ev_save_qpf, "save"); }
void cb_selection() { record(ev_selection, "selection"); }
void cb_hover() { record(ev_hover, "hover"); }
void cb_draw() {
  record(ev_draw, "draw");
#ifdef TEST_PLUGIN_DRAWS
  draw_markers();
#endif
}
void cb_click() { record(ev_click, "click"); }
void cb_measure() { record(ev_measure, "measure"); }
void cb_tab() { record(ev_tab, "tab"); }

#ifdef TEST_PLUGIN_WORKER
std::thread worker;
std::atomic<bool> stop{false};
std::atomic<int> rounds{0};
std::atomic<uint64_t> worker_selected_id{0};
// Stays -1 until the first round has stored what get_clicked_pos returned.
std::atomic<int> worker_main_only{-1};

// Calls the program from a foreign thread without pause until stop is set. It leaves event_log
// alone, which has no lock; results go out through the atomics only.
void work() {
  auto get_selected_id = bind<PluginFn_get_selected_id>("get_selected_id");
  auto need_save_qpf = bind<PluginFn_need_save_qpf>("need_save_qpf");
  auto get_clicked_pos = bind<PluginFn_get_clicked_pos>("get_clicked_pos");
  auto on_measure_change = bind<PluginFn_on_measure_change>("on_measure_change");
  while (!stop) {
    worker_selected_id = get_selected_id(handle);
    PickPos pos{};
    worker_main_only = get_clicked_pos(handle, &pos);
    need_save_qpf(handle, true);
    on_measure_change(handle, &cb_measure);
    // Counted last: once rounds is at least 1, both results above have been stored.
    ++rounds;
  }
}
#endif

#ifdef TEST_PLUGIN_LEAVES_THREAD
// A thread of the plug-in's own that its unload neither stops nor waits for: once the library is
// freed, it runs on in code that is no longer mapped.
void run_on() {
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
#endif

}  // namespace

// The misspelt name is part of the interface: the program looks it up in this form, so correcting
// it would hide the function. The TEST_PLUGIN_UNTOUCHED build leaves the record as the caller
// filled it.
EXPORT void get_api_verion(const ApiVersion* host, ApiVersion* own) {
  (void)host;
#ifndef TEST_PLUGIN_UNTOUCHED
  own->major = TEST_PLUGIN_MAJOR;
  own->minor = TEST_PLUGIN_MINOR;
#else
  (void)own;
#endif
}

EXPORT void get_plugin_info(PluginInfoStrings* info) {
  info->name = u"Test plug-in";
  info->producer = u"Corvane tests";
#ifdef TEST_PLUGIN_DATA_FOLDER
  // Static because data_folder points into it after the return. With the variable unset the text
  // is empty, not null.
  static std::u16string folder;
  if (const char* env = std::getenv("TEST_PLUGIN_DATA_FOLDER")) folder.assign(env, env + std::char_traits<char>::length(env));
  info->data_folder = folder.c_str();
#endif
  info->description = u"Own description";
}

// The handle and the log entry come before the deliberate throw, so a failed start still shows in
// the log but has registered no callback.
EXPORT void on_plugin_load(PluginHandle h, int32_t one, uintptr_t) {
  handle = h;
  event_log += "load" + std::to_string(one) + ";";
#ifdef TEST_PLUGIN_THROWS_ON_LOAD
  throw std::runtime_error("cannot start");
#endif
  // Exports work already here: register every callback.
  bind<PluginFn_on_model_load>("on_model_load")(h, &cb_model_load);
  bind<PluginFn_on_save_qpf>("on_save_qpf")(h, &cb_save_qpf);
  bind<PluginFn_on_selection_change>("on_selection_change")(h, &cb_selection);
  bind<PluginFn_on_hover>("on_hover")(h, &cb_hover);
  bind<PluginFn_on_draw>("on_draw")(h, &cb_draw);
  bind<PluginFn_on_draw_object_click>("on_draw_object_click")(h, &cb_click);
  bind<PluginFn_on_measure_change>("on_measure_change")(h, &cb_measure);
  bind<PluginFn_on_tab_change>("on_tab_change")(h, &cb_tab);
#ifdef TEST_PLUGIN_WORKER
  // Started only after handle is set, because work() reads it without a lock.
  worker = std::thread(work);
#endif
#ifdef TEST_PLUGIN_LEAVES_THREAD
  // Detached, since destroying a joinable std::thread would end the process.
  std::thread(run_on).detach();
#endif
}

#ifndef TEST_PLUGIN_NO_UNLOAD
EXPORT void on_plugin_unload() {
  event_log += "unload;";
#ifdef TEST_PLUGIN_WORKER
  // Must precede the join, which would otherwise wait forever. joinable() is false when loading
  // never got as far as starting the thread.
  stop = true;
  if (worker.joinable()) worker.join();
#endif
}
#endif

// Appends directly instead of through record(), so it has no hook and no variant throws here.
EXPORT void on_gui_colors_change() { event_log += "colors;"; }

// ---- for the tests

EXPORT const char* test_log() { return event_log.c_str(); }
EXPORT void test_clear_log() { event_log.clear(); }
EXPORT PluginHandle test_handle() { return handle; }
// The event number indexes both arrays unchecked, so it must be an Event value below ev_count. A
// null hook switches the call off.
EXPORT void test_set_hook(int event, void (*hook)(void*), void* data) {
  hooks[event] = hook;
  hook_data[event] = data;
}
#ifdef TEST_PLUGIN_WORKER
EXPORT int test_worker_rounds() { return rounds; }
EXPORT uint64_t test_worker_selected_id() { return worker_selected_id; }
EXPORT int test_worker_main_only() { return worker_main_only; }
#endif
