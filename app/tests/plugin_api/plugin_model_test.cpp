// Objects, properties, geometry and project entries read and written by a plug-in in the main
// window: each table's rows are C calls of the probe inside its own callbacks, checked against
// the viewer's state; the same calls from another thread give the same answers.
#include <QCoreApplication>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/zip_file.h"
#include "ifc/geometry_quantities.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/lay_tree.h"
#include "mesh/solid.h"
#include "plugin_host/plugin.h"
#include "plugin_api_support.h"
#include "render/ifc_renderer.h"

using namespace plugin_api_test;
using plugin_abi::ObjectId;

namespace {

// Runs the body inside the probe's callback of the event the action raises (waiting for it: the
// model-loaded event follows the first complete frame).
void during(House_Window& house, Probe_Event event, const std::function<void()>& body,
            const std::function<void()>& action) {
  // The hook takes a plain function pointer and one void pointer, so the body and the flag travel
  // through this struct on the stack.
  struct Call {
    const std::function<void()>* body;
    bool ran = false;
  } call{&body};
  // Set before the action, since an event raised during the action itself would otherwise find no
  // hook.
  house.probe.set_hook(
      event, [](void* data) {
        auto* c = static_cast<Call*>(data);
        // Raised before the body runs, so a body that returns early still counts as run and the
        // wait below ends.
        c->ran = true;
        (*c->body)();
      },
      &call);
  action();
  (void)QTest::qWaitFor([&] { return call.ran; }, test_support::event_bound_ms);
  // The hook holds a pointer to the local struct, so it has to be gone before this function
  // returns, also after a wait that timed out.
  house.probe.set_hook(event, nullptr, nullptr);
  EXPECT_TRUE(call.ran) << "the probe's callback did not run";
}

// What the rows read, in a form that compares whole (doubles bit for bit).
struct Answers {
  std::vector<ObjectId> all, visible, children;
  std::vector<plugin_abi::ObjectInfo> info;
  std::vector<plugin_abi::PropertySetInfo> sets;
  double bounds[6] = {};
  double volume = 0, area = 0;
  int32_t triangles = 0;
  // The doubles go through memcmp: 0.0 and -0.0 count as different, and a NaN equals a NaN with
  // the same bits, which == would answer the other way round.
  bool operator==(const Answers& o) const {
    // Compared field by field, because the bytes of whole records could differ in padding.
    auto same_info = [](const plugin_abi::ObjectInfo& a, const plugin_abi::ObjectInfo& b) {
      return a.kind == b.kind && a.sub_kind == b.sub_kind && a.name == b.name &&
             a.type_name == b.type_name && a.step_id == b.step_id && a.parent == b.parent;
    };
    bool infos = info.size() == o.info.size();
    for (size_t i = 0; infos && i < info.size(); ++i) infos = same_info(info[i], o.info[i]);
    bool same_sets = sets.size() == o.sets.size();
    for (size_t i = 0; same_sets && i < sets.size(); ++i)
      same_sets = sets[i].index == o.sets[i].index && sets[i].name == o.sets[i].name;
    return all == o.all && visible == o.visible && children == o.children && infos && same_sets &&
           std::memcmp(bounds, o.bounds, sizeof bounds) == 0 &&
           std::memcmp(&volume, &o.volume, sizeof volume) == 0 &&
           std::memcmp(&area, &o.area, sizeof area) == 0 && triangles == o.triangles;
  }
};

// Asks for the count with a null buffer, then fills a buffer of that length. The second answer
// sets the final length: for 12 ids the calls get (null, 0) and (data, 12), and a second answer of
// 11 would drop the last place.
template <class T, class F>
std::vector<T> two_calls(F call) {
  std::vector<T> out(size_t(call(nullptr, 0)));
  out.resize(size_t(call(out.data(), uint32_t(out.size()))));
  return out;
}

// Uses nothing but the C calls and its own local result, so the same sequence can run in a
// callback on the main thread and on a worker.
Answers read_answers(plugin_abi::PluginHandle h, ObjectId project, ObjectId wall) {
  Answers a;
  a.all = two_calls<ObjectId>([&](ObjectId* out, uint32_t max) { return PLUGIN_FN(get_all_objects)(h, out, max); });
  a.visible = two_calls<ObjectId>([&](ObjectId* out, uint32_t max) { return PLUGIN_FN(get_visible)(h, out, max); });
  a.children = two_calls<ObjectId>([&](ObjectId* out, uint32_t max) { return PLUGIN_FN(get_childs)(h, project, out, max); });
  a.info.resize(a.all.size());
  PLUGIN_FN(get_object_info)(h, a.all.data(), a.info.data(), uint32_t(a.all.size()));
  a.sets = two_calls<plugin_abi::PropertySetInfo>(
      [&](plugin_abi::PropertySetInfo* out, uint32_t max) { return PLUGIN_FN(get_property_sets)(h, wall, out, max); });
  PLUGIN_FN(get_bounds)(h, project, a.bounds);
  a.volume = PLUGIN_FN(get_volume)(h, wall);
  a.area = PLUGIN_FN(get_total_area)(h, wall);
  // first_geometry puts the object's first mesh up for get_geometry, which answers the triangle
  // count for a null buffer. An object without geometry leaves 0.
  if (PLUGIN_FN(first_geometry)(h, wall)) a.triangles = PLUGIN_FN(get_geometry)(h, nullptr, 0);
  return a;
}

}  // namespace

