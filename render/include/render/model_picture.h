#pragma once
// A loaded model's picture in a 3D view, as the ifc-shot tool and its tests take it: the model
// attached, its display lists built and coloured, the camera set to a standard view and fitted
// to the model, and the complete frame drawn as a screenshot (never interrupted). The view's
// control must be shown with its render made. Main thread.
#include <QImage>

#include <cstdint>
#include <string_view>

class IfcRenderer;
class Ifc_Tree;

struct Model_Picture_Options {
  // "iso" (perspective from above a corner), "top", "front" or "side" (orthographic).
  std::string_view view = "iso";
  bool edges = true;
  // Also draws the first frame progressively, slice by slice, and times it.
  bool bench = false;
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
