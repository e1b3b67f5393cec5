// The main window's open, add, revision, attach and close commands on real files, and the
// project commands with their questions.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "app_test_support.h"
#include "child_process.h"
#include "compare/compare_window.h"
#include "foundation/zip_write_file.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_strings.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "ifc/revision_compare.h"
#include "ifc/step_reader.h"
#include "ifc/step_renumber.h"
#include "open_files.h"
#include "project_file.h"
#include "ui/headless_services.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/ribbon.h"

namespace {

using app_test::Temp_Dir;
using app_test::Window_Fixture;

std::string sample_file(const char* name) { return std::string(CORVANE_SAMPLES_DIR) + "/" + name; }
std::u16string sample_u16(const char* name) { return utf8_to_utf16(sample_file(name)); }

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void zip_to(const std::filesystem::path& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
  Zip_Write_File zip(utf8_to_utf16(path.string()), true);
  for (const auto& [name, bytes] : entries) {
    zip.begin_write_file(name.c_str());
    zip.write_file(bytes.data(), bytes.size());
  }
  zip.close();
}

// A window, headless warnings and a temporary folder for one test.
class Open_Fixture {
 public:
  Open_Fixture() : scope_(services_) {}
  Tfrm_ifc_view& window() { return fixture_.window(); }
  std::vector<int> warnings() const {
    std::vector<int> rows;
    for (const auto& w : services_.warnings()) rows.push_back(w.row);
    return rows;
  }
  Headless_Services& services() { return services_; }
  std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
  std::u16string file16(const std::string& name) const { return utf8_to_utf16(file(name).string()); }
  Ifc_Config& settings() { return fixture_.settings(); }
  // The window is empty: no trees, no opened path, nothing in the view.
  void expect_empty() {
    EXPECT_EQ(window().get_model_tree(), nullptr);
    EXPECT_EQ(window().layer_tree(), nullptr);
    EXPECT_TRUE(window().load_record().opened_path.empty());
    EXPECT_EQ(window().get_renderer()->scene.model, nullptr);
    EXPECT_FALSE(window().get_plugins().events_blocked);
  }
  // A model is open from the path, attached to the view.
  void expect_open(const std::u16string& path) {
    ASSERT_NE(window().get_model_tree(), nullptr);
    EXPECT_EQ(window().load_record().opened_path, path);
    EXPECT_EQ(window().get_renderer()->scene.model, window().get_model_tree());
    EXPECT_FALSE(window().get_renderer()->scene.products.empty());
    EXPECT_TRUE(window().windowTitle().endsWith(QString::fromStdU16String(path)));
    EXPECT_FALSE(window().get_plugins().events_blocked);
  }

 private:
  Window_Fixture fixture_;
  Headless_Services services_;
  Scoped_Ui_Services scope_;
  Temp_Dir dir_;
};

std::string house_text() { return read_bytes(sample_file("house-ifc4.ifc")); }

// "label flags" of every product that carries a change, per root, in pre-order.
std::vector<std::string> change_flags(const Ifc_Tree& tree) {
  std::vector<std::string> out;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    const Ifc_Product* p = node->get_product();
    if (p && (p->change_flags() & ~revision_flag::unchanged))
      out.push_back(utf16_to_utf8(node->get_name() ? node->get_name() : u"") + " " +
                    std::to_string(p->change_flags()));
  }
  return out;
}

// Products below each root.
std::vector<int> products_per_root(const Ifc_Tree& tree) {
  std::vector<int> counts;
  for (Smp_Node* root = tree.first_root(); root; root = root->next_sibling()) {
    int count = 0;
    const Smp_Node* end = root->next_after_subtree();
    for (Smp_Node* n = root; n && n != end; n = n->next_in_tree())
      count += static_cast<Ifc_Tree_Node*>(n)->get_product() != nullptr;
    counts.push_back(count);
  }
  return counts;
}

std::string utf16_list(std::u16string_view text) { return utf16le_bytes(text); }

}  // namespace

TEST(OpenFilesText, WindowsFiltersBecomeQtFilters) {
  const std::pair<std::u16string, QString> cases[] = {
      {u"IFC files|*.ifc;*.ifczip|All files|*.*",
       "IFC files (*.[iI][fF][cC] *.[iI][fF][cC][zZ][iI][pP]);;All files (*)"},
      {u"Projects|*.qpf", "Projects (*.[qQ][pP][fF])"},
      {u"A|*.1;;*.x|", "A (*.1 *.[xX])"},
      {u"", ""},
      {u"No patterns", ""},
  };
  for (const auto& [windows, qt] : cases) EXPECT_EQ(qt_file_filter(windows), qt) << qt.toStdString();
  // "X.IFC" is offered for "*.ifc" on a file system whose names are case-sensitive.
  const QRegularExpression ifc(QRegularExpression::wildcardToRegularExpression("*.[iI][fF][cC]"));
  EXPECT_TRUE(ifc.match("X.IFC").hasMatch());
  EXPECT_TRUE(ifc.match("x.ifc").hasMatch());
  EXPECT_FALSE(ifc.match("x.ifcx").hasMatch());
}

TEST(OpenFilesText, LoadingTimeInMinutesAndSeconds) {
  EXPECT_EQ(loading_time_text(5), u"Loading time:  5 s");
  EXPECT_EQ(loading_time_text(60), u"Loading time: 1 m");
  EXPECT_EQ(loading_time_text(75), u"Loading time: 1 m 15 s");
}

TEST(OpenFiles, AModelOpensInPerspective3DFromAnyViewAndCloses) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  IfcRenderer& view = *w.get_renderer();
  // Left in the 2D projection, oblique, with every unselected object hidden.
  view.view_options.projections = 2;
  view.camera.field_of_view = 0;
  view.camera.oblique = true;
  f.settings().keep_unselected_display = true;
  w.workspace().rest_display = Rest_Display::hidden;
  const std::u16string house = sample_u16("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(house));
  f.expect_open(house);
  EXPECT_EQ(view.view_options.projections, 0);
  EXPECT_FALSE(view.camera.oblique);
  EXPECT_EQ(view.camera.field_of_view, f.settings().perspective_fov);
  EXPECT_NEAR(view.camera.angle_y, 30, 1e-9);
  EXPECT_NEAR(view.camera.angle_z, -45, 1e-9);
  EXPECT_EQ(w.workspace().rest_display, Rest_Display::shown);
  EXPECT_TRUE(view.frame.model_announce_pending);
  EXPECT_FALSE(w.get_plugins().file_added);
  EXPECT_TRUE(w.get_model_tree()->first_root()->is_expanded());
  EXPECT_TRUE(f.warnings().empty());

  // Opening again replaces the model; the one before goes to the recent files.
  ASSERT_TRUE(w.load_file(sample_u16("house-ifc2x3.ifc")));
  EXPECT_EQ(f.settings().ostatnio_otwarte.index_of(house), 0);
  w.close_model();
  EXPECT_EQ(w.get_model_tree(), nullptr);
  EXPECT_EQ(view.scene.model, nullptr);
  w.close_model();  // with nothing open: only resets
  EXPECT_EQ(view.scene.model, nullptr);
}

