// Display lists compiled ahead by worker threads, during a paint or all at once when a large
// model is attached: the picture they give is the one of lists compiled by the drawing thread,
// also when the frame is drawn in several slices, and the workers start only when there is
// enough to compile.
#include "display_list_workers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "event_bound.h"
#include "foundation/codepage.h"
#include "foundation/thread_check.h"
#include "frame_test_scene.h"
#include "ifc/lay_tree.h"
#include "ifc/open_file.h"
#include "mesh/solid.h"
#include "render/gl_display_list_compiler.h"
#include "renderer_fixture.h"
#include "ui/headless_services.h"

namespace {

// Products of many thin triangles, each in its own colour, on a 10 x 10 grid of the view.
struct Mesh_Products {
  std::vector<std::unique_ptr<Ifc_Tree_Node>> nodes;
  std::vector<std::unique_ptr<Ifc_Product>> products;
};

Mesh_Products mesh_products(IfcRenderer& view, int per_product) {
  Mesh_Products m;
  // Products of no model: the view's own gate.
  const Mesh_Gate::Edit edit(view.mesh_gate());
  for (int i = 0; i < 100; ++i) {
    const double x0 = -5 + (i % 10), y0 = -5 + (i / 10);
    auto* mesh = new OpenGL::Solid;
    for (int k = 0; k < per_product; ++k) {
      const double a = x0 + 0.8 * k / per_product, b = x0 + 0.8 * (k + 1) / per_product;
      mesh->add_triangle(Vector3d(a, y0, 0), Vector3d(b, y0, 0), Vector3d(a, y0 + 0.8, 0));
      mesh->add_triangle(Vector3d(b, y0, 0), Vector3d(b, y0 + 0.8, 0), Vector3d(a, y0 + 0.8, 0));
    }
    mesh->edge_points = {Vector3d(x0, y0, 0), Vector3d(x0 + 0.9, y0 + 0.9, 0)};
    mesh->has_colour = 1;
    mesh->face_colour = Rgba{uint8_t(20 + 2 * i), uint8_t(250 - 2 * i), uint8_t(i % 7 * 30), 255};
    auto node = std::make_unique<Ifc_Tree_Node>();
    node->set_active(true);
    node->set_visible(true);
    auto product = std::make_unique<Ifc_Product>();
    product->set_tree_node(node.get());
    product->add_mesh(edit, mesh);
    view.scene.products.push_back(product.get());
    m.nodes.push_back(std::move(node));
    m.products.push_back(std::move(product));
  }
  view.scene.draw_order = view.scene.products;
  return m;
}

// Face colours from the meshes, opaque.
void own_colours(Ifc_Product& product, const ViewOptions&) {
  for (IfcGeometricObject& record : product.geometric_records()) {
    record.face_colour = record.base_colour;
    record.edge_colour = Rgba{0, 0, 0, 255};
  }
}

// Paints until the frame is complete; the number of paints.
int paint_frame(frame_test::Scene& s, QImage& image) {
  s.view->invalidate(false);
  int slices = 0;
  do {
    image = s.frame();
    ++slices;
  } while (!s.view->frame.complete() && slices < 10000);
  return slices;
}

// 100 products of 2 x 1200 triangles: enough for the workers to start.
constexpr int large_product = 1200;

// The picture of the products with every list compiled and coloured by the drawing thread.
QImage drawing_threads_picture(int per_product) {
  QImage reference;
  frame_test::Scene s;
  if (!s.ok) return reference;
  product_colour_function = own_colours;
  Mesh_Products m = mesh_products(*s.view, per_product);
  s.view->make_current();
  Gl_Display_List_Compiler compiler;
  for (auto& p : m.products) {
    p->build_display_lists(compiler);
    own_colours(*p, s.view->view_options);
  }
  paint_frame(s, reference);
  s.view->make_current();
  for (auto& p : m.products) p->clear_display_lists();
  return reference;
}

TEST(DisplayListWorkers, ListsCompiledAheadGiveTheDrawingThreadsPicture) {
  constexpr int per_product = large_product;
  const QImage reference = drawing_threads_picture(per_product);
  frame_test::Scene s;
  ASSERT_TRUE(s.ok);
  product_colour_function = own_colours;
  Mesh_Products m = mesh_products(*s.view, per_product);
  // A small batch: the budget stops the pass often, so workers are drained between slices.
  s.view->frame.batch_size = 10;
  QImage picture;
  const int slices = paint_frame(s, picture);
  EXPECT_GE(slices, 1);
  for (auto& p : m.products) EXPECT_FALSE(p->lists_stale);
  Display_List_Workers* workers = s.view->list_workers();
  if (workers->threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  EXPECT_EQ(picture, reference);
  // On a loaded machine the workers may still be making their contexts current while the
  // drawing thread compiles every list itself: the frame is then drawn again, from stale lists,
  // until a worker has handed one over.
  const auto until = std::chrono::steady_clock::now() + test_support::event_bound;
  while (workers->handed_over() == 0 && std::chrono::steady_clock::now() < until) {
    s.view->make_current();
    for (auto& p : m.products) p->clear_display_lists();
    paint_frame(s, picture);
    ASSERT_EQ(picture, reference);
  }
  EXPECT_GT(workers->handed_over(), 0u);
  EXPECT_EQ(workers->pending(), 0u);
  s.view->make_current();
  for (auto& p : m.products) p->clear_display_lists();
}

TEST(DisplayListWorkers, ALargeModelsListsCompiledFromItsAttachOnGiveTheDrawingThreadsPicture) {
  const QImage reference = drawing_threads_picture(large_product);
  frame_test::Scene s;
  ASSERT_TRUE(s.ok);
  product_colour_function = own_colours;
  Mesh_Products m = mesh_products(*s.view, large_product);
  s.view->make_current();
  Display_List_Workers* workers = s.view->list_workers();
  if (workers->threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  const auto until = std::chrono::steady_clock::now() + test_support::event_bound;
  do {
    s.view->make_current();
    for (auto& p : m.products) p->clear_display_lists();
    // The attach hands every mesh to the workers and returns: nothing is built yet.
    s.view->prepare_display_lists();
    for (auto& p : m.products) ASSERT_TRUE(p->lists_stale);
    // A small batch: the first frame is drawn in many slices.
    s.view->frame.batch_size = 10;
    QImage picture;
    paint_frame(s, picture);
    ASSERT_EQ(picture, reference);
    for (auto& p : m.products) ASSERT_FALSE(p->lists_stale);
    // The first opaque pass took every list: the workers hold nothing more.
    EXPECT_EQ(workers->pending(), 0u);
    EXPECT_FALSE(s.view->scene.colours_pending);
    // On a loaded machine the workers may still be making their contexts current while the
    // drawing thread compiles every list itself.
  } while (workers->handed_over() == 0 && std::chrono::steady_clock::now() < until);
  EXPECT_GT(workers->handed_over(), 0u);
  s.view->make_current();
  for (auto& p : m.products) p->clear_display_lists();
}

// The renderer fixture opened as the window opens a file, with products heavy enough for the
// workers to start, and a view.
struct Weighty_Scene {
  Weighty_Scene() {
    geometry_init();
    if (!s.ok) return;
    s.view->make_current();
    workers = s.view->list_workers();
    open();
  }
  ~Weighty_Scene() { close(); }
  bool ok() const { return s.ok && model.tree && workers; }

  // Opens the fixture anew; the model open before goes first.
  void open() {
    close();
    model = open_model_file(utf8_to_utf16(renderer_fixture::data_path("renderer_fixture.ifc")));
    if (!model.tree) return;
    products = IfcRenderer::model_products(model.tree.get());
    const size_t per_product = Ahead_Lists::default_least_weight / products.size() + 1;
    const Mesh_Gate::Edit edit(model.tree->mesh_gate());
    for (Ifc_Product* product : products) {
      auto* mesh = new OpenGL::Solid;
      for (size_t k = 0; k < per_product; ++k)
        mesh->add_triangle(Vector3d(k, 0, 0), Vector3d(k + 1, 0, 0), Vector3d(k, 1, 0));
      product->add_mesh(edit, mesh);
    }
    s.view->make_current();
  }
  // The view lets go of the model (its lists go with the view's context), then the model goes.
  void close() {
    if (!model.tree) products.clear();
    if (s.view) {
      s.view->make_current();
      s.view->set_model(nullptr);
      for (Ifc_Product* product : products) product->clear_display_lists();
    }
    products.clear();
    model = Opened_Model();
  }

  Headless_Services services;
  Scoped_Ui_Services scope{services};
  Opened_Model model;
  frame_test::Scene s;
  std::vector<Ifc_Product*> products;
  Display_List_Workers* workers = nullptr;
};

// A copy of the fixture under another name: a file the model has not opened.
struct Fixture_Copy {
  Fixture_Copy() {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(renderer_fixture::data_path("renderer_fixture.ifc"), path,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~Fixture_Copy() { std::filesystem::remove_all(folder); }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("corvane_lists_" + std::to_string(::getpid()));
  const std::filesystem::path path = folder / "revision.ifc";
};

// The workers compile a model's lists from its attach on, between paints. Every way its meshes
// change or go first takes them back from the workers (the thread checks stop when a worker still
// holds them; the address and thread sanitizers see a worker that reads a changed mesh).
TEST(DisplayListWorkers, TheMeshGateTakesTheMeshesBackBeforeTheyChange) {
  struct Change {
    const char* name;
    void (*change)(Opened_Model& model);
  };
  static const Change changes[] = {
      {"the model moves", [](Opened_Model& m) { m.tree->move_model_offset(5, 6, 7); }},
      {"its geometry is made again", [](Opened_Model& m) { m.tree->generate_geometry(false); }},
      {"a file is added",
       [](Opened_Model& m) {
         const Fixture_Copy copy;
         EXPECT_EQ(add_model_files(*m.tree, *m.layers, {utf8_to_utf16(copy.path.string())}), 0);
       }},
      {"a revision joins it",
       [](Opened_Model& m) {
         const Fixture_Copy copy;
         EXPECT_TRUE(open_revision_file(*m.tree, *m.layers, utf8_to_utf16(copy.path.string())));
       }},
      {"the model goes", [](Opened_Model& m) { m.tree.reset(); }},
  };
  Weighty_Scene w;
  ASSERT_TRUE(w.ok());
  if (w.workers->threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    w.open();
    ASSERT_TRUE(w.ok());
    w.s.view->set_model(w.model.tree.get());
    ASSERT_GT(w.workers->pending(), 0u);
    c.change(w.model);
    EXPECT_EQ(w.workers->pending(), 0u);
  }
}

// The workers hold the model's meshes when the view goes: the model's later changes ask nobody.
TEST(DisplayListWorkers, TheViewGoingLetsGoOfTheMeshes) {
  Weighty_Scene w;
  ASSERT_TRUE(w.ok());
  if (w.workers->threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  w.s.view->set_model(w.model.tree.get());
  ASSERT_GT(w.workers->pending(), 0u);
  w.s.view.reset();
  w.model.tree->move_model_offset(5, 6, 7);
  w.model.tree.reset();
}

// A model's lists are compiled from the end of its geometry on, while its load ends: the shown
// model let go before the attach leaves them to the workers, and its attach keeps them for its
// first paint.
TEST(DisplayListWorkers, ALoadingModelsListsAreKeptForItsAttach) {
  Weighty_Scene w;
  ASSERT_TRUE(w.ok());
  if (w.workers->threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  w.s.view->compile_lists_ahead(*w.model.tree);
  ASSERT_GT(w.workers->pending(), 0u);
  // The shown model goes before the loaded one comes.
  w.s.view->set_model(nullptr);
  EXPECT_GT(w.workers->pending(), 0u);
  w.s.view->set_model(w.model.tree.get());
  EXPECT_GT(w.workers->pending(), 0u);
  QImage picture;
  paint_frame(w.s, picture);
  for (Ifc_Product* product : w.s.view->scene.products) EXPECT_FALSE(product->lists_stale);
  EXPECT_EQ(w.workers->pending(), 0u);
}

TEST(DisplayListWorkers, ASmallModelsListsWaitForItsFirstDraw) {
  frame_test::Scene s;
  ASSERT_TRUE(s.ok);
  Mesh_Products m = mesh_products(*s.view, 10);  // 100 products of 22 units
  s.view->make_current();
  s.view->prepare_display_lists();
  for (auto& p : m.products) EXPECT_TRUE(p->lists_stale);
  EXPECT_FALSE(s.view->scene.colours_pending);
  s.view->scene.products.clear();
}

TEST(DisplayListWorkers, TakenListsStayAndTheRestIsDroppedOnDrain) {
  frame_test::Scene s;
  ASSERT_TRUE(s.ok);
  s.view->make_current();
  Display_List_Workers workers(2);
  if (workers.threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  std::vector<std::unique_ptr<OpenGL::Solid>> meshes;
  std::vector<const OpenGL::Solid*> all;
  for (int i = 0; i < 6; ++i) {
    auto mesh = std::make_unique<OpenGL::Solid>();
    mesh->add_triangle(Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0));
    mesh->edge_points = {Vector3d(0, 0, 0), Vector3d(1, 1, 0)};
    all.push_back(mesh.get());
    meshes.push_back(std::move(mesh));
  }
  // A run of the first two meshes, then the others one by one.
  const Mesh_Run pair(all.data(), 2);
  Mesh_Gate gate;
  EXPECT_TRUE(workers.queue(pair, gate));
  EXPECT_FALSE(workers.queue(Mesh_Run(all.data(), 1), gate)) << "asked twice from its first mesh";
  for (size_t i = 2; i < all.size(); ++i) EXPECT_TRUE(workers.queue(Mesh_Run(&all[i], 1), gate));
  // Another run from the same first mesh is not the one the workers have.
  EXPECT_FALSE(workers.take_faces(Mesh_Run(all.data(), 1)));
  // The pair: handed over by a worker, or given back to be compiled here.
  const std::optional<uint32_t> faces = workers.take_faces(pair);
  const std::optional<uint32_t> edges = workers.take_edges(pair);
  EXPECT_EQ(edges.has_value(), faces.has_value());
  if (faces && edges) {
    EXPECT_TRUE(glIsList(*faces));
    EXPECT_TRUE(glIsList(*edges));
  }
  workers.drain();
  EXPECT_EQ(workers.pending(), 0u);
  // Nothing is left to hand over; the lists handed over before stay.
  for (size_t i = 2; i < all.size(); ++i) EXPECT_FALSE(workers.take_faces(Mesh_Run(&all[i], 1)));
  if (faces && edges) {
    EXPECT_TRUE(glIsList(*faces));
    glDeleteLists(*faces, 1);
    glDeleteLists(*edges, 1);
  }
}

TEST(DisplayListWorkers, WorkersStartOnlyForEnoughStaleWork) {
  frame_test::Scene s;
  ASSERT_TRUE(s.ok);
  Mesh_Products m = mesh_products(*s.view, 10);  // 100 products of 22 units
  struct Case {
    size_t least_weight;
    size_t from;
    bool asked;
  } cases[] = {{2000, 0, true}, {2300, 0, false}, {1000, 60, false}, {500, 60, true}};
  for (const Case& c : cases) {
    bool asked = false;
    Ahead_Lists ahead(
        [&] {
          asked = true;
          return nullptr;
        },
        s.view->scene.products, s.view->mesh_gate(), c.least_weight);
    ahead.top_up(c.from);
    EXPECT_EQ(asked, c.asked) << c.least_weight << " from " << c.from;
  }
  s.view->scene.products.clear();
}

// A mesh change that does not go through the holder's letting go, while a worker holds a run
// of the model's meshes: the thread checks stop at the change.
TEST(DisplayListWorkersDeathTest, AMeshEditWhileAWorkerHoldsARunStops) {
  if (!thread_checks_on) GTEST_SKIP() << "built without the thread checks";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Weighty_Scene w;
  ASSERT_TRUE(w.ok());
  if (w.workers->threads() == 0) GTEST_SKIP() << "no GL contexts in other threads here";
  // The workers are given one run of the model's meshes directly, as a paint gives them.
  bool queued = false;
  w.products.front()->for_each_mesh_run([&](Mesh_Run run) {
    if (!queued) queued = w.workers->queue(run, w.model.tree->mesh_gate());
  });
  ASSERT_TRUE(queued);
  EXPECT_DEATH(w.model.tree->move_model_offset(5, 6, 7),
               "meshes changed while a list worker holds them");
  w.workers->drain();
}

}  // namespace
