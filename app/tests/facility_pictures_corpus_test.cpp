// Pictures of the window with an IFC 4.3 bridge and a railway open, the model tree expanded to
// the facility parts and the alignment's referents, written into the build folder to be looked
// at; no node of the tree shows a key of the language table or the table's empty type.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/spatial_types.h"
#include "render/ifc_renderer.h"

namespace {

// Opens every node above the facility parts and the referents (and the storeys' as the
// storeys button does), and nothing else.
void expand_to_parts_and_referents(Tfrm_ifc_view& window) {
  window.expand_to_storeys();
  for (Smp_Node* n = window.get_model_tree()->first_root(); n; n = n->next_in_tree()) {
    const int32_t type = static_cast<Ifc_Tree_Node*>(n)->type_id();
    if (type != ifc_type::IfcReferent && !ifc_is_facility_part_type(type)) continue;
    for (Smp_Node* up = n->get_parent(); up; up = up->get_parent()) up->set_expanded(true);
  }
  window.refresh_tree_grid();
}

void picture_of(const std::string& file, const char* name) {
  app_test::Fresh_Environment environment;
  const int code = app_test::run_program({}, [&](Tfrm_ifc_view& window) {
    window.resize(1400, 1000);
    QTest::qWait(50);
    window.apply_panel_sizes();
    // The samples' notices (products not drawn yet) are answered as a user would; their texts
    // come from the language table.
    const app_test::Notice_Answerer answerer;
    ASSERT_TRUE(window.load_file(utf8_to_utf16(file)));
    for (const std::string& notice : answerer.notices()) {
      std::printf("notice: %s\n", notice.c_str());
      EXPECT_EQ(notice.find("message."), std::string::npos) << notice;
      EXPECT_EQ(notice.find("aaa_no_ifc_type"), std::string::npos) << notice;
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.get_renderer()->render && window.get_renderer()->frame.complete(); },
        test_support::event_bound_ms));
    expand_to_parts_and_referents(window);
    for (Smp_Node* n = window.get_model_tree()->first_root(); n; n = n->next_in_tree()) {
      const auto* node = static_cast<Ifc_Tree_Node*>(n);
      const std::string caption = utf16_to_utf8(node->get_caption());
      EXPECT_NE(node->type_id(), ifc_type::aaa_no_ifc_type);
      EXPECT_EQ(caption.rfind("Ost_", 0), std::string::npos) << caption;
      if (ifc_is_facility_part_type(node->type_id())) {
        EXPECT_EQ(caption.rfind("Ifc", 0), std::string::npos) << caption;
      }
    }
    QTest::qWait(100);
    QDir().mkpath(QStringLiteral(APP_PICTURES_DIR));
    const QImage image = window.grab().toImage();
    EXPECT_TRUE(image.save(QStringLiteral(APP_PICTURES_DIR "/") + QString::fromLatin1(name) +
                           ".png"));
  });
  EXPECT_EQ(code, 0);
}

}  // namespace

// One picture a test: ctest runs each in a process of its own (the program's start and end
// take the display with them).
TEST(FacilityPictures, BridgeWithTheTreeExpandedToPartsAndReferents) {
  const std::filesystem::path dir = IFC4X3_CORPUS_DIR;
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no IFC 4.3 samples at " << dir;
  picture_of((dir / "pass-ifc105-pgsuper_materialproperties.ifc").string(), "ifc43-bridge");
}

TEST(FacilityPictures, RailwayWithTheTreeExpandedToPartsAndReferents) {
  const std::filesystem::path dir = IFC4X3_CORPUS_DIR;
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no IFC 4.3 samples at " << dir;
  picture_of((dir / "pass-sps002-correct_spatial_breakdown.ifc").string(), "ifc43-railway");
}