TEST(OpenFiles, ALoadReturnsTheModelItsOffsetAndFileNameAndAFailureNothing) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const Tfrm_ifc_view::Load_Result house = w.load_file(sample_u16("house-ifc4.ifc"));
  ASSERT_TRUE(house);
  EXPECT_EQ(house.model, w.get_model_tree());
  EXPECT_EQ(house.file_name, u"house-ifc4.ifc");
  EXPECT_EQ(house.offset, model_offset());

  put_bytes(f.file("text.ifc"), "Not a model.\n");
  w.hooks().answer_question = [](std::u16string_view, unsigned, std::u16string_view) { return 1; };
  const Tfrm_ifc_view::Load_Result failed = w.load_file(f.file16("text.ifc"));
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.model, nullptr);
  EXPECT_TRUE(failed.file_name.empty());
  // The open model and what it installed stay.
  EXPECT_EQ(w.get_model_tree(), house.model);
  EXPECT_EQ(current_file_name(), house.file_name);
  EXPECT_EQ(model_offset(), house.offset);
}

// Every ribbon update sets the view's cursor (the cutting mode's cross or the arrow): the view's
// cursor changes count the updates.
class Ribbon_Update_Count : public QObject {
 public:
  explicit Ribbon_Update_Count(QWidget* view) : view_(view) { view_->installEventFilter(this); }
  ~Ribbon_Update_Count() override { view_->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::CursorChange) ++count;
    return false;
  }

 private:
  QWidget* view_;
};

// A load shows the tree grid and the ribbon once, at its end, whatever files and revisions it
// brings and whatever model it closes; a revision or files added on their own as well.
TEST(OpenFiles, ALoadUpdatesTheRibbonOnceAtItsEnd) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  Ribbon& ribbon = *w.get_ribbon();
  const std::string ifc4 = house_text();
  const std::string rev2 = read_bytes(sample_file("house-ifc4-rev2.ifc"));
  zip_to(f.file("files.qpf"), {{"a.ifc", ifc4}, {"b.ifc", read_bytes(sample_file("house-ifc2x3.ifc"))},
                                {"qp_files.txt", utf16_list(u"a.ifc\nb.ifc")}});
  zip_to(f.file("revisions.qpf"), {{"a.ifc", ifc4}, {"b.ifc", rev2}, {"c.ifc", ifc4},
                                    {"qp_revisions.txt", utf16_list(u"a.ifc\nb.ifc\nc.ifc")}});
  put_bytes(f.file("rev2.ifc"), rev2);
  put_bytes(f.file("added.ifc"), ifc4);
  const auto opens = [&](const std::u16string& path) { return [&w, path] { w.load_file(path); }; };
  const std::u16string house = sample_u16("house-ifc4.ifc");
  struct Case {
    const char* what;
    std::function<void()> run;
    size_t files, revisions;
  };
  const Case cases[] = {
      {"a model", opens(house), 1, 1},
      {"a project of files over the open model", opens(f.file16("files.qpf")), 2, 1},
      {"a project of revisions over the open model", opens(f.file16("revisions.qpf")), 1, 3},
      {"a model over revisions", opens(house), 1, 1},
      {"a revision", [&] { w.open_revisions(f.file16("rev2.ifc")); }, 1, 2},
      {"a model again", opens(house), 1, 1},
      {"an added file", [&] { w.add_files({f.file16("added.ifc")}); }, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ribbon_Update_Count updates(w.get_renderer()->control.data());
    c.run();
    ASSERT_NE(w.get_model_tree(), nullptr);
    EXPECT_EQ(w.get_model_tree()->opened_files().count(), c.files);
    EXPECT_EQ(w.get_model_tree()->revision_files().count(), c.revisions);
    EXPECT_EQ(updates.count, 1);
    // The ribbon shows the model the load ended with.
    EXPECT_EQ(ribbon.enabled(w.control("btn_show_unchanged")), c.revisions > 1);
    EXPECT_EQ(ribbon.visible(w.control("btn_merge_storey_id")), c.files > 1);
    EXPECT_TRUE(ribbon.enabled(w.control("btn_save_qpf")));
  }
  EXPECT_TRUE(f.warnings().empty());
}

TEST(OpenFiles, ProjectsZippedFilesArchiveEntriesAndBarredNames) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string ifc4 = house_text();
  const std::string ifc2x3 = read_bytes(sample_file("house-ifc2x3.ifc"));
  const std::string rev2 = read_bytes(sample_file("house-ifc4-rev2.ifc"));
  zip_to(f.file("files.qpf"), {{"qp_version.txt", utf16_list(u"1.0.0.0")}, {"a.ifc", ifc4},
                                  {"b.ifc", ifc2x3}, {"c.ifc", ifc4},
                                  {"qp_files.txt", utf16_list(u"a.ifc\nb.ifc\nc.ifc")}});
  zip_to(f.file("revisions.QPF"), {{"a.ifc", ifc4}, {"b.ifc", rev2}, {"c.ifc", ifc4},
                                      {"qp_revisions.txt", utf16_list(u"a.ifc\r\nb.ifc\r\nc.ifc")}});
  zip_to(f.file("house.IfcZip"), {{"house.ifc", ifc4}});
  put_bytes(f.file("a|b.ifc"), ifc2x3);

  const std::u16string files = f.file16("files.qpf");
  ASSERT_TRUE(w.load_file(files));
  f.expect_open(files);
  EXPECT_EQ(w.get_model_tree()->opened_files().count(), 3u);
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 1u);
  EXPECT_EQ(w.get_model_tree()->opened_files().at(2)->path, files + u"|c.ifc");
  EXPECT_TRUE(w.get_plugins().file_added);

  const std::u16string revisions = f.file16("revisions.QPF");
  ASSERT_TRUE(w.load_file(revisions));
  f.expect_open(revisions);
  ASSERT_EQ(w.get_model_tree()->revision_files().count(), 3u);
  EXPECT_EQ(w.get_model_tree()->revision_files().at(1)->path, revisions + u"|b.ifc");
  EXPECT_EQ(w.get_model_tree()->opened_files().count(), 1u);
  EXPECT_EQ(w.workspace().tree_choice, Tfrm_ifc_view::tree_merged_storeys);
  EXPECT_EQ(w.get_model_tree()->storey_merge_mode, 3);

  for (const std::u16string& path : {f.file16("house.IfcZip"), files + u"|b.ifc", f.file16("a|b.ifc")}) {
    SCOPED_TRACE(utf16_to_utf8(path));
    ASSERT_TRUE(w.load_file(path));
    f.expect_open(path);
    EXPECT_EQ(w.get_model_tree()->opened_files().count(), 1u);
    EXPECT_EQ(w.workspace().tree_choice, Tfrm_ifc_view::tree_structure);
  }
  EXPECT_TRUE(f.warnings().empty());
}

