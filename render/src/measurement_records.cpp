// The measurement lists of a 3D view: segments, areas and the volume selection.
#include "render/measurement_records.h"

#include <GL/gl.h>

#include <cmath>
#include <tuple>

#include "ifc/geometry_quantities.h"
#include "ifc/ifc_product.h"
#include "mesh/face.h"
#include "render/central_cam.h"
#include "render/render.h"

namespace {

// The corners of a face where it is placed (model display coordinates).
struct Placed_Face {
  Vector3d p, q, r;
};

// A null matrix means the face already stands in model display coordinates, so its corners are
// taken unchanged.
Placed_Face placed(const OpenGL::Face& face, const OpenGL::Matrix* to_model) {
  if (!to_model) return {face.v0, face.v1, face.v2};
  return {to_model->transform_point(face.v0), to_model->transform_point(face.v1),
          to_model->transform_point(face.v2)};
}

// Half the length of the cross product of two edges: right-angled legs of 3 and 4 give a cross
// product of length 12 and an area of 6. A degenerate face gives 0.
double triangle_area(const Placed_Face& f) { return (f.q - f.p).cross(f.r - f.p).length() / 2; }

// The first face's normal and first corner where they are placed; false without faces.
bool first_face_plane(const SelectedArea& area, Vector3d& normal, Vector3d& point) {
  if (area.faces.count() == 0) return false;
  bool done = false;
  area.for_each_face([&](const OpenGL::Face& face, const OpenGL::Matrix* to_model) {
    // The callback returns nothing that could end the iteration, so the flag makes it ignore the
    // faces after the first.
    if (done) return;
    done = true;
    // In doubles from the placed corners; the stored float normal only for a degenerate face.
    const Placed_Face f = placed(face, to_model);
    normal = (f.q - f.p).cross(f.r - f.p);
    if (normal.squared_length() > 0) {
      normal.normalize();
    } else {
      OpenGL::Vector3f n = face.normal;
      if (to_model) to_model->transform_normal(n);
      normal = Vector3d(n);
    }
    point = f.p;
  });
  return true;
}

}  // namespace

// Appends one length per segment in list order and does not clear the vector first, so the caller
// passes an empty one to keep indices matching.
double SelectedSegment::total_length(std::vector<double>& lengths) const {
  double total = 0;
  for (const Segment& s : *this) {
    const double length = (s.second.point - s.first.point).length();
    lengths.push_back(length);
    total += length;
  }
  return total;
}

SelectedArea::SelectedArea(const SelectedArea& other)
    : plane(other.plane),
      product(other.product),
      time(other.time),
      mapped_item(other.mapped_item),
      item_parts(other.item_parts) {
  // The new list holds the same face pointers, so both areas refer to the same Face objects, which
  // must outlive them.
  for (OpenGL::Face* face : other.faces) faces.add(face);
}

double SelectedArea::area() const {
  double sum = 0;
  for_each_face([&](const OpenGL::Face& face, const OpenGL::Matrix* to_model) {
    sum += triangle_area(placed(face, to_model));
  });
  return sum;
}

// Scales the whole area by the cosine between the first face's normal and the direction, so the
// faces must share one plane and the direction must have length 1. An area of 10 tilted by 60
// degrees gives 5; the absolute value makes the side it faces irrelevant.
double SelectedArea::projected_area(const Vector3d& direction) const {
  Vector3d normal, point;
  if (!first_face_plane(*this, normal, point)) return 0;
  return std::fabs(normal.dot(direction)) * area();
}

// Weights each triangle's centre by its area: areas 1 and 3 with centres at x = 0 and x = 4 give
// 12 / 4 = 3. The product is set even when false is returned; the point is then the origin.
bool SelectedArea::centroid(Segment::End& out) const {
  Vector3d weighted;
  double total = 0;
  for_each_face([&](const OpenGL::Face& face, const OpenGL::Matrix* to_model) {
    const Placed_Face f = placed(face, to_model);
    const double a = triangle_area(f);
    weighted += (f.p + f.q + f.r) * (a / 3.0);
    total += a;
  });
  out.product = product;
  // Written as a negated comparison so that a NaN total is refused as well; it also guards the
  // division below.
  if (!(total > 0) || !std::isfinite(total)) {
    out.point = Vector3d();
    return false;
  }
  out.point = weighted / total;
  return true;
}

