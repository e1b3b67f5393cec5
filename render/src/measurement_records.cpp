// The measurement lists of a 3D view: segments, areas and the volume selection.
#include "render/measurement_records.h"

#include <tuple>

#include "ifc/ifc_product.h"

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
    : plane(other.plane), product(other.product), time(other.time), mapped_item(other.mapped_item) {
  for (OpenGL::Face* face : other.faces) faces.add(face);
}

bool SelectedAreaComparator::operator()(const SelectedArea* a, const SelectedArea* b) const {
  if (a->product != b->product) return std::less<Ifc_Product*>()(a->product, b->product);
  const OpenGL::Plane& p = a->plane;
  const OpenGL::Plane& q = b->plane;
  return std::tie(p.normal.x, p.normal.y, p.normal.z, p.distance) <
         std::tie(q.normal.x, q.normal.y, q.normal.z, q.distance);
}

void AreaSelection::clear() {
  for (SelectedArea* area : selected) delete area;
  selected.clear();
  while (!undo_stack.empty()) undo_stack.pop();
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
  for (Ifc_Product* product : *this)
    if (product) product->measured = false;
  Dptr_vct<Ifc_Product*>::clear();
}