TEST(OpenFiles, DamagedProjectsLeaveTheOpenModelAndTheNextOpenWorks) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string ifc4 = house_text();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"missing.qpf", {{"a.ifc", ifc4}, {"qp_files.txt", utf16_list(u"a.ifc\nb.ifc")}}},
      {"parent.qpf", {{"a.ifc", ifc4}, {"qp_files.txt", utf16_list(u"../a.ifc")}}},
      {"absolute.qpf", {{"a.ifc", ifc4}, {"qp_files.txt", utf16_list(u"/a.ifc")}}},
      {"bar.qpf", {{"a|b.ifc", ifc4}, {"qp_files.txt", utf16_list(u"a|b.ifc")}}},
      {"odd.qpf", {{"a.ifc", ifc4}, {"qp_files.txt", utf16_list(u"a.ifc") + "x"}}},
      {"big.qpf", {{"a.ifc", ifc4}, {"qp_files.txt", std::string(2 * 1024 * 1024, 'a')}}},
  };
  // A truncated archive.
  zip_to(f.file("whole.qpf"), {{"a.ifc", ifc4}, {"qp_files.txt", utf16_list(u"a.ifc")}});
  std::string whole = read_bytes(f.file("whole.qpf").string());
  put_bytes(f.file("cut.qpf"), whole.substr(0, whole.size() - 40));
  const std::u16string house = sample_u16("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(house));
  std::vector<std::string> names{"cut.qpf"};
  for (const Case& c : cases) {
    zip_to(f.file(c.name), c.entries);
    names.push_back(c.name);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const size_t before = f.warnings().size();
    EXPECT_FALSE(w.load_file(f.file16(name)));
    f.expect_open(house);
    const std::vector<int> rows = f.warnings();
    EXPECT_EQ(std::vector<int>(rows.begin() + long(before), rows.end()), std::vector<int>{14});
  }
  // In an empty window as well, and the next open works.
  w.close_model();
  EXPECT_FALSE(w.load_file(f.file16("cut.qpf")));
  EXPECT_EQ(f.warnings().back(), 14);
  ASSERT_TRUE(w.load_file(house));
  f.expect_open(house);
}

// "type name" of every node of the open model, in pre-order.
std::vector<std::string> open_tree_lines(const Ifc_Tree& tree) {
  std::vector<std::string> lines;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    lines.push_back(std::to_string(node->type_id()) + " " +
                    utf16_to_utf8(node->get_name() ? node->get_name() : u""));
  }
  return lines;
}

namespace {

// Questions and messages of the window are answered with OK and kept in `asked`; each is pictured
// as the user sees it (<prefix>1.png, ...) when pictures are asked for.
void answer_and_picture(Tfrm_ifc_view& w, std::vector<std::u16string>& asked, std::string prefix) {
  w.hooks().answer_question = [&asked, prefix, shots = 0](std::u16string_view text, unsigned flags,
                                                          std::u16string_view captions) mutable {
    asked.emplace_back(text);
    Tdlg_message shown(text, k_program_name, flags, {}, captions, false);
    shown.show();
    app_test::save_shot(shown, (prefix + std::to_string(++shots)).c_str());
    return 1;
  };
}

}  // namespace

// A file that cannot be opened at all is refused before the open model is let go, with the
// reason in the message.
TEST(OpenFiles, FilesThatCannotBeOpenedLeaveTheOpenModelAsItWas) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string ifc4 = house_text();
  put_bytes(f.file("empty.ifc"), "");
  put_bytes(f.file("text.ifc"), "Notes of the site meeting.\nNot a model.\n");
  put_bytes(f.file("nozip.ifczip"), "PK but no archive at all");
  zip_to(f.file("readme.ifczip"), {{"readme.txt", "Not a model."}, {"house.ifc", ifc4}});
  zip_to(f.file("nothing.ifczip"), {});
  zip_to(f.file("hollow.ifczip"), {{"house.ifc", ""}});
  zip_to(f.file("archive.zip"), {{"house.ifc", ifc4}});
  zip_to(f.file("text.qpf"), {{"a.ifc", "Not a model."}, {"qp_files.txt", utf16_list(u"a.ifc")}});
  zip_to(f.file("nolist.qpf"), {{"a.ifc", ifc4}});
  std::filesystem::create_directory(f.file("folder.ifc"));
  put_bytes(f.file("locked.ifc"), ifc4);
  std::filesystem::permissions(f.file("locked.ifc"), std::filesystem::perms::none);
  // Root reads a file without permissions: that case then has nothing to show.
  const bool can_lock = geteuid() != 0;

  struct Case {
    std::u16string path;
    const char* reason;
  } cases[] = {
      {f.file16("empty.ifc"), "empty file"},
      {f.file16("text.ifc"), "not an IFC file"},
      {f.file16("nozip.ifczip"), "not an IFC file"},
      {f.file16("readme.ifczip"), "no IFC file inside the archive"},
      {f.file16("nothing.ifczip"), "no IFC file inside the archive"},
      {f.file16("hollow.ifczip"), "empty file"},
      {f.file16("archive.zip") + u"|other.ifc", "no IFC file inside the archive"},
      {f.file16("text.qpf"), "no IFC file inside the archive"},
      {f.file16("nolist.qpf"), "not an IFC file"},
      {f.file16("missing.ifc"), "No such file or directory"},
      {f.file16("folder.ifc"), "Is a directory"},
      {can_lock ? f.file16("locked.ifc") : std::u16string(), "Permission denied"},
  };
  std::vector<std::u16string> asked;
  answer_and_picture(w, asked, "open_refused_");
  const std::u16string house = sample_u16("house-ifc4.ifc");
  for (const Case& c : cases) {
    if (c.path.empty()) continue;
    SCOPED_TRACE(utf16_to_utf8(c.path));
    if (!w.get_model_tree()) {
      ASSERT_TRUE(w.load_file(house));
    }
    const Ifc_Tree* open = w.get_model_tree();
    const std::vector<std::string> lines = open_tree_lines(*open);
    const size_t products = w.get_renderer()->scene.products.size();
    asked.clear();
    EXPECT_FALSE(w.load_file(c.path));
    f.expect_open(house);
    EXPECT_EQ(w.get_model_tree(), open);
    if (w.get_model_tree() != open) continue;
    EXPECT_EQ(open_tree_lines(*w.get_model_tree()), lines);
    EXPECT_EQ(w.get_renderer()->scene.products.size(), products);
    ASSERT_EQ(asked.size(), 1u);
    const std::string text = utf16_to_utf8(asked[0]);
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find(utf16_to_utf8(c.path)), std::string::npos) << text;
  }
  EXPECT_TRUE(f.warnings().empty());
  // Models the reader takes open as before: an archive's entry, a byte-order mark and a comment
  // before the header.
  put_bytes(f.file("marked.ifc"), "\xEF\xBB\xBF/* exported */\n" + ifc4);
  for (const std::u16string& path : {f.file16("archive.zip") + u"|house.ifc", f.file16("marked.ifc")}) {
    ASSERT_TRUE(w.load_file(path));
    f.expect_open(path);
  }
}

namespace {

// The house's text with every record but each tenth, and always the project, made unreadable
// (an instance reference beyond 63 bits): the reader keeps a tenth, the build finds no model.
std::string mostly_unreadable(const std::string& text) {
  std::string out;
  size_t record = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    at = end;
    const size_t open = line.find('(');
    if (line.starts_with("#") && open != std::string::npos &&
        (record++ % 10 != 0 || line.find("=IFCPROJECT(") != std::string::npos))
      line.insert(open + 1, "#99999999999999999999,");
    out += line;
  }
  return out;
}

