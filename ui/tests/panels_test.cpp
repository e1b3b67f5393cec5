/*
 * Drives the caption panel, plain panel, group box and button widgets through their setters and
 * simulated mouse clicks, then checks state, geometry and the colours of single pixels. Widgets
 * sit on a host or stand alone on the stack, so each test starts from fresh ones. Paint checks go
 * through picture_of, which renders into an image, and compare against exact colours, so they
 * depend on the system colours installed in SetUp.
 */
#include "ui/panels.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

#include "ui_test_support.h"

namespace {

class Panels_Test : public ::testing::Test {
 protected:
  // A QWidget needs a live application object. SetUp runs before the test body, so widgets built
  // there find one.
  void SetUp() override { ui_test_application(); }
};

// grab() renders the widget with its children even when it was not shown, so the paint tests need
// no show().
QImage picture_of(QWidget& widget) { return widget.grab().toImage(); }

// A caption panel on a host with one child below the bar.
struct Caption_Fixture {
  // Must stay the first member: the panel's initialiser takes its address. The host owns the panel
  // and the panel owns the child, so nothing here is deleted by hand.
  QWidget host;
  Ost_CaptionPanel* panel = new Ost_CaptionPanel(&host);
  QWidget* child = new QWidget(panel);
  Caption_Fixture() {
    host.resize(200, 200);
    panel->setGeometry(0, 0, 150, 120);
    // The child ends at y 70, well above the panel's height of 120. That gap lets the tests tell a
    // fitted height from a restored one.
    child->setGeometry(1, 30, 100, 40);
  }
};

TEST_F(Panels_Test, CaptionPanelCollapseIsVetoableAndExpandRestores) {
  Caption_Fixture f;
  f.host.show();
  // Captured by reference, so flipping it later changes the handler's answer without installing a
  // new handler.
  bool allow_collapse = false;
  int resized = 0;
  f.panel->OnCollapse = [&](QObject* sender, bool& allow) {
    EXPECT_EQ(sender, f.panel);
    allow = allow_collapse;
  };
  f.panel->OnResize = [&](QObject*) { ++resized; };
  f.panel->set_expanded(false);  // refused
  EXPECT_TRUE(f.panel->Expanded());
  EXPECT_EQ(f.panel->height(), 120);

  allow_collapse = true;
  // An auto-sized panel would fit its child at 71 pixels; the height expected back after expanding
  // is the 120 of the fixture.
  f.panel->set_auto_size(false);
  f.panel->set_expanded(false);
  EXPECT_FALSE(f.panel->Expanded());
  EXPECT_EQ(f.panel->height(), f.panel->CaptionHeight() + 1);
  EXPECT_TRUE(f.child->isHidden());

  f.panel->set_expanded(true);
  EXPECT_TRUE(f.panel->Expanded());
  EXPECT_EQ(f.panel->height(), 120);
  // isHidden() reports the child's own state, so it does not depend on the ancestors being on
  // screen.
  EXPECT_FALSE(f.child->isHidden());
  // The refused collapse, the collapse and the expansion add up to one notification, not one for
  // each height change.
  EXPECT_EQ(resized, 1);
}

TEST_F(Panels_Test, CaptionPanelKeepsAutoSizeAcrossCollapse) {
  Caption_Fixture f;
  f.panel->set_auto_size(true);
  f.host.show();
  EXPECT_EQ(f.panel->height(), 30 + 40 + 1);  // fits its child
  f.panel->set_expanded(false);
  // Code that reads AutoSize() on a collapsed panel gets false; the setting is remembered and
  // returns with the expansion.
  EXPECT_FALSE(f.panel->AutoSize());
  f.panel->set_expanded(true);
  EXPECT_TRUE(f.panel->AutoSize());
}

TEST_F(Panels_Test, CaptionPanelBuiltCollapsedCollapsesOnFirstShow) {
  Caption_Fixture f;
  f.panel->set_expanded(false);  // only stored before the first show
  EXPECT_EQ(f.panel->height(), 120);
  // Showing applies the stored collapse. The full height of 120 has to be remembered at this
  // moment, or the expansion below could not restore it.
  f.host.show();
  EXPECT_FALSE(f.panel->Expanded());
  EXPECT_EQ(f.panel->height(), f.panel->CaptionHeight() + 1);
  EXPECT_TRUE(f.child->isHidden());
  f.panel->set_expanded(true);
  EXPECT_EQ(f.panel->height(), 120);
}

TEST_F(Panels_Test, OnlyTheCaptionBarToggles) {
  Caption_Fixture f;
  f.host.show();
  int clicks = 0;
  f.panel->OnClick = [&](QObject*) { ++clicks; };
  // The point is inside the panel but clear of the child, which covers x 1 to 100 and y 30 to 69.
  QTest::mouseClick(f.panel, Qt::LeftButton, {}, QPoint(140, 100));  // body
  EXPECT_TRUE(f.panel->Expanded());
  QTest::mouseClick(f.panel, Qt::LeftButton, {}, QPoint(60, 10));  // bar
  EXPECT_FALSE(f.panel->Expanded());
  QTest::mouseClick(f.panel, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_TRUE(f.panel->Expanded());
  // The body click counts as well: OnClick fires wherever the panel is clicked, while toggling is
  // limited to the bar.
  EXPECT_EQ(clicks, 3);
}

TEST_F(Panels_Test, PanelFillGradientTransparencyAndBevels) {
  QWidget host;
  host.setAutoFillBackground(true);
  QPalette red;
  // Red is used by no panel here, so a red pixel can only come from the host showing through.
  red.setColor(QPalette::Window, Qt::red);
  host.setPalette(red);
  host.resize(100, 40);
  auto* plain = new Ost_Panel(&host);
  plain->setGeometry(0, 0, 20, 40);
  plain->set_bevel_outer(Bevel_Cut::none);
  plain->set_color(rgb(0, 0, 255));
  auto* gradient = new Ost_Panel(&host);
  gradient->setGeometry(20, 0, 20, 40);
  gradient->set_bevel_outer(Bevel_Cut::none);
  // Slot 1 is the colour at the top and slot 0 the one towards the bottom, as the probes at rows 0
  // and 39 confirm.
  gradient->set_grad(1, clWhite);
  gradient->set_grad(0, clBlack);
  auto* clear = new Ost_Panel(&host);
  clear->setGeometry(40, 0, 20, 40);
  clear->set_bevel_outer(Bevel_Cut::none);
  clear->set_transparent(true);
  auto* bevelled = new Ost_Panel(&host);
  bevelled->setGeometry(60, 0, 20, 40);
  bevelled->set_transparent(true);  // the raised bevel overrides it
  bevelled->set_color(rgb(0, 255, 0));
  const QImage image = picture_of(host);
  EXPECT_EQ(pixel_at(image, 10, 20), rgb(0, 0, 255));
  EXPECT_EQ(pixel_at(image, 30, 0), clWhite);
  EXPECT_EQ(pixel_at(image, 30, 39), rgb(18, 18, 18));  // the last band, never pure black
  EXPECT_EQ(pixel_at(image, 50, 20), clRed);  // transparent: the parent shows
  EXPECT_EQ(pixel_at(image, 70, 20), rgb(0, 255, 0));
  // The panel covers x 60 to 79 and y 0 to 39, so these two probes hit its opposite corners.
  EXPECT_EQ(pixel_at(image, 60, 0), clWhite);  // raised: light top-left
  EXPECT_EQ(pixel_at(image, 79, 39), rgb(160, 160, 160));
}

TEST_F(Panels_Test, GroupBoxWithAndWithoutBorder) {
  Ost_GroupBox box;
  box.resize(120, 60);
  box.set_caption(QStringLiteral("Group"));
  box.setColors(0, clRed);
  box.setColors(1, rgb(0, 0, 255));
  // The frame's top line runs through the middle of the caption's height, so the probe rows are
  // derived from the font.
  const int h = QFontMetrics(box.font()).height();
  const QImage framed = picture_of(box);
  EXPECT_EQ(pixel_at(framed, 2, h / 2 - 1), clRed);           // etched: dark outside
  EXPECT_EQ(pixel_at(framed, 2, h / 2), rgb(0, 0, 255));      // light inside
  EXPECT_EQ(pixel_at(framed, 119, 40), rgb(0, 0, 255));
  bool caption_hides_frame = true;
  // One red pixel between x 8 and 19 clears the flag for good: the frame line must be interrupted
  // behind the caption.
  for (int x = 8; x < 20; ++x) caption_hides_frame &= pixel_at(framed, x, h / 2 - 1) != clRed;
  EXPECT_TRUE(caption_hides_frame);
  box.setShowBorder(false);
  const QImage bare = picture_of(box);
  for (int y = 0; y < 60; y += 3) {
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 800 of them.
    for (int x = 0; x < 120; x += 3) ASSERT_EQ(pixel_at(bare, x, y), rgb(240, 240, 240));
  }
}

// The list holds a single image, so 0 is its one valid index. It is handed to the owner, and
// callers keep no pointer for cleaning up.
Image_List* solid_list(QObject* owner, Qt::GlobalColor color, int size) {
  auto* list = new Image_List(size, size, owner);
  QPixmap pixmap(size, size);
  pixmap.fill(color);
  list->add(pixmap);
  return list;
}

TEST_F(Panels_Test, ButtonsActAsRadioGroupAndDisabledShowsOnlyTheIcon) {
  QWidget host;
  host.resize(300, 100);
  std::vector<Ost_Button*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* b = new Ost_Button(&host);
    b->setGeometry(i * 100, 0, 90, 90);
    buttons.push_back(b);
  }
  host.show();
  // The repeated 2 clicks a button that is already checked: it must stay checked, not toggle off.
  for (int pick : {1, 0, 2, 2}) {
    QTest::mouseClick(buttons[static_cast<std::size_t>(pick)], Qt::LeftButton, {}, QPoint(5, 5));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->Checked(), i == pick);
  }
  EXPECT_EQ(buttons[2]->get_btn_state(), 5);
  EXPECT_EQ(buttons[0]->get_btn_state(), 1);
  buttons[0]->setEnabled(false);
  EXPECT_EQ(buttons[0]->get_btn_state(), 4);

  Ost_Button& b = *buttons[1];
  b.set_img_list(solid_list(&host, Qt::red, 20));
  b.set_icon_list(solid_list(&host, Qt::blue, 10));
  b.set_img_i(0);
  b.set_icon_i(0);
  const QImage on = picture_of(b);
  EXPECT_EQ(pixel_at(on, 45, 45), clRed);
  // Row 70, near the lower left of the 90 by 90 button and well away from the 20 pixel image in
  // the centre.
  EXPECT_EQ(pixel_at(on, 20, 90 - 15 - 5), rgb(0, 0, 255));
  b.set_enabled(false);
  const QImage off = picture_of(b);
  EXPECT_NE(pixel_at(off, 45, 45), clRed);  // no image when disabled
  EXPECT_EQ(pixel_at(off, 20, 70), rgb(0, 0, 255));  // the icon stays
  delete b.ImageList();  // a list that goes away is forgotten
  EXPECT_EQ(b.ImageList(), nullptr);
}

}  // namespace
