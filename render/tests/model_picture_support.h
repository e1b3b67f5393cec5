#pragma once
// A model loaded through the real sequence (read, tree, geometry) and its picture in a shown
// 3D view, as ifc-shot takes it; and what a picture shows.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "gl_test_support.h"
#include "ifc/model_load.h"
#include "render/ifc_renderer.h"
#include "render/model_picture.h"
#include "render/opengl_control.h"
#include "ui/headless_services.h"

namespace model_picture_test {

struct Picture {
  bool loaded = false;
  QImage image;
  Model_Picture_Figures figures;
};

// The picture with the options; `inspect` sees the view after it, with the model still attached.
inline Picture picture_of(const std::string& path, int width, int height,
                          const Model_Picture_Options& o,
                          const std::function<void(IfcRenderer&)>& inspect = nullptr) {
  gl_test::app();
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  geometry_init();
  Model_Load_Options options;
  options.until = Model_Load_Until::geometry;
  Model_Load load = load_model(utf8_to_utf16(path), options);
  Picture picture;
  picture.loaded = load.read_ok && load.built && load.tree;
  if (picture.loaded) {
    IfcRenderer view(nullptr, 0);
    if (gl_test::show_and_wait(*view.control, width, height)) {
      picture.image = take_model_picture(view, load.tree.get(), o, &picture.figures);
      if (inspect) inspect(view);
    }
    view.make_current();
    view.set_model(nullptr);
  }
  release_model_load(load);
  return picture;
}

inline Picture picture_of(const std::string& path, int width, int height,
                          std::string_view view_name = "iso") {
  Model_Picture_Options o;
  o.view = view_name;
  return picture_of(path, width, height, o);
}

inline bool is_background(QRgb c) { return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250; }

// Share of the picture's pixels that show the model.
inline double model_share(const QImage& image) {
  int64_t model = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) model += !is_background(image.pixel(x, y));
  const int64_t all = int64_t(image.width()) * image.height();
  return all ? double(model) / double(all) : 0;
}

}  // namespace model_picture_test