// A zipped copy of the house, padded past the first look's 64 KiB, whose archive states fewer
// bytes than its entry holds: the entry is refused once it inflates past the stated size.
void zip_overlong_entry(const std::filesystem::path& path, std::string text) {
  std::string padding;
  for (int i = 0; i < 2000; ++i)
    padding += "#" + std::to_string(900000 + i) + "=IFCCARTESIANPOINT((0.,0.,0.));\n";
  text.insert(text.rfind("ENDSEC;"), padding);
  ASSERT_GT(text.size(), 100000u);
  zip_to(path, {{"house.ifc", text}});
  std::string zip = read_bytes(path.string());
  const auto put_u32 = [&](size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) zip[at + size_t(k)] = char((value >> (8 * k)) & 0xFF);
  };
  const auto get_u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | uint8_t(zip[at + size_t(k)]);
    return v;
  };
  constexpr uint32_t stated = 70000;
  // The local header's size, unless it leaves it to the directory.
  ASSERT_TRUE(zip.starts_with(std::string("PK\x03\x04", 4)));
  if (get_u32(22) != 0xFFFFFFFFu) put_u32(22, stated);
  const size_t central = zip.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  ASSERT_NE(get_u32(central + 24), 0xFFFFFFFFu);
  put_u32(central + 24, stated);
  put_bytes(path, zip);
}

// What the user sees of the open model, and what a load changes of the process-wide state.
struct Open_Model_State {
  explicit Open_Model_State(Tfrm_ifc_view& w)
      : tree(w.get_model_tree()),
        layers(w.layer_tree()),
        lines(tree ? open_tree_lines(*tree) : std::vector<std::string>{}),
        products(w.get_renderer()->scene.products),
        title(w.windowTitle()),
        opened_path(w.load_record().opened_path),
        files(w.get_model_tree() ? w.get_model_tree()->opened_files().count() : 0),
        revisions(w.get_model_tree() ? w.get_model_tree()->revision_files().count() : 0),
        storey_spread(w.workspace().storey_spread),
        change_mask(w.get_renderer()->view_options.class_mask),
        compare_shown(w.get_compare_window() && w.get_compare_window()->isVisible()),
        offset(model_offset()),
        file_name(current_file_name()),
        next_id(step_id_next()),
        schema(ifc_schema()),
        strings(ifc_current_strings()),
        length_scale(ifc_context().units.length_scale) {
    for (Smp_Node* n = tree ? tree->first_root() : nullptr; n; n = n->next_in_tree())
      if (static_cast<Ifc_Tree_Node*>(n)->is_selected()) selected.push_back(n);
  }

  void expect_same_as(const Open_Model_State& before) const {
    EXPECT_EQ(tree, before.tree);
    EXPECT_EQ(layers, before.layers);
    EXPECT_EQ(lines, before.lines);
    EXPECT_EQ(products, before.products);
    EXPECT_EQ(title, before.title);
    EXPECT_EQ(opened_path, before.opened_path);
    EXPECT_EQ(files, before.files);
    EXPECT_EQ(revisions, before.revisions);
    EXPECT_EQ(selected, before.selected);
    EXPECT_EQ(storey_spread, before.storey_spread);
    EXPECT_EQ(change_mask, before.change_mask);
    EXPECT_EQ(compare_shown, before.compare_shown);
    EXPECT_EQ(offset, before.offset);
    EXPECT_EQ(file_name, before.file_name);
    EXPECT_EQ(next_id, before.next_id);
    EXPECT_EQ(schema, before.schema);
    EXPECT_EQ(strings, before.strings);
    EXPECT_EQ(length_scale, before.length_scale);
  }

  const Ifc_Tree* tree;
  const Lay_Tree* layers;
  std::vector<std::string> lines;
  std::vector<Ifc_Product*> products;
  QString title;
  std::u16string opened_path;
  size_t files, revisions;
  std::vector<const Smp_Node*> selected;
  std::array<int32_t, 3> storey_spread;
  uint32_t change_mask;
  bool compare_shown;
  Vector3d offset;
  std::u16string file_name;
  uint32_t next_id;
  int schema;
  const Ifc_Strings* strings;
  double length_scale;
};

}  // namespace

// A file found damaged only while it loads, and a Stop at any stage, leave the open model as it
// was: its tree, its products drawn, its title, revisions, selection, storey spread, change
// filter and compare window; one message says why.
TEST(OpenFiles, DamagedFilesAndStopLeaveTheOpenModelAsItWas) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string text = house_text();
  put_bytes(f.file("cut.ifc"), text.substr(0, text.size() * 2 / 3));
  std::string no_endsec = text;
  no_endsec.erase(no_endsec.rfind("ENDSEC;"), 7);
  put_bytes(f.file("no-endsec.ifc"), no_endsec);
  put_bytes(f.file("unreadable.ifc"), mostly_unreadable(text));
  zip_overlong_entry(f.file("overlong.ifczip"), text);
  std::vector<std::u16string> asked;
  answer_and_picture(w, asked, "open_damaged_");

  // The progress reports of a whole load of another file, for the Stops below.
  const std::u16string other = sample_u16("house-ifc2x3.ifc");
  long calls = f.services().position_calls();
  ASSERT_TRUE(w.load_file(other));
  calls = f.services().position_calls() - calls;

  // The house with a revision, the unchanged objects filtered out, a changed object in the
  // compare window and selected, the storeys spread apart; shown, so that the view draws it
  // while the other files load.
  app_test::show_framed(w, 1280, 800);
  const std::u16string house = sample_u16("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(house));
  w.open_revisions(sample_u16("house-ifc4-rev2.ifc"));
  ASSERT_TRUE(w.get_ribbon()->click(w.control("btn_show_unchanged")));
  Ifc_Tree_Node* changed = nullptr;
  for (Smp_Node* n = w.get_model_tree()->first_root(); n && !changed; n = n->next_in_tree()) {
    const Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
    if (p && p->newer_revision() && (p->change_flags() & ~revision_flag::unchanged))
      changed = static_cast<Ifc_Tree_Node*>(n);
  }
  ASSERT_NE(changed, nullptr);
  w.select_tree_node(changed);
  w.open_compare_window(changed);
  w.plugin_set_storey_spread({0, 0, 20});
  const Open_Model_State before(w);
  ASSERT_TRUE(before.compare_shown);
  ASSERT_EQ(before.revisions, 2u);
  ASSERT_EQ(before.selected.size(), 1u);
  ASSERT_NE(before.change_mask, 511u);
  const auto picture = [&](const char* name) {
    if (std::getenv("CORVANE_SHOTS") == nullptr) return;
    app_test::wait_for_new_frame(*w.get_renderer());
    app_test::save_shot(w, name);
  };
  picture("open_damaged_before");

  const std::string unreadable_reason =
      utf16_to_utf8(format_text(global_strings().get("open.records_unreadable"), 0, 0, u""));
  struct Case {
    const char* name;
    std::string reason;  // the start of the reason in the message
  } cases[] = {
      {"cut.ifc", utf16_to_utf8(global_strings().get("open.file_cut_off"))},
      {"no-endsec.ifc", utf16_to_utf8(global_strings().get("open.file_cut_off"))},
      {"unreadable.ifc", unreadable_reason.substr(unreadable_reason.find("records"),
                                                  unreadable_reason.find(" (") -
                                                      unreadable_reason.find("records"))},
      {"overlong.ifczip", utf16_to_utf8(global_strings().get("open.archive_entry_damaged"))},
  };
  for (const Case& c : cases) {
    for (bool stop : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (stop ? " stopped" : ""));
      asked.clear();
      if (stop) f.services().set_stop_at_position_call(1);
      EXPECT_FALSE(w.load_file(f.file16(c.name)));
      f.services().set_stop_at_position_call(0);
      Open_Model_State(w).expect_same_as(before);
      EXPECT_FALSE(w.get_plugins().events_blocked);
      // Neither the unreadable records' count nor the damaged-file warning besides.
      EXPECT_TRUE(f.warnings().empty());
      if (stop) continue;
      ASSERT_EQ(asked.size(), 1u);
      const std::string message = utf16_to_utf8(asked[0]);
      EXPECT_NE(message.find(utf16_to_utf8(f.file16(c.name))), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      if (&c == &cases[0]) picture("open_damaged_after");
    }
  }

  // A good file stopped at the start, inside and late in its load.
  for (long at : {1L, calls / 3, calls * 2 / 3}) {
    SCOPED_TRACE("stopped at report " + std::to_string(at) + " of " + std::to_string(calls));
    asked.clear();
    f.services().set_stop_at_position_call(f.services().position_calls() + at);
    EXPECT_FALSE(w.load_file(other));
    f.services().set_stop_at_position_call(0);
    Open_Model_State(w).expect_same_as(before);
    EXPECT_TRUE(asked.empty());
  }

  // The next open works and replaces the house.
  ASSERT_TRUE(w.load_file(other));
  f.expect_open(other);
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 1u);
  EXPECT_EQ(w.workspace().storey_spread, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_FALSE(w.get_compare_window()->isVisible());
  EXPECT_TRUE(f.warnings().empty());
}

