// The open-file pipeline end to end on small files: a path becomes a model with both trees and
// its rows, every failure is clean (no store, no tree, the next load works), the same file loads
// the same way twice, and added files merge into the open model.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/localisation.h"
#include "foundation/shell_services.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/layer_tree_build.h"
#include "ifc/open_file.h"
#include "ifc/model_tree_build.h"
#include "ifc/revision_compare.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "open_file_fixture.h"
#include "tree_fixture.h"

using namespace tree_fixture;

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Temp_Files {
 public:
  Temp_Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-open-XXXXXX");
    dir_ = ::mkdtemp(pattern.data());
  }
  ~Temp_Files() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string write(const std::string& name, const std::string& content) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

 private:
  std::filesystem::path dir_;
};

// The model part of the state a load may leave behind.
void expect_nothing_left() {
  EXPECT_EQ(step_store_count(), 0u);
  EXPECT_EQ(ifc_context().objects, nullptr);
  EXPECT_EQ(ifc_context().nodes, nullptr);
}

struct Open_Scope {
  Open_Scope() { geometry_init(); }
  Headless_Services services;
  Scoped_Ui_Services scope{services};
};

std::vector<int> warning_rows(const Headless_Services& services) {
  std::vector<int> v;
  for (const auto& w : services.warnings()) v.push_back(w.row);
  return v;
}

}  // namespace

TEST(OpenFile, PathBecomesAModelWithBothTreesAndRows) {
  Open_Scope ui;
  Opened_Model m = open_model_file(utf8_to_utf16(data_path("layer_tree.ifc")));
  ASSERT_NE(m.tree, nullptr);
  expect_nothing_left();
  EXPECT_EQ(m.tree->opened_files().count(), 1u);
  EXPECT_EQ(m.tree->opened_files().at(0)->root_node, m.tree->first_root());
  EXPECT_EQ(narrow(current_file_name().c_str()), "layer_tree.ifc");
  EXPECT_NE(m.layers->types_root()->first_child(), nullptr);
  EXPECT_EQ(m.layers->systems_branch()->child_count(), 2);
  const std::string text = describe(*m.tree, *m.layers);
  EXPECT_NE(text.find("IfcPropertySet: Element Specific"), std::string::npos);
  EXPECT_NE(text.find("IfcPropertySingleValue:System = Heating"), std::string::npos);
  EXPECT_NE(text.find("IfcPropertySingleValue:FileName = layer_tree.ifc"), std::string::npos);
  EXPECT_TRUE(ui.services.warnings().empty());
}

TEST(OpenFile, SameFileLoadsTheSameWayTwice) {
  Open_Scope ui;
  const std::u16string path = utf8_to_utf16(data_path("layer_tree.ifc"));
  Opened_Model a = open_model_file(path);
  Opened_Model b = open_model_file(path);
  ASSERT_NE(a.tree, nullptr);
  ASSERT_NE(b.tree, nullptr);
  EXPECT_EQ(describe(*a.tree, *a.layers), describe(*b.tree, *b.layers));
}