// Returns -1 when there is nothing to measure and 0 when the planes are not parallel. Normals
// pointing opposite ways count as parallel, which is why both the difference and the sum are
// tested.
double SelectedArea::distance_to(const SelectedArea* other) const {
  if (!other || !product || !other->product) return -1;
  Vector3d na, pa, nb, pb;
  if (!first_face_plane(*this, na, pa) || !first_face_plane(*other, nb, pb)) return -1;
  if ((na - nb).squared_length() >= 1e-6 && (na + nb).squared_length() >= 1e-6) return 0;
  // Projecting onto the normal drops any sideways offset: with normal (0, 0, 1) and an offset of
  // (5, 2, 3) the distance is 3.
  return std::fabs(na.dot(pb - pa));
}

void SelectedArea::draw(OpenGL::Render& render) const {
  if (!product || !render.camera) return;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // OpenGL transforms a light position by the modelview matrix current at this call, so setting it
  // before the camera matrix is loaded keeps the lights fixed relative to the viewer.
  glLightfv(GL_LIGHT0, GL_POSITION, render.light0_position());
  glLightfv(GL_LIGHT1, GL_POSITION, render.light1_position());
  render.camera->load_matrix();
  const Vector3d& shift = product->display_shift;
  glTranslated(shift.x, shift.y, shift.z);
  const OpenGL::Matrix* current = nullptr;
  bool pushed = false;
  glBegin(GL_TRIANGLES);
  for_each_face([&](const OpenGL::Face& face, const OpenGL::Matrix* to_model) {
    // Matrix calls are not allowed between glBegin and glEnd, so a change of matrix closes the
    // batch. The pop returns to the camera and shift before the next matrix is applied, so
    // instance matrices do not pile up; consecutive faces with the same matrix share a batch.
    if (to_model != current) {
      glEnd();
      if (pushed) glPopMatrix();
      glPushMatrix();
      pushed = true;
      if (to_model) glMultMatrixd(to_model->data());
      current = to_model;
      glBegin(GL_TRIANGLES);
    }
    glNormal3f(face.normal.x, face.normal.y, face.normal.z);
    glVertex3d(face.v0.x, face.v0.y, face.v0.z);
    glVertex3d(face.v1.x, face.v1.y, face.v1.z);
    glVertex3d(face.v2.x, face.v2.y, face.v2.z);
  });
  glEnd();
  if (pushed) glPopMatrix();
}

double next_click_stamp() {
  // Main thread only; exact in a double far beyond any session's clicks.
  static uint64_t counter = 0;
  // Counting starts at 1, which leaves 0 free to mean that no click has been stamped yet.
  return double(++counter);
}

// Areas of the same product on exactly the same plane are equivalent whatever their faces, which
// is how add() finds an area already selected. std::less is used because a plain < on unrelated
// pointers has no guaranteed order.
bool SelectedAreaComparator::operator()(const SelectedArea* a, const SelectedArea* b) const {
  if (a->product != b->product) return std::less<Ifc_Product*>()(a->product, b->product);
  const OpenGL::Plane& p = a->plane;
  const OpenGL::Plane& q = b->plane;
  return std::tie(p.normal.x, p.normal.y, p.normal.z, p.distance) <
         std::tie(q.normal.x, q.normal.y, q.normal.z, q.distance);
}

// The selection owns its areas, so they are deleted before the pointers are dropped.
void AreaSelection::clear() {
  for (SelectedArea* area : selected) delete area;
  selected.clear();
  while (!undo_stack.empty()) undo_stack.pop();
}

// Areas added until the next call share this stamp, so undo() can take them back together.
void AreaSelection::begin_click() {
  current_click_ = next_click_stamp();
  undo_stack.push(current_click_);
}