// In an empty window a damaged file and a Stop leave it empty, and the next open works.
TEST(OpenFiles, DamagedFilesAndStopInAnEmptyWindowLeaveItEmpty) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string text = house_text();
  std::string dangling = text;
  const size_t rel = dangling.find("=IFCRELCONTAINEDINSPATIALSTRUCTURE(");
  const size_t storey = dangling.rfind(",#", dangling.find(");", rel));
  dangling.replace(storey, dangling.find(");", rel) - storey, ",#9999");
  put_bytes(f.file("dangling.ifc"), dangling);
  put_bytes(f.file("cut.ifc"), text.substr(0, text.size() / 2));
  w.hooks().answer_question = [](std::u16string_view, unsigned, std::u16string_view) { return 1; };
  const std::u16string house = sample_u16("house-ifc4.ifc");
  for (const char* name : {"dangling.ifc", "cut.ifc", "stop"}) {
    SCOPED_TRACE(name);
    const bool stop = std::string(name) == "stop";
    if (stop) f.services().set_stop_at_position_call(f.services().position_calls() + 1);
    EXPECT_FALSE(w.load_file(stop ? house : f.file16(name)));
    f.services().set_stop_at_position_call(0);
    f.expect_empty();
    EXPECT_EQ(w.windowTitle().indexOf(" - "), -1);
  }
  ASSERT_TRUE(w.load_file(house));
  f.expect_open(house);
}

// Records that could not be read are told once, when the model they leave out of stands.
TEST(OpenFiles, UnreadableRecordsOfAModelThatStandsAreToldOnce) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  std::string text = house_text();
  const size_t point = text.find("=IFCCARTESIANPOINT(");
  ASSERT_NE(point, std::string::npos);
  text.insert(point + 19, "#99999999999999999999,");
  put_bytes(f.file("one-unreadable.ifc"), text);
  ASSERT_TRUE(w.load_file(sample_u16("house-ifc4.ifc")));
  const std::u16string path = f.file16("one-unreadable.ifc");
  long calls = f.services().position_calls();
  ASSERT_TRUE(w.load_file(path));
  calls = f.services().position_calls() - calls;
  f.expect_open(path);
  EXPECT_EQ(f.warnings(), std::vector<int>{19});

  // Stopped at any stage of its load (the read, the tree build, the geometry), the same file says
  // nothing: its records are told only with a model that stands, and a Stop is no refusal.
  std::vector<std::u16string> asked;
  w.hooks().answer_question = [&](std::u16string_view message, unsigned, std::u16string_view) {
    asked.emplace_back(message);
    return 1;
  };
  for (long at = 1; at <= calls; ++at) {
    SCOPED_TRACE("stopped at report " + std::to_string(at) + " of " + std::to_string(calls));
    f.services().set_stop_at_position_call(f.services().position_calls() + at);
    const bool opened = bool(w.load_file(path));
    f.services().set_stop_at_position_call(0);
    // The last reports come once the model stands: a Stop there no longer ends the open.
    if (opened) break;
    EXPECT_TRUE(asked.empty()) << utf16_to_utf8(asked.empty() ? u"" : asked.front());
    asked.clear();
    EXPECT_EQ(f.warnings(), std::vector<int>{19});
  }
}

namespace {

// The text with `from` replaced by `to` at its first place at or after `after`; empty when it is
// not there, so that a changed sample fails the test instead of passing unchanged.
std::string replaced(const std::string& text, const std::string& from, const std::string& to,
                     const std::string& after = {}) {
  const size_t start = after.empty() ? 0 : text.find(after);
  const size_t at = start == std::string::npos ? start : text.find(from, start);
  if (at == std::string::npos) return {};
  std::string out = text;
  out.replace(at, from.size(), to);
  return out;
}

// What ifc-load printed on stderr for the file, and its exit code (-1 when it did not end).
struct Ifc_Load_Run {
  int code = -1;
  std::string err;
};

Ifc_Load_Run run_ifc_load(const std::filesystem::path& file, const std::filesystem::path& err,
                          const char* until = "all") {
  // Everything the child needs is made before the fork: the window's threads may hold the heap's
  // locks at that moment. The tool ends without freeing what a model holds, as a program may.
  std::vector<std::string> env;
  std::string asan = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).starts_with("ASAN_OPTIONS="))
      asan = std::string(*e) + ":detect_leaks=0";
    else
      env.emplace_back(*e);
  }
  env.push_back(asan);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = IFC_LOAD_PROGRAM, path = file.string(), option = "--until", stage = until;
  char* argv[] = {program.data(), path.data(), option.data(), stage.data(), nullptr};
  Ifc_Load_Run run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int to_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int to_null = ::open("/dev/null", O_WRONLY);
    if (to_err < 0 || to_null < 0 || ::dup2(to_err, STDERR_FILENO) < 0 ||
        ::dup2(to_null, STDOUT_FILENO) < 0)
      ::_exit(127);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid > 0 && test_support::wait_for_child(pid, test_support::event_bound, status) &&
      WIFEXITED(status))
    run.code = WEXITSTATUS(status);
  run.err = read_bytes(err.string());
  return run;
}

}  // namespace

