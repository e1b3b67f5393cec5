/*
 * Checks the colour arithmetic, the lookup of system colours and the set of colours with its
 * change hook. System colours resolve through one table shared by the tests, so the fixture
 * restores it before and after each of them. Expected values are written as plain numbers, which
 * also fixes how fractions are cut off and how channels stop at 0 and 255.
 */
#include "ui/colors.h"

#include <gtest/gtest.h>

namespace {

class Colors_Test : public ::testing::Test {
 protected:
  void SetUp() override { install_classic_system_colors(); }
  // Tests overwrite the face colour in the shared table, and this keeps the change from reaching
  // whatever runs next.
  void TearDown() override { install_classic_system_colors(); }
};

TEST_F(Colors_Test, SystemColoursResolveThroughOneTableAndNotSetStaysUnresolved) {
  EXPECT_EQ(color_to_rgb(clBtnFace), rgb(240, 240, 240));
  EXPECT_EQ(color_to_rgb(0x8000000Fu), rgb(240, 240, 240));  // the text-element spelling
  EXPECT_EQ(color_to_rgb(clBtnShadow), rgb(160, 160, 160));
  EXPECT_EQ(color_to_rgb(clBtnHighlight), clWhite);
  EXPECT_EQ(color_to_rgb(clWindowText), clBlack);
  EXPECT_EQ(color_to_rgb(0xFF0000FFu), clBlack);  // a number outside the table
  EXPECT_EQ(color_to_rgb(clNotSet), clNotSet);
  EXPECT_EQ(color_to_rgb(rgb(1, 2, 3)), rgb(1, 2, 3));
  set_system_color_rgb(sys_btn_face, rgb(10, 20, 30));
  // Changing the one table entry also changes what the second spelling resolves to.
  EXPECT_EQ(color_to_rgb(0x8000000Fu), rgb(10, 20, 30));
}

TEST_F(Colors_Test, ArithmeticClampsAndNeverWraps) {
  struct Case {
    TColor got;
    TColor expected;
  };
  // lighten_color moves each channel by a percentage of its distance to 255: 100 at 50 gains 155 *
  // 50 / 100, cut to 77, giving 177, and at -50 it drops to 23. mix_colors averages the channels
  // and then adds its last argument, so 0 and 255 with 10 give 127 + 10 = 137.
  const Case cases[] = {
      {lighten_color(clBlack, 80), rgb(204, 204, 204)},
      {lighten_color(rgb(100, 200, 255), 50), rgb(177, 227, 255)},
      {lighten_color(rgb(100, 100, 100), -50), rgb(23, 23, 23)},
      {lighten_color(rgb(10, 10, 10), -200), rgb(0, 0, 0)},
      {shift_color(rgb(250, 5, 128), 10), rgb(255, 15, 138)},
      {shift_color(rgb(250, 5, 128), -10), rgb(240, 0, 118)},
      {shift_color(clBtnFace, 70), rgb(255, 255, 255)},
      {shift_color(rgb(254, 174, 66), -10), rgb(244, 164, 56)},
      {mix_colors(rgb(0, 100, 255), rgb(255, 101, 255), 0), rgb(127, 100, 255)},
      {mix_colors(rgb(0, 100, 255), rgb(255, 101, 255), 10), rgb(137, 110, 255)},
      {mix_colors(clBlack, rgb(10, 10, 10), -20), rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << std::hex << c.got;
  }
}

TEST_F(Colors_Test, GradientFollowsTheFaceColour) {
  struct Case {
    TColor face;
    TColor top;
    TColor bottom;
  };
  // A light face keeps its colour on top and loses 40 below; a dark one gains 70 on top and keeps
  // its colour below. The others spread by 18 each way, so 240 stops at 255 on top and becomes 222
  // below.
  const Case cases[] = {
      {rgb(240, 240, 240), rgb(240, 240, 240), rgb(200, 200, 200)},
      {rgb(20, 20, 20), rgb(90, 90, 90), rgb(20, 20, 20)},
      {rgb(128, 128, 128), rgb(146, 146, 146), rgb(110, 110, 110)},
      {rgb(240, 240, 20), rgb(255, 255, 38), rgb(222, 222, 2)},  // mixed: neither dark nor light
  };
  Ost_Colors colors;
  for (const Case& c : cases) {
    // The same Ost_Colors object serves each case, so the gradient has to read the table when
    // asked and not keep an earlier result.
    set_system_color_rgb(sys_btn_face, c.face);
    TColor top = 0, bottom = 0;
    colors.get_gradient(top, bottom);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(bottom, c.bottom);
  }
  // Setting one end turns the derived gradient off: both ends then come from their own slots.
  colors.set_color(Ost_Color::GradientLo, rgb(1, 2, 3));
  TColor top = 0, bottom = 0;
  colors.get_gradient(top, bottom);
  EXPECT_EQ(top, rgb(240, 240, 20));  // GradientHi is still clBtnFace, resolved
  EXPECT_EQ(bottom, rgb(1, 2, 3));
}

TEST_F(Colors_Test, ChangeHookFiresOnEverySetAndAssign) {
  Ost_Colors colors;
  int fired = 0;
  colors.OnChange = [&](Ost_Colors& sender) {
    EXPECT_EQ(&sender, &colors);
    ++fired;
  };
  colors.set_color(Ost_Color::BorderHi, colors.BorderHi());  // unchanged still fires
  EXPECT_EQ(fired, 1);
  colors.set_color(16, clRed);  // outside the set: nothing
  colors.set_color(-1, clRed);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(colors.get_color(16), clNotSet);

  Ost_Colors source;
  source.set_color(Ost_Color::Background, clRed);
  colors.Assign(source);
  // Assigning a whole set fires once, not once for each slot.
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(colors.Background(), clRed);

  // Adds no members, so only the type differs from Ost_Colors, and that alone stops the copy.
  struct Derived_Colors : Ost_Colors {};
  Derived_Colors derived;
  derived.set_color(Ost_Color::Background, clWhite);
  colors.Assign(derived);  // another class: fires, copies nothing
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(colors.Background(), clRed);

  colors.set_gradients_from(clBlack, rgb(100, 0, 0));
  // Several gradient slots change in this call, yet the hook fires once.
  EXPECT_EQ(fired, 4);
  EXPECT_EQ(colors.SelGradientMid(), rgb(25, 25, 25));
  EXPECT_EQ(colors.SelGradientLo(), rgb(102, 102, 102));
  EXPECT_EQ(colors.SelGradientHi(), rgb(204, 204, 204));
  // Lightened by 80 percent: 100 + 155 * 80 / 100 = 224, and the two zero channels become 204.
  EXPECT_EQ(colors.FocusGradientHi(), rgb(224, 204, 204));
}

TEST_F(Colors_Test, DefaultsOfTheSixteenSlots) {
  const Ost_Colors colors;
  EXPECT_EQ(colors.BorderHi(), clBtnHighlight);
  EXPECT_EQ(colors.BorderLo(), clBtnShadow);
  EXPECT_EQ(colors.SelGradientMid(), rgb(255, 218, 89));
  EXPECT_EQ(colors.FocusGradientMid(), rgb(254, 174, 66));
  EXPECT_EQ(colors.ErrorColor(), rgb(255, 0, 0));
  EXPECT_EQ(colors.LineColor(), clBtnShadow);
  EXPECT_EQ(colors.HeaderBorderHi(), clBtnHighlight);
  EXPECT_EQ(colors.Background(), clBtnFace);
  // Ties each index of a fresh object to default_color, while the getters above fix chosen slots
  // to known values.
  for (int i = 0; i < Ost_Colors::count; ++i) {
    EXPECT_EQ(colors.get_color(i), Ost_Colors::default_color(i)) << i;
  }
}

}  // namespace
