/*
 * Drives toolbar buttons with simulated mouse input and checks their drop-down menu, width,
 * painted face and group behaviour. Button_Form puts one button of known size on an open form and
 * counts its clicks. Popup_Closer closes menus from a timer while a simulated click is being
 * handled, and Hook_Recorder notes which face hook a repaint calls. The hooks are static members
 * shared by the buttons, so the recorder removes them when it goes out of scope.
 */
#include <QMenu>

#include "controls_test_support.h"
#include "ui/image_list.h"
#include "ui/ost_buttons.h"

namespace {

// Closes the next popup menu that opens, after running `in_menu` on it.
class Popup_Closer {
 public:
  explicit Popup_Closer(std::function<void(QMenu&)> in_menu = {}) : in_menu_(std::move(in_menu)) {
    // The timer can fire in the event loop that runs while a menu is open, and so close it from
    // within. It keeps ticking as long as the closer lives, so a further menu would be closed and
    // counted as well.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      ++opened;
      if (in_menu_) in_menu_(*menu);
      menu->close();
    });
    timer_.start();
  }
  int opened = 0;

 private:
  QTimer timer_;
  std::function<void(QMenu&)> in_menu_;
};

// Records the face hooks called while installed.
class Hook_Recorder {
 public:
  Hook_Recorder() {
    Ost_custom_button::m_draw_normal = [this](Ost_custom_button&, Canvas& canvas) {
      calls.push_back("normal");
      // The red area is larger than the button, so the tests can tell by one pixel whether this
      // face or the image was painted last.
      canvas.fill_rect(Rect{0, 0, 200, 200}, clRed);
    };
    Ost_custom_button::m_draw_hover = [this](Ost_custom_button&, Canvas&) { calls.push_back("hover"); };
    Ost_custom_button::m_draw_down = [this](Ost_custom_button&, Canvas&) { calls.push_back("down"); };
  }
  ~Hook_Recorder() {
    // The lambdas hold a pointer to this recorder; left in place, they would be called by buttons
    // painted in later tests.
    Ost_custom_button::m_draw_normal = nullptr;
    Ost_custom_button::m_draw_hover = nullptr;
    Ost_custom_button::m_draw_down = nullptr;
  }
  std::vector<std::string> calls;
};

struct Button_Form {
  Button_Form() {
    button = form.add<Ost_custom_button>();
    // The click positions in the tests are reckoned from this width of 40.
    button->setFixedSize(40, 22);
    menu = new QMenu(button);
    menu->addAction(QStringLiteral("Own item"));
    form.open();
    QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
  }
  Test_Form form;
  Ost_custom_button* button = nullptr;
  QMenu* menu = nullptr;
  int clicks = 0;
};

TEST(ToolbarButton, ThePartAtTheRightEdgeOpensTheMenuWithoutAClick) {
  Button_Form f;
  f.button->set_popup_menu(f.menu);
  {
    Popup_Closer closer;
    // On the 40-pixel button this is x = 31, which opens the menu; x = 29 in the second half is an
    // ordinary click. The edge of the drop-down part lies between them.
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(f.button->width() - 9, 10));
    EXPECT_EQ(closer.opened, 1);
  }
  EXPECT_EQ(f.clicks, 0);
  EXPECT_FALSE(f.button->isDown());
  {
    Popup_Closer closer;
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(f.button->width() - 11, 10));
    EXPECT_EQ(closer.opened, 0);
  }
  EXPECT_EQ(f.clicks, 1);
}

TEST(ToolbarButton, WholeButtonDropDownAlwaysOpensAndKeepsTheHotPartFlag) {
  Button_Form f;
  f.button->set_popup_menu(f.menu);
  f.button->set_whole_drop_down(true);
  QTest::mouseMove(f.button, QPoint(f.button->width() - 2, 10));
  // Close to the right edge, where the part would be hot, but with the whole button as drop-down
  // there is no separate part. The same x gives true once the setting is off.
  EXPECT_FALSE(f.button->hot_drop_part());
  Popup_Closer closer;
  // The far left of the button, to show that the menu opens from there too and no click is sent.
  QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(2, 10));
  EXPECT_EQ(closer.opened, 1);
  EXPECT_EQ(f.clicks, 0);
  f.button->set_whole_drop_down(false);
  QTest::mouseMove(f.button, QPoint(f.button->width() - 2, 11));
  EXPECT_TRUE(f.button->hot_drop_part());
}