// Every file a load ends without a model for says why in one message, whether it is opened over
// a model with the open command or at the start in an empty window, and ifc-load prints the same
// message; a file whose unreadable records hold objects that relationships point to loads with
// the count of those records.
TEST(OpenFiles, EveryRefusedFileSaysWhyInOneMessageAndTheOpenModelStays) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string text = house_text();
  const auto reason = [](const char* key) { return utf16_to_utf8(global_strings().get(key)); };
  // A stray quote in the first floor's placement point and one in the storey: the records between
  // become one string, and the storey that relationships place things in is among them.
  const std::string swallowed = replaced(
      replaced(text, "IFCCARTESIANPOINT((0.,0.,3000.))", "IFCCARTESIANPOINT('(0.,0.,3000.))"),
      ".ELEMENT.,3000.)", "'ELEMENT.,3000.)", "'First floor'");
  const std::string unreadable_reason = reason("open.records_unreadable");
  struct Case {
    const char* name;
    std::string text;
    bool loads;
    // The warnings the window shows: those of a file that loads, or the one of a refused file
    // that the reader or the build tells itself; none when the window's message says why.
    std::vector<int> warnings;
    std::string reason;  // in the window's message and in what ifc-load prints
  } cases[] = {
      {"swallowed.ifc", swallowed, true, {19}, "4 records could not be read (the first: #58)"},
      {"swallowed-dangling.ifc",
       replaced(swallowed, ",#57);", ",#9999);", "IFCRELCONTAINEDINSPATIALSTRUCTURE("), false, {},
       unreadable_reason.substr(unreadable_reason.find("records"), 21)},
      {"no-project.ifc", replaced(text, "#18=IFCPROJECT(", "#18=IFCPROPERTYSET("), false, {},
       reason("open.no_project")},
      {"library.ifc", replaced(text, "#18=IFCPROJECT(", "#18=IFCPROJECTLIBRARY("), false, {},
       reason("open.project_library")},
      {"cut.ifc", text.substr(0, text.size() / 2), false, {}, reason("open.file_cut_off")},
      {"cut-header.ifc", text.substr(0, text.find("FILE_SCHEMA")), false, {},
       reason("open.header_cut_off")},
      {"no-schema.ifc", replaced(text, "FILE_SCHEMA(('IFC4'));", ""), false, {},
       reason("open.no_schema")},
      {"header-record.ifc", replaced(text, "FILE_SCHEMA(", "X_NOTE('x');\nFILE_SCHEMA("), false,
       {}, reason("open.header_damaged")},
      {"ifc5.ifc", replaced(text, "FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA(('IFC5'));"), false, {8},
       "has a format the program does not read"},
      {"dangling.ifc", replaced(text, ",#57);", ",#9999);", "IFCRELCONTAINEDINSPATIALSTRUCTURE("),
       false, {14}, "is damaged and cannot be opened"},
      {"notes.ifc", "Notes of the site meeting.\n", false, {}, reason("open.not_ifc_file")},
  };
  std::vector<std::u16string> asked;
  answer_and_picture(w, asked, "open_refused_reason_");
  // The rows of the window's warnings since `from`.
  const auto rows_since = [&](size_t from) {
    const std::vector<int> rows = f.warnings();
    return std::vector<int>(rows.begin() + long(from), rows.end());
  };
  std::u16string chosen;
  w.hooks().choose_files = [&](Tfrm_ifc_view::File_Dialog, const std::u16string&,
                               const std::u16string&) {
    return std::vector<std::u16string>{chosen};
  };
  const std::u16string house = sample_u16("house-ifc4.ifc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.text.empty());
    put_bytes(f.file(c.name), c.text);
    const std::u16string path = f.file16(c.name);

    // Over the house with the open command.
    ASSERT_TRUE(w.load_file(house));
    const Ifc_Tree* open = w.get_model_tree();
    const std::vector<std::string> lines = open_tree_lines(*open);
    asked.clear();
    size_t from = f.warnings().size();
    chosen = path;
    w.btn_open_click(0);
    EXPECT_EQ(rows_since(from), c.warnings);
    if (c.loads) {
      f.expect_open(path);
      EXPECT_TRUE(asked.empty());
    } else {
      f.expect_open(house);
      EXPECT_EQ(w.get_model_tree(), open);
      if (w.get_model_tree() == open) {
        EXPECT_EQ(open_tree_lines(*open), lines);
      }
      EXPECT_EQ(asked.size(), c.warnings.empty() ? 1u : 0u);
    }
    const std::vector<std::u16string> window_asked = asked;
    for (const std::u16string& message : window_asked) {
      EXPECT_NE(utf16_to_utf8(message).find(c.reason), std::string::npos) << utf16_to_utf8(message);
      EXPECT_NE(message.find(path), std::u16string::npos) << utf16_to_utf8(message);
    }

    // At the start, in an empty window, as the command line opens it: the same messages.
    w.close_model();
    asked.clear();
    from = f.warnings().size();
    w.open_later(path);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return w.get_model_tree() != nullptr || !asked.empty() || f.warnings().size() > from;
        },
        test_support::event_bound_ms));
    EXPECT_EQ(rows_since(from), c.warnings);
    EXPECT_EQ(asked, window_asked);
    EXPECT_EQ(w.get_model_tree() != nullptr, c.loads);
    if (!c.loads) {
      EXPECT_EQ(w.get_renderer()->scene.model, nullptr);
    }

    // ifc-load says the same: the window's message, or the warning's text in the same words.
    const Ifc_Load_Run tool = run_ifc_load(f.file(c.name), f.file("ifc-load.err"));
    EXPECT_EQ(tool.code, c.loads ? 0 : 1) << tool.err;
    EXPECT_NE(tool.err.find(c.reason), std::string::npos) << tool.err;
    EXPECT_NE(tool.err.find(f.file(c.name).string()), std::string::npos) << tool.err;
    for (const std::u16string& message : window_asked)
      EXPECT_NE(tool.err.find(utf16_to_utf8(message)), std::string::npos) << tool.err;
    EXPECT_EQ(tool.err.find("the load failed or was stopped"), std::string::npos) << tool.err;
    // Its stages one by one build the same tree.
    if (c.loads) {
      EXPECT_EQ(run_ifc_load(f.file(c.name), f.file("ifc-load.err"), "tree").code, 0);
    }
  }
}

TEST(OpenFiles, CancelAtTheUnsavedDataQuestionOpensNothing) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::u16string house = sample_u16("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(house));
  const Ifc_Tree* open = w.get_model_tree();
  int asked = 0;
  w.hooks().answer_question = [&](std::u16string_view, unsigned, std::u16string_view) {
    ++asked;
    return 7;  // No: the changes are kept, so the open is cancelled
  };
  Tfrm_ifc_view::Unsaved_Flags plugin;
  plugin.changes = true;
  w.hooks().stand_in_flags = &plugin;
  EXPECT_FALSE(w.load_file(sample_u16("house-ifc2x3.ifc")));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(w.get_model_tree(), open);
  EXPECT_EQ(w.load_record().opened_path, house);
  EXPECT_TRUE(plugin.changes);
  EXPECT_FALSE(w.get_plugins().events_blocked);
  w.hooks().stand_in_flags = nullptr;
}

