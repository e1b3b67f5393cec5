// ifc-shot FILE OUT.png [--size WxH] [--view iso|top|front|side] [--edges on|off] [--bench]
//         [--cut AXIS=VALUE[:above]]... [--slice] [--isolate-storey NAME] [--explode X,Y,Z]
//         [--minimap 300|400|500]
//         [--measure MODE:X,Y[:X,Y...]] [--add]:
// loads a model through the real sequence (read, tree, geometry), shows it in a 3D view in a
// window of the size (run it under xvfb-run where there is no display), fits the view to the
// model and writes the complete frame as a PNG, drawn as a screenshot (never interrupted).
// --cut adds a cutting plane across x, y or z at VALUE metres of the file's coordinates (or
// "mid", the middle of the model) keeping the lower side (":above" the upper), at most 6;
// --slice shows only the slab at the last plane; --isolate-storey shows only that storey's
// products, fitted to them; --explode spreads the storeys by the factors and fits to all;
// --minimap shows the minimap of that size in the bottom left corner (the picture is then the
// window's last paint of a progressively drawn frame).
// Prints key=value lines: the file, the picture, products and triangles; with --bench also
// the read, tree and geometry stages' wall and CPU seconds (read_s, read_cpu_s, ...), lists_s (display lists), first_frame_s and slices (the first frame drawn progressively) with
// first_slice_s (its first paint), frame_s (a complete repaint), triangles_per_s and
// peak_rss_mb. With --measure the view is put in the measuring mode MODE (6-18) and clicked at
// each pixel X,Y of the fitted picture in order (Ctrl held with --add); it prints mode=, result= (display units, rounded to the
// setting's decimals; x,y,z in mode 17; "none" without a result), unit= and, for volume and
// weight, left_out=. Every warning the load raises is written to stderr as "caption: text".
// Exit code 0 when the picture was written, also after warnings; 2 with the reason on stderr for
// refused options (nothing is written: a mode outside 6-18, a pixel outside the picture);
// otherwise non-zero with the reason on stderr.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/ifc_config.h"
#include "foundation/number_format.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_product.h"
#include "ifc/model_load.h"
#include "model_read.h"
#include "render/gl_platform.h"
#include "render/ifc_renderer.h"
#include "render/opengl_control.h"
#include "render/model_picture.h"
#include "render/render.h"
#include "tool_start.h"
#include "ui/headless_services.h"