// The view starts compiling a model's display lists once its meshes stand: it hears of them
// after the geometry, and holds them until the tree's mesh gate asks for them back, which a
// load that then fails does before its meshes are deleted.
TEST(OpenFile, AWatchHearsOfTheMeshesOnceTheyStandAndBeforeAFailedLoadDropsThem) {
  struct Case {
    const char* name;
    std::string path;
    bool ready_throws;  // the load fails after its geometry
    std::vector<std::string> heard;
    std::vector<int> warnings;
  };
  const std::vector<Case> cases = {
      {"loads", data_path("layer_tree.ifc"), false, {"ready"}, {}},
      {"fails after the geometry", data_path("layer_tree.ifc"), true, {"ready", "let go"}, {14}},
      {"fails before the geometry", data_path("tree_dangling.ifc"), false, {}, {14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open_Scope ui;
    std::vector<std::string> heard;
    const Ifc_Tree* ready_tree = nullptr;
    struct Reader final : Mesh_Gate::Holder {
      std::vector<std::string>* heard;
      void let_go() override { heard->push_back("let go"); }
    } reader;
    reader.heard = &heard;
    Load_Mesh_Watch watch;
    watch.ready = [&](Ifc_Tree& tree) {
      heard.push_back("ready");
      ready_tree = &tree;
      tree.mesh_gate().hold(reader);
      if (c.ready_throws) throw std::runtime_error("view failed");
    };
    Opened_Model m = open_model_file(utf8_to_utf16(c.path), nullptr, &watch);
    EXPECT_EQ(heard, c.heard);
    // The reader of a model that stands keeps its meshes.
    if (m.tree) m.tree->mesh_gate().release(reader);
    EXPECT_EQ(warning_rows(ui.services), c.warnings);
    if (c.heard == std::vector<std::string>{"ready"}) {
      ASSERT_NE(m.tree, nullptr);
      EXPECT_EQ(ready_tree, m.tree.get());
    } else {
      EXPECT_EQ(m.tree, nullptr);
    }
    expect_nothing_left();
  }
}

TEST(OpenFile, FailuresAreCleanAndTheNextLoadWorks) {
  Temp_Files files;
  const std::string whole = read_text(data_path("layer_tree.ifc"));
  struct Case {
    const char* name;
    std::string path;
    std::vector<int> warnings;
    const char* refusal;  // key of the reason handed back, or null
  };
  std::string library = whole;
  library.replace(library.find("=IFCPROJECT("), 12, "=IFCPROJECTLIBRARY(");
  const std::vector<Case> cases = {
      {"no IfcProject", data_path("tree_no_project.ifc"), {}, "open.no_project"},
      {"a project library", files.write("library.ifc", library), {}, "open.project_library"},
      {"dangling reference", data_path("tree_dangling.ifc"), {14}, nullptr},
      {"truncated", files.write("cut.ifc", whole.substr(0, whole.size() / 2)), {},
       "open.file_cut_off"},
      {"missing", files.write("x", "") + ".none", {1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open_Scope ui;
    // What the model open meanwhile works with comes back.
    set_model_offset(Vector3d{1, 2, 3});
    current_file_name() = u"open.ifc";
    step_id_renumber_start(77);
    Opened_Model failed = open_model_file(utf8_to_utf16(c.path));
    EXPECT_EQ(failed.tree, nullptr);
    EXPECT_EQ(failed.layers, nullptr);
    EXPECT_EQ(warning_rows(ui.services), c.warnings);
    EXPECT_EQ(failed.refusal, c.refusal ? global_strings().get(c.refusal) : u"");
    EXPECT_EQ(model_offset(), (Vector3d{1, 2, 3}));
    EXPECT_EQ(current_file_name(), u"open.ifc");
    EXPECT_EQ(step_id_next(), 77u);
    expect_nothing_left();
    Opened_Model next = open_model_file(utf8_to_utf16(data_path("layer_tree.ifc")));
    EXPECT_NE(next.tree, nullptr);
  }
}

TEST(OpenFile, StopAtEveryStageFailsCleanly) {
  geometry_init();
  const std::u16string path = utf8_to_utf16(data_path("layer_tree.ifc"));
  std::string expected;
  {
    Open_Scope ui;
    Opened_Model whole = open_model_file(path);
    ASSERT_NE(whole.tree, nullptr);
    expected = describe(*whole.tree, *whole.layers);
  }
  // Stop at the first, second, ... progress report until the load gets through.
  bool loaded = false;
  for (long call = 1; call < 500 && !loaded; ++call) {
    SCOPED_TRACE(call);
    Open_Scope ui;
    ui.services.set_stop_at_position_call(call);
    Opened_Model m = open_model_file(path);
    expect_nothing_left();
    // A Stop at a stage's last report comes after its work is done: the load goes on.
    if (m.tree) {
      loaded = true;
      EXPECT_EQ(describe(*m.tree, *m.layers), expected);
    }
  }
  EXPECT_TRUE(loaded);
}

TEST(OpenFile, AddedFilesMergeIntoTheOpenModel) {
  Temp_Files files;
  const std::string whole = read_text(data_path("layer_tree.ifc"));
  const std::u16string copy = utf8_to_utf16(files.write("copy.ifc", whole));
  Open_Scope ui;
  Opened_Model m = open_model_file(utf8_to_utf16(data_path("layer_tree.ifc")));
  ASSERT_NE(m.tree, nullptr);
  const std::u16string no_project = utf8_to_utf16(data_path("tree_no_project.ifc"));
  const std::u16string cut = utf8_to_utf16(files.write("cut.ifc", "ISO-10303-21;\nHEADER;\n"));
  const int not_added = add_model_files(*m.tree, *m.layers, {copy, no_project, copy, u"", cut});
  EXPECT_EQ(not_added, 4);
  // The reader's own message for the cut file, then the count.
  EXPECT_EQ(warning_rows(ui.services), (std::vector<int>{14, 16}));
  // With a list for them, the reasons a file was refused for are told the caller, as an open
  // tells them, and the count is the caller's to show.
  std::vector<std::u16string> refusals;
  EXPECT_EQ(add_model_files(*m.tree, *m.layers, {no_project, copy, cut}, &refusals), 3);
  EXPECT_EQ(refusals,
            (std::vector<std::u16string>{
                cannot_open_text(no_project, missing_project_reason()),
                cannot_open_text(cut, global_strings().get("open.header_cut_off"))}));
  EXPECT_EQ(warning_rows(ui.services), (std::vector<int>{14, 16}));
  expect_nothing_left();
  Ifc_Tree& tree = *m.tree;
  ASSERT_EQ(tree.opened_files().count(), 2u);
  EXPECT_EQ(tree.opened_files().at(1)->root_node, tree.last_root());
  ASSERT_NE(tree.first_root(), tree.last_root());

  // Both files share one pool: the same GlobalId is one pointer.
  std::vector<Ifc_Tree_Node*> walls = find_all(tree, "IfcWall:W1");
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(walls[0]->get_product()->global_id(), walls[1]->get_product()->global_id());
  // Ids stay unique across the merged model: every node finds its own object under its id.
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    if (node->entity_id() > 0 && node->object()) {
      EXPECT_EQ(tree.object_at(uint32_t(node->entity_id())), node->object()) << label(node);
    }
  }
  // Layers of the same name merge; the systems of both files are listed.
  int a_wall = 0;
  for (const Lay_Tree_Node* l = m.layers->layers_branch()->first_child_lay(); l;
       l = l->next_sibling_lay())
    a_wall += narrow(l->get_name()) == "A-WALL";
  EXPECT_EQ(a_wall, 1);
  EXPECT_EQ(m.layers->systems_branch()->child_count(), 4);
}

namespace {

// Headless services whose event pump runs a handler, as the application's loop would.
class Pumping_Services final : public Ui_Services {
 public:
  int show_warning(int row, Warning_Args args) override { return headless.show_warning(row, args); }
  std::unique_ptr<Wait_Window> open_wait_window(bool with_stop, int row,
                                                Warning_Args args) override {
    return headless.open_wait_window(with_stop, row, args);
  }
  void pump_events() override {
    if (handler) handler();
  }
  Headless_Services headless;
  std::function<void()> handler;
};

}  // namespace

TEST(OpenFile, ALoadStartedFromAnEventHandlerIsRefused) {
  // 600 more walls in one storey: the layer-tree build pumps events once per 500 nodes.
  std::string text = read_text(data_path("layer_tree.ifc"));
  std::string walls, list;
  for (int i = 0; i < 600; ++i) {
    const std::string id = std::to_string(1000 + i);
    walls += "#" + id + "=IFCWALL('0Many" + id + "00000000000000',$,'M" + id +
             "',$,$,#6,$,$,.STANDARD.);\n";
    list += (i ? ",#" : "#") + id;
  }
  walls += "#2000=IFCRELCONTAINEDINSPATIALSTRUCTURE('0ManyCont0000000000001',$,$,$,(" + list +
           "),#13);\n";
  text.insert(text.rfind("ENDSEC;"), walls);
  Temp_Files files;
  const std::u16string path = utf8_to_utf16(files.write("many.ifc", text));

  geometry_init();
  Pumping_Services services;
  Scoped_Ui_Services scope(services);
  int nested = 0;
  services.handler = [&] {
    ++nested;
    EXPECT_EQ(open_model_file(path).tree, nullptr);
  };
  Opened_Model m = open_model_file(path);
  ASSERT_NE(m.tree, nullptr);
  EXPECT_GT(nested, 0);
  services.handler = nullptr;
  Opened_Model again = open_model_file(path);
  ASSERT_NE(again.tree, nullptr);
  EXPECT_EQ(describe(*m.tree, *m.layers), describe(*again.tree, *again.layers));
}

namespace {

std::string sample_path(const char* name) { return std::string(CORVANE_SAMPLES_DIR) + "/" + name; }

// "label flags" of every product below the root that carries a change, in pre-order.
std::vector<std::string> changed_products(const Smp_Node* root) {
  std::vector<std::string> out;
  const Smp_Node* end = root->next_after_subtree();
  for (const Smp_Node* n = root; n && n != end; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    const Ifc_Product* p = node->get_product();
    if (p && (p->change_flags() & ~revision_flag::unchanged))
      out.push_back(label(node) + " " + std::to_string(p->change_flags()));
  }
  return out;
}

}  // namespace

TEST(OpenFile, ARevisionIsComparedAndMergedWithExactlyItsFourChanges) {
  Open_Scope ui;
  Opened_Model m = open_model_file(utf8_to_utf16(sample_path("house-ifc4.ifc")));
  ASSERT_NE(m.tree, nullptr);
  Ifc_Tree& tree = *m.tree;
  const std::u16string revision = utf8_to_utf16(sample_path("house-ifc4-rev2.ifc"));
  ASSERT_TRUE(open_revision_file(tree, *m.layers, revision));
  expect_nothing_left();
  ASSERT_EQ(tree.revision_files().count(), 2u);
  EXPECT_EQ(tree.revision_files().at(1)->root_node, tree.last_root());
  EXPECT_EQ(tree.opened_files().count(), 1u);
  EXPECT_EQ(tree.storey_merge_mode, 3);
  // Four products and nothing else (no host, opening or storey): the moved wall's generated
  // geometry rows differ as well, so it carries the properties flag beside the geometry one.
  namespace f = revision_flag;
  auto text = [](const char* what, int flags) { return std::string(what) + " " + std::to_string(flags); };
  EXPECT_EQ(changed_products(tree.first_root()),
            (std::vector<std::string>{text("IfcDoor:Front door", f::properties_old),
                                      text("IfcDoor:Back door", f::deleted),
                                      text("IfcWall:First floor south wall",
                                           f::geometry_old | f::properties_old)}));
  EXPECT_EQ(changed_products(tree.last_root()),
            (std::vector<std::string>{text("IfcDoor:Front door", f::properties_new),
                                      text("IfcWall:First floor south wall",
                                           f::geometry_new | f::properties_new),
                                      text("IfcWindow:Window 1-added", f::added)}));
  // The storeys branch groups by revision; the change rows exist.
  EXPECT_GT(m.layers->storeys_root()->child_count(), 0);
  int change_groups = 0;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree())
    change_groups += narrow(static_cast<Ifc_Tree_Node*>(n)->get_name()) == " Changes";
  EXPECT_EQ(change_groups, 6);

  // The same revision again: warning 15, nothing changes. A file that fails leaves no record.
  const std::string before = describe(tree, *m.layers);
  EXPECT_FALSE(open_revision_file(tree, *m.layers, revision));
  std::u16string refusal;
  EXPECT_FALSE(open_revision_file(tree, *m.layers, utf8_to_utf16(data_path("tree_no_project.ifc")),
                                  &refusal));
  EXPECT_EQ(refusal, missing_project_reason());
  EXPECT_EQ(warning_rows(ui.services).front(), 15);
  EXPECT_EQ(tree.revision_files().count(), 2u);
  EXPECT_EQ(describe(tree, *m.layers), before);
  expect_nothing_left();
}

TEST(OpenFile, DefaultExpansionOpensTheStructureAndHidesLonePropertyBranches) {
  namespace t = ifc_type;
  Ifc_Tree tree;
  auto add = [](Smp_Node* parent, int32_t type) {
    return static_cast<Ifc_Tree_Node*>(parent->add_child(new Ifc_Tree_Node(0, type)));
  };
  auto* project = static_cast<Ifc_Tree_Node*>(tree.add_root(new Ifc_Tree_Node(0, t::IfcProject)));
  Ifc_Tree_Node* site = add(project, t::IfcSite);
  Ifc_Tree_Node* building = add(site, t::IfcBuilding);
  Ifc_Tree_Node* wall = add(building, t::IfcWall);
  Ifc_Tree_Node* lone_branch = add(wall, t::Ost_PropertyBranch);
  Ifc_Tree_Node* pset = add(lone_branch, t::IfcPropertySet);
  Ifc_Tree_Node* complex = add(pset, t::IfcComplexProperty);
  complex->set_expanded(true);
  Ifc_Tree_Node* slab = add(building, t::IfcSlab);
  Ifc_Tree_Node* shared_branch = add(slab, t::Ost_PropertyBranch);
  Ifc_Tree_Node* opening = add(slab, t::IfcOpeningElement);
  Ifc_Tree_Node* qto = add(shared_branch, t::IfcElementQuantity);
  // A later root is reached too: the walk goes to the end of the tree.
  auto* second = static_cast<Ifc_Tree_Node*>(tree.add_root(new Ifc_Tree_Node(0, t::IfcProject)));

  expand_default_nodes(project);
  for (Ifc_Tree_Node* n : {project, site, building, pset, qto, second})
    EXPECT_TRUE(n->is_expanded()) << ifc_type_name(n->type_id());
  for (Ifc_Tree_Node* n : {wall, complex, slab, opening})
    EXPECT_FALSE(n->is_expanded()) << ifc_type_name(n->type_id());
  EXPECT_TRUE(lone_branch->is_children_hidden());
  EXPECT_TRUE(wall->is_children_hidden());
  EXPECT_TRUE(shared_branch->is_children_hidden());
  EXPECT_FALSE(slab->is_children_hidden());
}

namespace {

// The layer fixture with a site that carries a body of its own, on a layer of its own and in a
// system: the site's node is split into the site and its terrain child.
std::string terrain_model_text() {
  std::string text = read_text(data_path("layer_tree.ifc"));
  const std::string site = "'Site',$,$,#6,$,";
  text.replace(text.find(site), site.size(), "'Site',$,$,#6,#72,");
  text.insert(text.rfind("ENDSEC;"),
              "#70=IFCEXTRUDEDAREASOLID(#20,#4,#21,0.5);\n"
              "#71=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(#70));\n"
              "#72=IFCPRODUCTDEFINITIONSHAPE($,$,(#71));\n"
              "#73=IFCPRESENTATIONLAYERASSIGNMENT('L-TERRAIN',$,(#71),$);\n"
              "#74=IFCRELASSIGNSTOGROUP('0LayGroupRel000000009',$,$,$,(#11),$,#61);\n");
  return text;
}

// Below the root: one site node, named, and `terrains` terrain children of it, each holding the
// site's body with nothing below it (no rows of any kind).
void expect_terrain_kept(const Smp_Node* root, int terrains, const std::string& where) {
  int sites = 0, found = 0;
  const Smp_Node* end = root->next_after_subtree();
  for (const Smp_Node* n = root; n && n != end; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    if (node->type_id() == ifc_type::IfcSite) {
      ++sites;
      EXPECT_EQ(label(node), "IfcSite:Site") << where;
    }
    if (node->type_id() != ifc_type::Ost_Podloze) continue;
    ++found;
    EXPECT_EQ(label(node->parent_node()), "IfcSite:Site") << where;
    EXPECT_EQ(node->first_child(), nullptr) << where << ": " << path(node->first_child_node());
    ASSERT_NE(node->get_product(), nullptr) << where;
    EXPECT_TRUE(node->get_product()->representation()) << where;
    EXPECT_EQ(node->get_product()->tree_node(), node) << where;
  }
  EXPECT_EQ(sites, 1) << where;
  EXPECT_EQ(found, terrains) << where;
}

}  // namespace

// The terrain child stays a terrain through every stage that follows the tree build (the layer
// tree links the site's body by its object; rows, membership and changes are added), on each
// path a model takes into the window: open, add files, a revision, the layer tree rebuilt.
TEST(OpenFile, TheTerrainStaysATerrainOnEveryLoadPath) {
  Temp_Files files;
  const std::string text = terrain_model_text();
  const std::string path = files.write("terrain.ifc", text);
  std::string changed = text;
  changed.replace(changed.find("'W2'"), 4, "'W2b'");
  const std::string revision = files.write("terrain-rev.ifc", changed);
  Open_Scope ui;

  Opened_Model m = open_model_file(utf8_to_utf16(path));
  ASSERT_NE(m.tree, nullptr);
  expect_terrain_kept(m.tree->first_root(), 1, "open");
  // The body's layer lists the terrain, the system the site.
  const std::string layers = describe(*m.tree, *m.layers);
  EXPECT_NE(layers.find("L  L-TERRAIN"), std::string::npos) << layers;

  Opened_Model added = open_model_file(utf8_to_utf16(data_path("layer_tree.ifc")));
  ASSERT_NE(added.tree, nullptr);
  EXPECT_EQ(add_model_files(*added.tree, *added.layers, {utf8_to_utf16(path)}), 0);
  expect_terrain_kept(added.tree->last_root(), 1, "added");
  EXPECT_EQ(find_all(*added.tree, "Ost_Podloze").size(), 1u);

  ASSERT_TRUE(open_revision_file(*m.tree, *m.layers, utf8_to_utf16(revision)));
  // The revision's root keeps what changed only: its terrain, never compared, goes.
  expect_terrain_kept(m.tree->first_root(), 1, "revision");
  expect_terrain_kept(m.tree->last_root(), 0, "revision root");
  // The window builds the membership branches again when files are shown or hidden.
  build_membership_branches(*m.tree, *m.layers);
  expect_terrain_kept(m.tree->first_root(), 1, "layers rebuilt");
}