TEST(OpenFiles, AddedFilesAndRevisionsThatFailLeaveNoRecord) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  put_bytes(f.file("broken.ifc"), "ISO-10303-21;\nHEADER;\n");
  put_bytes(f.file("noschema.ifc"),
            "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nENDSEC;\nDATA;\nENDSEC;\n"
            "END-ISO-10303-21;\n");
  const std::u16string house = sample_u16("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(house));
  std::vector<std::u16string> asked;
  answer_and_picture(w, asked, "added_refused_");
  w.add_files({house, f.file16("broken.ifc"), f.file16("noschema.ifc")});
  // Why each damaged file was refused, as an open tells it, in one message; then one count of
  // the three (the first was open already).
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front(),
            cannot_open_text(f.file16("broken.ifc"), global_strings().get("open.header_cut_off")) +
                u"\n" +
                cannot_open_text(f.file16("noschema.ifc"), global_strings().get("open.no_schema")));
  EXPECT_EQ(f.warnings(), (std::vector<int>{16}));
  EXPECT_NE(f.services().warnings().back().request.text.find(u'3'), std::u16string::npos);
  EXPECT_EQ(w.get_model_tree()->opened_files().count(), 1u);
  asked.clear();
  w.add_files({sample_u16("house-ifc2x3.ifc")});
  EXPECT_EQ(w.get_model_tree()->opened_files().count(), 2u);
  EXPECT_EQ(products_per_root(*w.get_model_tree()).size(), 2u);
  EXPECT_TRUE(w.get_plugins().file_added);

  // A revision that cannot be opened says why in one message, as an open does.
  answer_and_picture(w, asked, "revision_refused_");
  w.open_revisions(f.file16("broken.ifc"));
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 1u);
  EXPECT_EQ(w.workspace().tree_choice, Tfrm_ifc_view::tree_structure);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked.front().find(f.file16("broken.ifc")), std::u16string::npos);
  EXPECT_NE(asked.front().find(global_strings().get("open.header_cut_off")), std::u16string::npos);
  w.open_revisions(sample_u16("house-ifc4-rev2.ifc"));
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 2u);
  EXPECT_EQ(w.workspace().tree_choice, Tfrm_ifc_view::tree_merged_storeys);
  w.open_revisions(sample_u16("house-ifc4-rev2.ifc"));
  EXPECT_EQ(f.warnings().back(), 15);
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 2u);
  EXPECT_FALSE(w.get_plugins().events_blocked);
}

namespace {

// The sample house whose site carries a body of its own, on a layer of its own.
std::string house_with_terrain(const char* wall_name = "First floor south wall") {
  std::string text = house_text();
  const std::string site = ",#52,$,$,.ELEMENT.";
  text.replace(text.find(site), site.size(), ",#52,#905,$,.ELEMENT.");
  const std::string wall = "'First floor south wall'";
  text.replace(text.find(wall), wall.size(), "'" + std::string(wall_name) + "'");
  text.insert(text.rfind("ENDSEC;"),
              "#901=IFCRECTANGLEPROFILEDEF(.AREA.,'Terrain',$,20000.,20000.);\n"
              "#902=IFCDIRECTION((0.,0.,1.));\n"
              "#903=IFCEXTRUDEDAREASOLID(#901,#14,#902,300.);\n"
              "#904=IFCSHAPEREPRESENTATION(#16,'Body','SweptSolid',(#903));\n"
              "#905=IFCPRODUCTDEFINITIONSHAPE($,$,(#904));\n"
              "#906=IFCPRESENTATIONLAYERASSIGNMENT('L-TERRAIN',$,(#904),$);\n");
  return text;
}

// Each site of the window's model, named, with its terrain child below it ("Terrain", nothing
// below it); `terrains` of them in all.
void expect_terrains(const Ifc_Tree& tree, size_t terrains) {
  size_t found = 0;
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    if (node->type_id() == ifc_type::IfcSite) {
      EXPECT_EQ(node->get_caption(), u"Site");
    }
    if (node->type_id() != ifc_type::Ost_Podloze) continue;
    ++found;
    EXPECT_EQ(node->get_caption(), u"Terrain");
    EXPECT_EQ(node->parent_node()->type_id(), ifc_type::IfcSite);
    EXPECT_EQ(node->first_child(), nullptr);
  }
  EXPECT_EQ(found, terrains);
}

}  // namespace

// A site with a body of its own shows as the site with its terrain child in the window, however
// the model came in: opened, added, as a revision, from a project of files or of revisions.
TEST(OpenFiles, TheTerrainStaysATerrainOnEveryWayIntoTheWindow) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::string terrain = house_with_terrain();
  const std::string changed = house_with_terrain("South wall, moved");
  put_bytes(f.file("terrain.ifc"), terrain);
  put_bytes(f.file("terrain-rev.ifc"), changed);
  zip_to(f.file("files.qpf"), {{"a.ifc", terrain}, {"b.ifc", terrain},
                               {"qp_files.txt", utf16_list(u"a.ifc\nb.ifc")}});
  zip_to(f.file("revisions.qpf"), {{"a.ifc", terrain}, {"b.ifc", changed},
                                   {"qp_revisions.txt", utf16_list(u"a.ifc\nb.ifc")}});

  ASSERT_TRUE(w.load_file(f.file16("terrain.ifc")));
  expect_terrains(*w.get_model_tree(), 1);
  w.add_files({sample_u16("house-ifc4.ifc"), f.file16("terrain-rev.ifc")});
  ASSERT_EQ(w.get_model_tree()->opened_files().count(), 3u);
  expect_terrains(*w.get_model_tree(), 2);
  ASSERT_TRUE(w.load_file(f.file16("terrain.ifc")));
  w.open_revisions(f.file16("terrain-rev.ifc"));
  ASSERT_EQ(w.get_model_tree()->revision_files().count(), 2u);
  // The revision's root keeps what changed: its terrain, never compared, is not among it.
  expect_terrains(*w.get_model_tree(), 1);

  ASSERT_TRUE(w.load_file(f.file16("files.qpf")));
  ASSERT_EQ(w.get_model_tree()->opened_files().count(), 2u);
  expect_terrains(*w.get_model_tree(), 2);
  ASSERT_TRUE(w.load_file(f.file16("revisions.qpf")));
  ASSERT_EQ(w.get_model_tree()->revision_files().count(), 2u);
  expect_terrains(*w.get_model_tree(), 1);
  EXPECT_TRUE(f.warnings().empty());
}

TEST(OpenFiles, OpenAndAddAskForFilesAndDropsOpenAsOpenDoes) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  std::vector<Tfrm_ifc_view::File_Dialog> asked;
  std::vector<std::u16string> answer{sample_u16("house-ifc4.ifc")};
  w.hooks().choose_files = [&](Tfrm_ifc_view::File_Dialog kind, const std::u16string&,
                               const std::u16string&) {
    asked.push_back(kind);
    return answer;
  };
  w.btn_open_click(0);
  f.expect_open(sample_u16("house-ifc4.ifc"));
  answer = {sample_u16("house-ifc2x3.ifc")};
  w.btn_add_ifc_on_click(0);
  EXPECT_EQ(w.get_model_tree()->opened_files().count(), 2u);
  EXPECT_EQ(asked, (std::vector<Tfrm_ifc_view::File_Dialog>{Tfrm_ifc_view::File_Dialog::open,
                                                            Tfrm_ifc_view::File_Dialog::add}));

  // Dropped files: an ".ifczip" and a project in upper case.
  zip_to(f.file("drop.ifczip"), {{"x.ifc", house_text()}});
  zip_to(f.file("drop.QPF"), {{"a.ifc", house_text()}, {"qp_files.txt", utf16_list(u"a.ifc")}});
  w.setAcceptDrops(true);  // as the first show does
  for (const char* name : {"drop.ifczip", "drop.QPF"}) {
    SCOPED_TRACE(name);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.file(name).string()))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: the application only passes drops of a real drag.
    static_cast<QObject&>(w).event(&drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.load_record().opened_path == f.file16(name); },
                                test_support::event_bound_ms));
    f.expect_open(f.file16(name));
  }
}