TEST(ToolbarButton, TheMenuRunsTheMenuItemsOwnActions) {
  Button_Form f;
  auto* source = new QMenu;
  int runs = 0;
  QAction* item = source->addAction(QStringLiteral("Export"));
  item->setCheckable(true);
  QObject::connect(item, &QAction::triggered, [&] { ++runs; });
  f.button->set_popup_menu(f.menu);
  f.button->setMenuItem(source);
  {
    Popup_Closer closer([&](QMenu& menu) {
      // A failed ASSERT_EQ leaves only this lambda; Popup_Closer still closes the menu afterwards.
      // The menu now holds the source's action itself, in place of "Own item".
      ASSERT_EQ(menu.actions().size(), 1);
      EXPECT_EQ(menu.actions()[0], item);
      menu.actions()[0]->trigger();
    });
    QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(f.button->width() - 3, 10));
    EXPECT_EQ(closer.opened, 1);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(item->isChecked());  // one action: its state is the menu item's
  // The source has no parent and is deleted here on purpose: its action dies with it, and the
  // button and its menu must both let go of it.
  delete source;
  EXPECT_EQ(f.button->MenuItem(), nullptr);
  EXPECT_TRUE(f.menu->actions().isEmpty());
}

TEST(ToolbarButton, AutoSizeFollowsImageAndDropDownPart) {
  Button_Form f;
  Image_List images(16, 16);
  QPixmap square(16, 16);
  square.fill(Qt::blue);
  images.add(square);
  // Lifts the fixed size of Button_Form, which would keep auto size from having an effect. The
  // first call also raises the minimum, hence the next line, and resize brings back the starting
  // size.
  f.button->setFixedSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  f.button->setMinimumSize(0, 0);
  f.button->resize(40, 22);
  f.button->setShowCaption(false);
  f.button->setImageList(&images);
  f.button->setImageIndex(0);
  f.button->set_auto_size(true);
  // The 16-pixel image and 9 more. The drop-down part then adds 12, giving 37; without the image
  // 12 + 12 remain. A separator is 8 wide, even with the menu still set.
  EXPECT_EQ(f.button->width(), 25);
  f.button->set_popup_menu(f.menu);
  EXPECT_EQ(f.button->width(), 37);
  f.button->setImageList(nullptr);
  EXPECT_EQ(f.button->width(), 12 + 12);
  f.button->set_separator(true);
  EXPECT_EQ(f.button->width(), 8);
}

TEST(ToolbarButton, FaceHooksFollowTheStateAndADisabledButtonIsCoveredAgain) {
  Hook_Recorder hooks;
  Button_Form f;
  Image_List images(16, 16);
  QPixmap square(16, 16);
  square.fill(Qt::blue);
  images.add(square);
  f.button->setImageList(&images);
  f.button->setImageIndex(0);
  f.button->setShowCaption(false);
  QEvent leave(QEvent::Leave);  // wherever the pointer was left by other tests
  QCoreApplication::sendEvent(f.button, &leave);
  EXPECT_FALSE(f.button->hot());
  // Cleared right before each grab, so that only the faces of that one repaint are compared.
  hooks.calls.clear();
  f.button->grab();
  EXPECT_EQ(hooks.calls, std::vector<std::string>({"normal"}));
  f.button->set_selected(true);
  hooks.calls.clear();
  // The pointer is not over the button, so the hover face comes from the selection alone.
  f.button->grab();
  EXPECT_EQ(hooks.calls, std::vector<std::string>({"hover"}));
  f.button->set_selected(false);
  f.button->set_group_index(1);
  f.button->set_down(true);
  hooks.calls.clear();
  f.button->grab();
  EXPECT_EQ(hooks.calls, std::vector<std::string>({"down"}));

  // Disabled and down, kept down: the normal face under the image, which shows.
  f.button->setEnabled(false);
  hooks.calls.clear();
  QImage picture = f.button->grab().toImage();
  EXPECT_EQ(hooks.calls, std::vector<std::string>({"normal"}));
  // The middle of the 40 by 22 button, where the image is expected. Any colour but red shows that
  // the image was painted after the normal face.
  EXPECT_NE(pixel_at(picture, 20, 11), clRed);
  // Without DownWhenDisabled the normal face comes again over the image.
  f.button->set_down_when_disabled(false);
  hooks.calls.clear();
  picture = f.button->grab().toImage();
  EXPECT_EQ(hooks.calls, std::vector<std::string>({"normal"}));
  EXPECT_EQ(pixel_at(picture, 20, 11), clRed);
}

TEST(ToolbarButton, GroupedButtonsAreExclusive) {
  Test_Form form;
  auto* a = form.add<Ost_custom_button>();
  auto* b = form.add<Ost_custom_button>();
  auto* c = form.add<Ost_custom_button>();
  for (auto* button : {a, b, c}) button->set_group_index(3);
  // Only c may be raised by a second click. So b stays down when clicked twice, while the two
  // clicks on c first raise b and then c, leaving none of the group down.
  c->set_allow_all_up(true);
  form.open();
  QTest::mouseClick(a, Qt::LeftButton);
  EXPECT_TRUE(a->Down());
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(b->Down());  // without AllowAllUp it stays down
  QTest::mouseClick(c, Qt::LeftButton);
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_FALSE(c->Down());
  EXPECT_FALSE(b->Down());
}

}  // namespace
