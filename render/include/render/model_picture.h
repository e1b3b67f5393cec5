#pragma once
// A loaded model's picture in a 3D view, as the ifc-shot tool and its tests take it: the model
// attached, its display lists built and coloured, the camera set to a standard view and fitted
// to the model, and the complete frame drawn as a screenshot (never interrupted). The view's
// control must be shown with its render made. Main thread.
#include <QImage>

#include <cstdint>
#include <string_view>
#include <vector>

#include "render/renderer_host.h"

class IfcRenderer;
class Ifc_Tree;

// A pixel of the fitted picture, x from the left, y from the top.
struct Picture_Pixel {
  int32_t x = 0;
  int32_t y = 0;
};

struct Model_Picture_Options {
  // "iso" (perspective from above a corner), "top", "front" or "side" (orthographic).
  std::string_view view = "iso";
  bool edges = true;
  // Also draws the first frame progressively, slice by slice, and times it.
  bool bench = false;
  // A measuring mode (6-18; 0 none) and the left clicks made in it, in order, through the
  // view's press and release once the camera is fitted; Ctrl held with measure_add.
  int32_t measure_mode = 0;
  std::vector<Picture_Pixel> measure_clicks;
  bool measure_add = false;
};

// A window-less host that keeps the view's measurement result, recomputed after every click as
// the shell does.
class Measuring_Host : public NullRendererHost {
 public:
  void watch(const IfcRenderer* view) { view_ = view; }
  void compute_measurement_result() override;
  MeasurementResult measurement_result() const override { return result_; }

 private:
  const IfcRenderer* view_ = nullptr;
  MeasurementResult result_;
};

struct Model_Picture_Figures {
  double lists_s = 0;        // display lists built and coloured
  double first_frame_s = 0;  // the first frame, drawn progressively (with bench)
  int slices = 0;            // paints that frame took (with bench)
  double frame_s = 0;        // the complete frame of the picture
  uint64_t triangles = 0;    // in the display records
};

// False for a view name that is none of the four.
bool is_model_picture_view(std::string_view view);

// The picture; null when the view has no render. The model stays attached.
QImage take_model_picture(IfcRenderer& view, Ifc_Tree* tree, const Model_Picture_Options& options,
                          Model_Picture_Figures* figures = nullptr);