namespace {

constexpr char k_usage[] =
    "ifc-shot FILE OUT.png [--size WxH] [--view iso|top|front|side] [--edges on|off] [--bench] "
    "[--cut AXIS=VALUE[:above]]... [--slice] [--isolate-storey NAME] [--explode X,Y,Z] "
    "[--minimap 300|400|500] [--measure MODE:X,Y[:X,Y...]] [--add]";

int usage() { return print_usage(k_usage); }

// A refused option: the reason, and nothing written.
int refuse(const std::string& reason) {
  std::fprintf(stderr, "ifc-shot: %s\n", reason.c_str());
  return 2;
}

constexpr size_t most_cuts = 6;

struct Options {
  std::string file;
  std::string out;
  int width = 1280;
  int height = 1024;
  std::string view = "iso";
  // Everything else goes to the picture as given (its view is set from `view` above).
  Model_Picture_Options picture;
};

// "MODE:X,Y[:X,Y...]"; false with the reason for a mode outside 6-18 or a malformed pixel.
bool parse_measure(const char* text, Options& o, std::string& reason) {
  int used = 0;
  if (std::sscanf(text, "%d%n", &o.picture.measure_mode, &used) != 1 ||
      o.picture.measure_mode < 6 || o.picture.measure_mode > 18) {
    reason = "the measuring mode must be a number from 6 to 18";
    return false;
  }
  const char* p = text + used;
  while (*p == ':') {
    Picture_Pixel pixel;
    int n = 0;
    if (std::sscanf(p + 1, "%d,%d%n", &pixel.x, &pixel.y, &n) != 2) break;
    o.picture.measure_clicks.push_back(pixel);
    p += 1 + n;
  }
  if (*p != '\0' || o.picture.measure_clicks.empty()) {
    reason = "the clicks must be given as MODE:X,Y[:X,Y...]";
    return false;
  }
  return true;
}

// AXIS=VALUE[:above], AXIS x, y or z, VALUE a number or "mid".
bool parse_cut(const std::string& text, Picture_Cut& cut) {
  if (text.size() < 3 || text[1] != '=') return false;
  const char axis = text[0];
  if (axis != 'x' && axis != 'y' && axis != 'z') return false;
  cut.axis = axis - 'x';
  std::string value = text.substr(2);
  constexpr std::string_view above = ":above";
  if (value.size() > above.size() && value.ends_with(above)) {
    cut.above = true;
    value.resize(value.size() - above.size());
  }
  if (value == "mid") {
    cut.middle = true;
    return true;
  }
  cut.middle = false;
  char* end = nullptr;
  cut.value = std::strtod(value.c_str(), &end);
  return !value.empty() && end && *end == '\0' && std::isfinite(cut.value);
}

bool parse_factors(const char* text, Vector3d& v) {
  char tail = 0;
  return std::sscanf(text, "%lf,%lf,%lf%c", &v.x, &v.y, &v.z, &tail) == 3 && std::isfinite(v.x) &&
         std::isfinite(v.y) && std::isfinite(v.z);
}

// False with an empty reason for a malformed command line (usage), with a reason for a refused
// value.
bool parse(int argc, char** argv, Options& o, std::string& reason) {
  if (argc < 3 || is_option(argv[1]) || is_option(argv[2])) return false;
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
      o.picture.edges = value == "on";
    } else if (std::strcmp(argv[i], "--bench") == 0) {
      o.picture.bench = true;
    } else if (std::strcmp(argv[i], "--cut") == 0 && has_value) {
      Picture_Cut cut;
      if (!parse_cut(argv[++i], cut)) return false;
      if (o.picture.cuts.size() == most_cuts) {
        reason = "at most 6 cutting planes";
        return false;
      }
      o.picture.cuts.push_back(cut);
    } else if (std::strcmp(argv[i], "--slice") == 0) {
      o.picture.slice = true;
    } else if (std::strcmp(argv[i], "--isolate-storey") == 0 && has_value) {
      o.picture.isolate_storey = argv[++i];
      if (o.picture.isolate_storey.empty()) return false;
    } else if (std::strcmp(argv[i], "--explode") == 0 && has_value) {
      if (!parse_factors(argv[++i], o.picture.explode_factors)) return false;
      o.picture.explode = true;
    } else if (std::strcmp(argv[i], "--minimap") == 0 && has_value) {
      const std::string value = argv[++i];
      if (value != "300" && value != "400" && value != "500") return false;
      o.picture.minimap = std::stoi(value);
    } else if (std::strcmp(argv[i], "--measure") == 0 && has_value) {
      if (!parse_measure(argv[++i], o, reason)) return false;
    } else if (std::strcmp(argv[i], "--add") == 0) {
      o.picture.measure_add = true;
    } else {
      return false;
    }
  }
  for (const Picture_Pixel& pixel : o.picture.measure_clicks) {
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= o.width || pixel.y >= o.height) {
      reason = "the pixel " + std::to_string(pixel.x) + "," + std::to_string(pixel.y) +
               " lies outside the picture";
      return false;
    }
  }
  if (o.picture.slice && o.picture.cuts.empty()) {
    reason = "--slice needs a --cut to slice at";
    return false;
  }
  return true;
}

