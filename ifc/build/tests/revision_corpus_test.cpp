// Revisions of real models: each shared sample is opened and an edited copy of it (an element
// renamed, a point moved, an element taken out, an element added) is compared with it and merged
// as the revision command does; the merged tree must hold together to its last link. The edited
// copies are written at test time into a temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_product.h"
#include "ifc/open_file.h"
#include "ifc/revision_compare.h"
#include "ifc/step_store.h"
#include "open_file_fixture.h"
#include "step_edits.h"

namespace {

using namespace tree_fixture;
using step_edits::Edit;
namespace fs = std::filesystem;

constexpr Edit every_edit[] = {Edit::name, Edit::point, Edit::deleted, Edit::added};

// A folder of its own below the temporary folder, removed with its files at the end.
class Revision_Folder {
 public:
  Revision_Folder() {
    const fs::path base = fs::temp_directory_path();
    for (int i = 0;; ++i) {
      path_ = base / ("corvane_revisions_" + std::to_string(::getpid()) + "_" + std::to_string(i));
      std::error_code ec;
      if (fs::create_directory(path_, ec)) break;
    }
  }
  ~Revision_Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Revision_Folder(const Revision_Folder&) = delete;
  Revision_Folder& operator=(const Revision_Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Every link of the merged tree agrees with its other end: children with their parents and
// levels, category nodes with the building node that names them; every node's object and every
// layer row's name can still be read. A node freed while something still named it shows here
// (under AddressSanitizer at the first read).
void expect_sound_tree(const Ifc_Tree& tree, const Lay_Tree& layers) {
  int32_t nodes = 0;
  for (const Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    ++nodes;
    const auto* node = static_cast<const Ifc_Tree_Node*>(n);
    for (const Smp_Node* c = n->first_child(); c; c = c->next_sibling()) {
      ASSERT_EQ(c->get_parent(), n) << path(node);
      ASSERT_EQ(c->level(), n->level() + 1) << path(node);
    }
    if (const auto* building = dynamic_cast<const Tree_Ost_Building_Node*>(node)) {
      for (int c = 0; c < Tree_Ost_Building_Node::category_count; ++c) {
        const auto category = Tree_Ost_Building_Node::Category(c);
        const Ifc_Tree_Node* named = building->category(category);
        if (!named) continue;
        ASSERT_EQ(named->get_parent(), building) << path(node) << " category " << c;
        EXPECT_EQ(named->type_id(), Tree_Ost_Building_Node::category_type_id(category));
      }
    }
  }
  EXPECT_EQ(tree.count(), nodes);
  // Names are read through each node's object and each layer row's link (no text is built:
  // the largest sample has hundreds of thousands of rows).
  size_t named = 0;
  for (const Smp_Node* n = tree.first_root(); n; n = n->next_in_tree())
    named += static_cast<const Ifc_Tree_Node*>(n)->get_name() != nullptr;
  for (const Smp_Node* n = layers.first_root(); n; n = n->next_in_tree())
    named += static_cast<const Lay_Tree_Node*>(n)->get_name() != nullptr;
  EXPECT_GT(named, 0u);
}

struct Loaded_Model {
  Opened_Model model;
  bool merged = false;
};

// The base file opened and the revision file merged into it, as the window's commands do.
Loaded_Model open_with_revision(const fs::path& base, const fs::path& revision) {
  Loaded_Model loaded;
  loaded.model = open_model_file(utf8_to_utf16(base.string()));
  if (loaded.model.tree)
    loaded.merged = open_revision_file(*loaded.model.tree, *loaded.model.layers,
                                       utf8_to_utf16(revision.string()));
  return loaded;
}

// One shared sample with the element each edit works on and the point the move edit moves.
struct Revision_Sample {
  const char* file;
  uint32_t element;
  uint32_t point;
};

// Each element sits on a storey that also holds "other elements" none of which the edit
// touches, the case that once freed a category node its storey still named.
constexpr Revision_Sample revision_samples[] = {
    // 'Basic Wall:Exterior - Brick on Block:138062'; the point places a wall of the same storey.
    {"duplex.ifc", 3797, 4116},
    // An exterior wall on Level 1; the point is one of its profile's.
    {"Office_A_20110811.ifc", 71, 14891},
    // 'Wand-Int-ERDG-4' on the ground floor; a point of its profile.
    {"AC20-FZK-Haus.ifc", 15042, 14988},
    // 'living outside window'; a point of its shape.
    {"ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc", 184, 428},
};

}  // namespace

TEST(RevisionCorpus, EachEditOfASampleIsFoundAndTheMergedTreeHolds) {
  const fs::path dir = CORVANE_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  geometry_init();
  Revision_Folder folder;
  for (const Revision_Sample& sample : revision_samples) {
    const fs::path base = dir / sample.file;
    const std::string text = step_edits::read_step_text(base);
    ASSERT_FALSE(text.empty()) << base;
    for (Edit edit : every_edit) {
      SCOPED_TRACE(std::string(sample.file) + " " + step_edits::edit_name(edit));
      std::string edited = text;
      ASSERT_TRUE(step_edits::apply_edit(edited, edit, sample.element, sample.point));
      const fs::path revision = folder.path() / (fs::path(sample.file).stem().string() + "-" +
                                                 step_edits::edit_name(edit) + ".ifc");
      step_edits::write_text(revision, edited);

      Headless_Services services;
      Scoped_Ui_Services scope(services);
      Loaded_Model loaded = open_with_revision(base, revision);
      ASSERT_NE(loaded.model.tree, nullptr);
      ASSERT_TRUE(loaded.merged);
      EXPECT_EQ(step_store_count(), 0u);
      expect_sound_tree(*loaded.model.tree, *loaded.model.layers);

      const Revision_Change_Counts counts = count_revision_changes(*loaded.model.tree);
      switch (edit) {
        case Edit::name:
        case Edit::point:
          EXPECT_GE(counts.changed, 1u);
          EXPECT_EQ(counts.added, 0u);
          EXPECT_EQ(counts.deleted, 0u);
          break;
        case Edit::deleted:
          EXPECT_GE(counts.deleted, 1u);
          EXPECT_EQ(counts.added, 0u);
          break;
        case Edit::added:
          EXPECT_EQ(counts.added, 1u);
          EXPECT_EQ(counts.deleted, 0u);
          break;
      }
    }
  }
}

TEST(RevisionCorpus, EverySampleTakesEachOfItsEditedCopiesAsARevision) {
  const fs::path dir = CORVANE_CORPUS_DIR;
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  geometry_init();
  const std::vector<fs::path> files = model_files_in(dir);
  ASSERT_FALSE(files.empty());
  Revision_Folder folder;
  int compared = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = step_edits::read_step_text(file);
    uint32_t element = 0, point = 0;
    // Files whose elements are in no storey (or that hold none) have nothing to edit.
    if (!step_edits::pick_element(text, element, point)) continue;
    Headless_Services services;
    Scoped_Ui_Services scope(services);
    Opened_Model model = open_model_file(utf8_to_utf16(file.string()));
    ASSERT_NE(model.tree, nullptr);
    // Each edited copy joins the same model as its next revision.
    for (Edit edit : every_edit) {
      SCOPED_TRACE(step_edits::edit_name(edit));
      std::string edited = text;
      if (!step_edits::apply_edit(edited, edit, element, point)) continue;
      const fs::path revision =
          folder.path() / (file.stem().string() + "-" + step_edits::edit_name(edit) + ".ifc");
      step_edits::write_text(revision, edited);
      EXPECT_TRUE(open_revision_file(*model.tree, *model.layers, utf8_to_utf16(revision.string())));
      expect_sound_tree(*model.tree, *model.layers);
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}
