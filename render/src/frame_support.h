#pragma once
// Small helpers shared by the frame and its passes: colours, product matrices.
#include <GL/gl.h>

#include "ifc/ifc_product.h"
#include "math/rgba.h"
#include "render/view_options.h"

namespace frame_support {

// Volume, weight and counting: the measured products' faces are highlighted too.
inline bool is_product_measure_mode(InteractionMode mode) {
  return mode == InteractionMode::measure_volume || mode == InteractionMode::measure_weight ||
         mode == InteractionMode::measure_count;
}

inline void colour3(const Rgba& c) { glColor3ub(c.r, c.g, c.b); }
inline void colour4(const Rgba& c) { glColor4ub(c.r, c.g, c.b, c.a); }
inline void colour4(const Rgba& c, uint8_t alpha) { glColor4ub(c.r, c.g, c.b, alpha); }

// The matrix a product's own records draw under: the view's matrix times the product's
// display matrix (the shift of the spread storeys; its meshes hold world coordinates).
inline void load_product_matrix(const double* view_matrix, const Ifc_Product& product) {
  glLoadMatrixd(view_matrix);
  glMultMatrixd(product.instance_matrix.data());
}

inline void call_list(uint32_t list) {
  if (list != 0) glCallList(list);
}

// A record's face or edge list. The first record of a run draws the whole run through its
// lists; a later record of the run has none of its own and draws nothing here (its triangles
// still count where the pass counts them).
inline void call_faces(const IfcGeometricObject& record) {
  if (record.holds_run()) call_list(record.face_list());
}
inline void call_edges(const IfcGeometricObject& record) {
  if (record.holds_run()) call_list(record.edge_list());
}

// Every mapped instance of the product under its instance matrix: draw(instance, shared record).
template <class Draw>
void for_each_instance(Ifc_Product& product, Draw draw) {
  for (IfcMappedObject& instance : product.mapped_records()) {
    if (!instance.shared) continue;
    glPushMatrix();
    glMultMatrixd(instance.matrix);
    draw(instance, *instance.shared);
    glPopMatrix();
  }
}

// Colour writes of the frame: red, green and blue only. The picture stays opaque: blended and
// see-through colours must not lower the framebuffer's alpha, through which the window would
// show what lies behind it.
inline void picture_colour_writes() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); }

inline bool is_transparent_alpha(uint8_t alpha) { return alpha > 0 && alpha < 255; }

}  // namespace frame_support
