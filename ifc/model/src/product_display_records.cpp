// Display records of products: own meshes, line items and mapped instances compiled through the
// renderer's Display_List_Compiler, and the colours of records.
#include <cstring>
#include <vector>

#include "ifc/display_list_compiler.h"
#include "ifc/ifc_entities.h"
#include "representation_walk.h"

namespace {

// Face colour, edge colour from a base colour; black faces would hide their black edges.
void apply_colour(const Rgba& base, bool mesh, Rgba& face, Rgba& edge) {
  if (!mesh) {
    edge = base;
    return;
  }
  face = base;
  edge = edge_colour_of(base, face.a);
  if (face.r == 0 && face.g == 0 && face.b == 0) face = Rgba{26, 26, 26, face.a};
}

void copy_matrix(double (&out)[16], const OpenGL::Matrix& m) {
  std::memcpy(out, m.data(), sizeof(out));
}

class Record_Builder : public Representation_Visitor {
 public:
  Record_Builder(Ifc_Product& product, Display_List_Compiler& compiler)
      : product_(product), compiler_(compiler) {}

  void direct_item(Ifc_Representation_Item& item, const OpenGL::Matrix& current) override {
    Ifc_Geometric_Representation_Item* g = item.as_geometric_item();
    // An item with a mesh is drawn through its world copy, an own mesh.
    if (!g || !g->is_drawable()) return;
    IfcGeometricObject record;
    record.kind = Record_Kind::lines;
    record.base_colour = g->style_colour;
    record.triangle_count = 1;
    if (direct_lines_.empty()) first_line_record_ = product_.geometric_records().size();
    direct_lines_.push_back(Placed_Lines{g, current});
    product_.geometric_records().push_back(record);
  }

  // The product's own line items share one list, held by the first of their records: they never
  // get colours of their own (the product colours them all alike), and the driver's cost of a
  // list grows with the lists there are, so one per item made a model with tens of thousands of
  // them slow to show.
  void compile_direct_lines() {
    if (direct_lines_.empty()) return;
    IfcGeometricObject& first = product_.geometric_records()[first_line_record_];
    first.edge_list = compiler_.compile_placed_lines(direct_lines_);
    first.run_length = uint32_t(direct_lines_.size());
  }

  void mapped_item(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                   const OpenGL::Matrix& instance) override {
    IfcGeometricObject& shared = item.display_record();
    if (item.mesh().face_count != 0) {
      item.build_display_lists(compiler_);
    } else if (item.is_drawable()) {
      if (shared.edge_list == 0) {
        shared.edge_list = compiler_.compile_lines(item, OpenGL::Matrix());
        shared.kind = Record_Kind::lines;
        shared.run_length = 1;
        shared.triangle_count = 1;
        shared.base_colour = item.style_colour;
        shared.has_own_colour = item.has_colour;
      }
    } else {
      return;
    }
    if (product_.mapped_items_replaced) return;
    IfcMappedObject record;
    record.shared = &shared;
    // The mapped item's colour, unless the shared item carries its own (then the instance
    // shows the shared record's colour).
    record.base_colour = mapped.item_style_colour();
    record.has_own_colour = mapped.item_has_colour() && !item.has_colour;
    copy_matrix(record.matrix, instance);
    product_.mapped_records().push_back(record);
  }

 private:
  Ifc_Product& product_;
  Display_List_Compiler& compiler_;
  std::vector<Placed_Lines> direct_lines_;
  size_t first_line_record_ = 0;
};

}  // namespace

void IfcGeometricObject::apply_base_colour() {
  if (has_own_colour) apply_colour(base_colour, is_mesh(), face_colour, edge_colour);
}

void IfcMappedObject::apply_base_colour() {
  if (has_own_colour) {
    apply_colour(base_colour, shared && shared->is_mesh(), face_colour, edge_colour);
  } else if (shared && shared->has_own_colour) {
    shared->apply_base_colour();
    face_colour = shared->face_colour;
    edge_colour = shared->edge_colour;
  }
}

void Ifc_Product::build_display_lists(Display_List_Compiler& compiler) {
  // A rebuild replaces the records instead of adding a second set.
  clear_display_lists();
  // A list per mesh cost the driver more the more lists there are; a run of meshes of one
  // colour shares its lists, held by the record of its first mesh.
  for_each_mesh_run([&](Mesh_Run run) {
    const size_t first = geometric_records_.size();
    for (const OpenGL::Solid* mesh : run) {
      IfcGeometricObject record;
      record.kind = Record_Kind::mesh;
      record.has_own_colour = mesh->has_colour;
      record.base_colour = mesh->face_colour;
      record.triangle_count = mesh->face_count;
      record.mesh = mesh;
      geometric_records_.push_back(record);
    }
    IfcGeometricObject& holder = geometric_records_[first];
    holder.face_list = compiler.compile_run_faces(run);
    holder.edge_list = compiler.compile_run_edges(run);
    holder.run_length = uint32_t(run.size());
  });
  if (representation_ && unevaluable_placement() == 0) {
    Record_Builder builder(*this, compiler);
    OpenGL::Matrix display;
    get_display_matrix(display);
    walk_product_representations(*this, display, builder);
    builder.compile_direct_lines();
  }
  lists_stale = 0;
}

void Ifc_Product::set_colours(const Rgba& face, const Rgba& edge) {
  for (IfcGeometricObject& record : geometric_records_) {
    record.face_colour = face;
    record.edge_colour = edge;
  }
  for (IfcMappedObject& instance : mapped_records_) {
    instance.face_colour = face;
    instance.edge_colour = edge;
  }
}

void Ifc_Product::set_face_rgb(const Rgba& face, const Rgba& edge) {
  auto write = [&](Rgba& f, Rgba& e) {
    f = Rgba{face.r, face.g, face.b, f.a};
    e = edge;
  };
  for (IfcGeometricObject& record : geometric_records_)
    write(record.face_colour, record.edge_colour);
  for (IfcMappedObject& instance : mapped_records_)
    write(instance.face_colour, instance.edge_colour);
}
