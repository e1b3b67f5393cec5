// A change of a model's meshes compiles only with the model's Mesh_Gate::Edit in hand: every
// mesh-changing function of products, representation items, the tree and the solid iterator
// takes it, and without it they hand out their meshes const. A newcomer's command written
// through them without opening an edit is a compile error, which each row below shows by asking
// whether the call would compile (and, with the key, that it does).
#include <gtest/gtest.h>

#include <concepts>
#include <thread>
#include <type_traits>

#include "ifc/ifc_entities.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_solid_iterator.h"
#include "ifc/ifc_tree.h"
#include "ifc/mesh_gate.h"
#include "mesh/solid.h"

namespace {

using Edit = Mesh_Gate::Edit;

// Products: the own meshes in place, added, deleted, cut, their reference copies freed.
template <class P>
concept moves_product_meshes = requires(P& p, const OpenGL::Matrix& m) {
  p.meshes()[0]->transform(m);
};
template <class P>
concept adds_product_mesh = requires(P& p, OpenGL::Solid* s) { p.add_mesh(s); };
template <class P>
concept deletes_product_meshes = requires(P& p) { p.delete_meshes(); };
template <class P>
concept cuts_product_opening = requires(P& p, const OpenGL::Solid& s) {
  p.cut_opening(s, true, 0);
};
template <class P>
concept frees_reference_copies = requires(P& p) { p.free_reference_copies(); };
static_assert(!moves_product_meshes<Ifc_Product>);
static_assert(!adds_product_mesh<Ifc_Product>);
static_assert(!deletes_product_meshes<Ifc_Product>);
static_assert(!cuts_product_opening<Ifc_Product>);
static_assert(!frees_reference_copies<Ifc_Product>);

template <class P>
concept moves_product_meshes_in_edit = requires(P& p, const Edit& e, const OpenGL::Matrix& m) {
  p.meshes(e)[0]->transform(m);
};
template <class P>
concept changes_product_meshes_in_edit =
    requires(P& p, const Edit& e, OpenGL::Solid* s, const OpenGL::Solid& opening) {
      p.add_mesh(e, s);
      p.delete_meshes(e);
      p.cut_opening(e, opening, true, 0);
      p.free_reference_copies(e);
    };
static_assert(moves_product_meshes_in_edit<Ifc_Product>);
static_assert(changes_product_meshes_in_edit<Ifc_Product>);

// Representation items: the mesh in place, and every way of building or releasing it.
template <class I>
concept flips_item_mesh = requires(I& i) { i.mesh().flip(); };
template <class I>
concept builds_item_mesh = requires(I& i) { i.build_mesh(); };
template <class I>
concept generates_item = requires(I& i) { i.generate(); };
template <class I>
concept generates_item_once = requires(I& i) { i.generate_once(); };
template <class I>
concept releases_item_mesh = requires(I& i) { i.release_mesh(); };
static_assert(!flips_item_mesh<Ifc_Geometric_Representation_Item>);
static_assert(!builds_item_mesh<Ifc_Geometric_Representation_Item>);
static_assert(!builds_item_mesh<Ifc_Representation_Item>);
static_assert(!generates_item<Ifc_Geometric_Representation_Item>);
static_assert(!generates_item_once<Ifc_Geometric_Representation_Item>);
static_assert(!releases_item_mesh<Ifc_Geometric_Representation_Item>);

template <class I>
concept changes_item_mesh_in_edit = requires(I& i, const Edit& e) {
  i.mesh(e).flip();
  i.build_mesh(e);
  i.generate(e);
  i.generate_once(e);
  i.release_mesh(e);
};
static_assert(changes_item_mesh_in_edit<Ifc_Geometric_Representation_Item>);

// The tree: one product's meshes moved by a geometry run's worker.
template <class T>
concept transforms_product_solids = requires(Ifc_Product& p, const Vector3d& v) {
  T::transform_product_solids(p, v, 1.0, false);
};
template <class T>
concept transforms_product_solids_in_edit =
    requires(Ifc_Product& p, const Edit& e, const Vector3d& v) {
      T::transform_product_solids(e, p, v, 1.0, false);
    };
static_assert(!transforms_product_solids<Ifc_Tree>);
static_assert(transforms_product_solids_in_edit<Ifc_Tree>);

// The solid iterator: started without an edit it reads; an own mesh to change needs one.
template <class S>
concept iterator_hands_out_changeable_meshes = requires(S& s) { s.first()->flip(); };
static_assert(!iterator_hands_out_changeable_meshes<Ifc_Solid_Iterator>);
template <class S>
concept iterator_starts_in_edit = requires(S& s, const Edit& e, Ifc_Product& p) {
  s.start(e, p);
  s.changeable()->flip();
};
static_assert(iterator_starts_in_edit<Ifc_Solid_Iterator>);

// A key is had by opening an edit on a gate, never made up or passed on by value.
static_assert(!std::is_default_constructible_v<Edit>);
static_assert(!std::is_copy_constructible_v<Edit>);
static_assert(!std::is_move_constructible_v<Edit>);

}  // namespace

// The solid iterator hands out own meshes for a change only when started in an edit; a copy of
// a mapped mesh is the iterator's own either way.
TEST(MeshKeys, TheSolidIteratorHandsOutOwnMeshesOnlyInAnEdit) {
  Ifc_Tree tree;
  Ifc_Product product;
  {
    const Edit edit(tree.mesh_gate());
    auto* mesh = new OpenGL::Solid;
    mesh->add_triangle(Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0));
    product.add_mesh(edit, mesh);
  }
  Ifc_Solid_Iterator read;
  read.start(product);
  ASSERT_EQ(read.first(), product.meshes()[0]);
  EXPECT_EQ(read.changeable(), nullptr);

  const Edit edit(tree.mesh_gate());
  Ifc_Solid_Iterator changing;
  changing.start(edit, product);
  ASSERT_EQ(changing.first(), product.meshes()[0]);
  EXPECT_EQ(changing.changeable(), product.meshes(edit)[0]);
  EXPECT_EQ(changing.next(), nullptr);
  EXPECT_EQ(changing.changeable(), nullptr);
  product.delete_meshes(edit);
}

// Edits and leases belong to the thread the gate was made on (the main thread): one opened on
// another thread stops the thread checks. The workers are handed the main thread's edit instead.
TEST(MeshKeysDeathTest, AnEditOrALeaseOffTheMainThreadStops) {
  if (!thread_checks_on) GTEST_SKIP() << "built without the thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*open)(Mesh_Gate& gate);
  };
  static const Case cases[] = {
      {"edit", [](Mesh_Gate& gate) { const Edit edit(gate); }},
      {"lease", [](Mesh_Gate& gate) { const Mesh_Gate::Lease lease(gate); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh_Gate gate;
    EXPECT_DEATH(std::thread([&] { c.open(gate); }).join(), "off the main thread");
    // On its own thread the same passes.
    c.open(gate);
  }
}
