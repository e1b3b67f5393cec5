// The picture of the bundled sample house as ifc-shot takes it: not empty, in the house's
// colours, where the fitted house stands.
#include <gtest/gtest.h>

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