// Works as a toggle: an area equivalent to a selected one removes that one. Otherwise a copy is
// stored, so the caller keeps ownership of its argument.
void AreaSelection::add(const SelectedArea& area) {
  const double size = area.faces.count() != 0 ? area.area() : 0;
  // A zero-area polygon would put its centroid, and a label, at the origin.
  if (!(size > 0) || !std::isfinite(size)) return;
  // The cast only fits the key type of the container; the comparator does not modify the area.
  SelectedArea* key = const_cast<SelectedArea*>(&area);
  auto it = selected.find(key);
  if (it != selected.end()) {
    delete *it;
    selected.erase(it);
    return;
  }
  if (current_click_ == 0) current_click_ = next_click_stamp();
  auto* copy = new SelectedArea(area);
  copy->time = current_click_;
  selected.insert(copy);
}

// With equal stamps the strict comparison keeps the one that comes first in the container's order.
SelectedArea* AreaSelection::first_selected() const {
  SelectedArea* first = nullptr;
  for (SelectedArea* area : selected)
    if (!first || area->time < first->time) first = area;
  return first;
}

void AreaSelection::keep_first() {
  SelectedArea* first = first_selected();
  if (!first) return;
  // The copy must be made before clear() deletes the original. It keeps its stamp, but the emptied
  // undo stack no longer reaches it.
  auto* copy = new SelectedArea(*first);
  clear();
  selected.insert(copy);
}

// Removes the given stamp too: of the stamps 3, 4, 4 and 5, calling this with 4 leaves only 3.
void AreaSelection::remove_since(double stamp) {
  for (auto it = selected.begin(); it != selected.end();) {
    if ((*it)->time >= stamp) {
      delete *it;
      it = selected.erase(it);
    } else {
      ++it;
    }
  }
}

void AreaSelection::undo() {
  if (undo_stack.empty()) return;
  remove_since(undo_stack.top());
  undo_stack.pop();
}

double AreaSelection::total_area(std::vector<double>& areas) const {
  double sum = 0;
  for (const SelectedArea* area : selected) {
    const double a = area->area();
    areas.push_back(a);
    sum += a;
  }
  return sum;
}

// Each projection is non-negative, so areas facing opposite ways add up instead of cancelling.
double AreaSelection::total(const Vector3d& direction) const {
  double sum = 0;
  for (const SelectedArea* area : selected) sum += area->projected_area(direction);
  return sum;
}

void AreaSelection::draw(OpenGL::Render& render) const {
  for (const SelectedArea* area : selected) area->draw(render);
}

void SelectedVolume::add(Ifc_Product* product) {
  if (!product) return;
  product->measured = true;
  Dptr_vct<Ifc_Product*>::add(product);
}

void SelectedVolume::remove(Ifc_Product* product) {
  for (uint32_t i = 0; i < count(); ++i) {
    if ((*this)[i] == product) {
      remove_at(i);
      return;
    }
  }
}

// Closes the gap by shifting the later entries down, which keeps their order: removing index 0 of
// A, B, C gives B, C, C, and the shorter count then drops the last.
void SelectedVolume::remove_at(uint32_t index) {
  if (index >= count()) return;
  if (Ifc_Product* product = (*this)[index]) product->measured = false;
  for (uint32_t i = index + 1; i < count(); ++i) (*this)[i - 1] = (*this)[i];
  set_count(count() - 1);
}

void SelectedVolume::remove_last() {
  if (count() != 0) remove_at(count() - 1);
}

void SelectedVolume::clear() {
  // The flags are reset while the list still holds the pointers.
  for (Ifc_Product* product : *this)
    if (product) product->measured = false;
  Dptr_vct<Ifc_Product*>::clear();
}

// Pushes an entry for every product, 0 for one that is not counted, so indices match the
// selection. left_out restarts at 0, while volumes is only appended to.
double SelectedVolume::total(std::vector<double>& volumes, uint32_t& left_out) const {
  double sum = 0;
  left_out = 0;
  for (Ifc_Product* product : *this) {
    double volume = 0;
    bool counted = false;
    if (product && product->has_geometry()) {
      Geometry_Quantities q;
      q.init();
      q.want_volume = 1;
      product->quantities(q);
      // A body that is not closed encloses no definite volume, so it counts as left out, like a
      // product without geometry.
      counted = !q.not_closed && std::isfinite(q.product_volume);
      if (counted) volume = q.product_volume;
    }
    if (!counted) ++left_out;
    volumes.push_back(volume);
    sum += volume;
  }
  return sum;
}