// The rows run in table order on one window and share its state: the wall selected by the second
// row is still selected when the node bits are read.
TEST(PluginModel, ObjectsPropertiesAndGeometryMatchTheViewer) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  Ifc_Tree_Node* project_node = static_cast<Ifc_Tree_Node*>(w.get_model_tree()->first_root());
  Ifc_Tree_Node* wall_node = house.first_of_type(ifc_type::IfcWall);
  ASSERT_NE(wall_node, nullptr);
  const ObjectId wall = House_Window::id_of(wall_node);
  ObjectId project = 0;
  ASSERT_TRUE(plugin::PluginContainer::object_id(project_node, project));
  Ifc_Product& product = *wall_node->get_product();

  // ---- objects: lists, states and records against the tree and the view
  struct Row {
    const char* what;
    std::function<void()> act;  // inside the probe's callback
  };
  const Row objects[] = {
      {"every id once, the project first",
       [&] {
         const auto all = two_calls<ObjectId>([&](ObjectId* out, uint32_t max) { return PLUGIN_FN(get_all_objects)(h, out, max); });
         EXPECT_EQ(all.size(), w.get_plugins().id_map().size());
         EXPECT_EQ(all.front(), project);
       }},
      {"the view's selection",
       [&] {
         w.get_renderer()->select_node(wall_node, true, false, true);
         ObjectId out[4] = {};
         EXPECT_EQ(PLUGIN_FN(get_selected)(h, out, 4),
                   int32_t(w.get_renderer()->selecting.selection.count()));
         EXPECT_EQ(out[0], wall);
         EXPECT_EQ(PLUGIN_FN(is_selected)(h, wall), 1);
       }},
      {"node bits",
       [&] {
         plugin_abi::ObjectState state{};
         PLUGIN_FN(get_object_state)(h, &wall, &state, 1);
         // One number carries two node flags: 0 is hidden, 1 visible, 2 visible and transparent. A
         // hidden node gives 0 even when it is transparent.
         EXPECT_EQ(state.visibility, wall_node->is_visible() ? (wall_node->is_transparent() ? 2 : 1) : 0);
         EXPECT_EQ(state.active, wall_node->is_active() ? 1 : 0);
         EXPECT_EQ(state.selected, wall_node->is_selected() ? 1 : 0);
       }},
      {"display records exist after the first frame",
       [&] {
         EXPECT_FALSE(product.geometric_records().empty());
         EXPECT_EQ(PLUGIN_FN(has_representation)(h, wall), 1);
       }},
      {"the model box, absolute",
       [&] {
         double box[6];
         ASSERT_TRUE(PLUGIN_FN(get_bounds)(h, project, box));
         // The tree keeps its box relative to the model offset, and the call gives absolute
         // coordinates: box[0] is the minimum x, box[5] the maximum z. With a minimum x of 2 and
         // an offset of 1000, box[0] is 1002.
         const Vector3d offset = model_offset();
         EXPECT_NEAR(box[0], w.get_model_tree()->box_min.x + offset.x, 1e-9);
         EXPECT_NEAR(box[5], w.get_model_tree()->box_max.z + offset.z, 1e-9);
       }},
      {"the wall's record and ancestors",
       [&] {
         plugin_abi::ObjectInfo info{};
         PLUGIN_FN(get_object_info)(h, &wall, &info, 1);
         EXPECT_EQ(info.kind, 5);
         EXPECT_EQ(info.sub_kind, 16);
         EXPECT_EQ(info.name, wall_node->get_name());
         EXPECT_EQ(PLUGIN_FN(get_project)(h, wall), project);
         EXPECT_EQ(PLUGIN_FN(get_parent)(h, project), PLUGIN_FN(get_all_objects_id)(h));
       }},
  };
  for (const Row& row : objects) {
    SCOPED_TRACE(row.what);
    house.in_callback(row.act);
  }

  // ---- properties, layers and materials against the trees
  const Row properties[] = {
      {"sets of the branch",
       [&] {
         const Ifc_Tree_Node* branch = wall_node->find_property_branch();
         ASSERT_NE(branch, nullptr);
         EXPECT_EQ(PLUGIN_FN(get_property_sets)(h, wall, nullptr, 0), branch->child_count());
       }},
      {"layers of the layer tree",
       [&] {
         EXPECT_EQ(PLUGIN_FN(get_layers)(h, nullptr, 0),
                   w.layer_tree()->layers_branch()->child_count());
       }},
      {"materials of the wall",
       [&] {
         int32_t expected = 0;
         // The viewer's tree holds the wall's materials as direct children of this node type, so
         // counting them gives the expected number.
         for (auto* c = wall_node->first_child_node(); c; c = c->next_sibling_node())
           if (c->type_id() == ifc_type::Ost_LayerNode) ++expected;
         // Without this check two zeros would match and the row would prove nothing.
         EXPECT_GT(expected, 0);
         EXPECT_EQ(PLUGIN_FN(get_object_materials)(h, wall, nullptr, 0), expected);
       }},
      {"a property row for the next redraw",
       [&] {
         PLUGIN_FN(select_property)(h, 1, -1, true);
         EXPECT_EQ(house.plugins().loaded().front()->pending_property_row.set_index, 1);
       }},
  };
  for (const Row& row : properties) {
    SCOPED_TRACE(row.what);
    house.in_callback(row.act);
  }

  // ---- geometry against the kernel
  house.in_callback([&] {
    // ASSERT leaves just this lambda, not the test. first_geometry has to come before
    // get_geometry, which names no object and works on the one picked here.
    ASSERT_EQ(PLUGIN_FN(first_geometry)(h, wall), 1);
    EXPECT_EQ(PLUGIN_FN(get_geometry)(h, nullptr, 0), int32_t(product.meshes()[0]->face_count));
    Geometry_Quantities q;
    q.init();
    q.want_volume = 1;
    product.quantities(q);
    EXPECT_EQ(PLUGIN_FN(get_volume)(h, wall), q.product_volume);
  });

  // ---- the plug-in's own thread gets the main thread's answers, doubles intact
  w.get_renderer()->clear_selection();
  Answers on_main;
  house.in_callback([&] { on_main = read_answers(h, project, wall); });
  // Two empty answers would compare equal too, so the main thread's list must hold something.
  ASSERT_FALSE(on_main.all.empty());
  Answers on_worker;
  std::atomic<bool> done{false};
  // The main thread keeps handling events while the worker reads; joining at once would hang if a
  // call waits for the main thread. done is raised after on_worker is complete, and the join comes
  // before the comparison.
  std::thread worker([&] {
    on_worker = read_answers(h, project, wall);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_TRUE(on_worker == on_main);
}

// The steps build on one another: the save writes the archive, the archive is checked directly,
// and the reopen reads the same entry through the plug-in calls.
TEST(PluginModel, ProjectEntriesSurviveASaveAndAReopen) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  auto h = house.handle();
  app_test::Temp_Dir folder;
  const std::u16string target = utf8_to_utf16((folder.path() / "house.QPF").string());
  // Answers the file dialog with the target path, so the save runs without a user.
  w.hooks().choose_files = [&](Tfrm_ifc_view::File_Dialog, const std::u16string&,
                               const std::u16string&) {
    return std::vector<std::u16string>{target};
  };
  // 14 bytes, the last three of them control characters, so a copy that treats the entry as text
  // could show.
  const std::string payload = "probe data \x01\x02\x03";

  // An IFC file is open: no entry to read; no save without the flag.
  house.in_callback([&] {
    EXPECT_EQ(std::u16string(PLUGIN_FN(get_loaded_ifc_path)(h)), w.load_record().opened_path);
    EXPECT_FALSE(PLUGIN_FN(begin_read_qpf)(h, u"probe.bin"));
    EXPECT_FALSE(PLUGIN_FN(save_file)(h));
    EXPECT_FALSE(PLUGIN_FN(begin_write_qpf)(h, u"probe.bin"));
  });

  // The save: the plug-in's entries go into the archive through the save's own writer.
  struct {
    // Each flag starts at the opposite of the expected answer, so a callback that did not run
    // cannot pass.
    bool begun = false, written = false, program_name = true, nested = true;
  } seen;
  PLUGIN_FN(need_save_qpf)(h, true);
  during(
      house, ev_save_qpf,
      [&] {
        seen.begun = PLUGIN_FN(begin_write_qpf)(h, u"probe.bin");
        seen.written = PLUGIN_FN(write_qpf)(h, payload.data(), int32_t(payload.size()));
        // A file name that the program uses itself is refused to the plug-in, and a second save is
        // refused while this one runs.
        seen.program_name = PLUGIN_FN(begin_write_qpf)(h, u"qp_files.txt");
        seen.nested = PLUGIN_FN(save_file)(h);
      },
      [&] { EXPECT_TRUE(PLUGIN_FN(save_file)(h)); });
  EXPECT_TRUE(seen.begun);
  EXPECT_TRUE(seen.written);
  EXPECT_FALSE(seen.program_name);
  EXPECT_FALSE(seen.nested);
  EXPECT_EQ(w.load_record().opened_path, target);
  PLUGIN_FN(need_save_qpf)(h, false);
  {
    Zip_File archive(target);
    ASSERT_TRUE(archive.locate("probe.bin"));
    std::string stored;
    ASSERT_TRUE(archive.read_entry(stored, 1000));
    EXPECT_EQ(stored, payload);
  }

  // Reopened: the entry is read back inside the model-loaded callback; no file was added.
  std::string read_back;
  bool added = true;
  during(
      house, ev_model_load,
      [&] {
        added = PLUGIN_FN(file_was_added)(h);
        // Leaving here keeps read_back empty, so the comparison with the payload fails.
        if (!PLUGIN_FN(begin_read_qpf)(h, u"probe.bin")) return;
        // The size is that of the entry begin_read_qpf has just opened; the buffer must have it
        // before the read.
        read_back.resize(size_t(PLUGIN_FN(get_qpf_size)(h)));
        EXPECT_EQ(PLUGIN_FN(read_qpf)(h, read_back.data(), int32_t(read_back.size())), int32_t(read_back.size()));
        EXPECT_FALSE(PLUGIN_FN(begin_read_qpf)(h, u"PROBE.BIN"));
      },
      [&] { EXPECT_TRUE(w.load_file(target)); });
  EXPECT_EQ(read_back, payload);
  EXPECT_FALSE(added);

  // Added files: the flag is up inside the model-loaded callback.
  during(
      house, ev_model_load, [&] { added = PLUGIN_FN(file_was_added)(h); },
      [&] { w.add_files({sample_path("house-ifc2x3.ifc")}); });
  // The reopen left added at false, so true can come from this callback alone.
  EXPECT_TRUE(added);

  // Opening: never inside an event, as the open command from a click.
  bool in_selection = true;
  during(
      house, ev_selection, [&] { in_selection = PLUGIN_FN(load_ifc)(h, sample_path("house-ifc4.ifc").c_str()); },
      [&] { house.plugins().fire_selection_change(); });
  EXPECT_FALSE(in_selection);
  EXPECT_EQ(w.load_record().opened_path, target);
  EXPECT_TRUE(PLUGIN_FN(load_ifc)(h, sample_path("house-ifc4.ifc").c_str()));
  EXPECT_EQ(w.load_record().opened_path, sample_path("house-ifc4.ifc"));
}
