// app-shot [FILE] OUT.png [--size WxH] [--plugins DIR] [--bench] [--stop-after S] [--then FILE2]
// [--expand N]:
// the program's own start-up on a fresh settings folder, with the plug-ins of DIR when given;
// FILE opens as the open command opens it; once the view has finished its first complete frame
// the whole window (3D view included) is grabbed into OUT.png and the window is closed the
// ordinary way. Every modal message the program shows (a plug-in that fails) is answered by the
// tool and written to stderr. With --bench it prints each stage of the open and the first frame
// as NAME_s (wall seconds), NAME_s_pct (their share of total_s) and NAME_cpu_s (CPU seconds of
// all threads), and picture_s: from the open command to the first paint that showed the whole
// picture. --stop-after S presses the wait window's Stop S seconds into the open of FILE (FILE
// is then expected not to open); --then FILE2 opens FILE2 over it with the open command once
// FILE's first frame is done, and the picture and the figures are those of FILE2's open. With
// --bench the process's memory is printed too: after FILE's open (first_rss_mb) and at the end
// (rss_mb, heap_in_use_mb and heap_free_mb, the allocator's blocks in use and kept free), for
// comparing what a model released leaves behind with a fresh start on FILE2; list_workers and
// worker_lists: the view's display-list threads and the lists it took from them. --expand N
// expands the model tree's top N levels before the picture (through the side panel's expansion
// level, set to N + 1), so that deep nodes show.
// Needs a display: run it under xvfb-run -a.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/start_program.h"
#include "foundation/codepage.h"
#include "main_window.h"
#include "plugin_host/plugin.h"
#include "ui/ribbon/ribbon.h"
#include "render/ifc_renderer.h"
#include "foundation/cpu_time.h"
#include "ifc/model_memory.h"
#include "model_read.h"
#include "stage_times.h"
#include "ui/wait_dialog.h"
#include "window_bench.h"

namespace {

struct Options {
  std::string file;
  std::string out;
  int width = 1280;
  int height = 800;
  bool bench = false;
  std::string plugins;  // the plug-in folder; empty: the program's own
  double stop_after_s = -1;  // Stop pressed this long into FILE's open; < 0: never
  std::string then;          // opened over FILE afterwards
  int expand = 0;            // levels of the model tree expanded for the picture; 0: as opened
};

constexpr char k_usage[] =
    "app-shot [FILE] OUT.png [--size WxH] [--plugins DIR] [--bench] [--stop-after S] "
    "[--then FILE2] [--expand N]";

int usage() { return print_usage(k_usage); }

bool parse(int argc, char** argv, Options& o) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--bench") {
      o.bench = true;
    } else if (arg == "--plugins" && i + 1 < argc) {
      o.plugins = std::filesystem::absolute(argv[++i]).string();
    } else if (arg == "--stop-after" && i + 1 < argc) {
      char* end = nullptr;
      o.stop_after_s = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(o.stop_after_s >= 0) || o.stop_after_s > 3600)
        return false;
    } else if (arg == "--expand" && i + 1 < argc) {
      char* end = nullptr;
      const long levels = std::strtol(argv[++i], &end, 10);
      // The panel's expansion level goes up to 98.
      if (end == argv[i] || *end != '\0' || levels < 1 || levels > 97) return false;
      o.expand = int(levels);
    } else if (arg == "--then" && i + 1 < argc) {
      o.then = argv[++i];
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
      if (o.width < 200 || o.height < 150 || o.width > 8192 || o.height > 8192) return false;
    } else if (!arg.empty() && arg[0] == '-') {
      return false;
    } else {
      plain.push_back(arg);
    }
  }
  if (plain.size() == 1) o.out = plain[0];
  else if (plain.size() == 2) o.file = plain[0], o.out = plain[1];
  else return false;
  // Both name what is done to FILE's open.
  if (o.file.empty() && (o.stop_after_s >= 0 || !o.then.empty())) return false;
  return true;
}

bool stop_wanted = false;

