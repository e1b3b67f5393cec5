#pragma once
// IfcGrid: a product whose geometry is a set of axis curves, each with a short tag. The axes are
// drawn as lines, one display record per axis, and each tag is written at both ends of its axis.
// Records and labels go through the renderer's interfaces; nothing here calls GL.
#include "foundation/dptr_vct.h"
#include "ifc/display_list_compiler.h"
#include "ifc/ifc_product.h"
#include "math/matrix.h"

class Ifc_Grid_Axis;

// Receives a text to write at a point in display coordinates (the renderer scales it to a
// steady size on screen).
class Text_Sink {
 public:
  virtual ~Text_Sink() = default;
  virtual void draw_text_at(const char16_t* text, const Vector3d& point) = 0;
};

class Ifc_Grid : public Ifc_Product {
 public:
  Ifc_Grid() = default;
  // UAxes (7), VAxes (8), WAxes (9), in file order; entries that are no axis are skipped.
  explicit Ifc_Grid(const Step_Entity* record);

  // For every axis with a curve, U then V then W: a line record (the curve's style colour as
  // base colour, triangle count 1, no face list, no mesh) whose edge list draws the curve mapped
  // by the display matrix. Curves that compute their points (conics, trimmed and composite
  // curves) compute them first. Main thread.
  void compile_axes(Display_List_Compiler& compiler, const OpenGL::Matrix& display_matrix);
  // The grid's records are its axes under the product's display matrix, not the meshes of its
  // representation.
  void build_display_lists(Display_List_Compiler& compiler) override;
  // Writes each axis's tag at the first and then the last point of its curve, mapped by the
  // display matrix: V axes first, then U, then W. Curves with fewer than two points get none; an
  // axis without a tag gets empty texts. Main thread, once per frame that draws edges.
  void place_axis_labels(Text_Sink& sink, const OpenGL::Matrix& display_matrix);

  const Dptr_vct<Ifc_Grid_Axis*>& u_axes() const { return u_axes_; }
  const Dptr_vct<Ifc_Grid_Axis*>& v_axes() const { return v_axes_; }
  const Dptr_vct<Ifc_Grid_Axis*>& w_axes() const { return w_axes_; }

 protected:
  // The axes of the three lists, then the product's own references.
  void move_references(Ifc_Tree* target, Ifc_Tree* source) override;

 private:
  Dptr_vct<Ifc_Grid_Axis*> u_axes_{1};
  Dptr_vct<Ifc_Grid_Axis*> v_axes_{1};
  Dptr_vct<Ifc_Grid_Axis*> w_axes_{1};
};
