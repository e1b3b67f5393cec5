#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <string>
#include <vector>

#include "foundation/gui/ini_form.h"
#include "foundation/gui/insert_mode.h"
#include "foundation/gui/size_form.h"
#include "qt_test_application.h"

namespace {

QRect screen_rect() { return QGuiApplication::primaryScreen()->geometry(); }

// Leaves the program-wide style as it found it (none).
struct Style_Guard {
  ~Style_Guard() { TSizeForm::set_style_callback({}, {}); }
};

TEST(SizeFormTest, MinimumClientSizeHoldsAndTheDesignSizeIsKept) {
  test_application();
  TSizeForm form;
  form.resize(500, 350);
  form.set_min_size(400, 300);
  EXPECT_EQ(form.design_width(), 500);
  EXPECT_EQ(form.design_height(), 350);
  EXPECT_EQ(form.min_client_width(), 400);
  form.show();
  form.resize(100, 120);
  EXPECT_EQ(form.size(), QSize(400, 300));
  form.resize(450, 100);
  EXPECT_EQ(form.size(), QSize(450, 300));
}

TEST(SizeFormTest, StyleIsAppliedBeforeEveryShowWithTheParametersOfItsTime) {
  test_application();
  Style_Guard guard;
  {
    TSizeForm unstyled;  // no call-back registered: showing changes nothing
    unstyled.show();
    EXPECT_TRUE(unstyled.isVisible());
  }
  struct Call {
    QObject* component;
    bool style_self;
    bool visible;
    const void* screen_fonts;
  };
  std::vector<Call> calls;
  const int first_fonts = 1;
  const int later_fonts = 2;
  const QWidget* watched = nullptr;
  auto callback = [&](QObject* component, bool style_self, const Form_Style_Params& params) {
    calls.push_back(
        {component, style_self, watched != nullptr && watched->isVisible(), params.screen_fonts});
  };
  TSizeForm::set_style_callback(callback,
                                Form_Style_Params{&first_fonts, nullptr, nullptr, nullptr});
  TSizeForm form;
  watched = &form;
  // Registered later: forms made before keep the parameters they took.
  TSizeForm::set_style_callback(callback,
                                Form_Style_Params{&later_fonts, nullptr, nullptr, nullptr});
  form.show();
  form.show();  // already shown: not styled again
  form.hide();
  form.show();
  ASSERT_EQ(calls.size(), 2u);
  for (const Call& call : calls) {
    EXPECT_EQ(call.component, &form);
    EXPECT_TRUE(call.style_self);
    EXPECT_FALSE(call.visible);
    EXPECT_EQ(call.screen_fonts, &first_fonts);
  }
}

class Plain_Mode_Edit : public QLineEdit, public Insert_Mode_Control {
 public:
  using QLineEdit::QLineEdit;
  void set_insert_mode(bool insert) override { modes.push_back(insert); }
  std::vector<bool> modes;
};

// Answers the insert-mode question of new forms with "overwrite".
class Overwrite_Hook : public QObject {
 public:
  Overwrite_Hook() { test_application().installEventFilter(this); }
  ~Overwrite_Hook() override { test_application().removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (static_cast<int>(event->type()) == k_message_insert_mode_query) {
      static_cast<Application_Message_Event*>(event)->lparam = 0;
    }
    return false;
  }
};

TEST(SizeFormTest, EditsGetTheApplicationsInsertModeOnceBeforeTheFirstShow) {
  test_application();
  TSizeForm plain;
  auto* plain_edit = new Plain_Mode_Edit(&plain);
  plain.show();
  EXPECT_EQ(plain_edit->modes, std::vector<bool>{true});

  Overwrite_Hook hook;
  TSizeForm form;
  auto* edit = new Plain_Mode_Edit(&form);
  form.show();
  form.hide();
  form.show();
  EXPECT_EQ(edit->modes, std::vector<bool>{false});
}

TEST(SizeFormTest, WindowMovingFallsAfterTheMovesStop) {
  test_application();
  EXPECT_FALSE(window_moving());
  note_window_move_or_size();
  EXPECT_TRUE(window_moving());
  EXPECT_TRUE(process_events_until([] { return !window_moving(); }));
}

TEST(SizeFormTest, FocusOnlyForShownAndEnabledControls) {
  test_application();
  struct Case {
    const char* name;
    bool hide_control;
    bool disable_control;
    bool hide_parent;
    bool disable_parent;
    bool focused;
  };
  const Case cases[] = {
      {"shown and enabled", false, false, false, false, true},
      {"hidden", true, false, false, false, false},
      {"disabled", false, true, false, false, false},
      {"hidden parent", false, false, true, false, false},
      {"disabled parent", false, false, false, true, false},
  };
  for (const bool shown_form : {false, true}) {
    for (const Case& c : cases) {
      TSizeForm form;
      auto* other = new QLineEdit(&form);
      auto* panel = new QWidget(&form);
      auto* control = new QLineEdit(panel);
      if (shown_form) form.show();
      other->setFocus();
      if (c.hide_control) control->hide();
      if (c.disable_control) control->setEnabled(false);
      if (c.hide_parent) panel->hide();
      if (c.disable_parent) panel->setEnabled(false);
      set_active_control_safe(control);
      EXPECT_EQ(form.focusWidget() == control, c.focused) << c.name << " shown " << shown_form;
    }
  }
  set_active_control_safe(nullptr);
}

// Every TIniForm test starts with its own window list and leaves none behind.
class IniFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_application();
    TIniForm::set_window_list(&list_);
  }
  void TearDown() override { TIniForm::set_window_list(nullptr); }
  Ost_windows_config list_;
};

