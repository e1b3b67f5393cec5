// The picture of the bundled sample house as ifc-shot takes it: not empty, in the house's
// colours, where the fitted house stands; cut, with one storey isolated and exploded.
#include <gtest/gtest.h>

#include <string>

#include "ifc/ifc_tree_node.h"
#include "model_picture_support.h"

namespace {

using model_picture_test::is_background;

TEST(ModelPicture, SampleHouseShowsItsColoursWhereItStands) {
  const auto picture = model_picture_test::picture_of(
      std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc", 320, 240);
  ASSERT_TRUE(picture.loaded);
  const QImage& image = picture.image;
  ASSERT_FALSE(image.isNull());
  gl_test::save_frame(image, "house_iso");
  EXPECT_GT(picture.figures.triangles, 100u);

  // Fitted with a margin: the house fills a good part of the picture, the border stays free.
  const double share = model_picture_test::model_share(image);
  EXPECT_GT(share, 0.1);
  EXPECT_LT(share, 0.9);
  for (int x = 0; x < image.width(); ++x) {
    EXPECT_TRUE(is_background(image.pixel(x, 0)));
    EXPECT_TRUE(is_background(image.pixel(x, image.height() - 1)));
  }
  EXPECT_FALSE(is_background(image.pixel(image.width() / 2, image.height() / 2)));

  // The red roof and the light walls.
  int roof = 0, wall = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      roof += qRed(c) > 120 && qGreen(c) < 80 && qBlue(c) < 80;
      wall += qRed(c) > 150 && qGreen(c) > 130 && qBlue(c) > 100 && qRed(c) > qBlue(c) + 20;
    }
  }
  const int pixels = image.width() * image.height();
  EXPECT_GT(roof, pixels / 50);
  EXPECT_GT(wall, pixels / 50);
}

}  // namespace