// Presses the Stop of the load's wait window once it shows, from a timer of the application
// (the load lets the application's events through while it runs).
void press_stop_when_shown() {
  if (!stop_wanted) return;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* wait = dynamic_cast<Tdlg_wait_bar*>(widget);
    if (wait && wait->isVisible() && wait->stop_button() && wait->stop_button()->isVisible()) {
      wait->stop_button()->click();
      return;
    }
  }
  if (stop_wanted) QTimer::singleShot(10, [] { press_stop_when_shown(); });
}


}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer since_start;
  since_start.start();
  Options o;
  if (asks_for_help(argc, argv)) return print_usage(k_usage, true);
  if (!parse(argc, argv, o)) return usage();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "app-shot needs a display: run it under xvfb-run -a\n");
    return 1;
  }
  Fresh_Settings settings("app_shot");
  bool saved = false;
  bool opened = o.file.empty();
  double open_s = 0, frame_s = 0;
  // The process's CPU seconds (all threads) in the open command and in the wait for the frame.
  double open_cpu_s = 0, frame_cpu_s = 0;
  // Seconds from the start of the tool to the open command, and from the open command to the
  // first paint with some of the model drawn (-1: none came).
  double startup_s = 0, progressive_s = -1;
  // Seconds from the open command to the first paint that showed the whole picture (its pick
  // image may follow in a slice of its own), -1: none came.
  double picture_s = -1;
  bool frame_complete = false;
  Load_Stage_Times stages;
  double attach_s = 0, attach_cpu_s = 0;
  // The view's display-list workers and the lists it took from them by the picture.
  int list_workers = 0;
  size_t worker_lists = 0;
  // Resident memory after the first open's frame and at the end, and the allocator's figures.
  double first_rss_mb = 0, last_rss_mb = 0;
  Heap_Figures heap;
  std::size_t node_pool_blocks = 0, face_slabs = 0;
  std::string not_opened = o.file;
  Start_Hooks hooks;
  hooks.plugin_folder = utf8_to_utf16(o.plugins);
  hooks.on_shown = [&](Tfrm_ifc_view& window) {
    Modal_Answerer::install();
    window.resize(o.width, o.height);
    QApplication::processEvents();
    window.apply_panel_sizes();
    startup_s = since_start.elapsed() / 1000.0;
    QElapsedTimer clock;
    double cpu_start = 0;
    IfcRenderer* painted = window.get_renderer();
    IfcRenderer::Notify_Event after_paint;
    if (painted) {
      after_paint = painted->OnAfterPaint;
      painted->OnAfterPaint = [&](IfcRenderer& view) {
        if (after_paint) after_paint(view);
        const bool drew = view.frame.stage > Frame_Stage::opaque_faces || view.frame.stage_position > 0;
        if (progressive_s < 0 && !view.scene.products.empty() && drew)
          progressive_s = clock.elapsed() / 1000.0;
        if (picture_s < 0 && !view.scene.products.empty() &&
            view.frame.stage >= Frame_Stage::pick_image)
          picture_s = clock.elapsed() / 1000.0;
      };
    }
    bool model_loaded = false;
    window.get_plugins().after_model_loaded = [&] { model_loaded = true; };
    // FILE, then FILE2 over it: the figures kept are those of the last open.
    std::vector<std::string> files{o.file};
    if (!o.then.empty()) files.push_back(o.then);
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string& file = files[i];
      const bool stopped = i == 0 && o.stop_after_s >= 0;
      progressive_s = picture_s = -1;
      model_loaded = false;
      clock.start();
      cpu_start = process_cpu_seconds();
      if (stopped) {
        stop_wanted = true;
        QTimer::singleShot(int(o.stop_after_s * 1000), [] { press_stop_when_shown(); });
      }
      if (!file.empty()) opened = bool(window.load_file(utf8_to_utf16(file)));
      stop_wanted = false;
      // A stopped open is meant to fail; the open after it has to succeed.
      if (stopped) {
        if (opened) std::fprintf(stderr, "%s opened before it was stopped\n", file.c_str());
        opened = !opened;
      }
      open_s = clock.elapsed() / 1000.0;
      open_cpu_s = process_cpu_seconds() - cpu_start;
      stages = window.load_record().load_times;
      attach_s = window.load_record().attach_s;
      attach_cpu_s = window.load_record().attach_cpu_s;
      // The view's first complete frame: the model-loaded call after a load, else the empty frame.
      const bool model_expected = !file.empty() && !stopped;
      const auto done = [&] {
        IfcRenderer* view = window.get_renderer();
        if (!view || !view->render) return false;
        // Plug-ins may ask for another frame once the model is loaded: that one is shown.
        if (opened && model_expected)
          return model_loaded && (o.plugins.empty() || view->frame.complete());
        return view->frame.complete();
      };
      // The bound counts from the open's end: a slow open on a loaded machine leaves the frame
      // its whole time.
      QElapsedTimer waited;
      waited.start();
      while (!done() && waited.elapsed() < 600000) QApplication::processEvents(QEventLoop::AllEvents, 20);
      frame_complete = done();
      frame_s = clock.elapsed() / 1000.0 - open_s;
      frame_cpu_s = process_cpu_seconds() - cpu_start - open_cpu_s;
      if (i == 0) first_rss_mb = resident_mb();
      if (!opened) {
        not_opened = file;
        break;
      }
    }
    // The memory a model let go of is given back on a thread of its own.
    finish_model_memory_release();
    last_rss_mb = resident_mb();
    heap = heap_figures();
    node_pool_blocks = model_node_pool_blocks();
    face_slabs = model_face_slabs();
    // With plug-ins, the last tab a plug-in made is the one shown.
    if (!o.plugins.empty()) {
      for (const auto& loaded : window.get_plugins().loaded())
        if (!loaded->tabs.empty()) window.get_ribbon()->set_active_tab(loaded->tabs.back().id);
    }
    if (IfcRenderer* view = window.get_renderer()) {
      list_workers = view->list_worker_threads();
      worker_lists = view->lists_from_workers();
    }
    // As a user sets the panel's expansion level: N levels open, N + 1 shown.
    if (o.expand > 0) {
      if (auto* level = window.findChild<QSpinBox*>(QStringLiteral("spin_expand"))) {
        // The level acts on a change: one that shows already is stepped away from first.
        if (level->value() == o.expand + 1) level->setValue(o.expand + 2);
        level->setValue(o.expand + 1);
      } else {
        std::fprintf(stderr, "the model tree's expansion level was not found\n");
      }
    }
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    saved = !picture.isNull() && picture.save(QString::fromStdString(o.out), "PNG");
    window.get_plugins().after_model_loaded = nullptr;
    if (painted && window.get_renderer() == painted) painted->OnAfterPaint = after_paint;
    window.close();
  };
  set_start_hooks(hooks);
  char program[] = "corvane-view";
  char* program_argv[] = {program, nullptr};
  const int code = start_program(1, program_argv);
  if (o.bench) {
    // From the open command to the first complete frame (display lists included), by stage: wall
    // seconds, their share of the total, and the CPU seconds of all threads.
    const double total = open_s + frame_s;
    std::vector<Stage_Figure> figures;
    for (const Stage_Figure& f : stage_figures(stages)) figures.push_back(f);
    figures.push_back({"attach", attach_s, attach_cpu_s});
    figures.push_back({"first_frame", frame_s, frame_cpu_s});
    figures.push_back({"total", total, open_cpu_s + frame_cpu_s});
    for (const Stage_Figure& f : figures)
      std::printf("%s_s=%.3f\n%s_s_pct=%.1f\n%s_cpu_s=%.3f\n", f.name, f.wall_s, f.name,
                  total > 0 ? 100.0 * f.wall_s / total : 0.0, f.name, f.cpu_s);
    std::printf(
        "open_s=%.3f\nprogressive_frame_s=%.3f\npicture_s=%.3f\nframe_complete=%d\nstartup_s=%.3f\n"
        "peak_rss_mb=%.1f\nlist_workers=%d\nworker_lists=%zu\nfirst_rss_mb=%.1f\nrss_mb=%.1f\n"
        "heap_in_use_mb=%.1f\nheap_free_mb=%.1f\n",
        open_s, progressive_s, picture_s, frame_complete ? 1 : 0, startup_s, peak_rss_mb(),
        list_workers, worker_lists, first_rss_mb, last_rss_mb, heap.in_use_mb, heap.free_mb);
    std::printf("node_pool_blocks=%zu\nface_slabs=%zu\n", node_pool_blocks, face_slabs);
  }
  if (!opened) std::fprintf(stderr, "%s could not be opened\n", not_opened.c_str());
  if (!saved) std::fprintf(stderr, "the picture could not be written to %s\n", o.out.c_str());
  std::printf("picture=%s\nsize=%dx%d\n", o.out.c_str(), o.width, o.height);
  return code != 0 || !saved || !opened ? 1 : 0;
}