TEST_F(IniFormTest, WithoutAStoredEntryTheFormIsCentredAtItsClientSize) {
  for (const bool with_list : {true, false}) {
    TIniForm::set_window_list(with_list ? &list_ : nullptr);
    TIniForm form;
    std::string data = "old";
    form.load_placement("dlg_rev", 460, data, "Rev", Window_State::wsNormal, 660, 300, 237);
    EXPECT_EQ(data, "");
    EXPECT_EQ(form.size(), QSize(660, 300));
    EXPECT_EQ(form.minimumSize(), QSize(460, 237));
    const QRect screen = screen_rect();
    EXPECT_EQ(form.pos(), QPoint(screen.x() + (screen.width() - 660) / 2,
                                 screen.y() + (screen.height() - 300) / 2));
    EXPECT_EQ(form.form_id(), "dlg_rev");
    EXPECT_EQ(form.key_name(), "Rev");
  }
  // A client size below the minimum is raised to it; 0 keeps the form's own size.
  TIniForm small;
  small.resize(500, 250);
  std::string data;
  small.load_placement("small", 460, data, nullptr, Window_State::wsNormal, 100, 0, 237);
  EXPECT_EQ(small.size(), QSize(460, 250));
  EXPECT_EQ(small.key_name(), "");
}

TEST_F(IniFormTest, StoredPlacementComesBackWithItsData) {
  {
    TIniForm form;
    std::string data;
    form.load_placement("dlg_list", 300, data, nullptr, Window_State::wsNormal, 400, 300, 200);
    form.setGeometry(40, 50, 520, 410);
    form.save_placement("12, 1");
  }
  ASSERT_EQ(list_.items.size(), 1u);
  EXPECT_EQ(list_.items[0].Id, "dlg_list");
  EXPECT_EQ(list_.items[0].Data, "12, 1");

  TIniForm again;
  std::string data;
  again.load_placement("dlg_list", 300, data, nullptr, Window_State::wsNormal, 400, 300, 200);
  EXPECT_EQ(data, "12, 1");
  EXPECT_EQ(again.geometry(), QRect(40, 50, 520, 410));
  EXPECT_FALSE(again.isMaximized());

  // A stored size below the minimum (an edited file) comes back at the minimum; the state too.
  list_.items[0].Width = 10;
  list_.items[0].Height = 10;
  list_.items[0].WindowState = Window_State::wsMaximized;
  TIniForm clamped;
  clamped.load_placement("dlg_list", 300, data, nullptr, Window_State::wsNormal, 400, 300, 200);
  EXPECT_GE(clamped.normalGeometry().width(), 300);
  EXPECT_GE(clamped.normalGeometry().height(), 200);
  EXPECT_TRUE(clamped.windowState() & Qt::WindowMaximized);
}

TEST_F(IniFormTest, AnEmptyIdIsNeverStoredAndNoListKeepsNothing) {
  TIniForm form;
  std::string data;
  form.load_placement("", 100, data, nullptr, Window_State::wsNormal, 200, 200, 100);
  form.save_placement("data");
  EXPECT_TRUE(list_.items.empty());

  TIniForm::set_window_list(nullptr);
  TIniForm other;
  other.load_placement("other", 100, data, nullptr, Window_State::wsNormal, 200, 200, 100);
  other.save_placement("data");
  EXPECT_TRUE(list_.items.empty());
}

TEST_F(IniFormTest, WindowHasMaximizeButNoMinimizeButton) {
  TIniForm form;
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

}  // namespace