namespace {

using model_picture_test::picture_of;

std::string utf8_name_of(const Ifc_Tree_Node* node) {
  const char16_t* name = node ? node->get_name() : nullptr;
  return name ? utf16_to_utf8(name) : std::string();
}

std::string house() { return std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc"; }

// Rows (from the top) with any model pixel.
std::vector<bool> model_rows(const QImage& image) {
  std::vector<bool> rows(size_t(image.height()), false);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() && !rows[size_t(y)]; ++x)
      rows[size_t(y)] = !is_background(image.pixel(x, y));
  return rows;
}

TEST(ModelPicture, CutAtMidHeightLeavesNothingAboveIt) {
  Model_Picture_Options o;
  o.view = "front";
  const auto whole = picture_of(house(), 320, 240, o);
  o.cuts.push_back(Picture_Cut{});  // z at the middle, the lower side kept
  int planes = 0;
  const auto cut = picture_of(house(), 320, 240, o, [&](IfcRenderer& view) {
    planes = int(view.view_options.planes.size());
    EXPECT_TRUE(view.view_options.cutting_enabled);
    EXPECT_EQ(view.view_options.planes[0].normal, Vector3d(0, 0, -1));
  });
  ASSERT_FALSE(cut.image.isNull());
  gl_test::save_frame(cut.image, "house_cut_mid");
  EXPECT_EQ(planes, 1);
  const std::vector<bool> all = model_rows(whole.image), lower = model_rows(cut.image);
  int first_whole = 0, first_cut = 0;
  while (first_whole < 240 && !all[size_t(first_whole)]) ++first_whole;
  while (first_cut < 240 && !lower[size_t(first_cut)]) ++first_cut;
  // The plane's outline is a line across at mid-height; above it nothing of the house.
  const int top = first_whole, bottom = 239 - first_whole;
  EXPECT_GT(first_cut, top + (bottom - top) / 3);
}

TEST(ModelPicture, IsolatedStoreyShowsOnlyItsProducts) {
  Model_Picture_Options o;
  o.isolate_storey = "Ground floor";
  int visible_elsewhere = 0, visible_inside = 0, selected = 0;
  const auto picture = picture_of(house(), 320, 240, o, [&](IfcRenderer& view) {
    for (const Storey& storey : view.scene.storeys) {
      const bool ground = utf8_name_of(storey.node) == "Ground floor";
      const Smp_Node* end = storey.node->next_after_subtree();
      for (Smp_Node* n = storey.node->next_in_tree(); n && n != end; n = n->next_in_tree()) {
        auto* node = static_cast<Ifc_Tree_Node*>(n);
        if (!node->get_product() || node->is_opening()) continue;
        (ground ? visible_inside : visible_elsewhere) += node->is_visible();
      }
    }
    selected = int(view.selecting.selection.count());
  });
  ASSERT_FALSE(picture.image.isNull());
  gl_test::save_frame(picture.image, "house_isolated");
  EXPECT_GT(visible_inside, 5);
  EXPECT_EQ(visible_elsewhere, 0);
  EXPECT_EQ(selected, 0);
  EXPECT_GT(model_picture_test::model_share(picture.image), 0.1);

  o.isolate_storey = "Cellar";
  const auto refused = picture_of(house(), 320, 240, o);
  EXPECT_TRUE(refused.image.isNull());
  EXPECT_EQ(refused.figures.refused,
            "no storey \"Cellar\"; the storeys are \"Ground floor\", \"First floor\"");
}

// The minimap of a picture with one storey isolated shows that storey: the selection's level,
// named in green, for each storey in turn.
TEST(ModelPicture, MinimapOfAnIsolatedStoreyNamesThatStorey) {
  constexpr int width = 640, height = 480, map = 300;
  for (const std::string name : {"Ground floor", "First floor"}) {
    Model_Picture_Options o;
    o.isolate_storey = name;
    o.minimap = map;
    size_t selected = 0, outside = 0;
    const auto picture = picture_of(house(), width, height, o, [&](IfcRenderer& view) {
      for (Ifc_Tree_Node* node : view.selecting.selection) {
        ++selected;
        const Ifc_Tree_Node* storey = node;
        while (storey && utf8_name_of(storey) != name) storey = storey->parent_node();
        outside += storey == nullptr;
      }
    });
    ASSERT_FALSE(picture.image.isNull()) << name;
    gl_test::save_frame(picture.image, ("house_isolated_minimap_" + name).c_str());
    EXPECT_GT(selected, 0u) << name;
    EXPECT_EQ(outside, 0u) << name;
    // The name stands at the minimap's lower left, in the colour of a selection on one level.
    int green = 0;
    for (int y = height - 50; y < height; ++y)
      for (int x = 0; x < map; ++x) {
        const QRgb c = picture.image.pixel(x, y);
        green += qRed(c) < 40 && qGreen(c) > 100 && qGreen(c) < 160 && qBlue(c) < 40;
      }
    EXPECT_GT(green, 20) << name;
  }
}

TEST(ModelPicture, ExplodedStoreysStackWithBackgroundBetween) {
  Model_Picture_Options o;
  o.view = "front";
  o.explode = true;
  o.explode_factors = Vector3d(0, 0, 1);
  const auto picture = picture_of(house(), 320, 240, o);
  ASSERT_FALSE(picture.image.isNull());
  gl_test::save_frame(picture.image, "house_exploded");
  // Model rows, then background rows, then model rows again.
  const std::vector<bool> rows = model_rows(picture.image);
  int changes = 0;
  for (size_t y = 1; y < rows.size(); ++y) changes += rows[y] != rows[y - 1];
  EXPECT_GE(changes, 4);
}

TEST(ModelPicture, SizeBeyondTheLargestFramebufferIsRefused) {
  EXPECT_EQ(picture_size_refusal(4096, 4096, 4096, 8192), "");
  EXPECT_EQ(picture_size_refusal(4097, 100, 4096, 8192),
            "the size 4097x100 is beyond the largest framebuffer the context offers, 4096x8192");
  EXPECT_NE(picture_size_refusal(100, 9000, 4096, 8192), "");
}

}  // namespace
