#pragma once
// A loaded model's picture in a 3D view, as the ifc-shot tool and its tests take it: the model
// attached, its display lists built and coloured, the camera set to a standard view and fitted
// to the model, and the complete frame drawn as a screenshot (never interrupted). The view's
// control must be shown with its render made. Main thread.
#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "math/vector3.h"
#include "render/renderer_host.h"

class IfcRenderer;
class Ifc_Tree;

// A pixel of the fitted picture, x from the left, y from the top.
struct Picture_Pixel {
  int32_t x = 0;
  int32_t y = 0;
};

// A cutting plane across one axis (0 x, 1 y, 2 z) at a value in metres of the file's coordinates
// (the model offset taken off), or at the middle of the model box; the lower side is kept, or
// the upper one with `above`.
struct Picture_Cut {
  int32_t axis = 2;
  bool middle = true;
  double value = 0;
  bool above = false;
};

struct Model_Picture_Options {
  // "iso" (perspective from above a corner), "top", "front" or "side" (orthographic).
  std::string_view view = "iso";
  bool edges = true;
  // Also draws the first frame progressively, slice by slice, and times it.
  bool bench = false;
  // Cutting planes, in order, with cutting and section caps on; `slice` shows only the slab at
  // the last one.
  std::vector<Picture_Cut> cuts;
  bool slice = false;
  // Only the products of the storey of this name (UTF-8), fitted to them; empty for all.
  std::string isolate_storey;
  // Storeys spread apart by these factors (exploded view) and the camera fitted to all.
  bool explode = false;
  Vector3d explode_factors;
  // The minimap of this size in the bottom left corner (0 none). The picture is then the last
  // paint of a frame drawn progressively, as the window shows it: a screenshot leaves overlays
  // out.
  int32_t minimap = 0;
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
  // Why no picture was taken (an unknown storey name); empty otherwise.
  std::string refused;
  double lists_s = 0;        // display lists built and coloured
  double first_frame_s = 0;  // the first frame, drawn progressively (with bench)
  double first_slice_s = 0;  // its first paint, the first of the model on screen (with bench)
  int slices = 0;            // paints that frame took (with bench)
  double frame_s = 0;        // the complete frame of the picture
  uint64_t triangles = 0;    // in the display records
};

// Why a picture of width x height cannot be drawn by a context whose largest framebuffer is
// largest_width x largest_height; empty when it can.
std::string picture_size_refusal(int width, int height, int largest_width, int largest_height);

// False for a view name that is none of the four.
bool is_model_picture_view(std::string_view view);

// The picture; null when the view has no render. The model stays attached.
QImage take_model_picture(IfcRenderer& view, Ifc_Tree* tree, const Model_Picture_Options& options,
                          Model_Picture_Figures* figures = nullptr);
