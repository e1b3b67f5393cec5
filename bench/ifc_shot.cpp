// ifc-shot FILE OUT.png [--size WxH] [--view iso|top|front|side] [--edges on|off] [--bench]:
// loads a model through the real sequence (read, tree, geometry), shows it in a 3D view in a
// window of the size (run it under xvfb-run where there is no display), fits the view to the
// model and writes the complete frame as a PNG, drawn as a screenshot (never interrupted).
// Prints key=value lines: the file, the picture, products and triangles; with --bench also
// lists_s (display lists), first_frame_s and slices (the first frame drawn progressively),
// frame_s (a complete repaint), triangles_per_s and peak_rss_mb. Exit code 0 when the picture
// was written; otherwise non-zero with the reason on stderr.
#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_product.h"
#include "ifc/model_load.h"
#include "model_read.h"
#include "render/gl_display_list_compiler.h"
#include "render/gl_platform.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/product_colours.h"
#include "render/render.h"
#include "ui/headless_services.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: ifc-shot FILE OUT.png [--size WxH] [--view iso|top|front|side] "
               "[--edges on|off] [--bench]\n");
  return 2;
}

struct Options {
  std::string file;
  std::string out;
  int width = 1280;
  int height = 1024;
  std::string view = "iso";
  bool edges = true;
  bool bench = false;
};

bool parse(int argc, char** argv, Options& o) {
  if (argc < 3) return false;
  o.file = argv[1];
  o.out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--size") == 0 && has_value) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return false;
      if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) return false;
    } else if (std::strcmp(argv[i], "--view") == 0 && has_value) {
      o.view = argv[++i];
      if (o.view != "iso" && o.view != "top" && o.view != "front" && o.view != "side") return false;
    } else if (std::strcmp(argv[i], "--edges") == 0 && has_value) {
      const std::string value = argv[++i];
      if (value != "on" && value != "off") return false;
      o.edges = value == "on";
    } else if (std::strcmp(argv[i], "--bench") == 0) {
      o.bench = true;
    } else {
      return false;
    }
  }
  return true;
}

// The camera of each view: field of view (0 orthographic) and the tilt and turn angles.
struct View_Angles {
  const char* name;
  double field_of_view;
  double angle_y;
  double angle_z;
};

constexpr View_Angles views[] = {
    {"iso", 65, 30, -45},
    {"top", 0, 90, 90},
    {"front", 0, 0, 90},
    {"side", 0, 0, 0},
};

void place_camera(IfcRenderer& view, const std::string& name) {
  for (const View_Angles& v : views) {
    if (name != v.name) continue;
    view.camera.field_of_view = v.field_of_view;
    view.camera.angle_x = 0;
    view.camera.angle_y = v.angle_y;
    view.camera.angle_z = v.angle_z;
  }
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Builds every product's display lists and colours them, as the first frame would.
uint64_t build_lists(IfcRenderer& view) {
  Gl_Display_List_Compiler compiler;
  uint64_t triangles = 0;
  for (Ifc_Product* product : view.products) {
    if (product->lists_stale) product->build_display_lists(compiler);
    if (product_colour_function) product_colour_function(*product, view.view_options);
    for (const IfcGeometricObject& record : product->geometric_records())
      triangles += record.triangle_count;
    for (const IfcMappedObject& instance : product->mapped_records())
      if (instance.shared) triangles += instance.shared->triangle_count;
  }
  return triangles;
}

// Draws frames without the screenshot flag until one is complete; the number of paints.
int progressive_frame(IfcRenderer& view) {
  int slices = 0;
  view.invalidate(false);
  do {
    view.control->grabFramebuffer();
    ++slices;
  } while (view.stage < view.stage_count && slices < 100000);
  return slices;
}

QImage screenshot(IfcRenderer& view) {
  view.offscreen_render = true;
  view.offscreen_mode = 0;
  view.invalidate(false);
  QImage image = view.control->grabFramebuffer();
  view.offscreen_render = false;
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return usage();
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "ifc-shot needs a display: run it under xvfb-run -a\n");
    return 1;
  }
  OpenGL::prepare_gl_platform();
  QApplication app(argc, argv);

  Headless_Services services;
  Scoped_Ui_Services installed(services);
  geometry_init();
  Model_Load_Options load_options;
  load_options.until = Model_Load_Until::geometry;
  Model_Load load = load_model(utf8_to_utf16(o.file), load_options);
  if (!load.read_ok || !load.built || !load.tree) {
    std::fprintf(stderr, "%s\n",
                 load.error.empty() ? "the model did not load" : load.error.c_str());
    release_model_load(load);
    return 1;
  }

  int exit_code = 0;
  {
    QWidget window;
    window.setWindowTitle("ifc-shot");
    IfcRenderer view(&window, 0);
    window.resize(o.width, o.height);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!view.render && waited.elapsed() < 10000) app.processEvents(QEventLoop::AllEvents, 50);
    if (!view.render || !view.make_current()) {
      std::fprintf(stderr, "no OpenGL context for the view\n");
      release_model_load(load);
      return 1;
    }
    view.view_options.edges = o.edges;
    view.set_model(load.tree.get());
    place_camera(view, o.view);

    const auto lists_start = std::chrono::steady_clock::now();
    const uint64_t triangles = build_lists(view);
    const double lists_s = seconds_since(lists_start);

    glViewport(0, 0, view.render->viewport_width(), view.render->viewport_height());
    view.zoom_to_box(view.model_box.min, view.model_box.max, 40);
    view.sort_by_depth();

    double first_frame_s = 0;
    int slices = 0;
    if (o.bench) {
      const auto start = std::chrono::steady_clock::now();
      slices = progressive_frame(view);
      first_frame_s = seconds_since(start);
    }
    const auto frame_start = std::chrono::steady_clock::now();
    const QImage image = screenshot(view);
    const double frame_s = seconds_since(frame_start);

    const bool saved = !image.isNull() && image.save(QString::fromStdString(o.out), "PNG");
    std::printf("file=%s\npicture=%s\nsize=%dx%d\nproducts=%zu\ntriangles=%llu\n", o.file.c_str(),
                o.out.c_str(), image.width(), image.height(), view.products.size(),
                static_cast<unsigned long long>(triangles));
    if (o.bench) {
      std::printf(
          "read_s=%.3f\ntree_s=%.3f\ngeometry_s=%.3f\nlists_s=%.3f\nfirst_frame_s=%.3f\n"
          "slices=%d\nframe_s=%.3f\ntriangles_per_s=%.0f\npeak_rss_mb=%.1f\n",
          load.read_s, load.tree_s, load.geometry_s, lists_s, first_frame_s, slices, frame_s,
          frame_s > 0 ? double(triangles) / frame_s : 0.0, peak_rss_mb());
    }
    if (!saved) {
      std::fprintf(stderr, "the picture could not be written to %s\n", o.out.c_str());
      exit_code = 1;
    }
    // The model's display lists go while the view's context still exists.
    view.make_current();
    view.set_model(nullptr);
    release_model_load(load);
  }
  return exit_code;
}
