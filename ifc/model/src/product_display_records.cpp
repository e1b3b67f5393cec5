// Display records of products: own meshes, line items and mapped instances compiled through the
// renderer's Display_List_Compiler, and the colours of records.
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/thread_check.h"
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
    direct_lines_.push_back(Placed_Lines{g, current});
  }

  // The product's own line items share one list, held by the first of their records: they never
  // get colours of their own (the product colours them all alike), and the driver's cost of a
  // list grows with the lists there are, so one per item made a model with tens of thousands of
  // them slow to show. Their records follow the product's mesh records.
  void compile_direct_lines() {
    if (direct_lines_.empty()) return;
    std::vector<IfcGeometricObject>& records = product_.geometric_records();
    const IfcGeometricObject first = IfcGeometricObject::lines_record(
        direct_lines_.front().item->style_colour, false,
        compiler_.compile_placed_lines(direct_lines_), uint32_t(direct_lines_.size()));
    records.push_back(first);
    for (size_t i = 1; i < direct_lines_.size(); ++i)
      records.push_back(IfcGeometricObject::later_record(
          first, nullptr, direct_lines_[i].item->style_colour, false));
  }

  void mapped_item(Ifc_Representation_Item& mapped, Ifc_Geometric_Representation_Item& item,
                   const OpenGL::Matrix& instance) override {
    IfcGeometricObject& shared = item.display_record();
    if (item.mesh().face_count != 0) {
      item.build_display_lists(compiler_);
    } else if (item.is_drawable()) {
      if (!shared.built())
        shared = IfcGeometricObject::lines_record(item.style_colour, item.has_colour,
                                                  compiler_.compile_lines(item, OpenGL::Matrix()));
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
};

}  // namespace

IfcGeometricObject::IfcGeometricObject(Record_Kind kind, const OpenGL::Solid* mesh,
                                       const Rgba& base, bool own_colour, uint32_t face_list,
                                       uint32_t edge_list, uint32_t run_length)
    : base_colour(base),
      has_own_colour(own_colour ? 1 : 0),
      kind_(kind),
      triangle_count(kind == Record_Kind::lines ? 1 : (mesh ? mesh->face_count : 0)),
      face_list_(face_list),
      edge_list_(edge_list),
      run_length_(run_length),
      mesh_(mesh) {}

IfcGeometricObject IfcGeometricObject::mesh_record(const OpenGL::Solid* mesh, const Rgba& base,
                                                   bool own_colour, uint32_t face_list,
                                                   uint32_t edge_list, uint32_t run_length) {
  const IfcGeometricObject record(Record_Kind::mesh, mesh, base, own_colour, face_list, edge_list,
                                  run_length);
  record.check_agreement(true);
  return record;
}

IfcGeometricObject IfcGeometricObject::lines_record(const Rgba& base, bool own_colour,
                                                    uint32_t edge_list, uint32_t run_length) {
  const IfcGeometricObject record(Record_Kind::lines, nullptr, base, own_colour, 0, edge_list,
                                  run_length);
  record.check_agreement(true);
  return record;
}

IfcGeometricObject IfcGeometricObject::later_record(const IfcGeometricObject& first,
                                                    const OpenGL::Solid* mesh, const Rgba& base,
                                                    bool own_colour) {
  // A later record of a run that has no first record, or a mesh run without its mesh, has no
  // kind it could take.
  const bool of_a_run = first.holds_run() && first.is_mesh() == (mesh != nullptr);
  const IfcGeometricObject record(of_a_run ? first.kind() : Record_Kind::none, mesh, base,
                                  own_colour, 0, 0, 0);
  record.check_agreement(false);
  return record;
}

void IfcGeometricObject::check_agreement([[maybe_unused]] bool first) const {
  if constexpr (thread_checks_on) {
    const bool agree = kind_ != Record_Kind::none && first == (run_length_ != 0) &&
                       (first || (face_list_ == 0 && edge_list_ == 0)) &&
                       (kind_ != Record_Kind::lines || face_list_ == 0);
    if (agree) return;
    char what[96];
    std::snprintf(what, sizeof what, "kind %d, run %u and lists %u, %u disagree", int(kind_),
                  unsigned(run_length_), unsigned(face_list_), unsigned(edge_list_));
    thread_check_failed("a display record's", what);
  }
}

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
    const uint32_t faces = compiler.compile_run_faces(run);
    const uint32_t edges = compiler.compile_run_edges(run);
    const OpenGL::Solid& lead = *run.front();
    const IfcGeometricObject first = IfcGeometricObject::mesh_record(
        &lead, lead.face_colour, lead.has_colour, faces, edges, uint32_t(run.size()));
    geometric_records_.push_back(first);
    for (const OpenGL::Solid* mesh : run.subspan(1))
      geometric_records_.push_back(
          IfcGeometricObject::later_record(first, mesh, mesh->face_colour, mesh->has_colour));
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
