// ifc-shot FILE OUT.png [--size WxH] [--view iso|top|front|side] [--edges on|off] [--bench]:
// loads a model through the real sequence (read, tree, geometry), shows it in a 3D view in a
// window of the size (run it under xvfb-run where there is no display), fits the view to the
// model and writes the complete frame as a PNG, drawn as a screenshot (never interrupted).
// Prints key=value lines: the file, the picture, products and triangles; with --bench also
// lists_s (display lists), first_frame_s and slices (the first frame drawn progressively),
// frame_s (a complete repaint), triangles_per_s and peak_rss_mb. Exit code 0 when the picture
// was written; otherwise non-zero with the reason on stderr.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_product.h"
#include "ifc/model_load.h"
#include "model_read.h"
#include "render/gl_platform.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/model_picture.h"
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
    Model_Picture_Options picture;
    picture.view = o.view;
    picture.edges = o.edges;
    picture.bench = o.bench;
    Model_Picture_Figures figures;
    const QImage image = take_model_picture(view, load.tree.get(), picture, &figures);
    const bool saved = !image.isNull() && image.save(QString::fromStdString(o.out), "PNG");
    std::printf("file=%s\npicture=%s\nsize=%dx%d\nproducts=%zu\ntriangles=%llu\n", o.file.c_str(),
                o.out.c_str(), image.width(), image.height(), view.scene.products.size(),
                static_cast<unsigned long long>(figures.triangles));
    if (o.bench) {
      std::printf(
          "read_s=%.3f\ntree_s=%.3f\ngeometry_s=%.3f\nlists_s=%.3f\nfirst_frame_s=%.3f\n"
          "slices=%d\nframe_s=%.3f\ntriangles_per_s=%.0f\npeak_rss_mb=%.1f\n",
          load.read_s, load.tree_s, load.geometry_s, figures.lists_s, figures.first_frame_s,
          figures.slices, figures.frame_s,
          figures.frame_s > 0 ? double(figures.triangles) / figures.frame_s : 0.0, peak_rss_mb());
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