// ---- project commands

TEST(ProjectCommands, AFilesProjectIsSavedAndOpensWithTheSameModels) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  std::filesystem::create_directory(f.file("other"));
  std::filesystem::copy_file(sample_file("house-ifc4.ifc"), f.file("other/house-ifc4.ifc"));
  ASSERT_TRUE(w.load_file(sample_u16("house-ifc4.ifc")));
  w.add_files({sample_u16("house-ifc2x3.ifc"), f.file16("other/house-ifc4.ifc")});
  ASSERT_EQ(w.get_model_tree()->opened_files().count(), 3u);
  const std::vector<int> products = products_per_root(*w.get_model_tree());
  std::vector<std::u16string> proposed;
  w.hooks().choose_files = [&](Tfrm_ifc_view::File_Dialog kind, const std::u16string& folder,
                               const std::u16string& name) {
    EXPECT_EQ(kind, Tfrm_ifc_view::File_Dialog::save);
    proposed = {folder, name};
    return std::vector<std::u16string>{f.file16("p.ifc")};
  };
  ASSERT_TRUE(w.save_project_as());
  EXPECT_EQ(proposed, (std::vector<std::u16string>{utf8_to_utf16(CORVANE_SAMPLES_DIR), u"house-ifc4.QPF"}));
  const std::u16string project = f.file16("p.QPF");
  EXPECT_EQ(w.load_record().opened_path, project);
  EXPECT_EQ(w.get_model_tree()->opened_files().at(2)->path, project + u"|house-ifc4 1.ifc");
  EXPECT_TRUE(w.windowTitle().endsWith(QString::fromStdU16String(project)));

  w.close_model();
  ASSERT_TRUE(w.load_file(project));
  f.expect_open(project);
  ASSERT_EQ(w.get_model_tree()->opened_files().count(), 3u);
  EXPECT_EQ(w.get_model_tree()->opened_files().at(1)->display_name, u"house-ifc2x3.ifc");
  EXPECT_EQ(products_per_root(*w.get_model_tree()), products);

  // Saved over itself: read from the old file, then renamed over it; nothing else stays.
  ASSERT_TRUE(w.save_project());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(f.file(""))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"other", "p.QPF"}));
  ASSERT_TRUE(w.load_file(project));
  EXPECT_EQ(products_per_root(*w.get_model_tree()), products);

  // Save As onto the project an added model comes from: complete and readable.
  ASSERT_TRUE(w.load_file(sample_u16("house-ifc4.ifc")));
  w.add_files({project + u"|house-ifc2x3.ifc"});
  ASSERT_EQ(w.get_model_tree()->opened_files().count(), 2u);
  w.hooks().choose_files = [&](auto, const auto&, const auto&) {
    return std::vector<std::u16string>{project};
  };
  ASSERT_TRUE(w.save_project_as());
  ASSERT_TRUE(w.load_file(project));
  EXPECT_EQ(w.get_model_tree()->opened_files().count(), 2u);
  EXPECT_EQ(products_per_root(*w.get_model_tree()), (std::vector<int>{products[0], products[1]}));
}

TEST(ProjectCommands, ARevisionsProjectKeepsItsChanges) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  ASSERT_TRUE(w.load_file(sample_u16("house-ifc4.ifc")));
  w.open_revisions(sample_u16("house-ifc4-rev2.ifc"));
  const std::vector<std::string> changes = change_flags(*w.get_model_tree());
  EXPECT_EQ(changes.size(), 6u);
  const std::u16string project = f.file16("revisions.qpf");
  ASSERT_TRUE(w.write_project_file(project));
  ASSERT_TRUE(w.load_file(project));
  EXPECT_EQ(w.get_model_tree()->revision_files().count(), 2u);
  EXPECT_EQ(change_flags(*w.get_model_tree()), changes);
}

TEST(ProjectCommands, AFailedSaveShowsItsMessageAndChangesNothing) {
  Open_Fixture f;
  Tfrm_ifc_view& w = f.window();
  const std::u16string house = sample_u16("house-ifc4.ifc");
  ASSERT_TRUE(w.load_file(house));
  std::vector<std::u16string> texts;
  w.hooks().answer_question = [&](std::u16string_view text, unsigned flags,
                                  std::u16string_view captions) {
    texts.push_back(std::u16string(text));
    EXPECT_EQ(flags, 0x10u);
    EXPECT_EQ(captions, global_strings().get("warning.ok"));
    return 1;
  };
  EXPECT_FALSE(w.write_project_file(f.file16("gone/p.qpf")));
  EXPECT_EQ(texts, std::vector<std::u16string>{global_strings().get("message.SAVE_QPF_ERROR")});
  EXPECT_EQ(w.load_record().opened_path, house);
  EXPECT_EQ(w.get_model_tree()->opened_files().at(0)->path, house);
}

TEST(ProjectCommands, TheUnsavedDataQuestions) {
  struct Case {
    const char* what;
    bool model, qpf_flag, data_flag;
    std::vector<int> answers;  // given in order
    bool dialog_cancelled;
    bool cancel;               // the close is cancelled
    int asked;
    bool qpf_flag_after, data_flag_after;
  } cases[] = {
      {"no flag", true, false, false, {}, false, false, 0, false, false},
      {"save project: no", true, true, false, {7}, false, false, 1, false, false},
      {"save project: yes, dialog cancelled", true, true, false, {6}, true, true, 1, true, false},
      {"save project: yes, saved", true, true, false, {6}, false, false, 1, false, false},
      {"discard data: yes", true, false, true, {6}, false, false, 1, false, false},
      {"discard data: no", true, false, true, {7}, false, true, 1, false, true},
      {"no model, save-project flag", false, true, false, {}, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open_Fixture f;
    Tfrm_ifc_view& w = f.window();
    if (c.model) {
      ASSERT_TRUE(w.load_file(sample_u16("house-ifc4.ifc")));
    }
    Tfrm_ifc_view::Unsaved_Flags plugin{c.qpf_flag, c.data_flag};
    w.hooks().stand_in_flags = &plugin;
    size_t asked = 0;
    w.hooks().answer_question = [&](std::u16string_view, unsigned, std::u16string_view) {
      return asked < c.answers.size() ? c.answers[asked++] : (++asked, 2);
    };
    w.hooks().choose_files = [&](auto, const auto&, const auto&) {
      return c.dialog_cancelled ? std::vector<std::u16string>{} : std::vector<std::u16string>{f.file16("saved.qpf")};
    };
    EXPECT_EQ(w.query_unsaved_data(), c.cancel);
    EXPECT_EQ(int(asked), c.asked);
    EXPECT_EQ(plugin.project, c.qpf_flag_after);
    EXPECT_EQ(plugin.changes, c.data_flag_after);
    w.hooks().answer_question = nullptr;
    w.hooks().stand_in_flags = nullptr;
  }
}