// The measurement's lines: mode, result (rounded), unit and the products left out.
void print_measurement(const IfcRenderer& view, const MeasurementResult& r) {
  const Ifc_Config* config = program_config();
  const int decimals = config ? config->measure_round : 3;
  std::printf("mode=%d\n", int(view.interaction.result_mode));
  if (!r.has_value) {
    std::printf("result=none\n");
  } else if (view.interaction.result_mode == InteractionMode::measure_coordinates) {
    std::printf("result=%s,", format_double_fmt(r.axes.x, decimals, false, false));
    std::printf("%s,", format_double_fmt(r.axes.y, decimals, false, false));
    std::printf("%s\n", format_double_fmt(r.axes.z, decimals, false, false));
  } else {
    std::printf("result=%s\n", format_double_fmt(r.value, decimals, false, false));
  }
  std::printf("unit=%s\n",
              utf16_to_utf8(InteractionMode::result_unit(view.interaction.result_mode)).c_str());
  if (view.interaction.result_mode == InteractionMode::measure_volume ||
      view.interaction.result_mode == InteractionMode::measure_weight)
    std::printf("left_out=%u\n", r.left_out);
}

// The largest picture the view's context can draw: its viewport and renderbuffer limits.
void largest_framebuffer(const OpenGL::Render& render, int& width, int& height) {
  GLint renderbuffer = 0;
  QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE,
                                                               &renderbuffer);
  width = render.max_viewport_width();
  height = render.max_viewport_height();
  if (renderbuffer > 0) {
    width = std::min(width, int(renderbuffer));
    height = std::min(height, int(renderbuffer));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string reason;
  if (asks_for_help(argc, argv)) return print_usage(k_usage, true);
  if (!parse(argc, argv, o, reason)) return reason.empty() ? usage() : refuse(reason);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "ifc-shot needs a display: run it under xvfb-run -a\n");
    return 1;
  }
  OpenGL::prepare_gl_platform();
  QApplication app(argc, argv);
  // Gone before the application, which closes the display and with it the GL driver.
  struct Driver_Kept {
    ~Driver_Kept() { OpenGL::keep_gl_driver_loaded(); }
  } driver_kept;
  // Warnings, units and the view's captions in the program's English.
  load_tool_texts();

  Headless_Services services;
  // Every warning of the load ("caption: text") goes to stderr.
  services.set_echo(stderr);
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
    Measuring_Host host;
    IfcRenderer view(&window, 0, host);
    host.watch(&view);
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
    int largest_width = 0, largest_height = 0;
    largest_framebuffer(*view.render, largest_width, largest_height);
    const std::string too_large =
        picture_size_refusal(o.width, o.height, largest_width, largest_height);
    if (!too_large.empty()) {
      release_model_load(load);
      return refuse(too_large);
    }
    Model_Picture_Options picture = o.picture;
    picture.view = o.view;
    Model_Picture_Figures figures;
    const QImage image = take_model_picture(view, load.tree.get(), picture, &figures);
    if (!figures.refused.empty()) {
      view.make_current();
      view.set_model(nullptr);
      release_model_load(load);
      return refuse(figures.refused);
    }
    const bool saved = !image.isNull() && image.save(QString::fromStdString(o.out), "PNG");
    std::printf("file=%s\npicture=%s\nsize=%dx%d\nproducts=%zu\ntriangles=%llu\n", o.file.c_str(),
                o.out.c_str(), image.width(), image.height(), view.scene.products.size(),
                static_cast<unsigned long long>(figures.triangles));
    if (o.picture.bench) {
      std::printf("read_cpu_s=%.3f\ntree_cpu_s=%.3f\ngeometry_cpu_s=%.3f\n", load.read_cpu_s,
                  load.tree_cpu_s, load.geometry_cpu_s);
      std::printf(
          "read_s=%.3f\ntree_s=%.3f\ngeometry_s=%.3f\nlists_s=%.3f\nfirst_slice_s=%.3f\n"
          "first_frame_s=%.3f\nslices=%d\nframe_s=%.3f\ntriangles_per_s=%.0f\npeak_rss_mb=%.1f\n",
          load.read_s, load.tree_s, load.geometry_s, figures.lists_s, figures.first_slice_s,
          figures.first_frame_s, figures.slices, figures.frame_s,
          figures.frame_s > 0 ? double(figures.triangles) / figures.frame_s : 0.0, peak_rss_mb());
    }
    if (o.picture.measure_mode != 0) print_measurement(view, host.measurement_result());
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
