/*
 * Checks the options dialog and the splash and about window by driving their public widgets, then
 * reading the widgets and the settings. Both fixtures start the shared test application first,
 * which also loads the texts the checks compare with. Timer ticks and key presses are delivered by
 * direct calls, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "dialog_test_support.h"
#include "dialogs/ifc_options.h"
#include "dialogs/ifc_winieta_corvane.h"
#include "temp_folder.h"

namespace {

class OptionsDialogTest : public ::testing::Test {
 protected:
  // Members are built in this order: widgets need the application, and config_ takes its path from
  // folder_.
  QApplication& app_ = dialog_test_application();
  Temp_Folder folder_;
  Ifc_Config config_{folder_.u16("main.cfg")};
};

TEST_F(OptionsDialogTest, StartsWithTheSettingsAndEditsSurviveKindSwitches) {
  Tfrm_options dialog(nullptr, config_);
  EXPECT_EQ(dialog.cmb_element_type->count(), 5);
  EXPECT_EQ(dialog.cmb_element_type->itemText(3), "Columns");
  EXPECT_EQ(dialog.edt_circle_segments->value(), config_.geometry_default_element.circle_segments);
  EXPECT_EQ(dialog.edt_revolve_segments->minimum(), 12);
  EXPECT_EQ(dialog.edt_revolve_segments->singleStep(), 12);
  EXPECT_EQ(dialog.edt_round_segments->maximum(), 8);

  // Index 0 is edited to 48, then index 4 must show its own setting. Switching back must bring
  // back 48 and 24, so the dialog has to keep a working copy for each kind.
  dialog.edt_circle_segments->setValue(48);
  dialog.cmb_element_type->setCurrentIndex(4);
  EXPECT_EQ(dialog.edt_circle_segments->value(), config_.geometry_beam.circle_segments);
  dialog.edt_trim_segments->setValue(24);
  dialog.cmb_element_type->setCurrentIndex(0);
  EXPECT_EQ(dialog.edt_circle_segments->value(), 48);
  dialog.cmb_element_type->setCurrentIndex(4);
  EXPECT_EQ(dialog.edt_trim_segments->value(), 24);
  save_shot(dialog, "options_dialog");

  // Cancel drops everything; OK writes every kind back.
  const Geometry_Create_Param beam_before = config_.geometry_beam;
  // The dialog holds an edited beam value of 24 by now; comparing with the copy shows that Cancel
  // did not write it.
  dialog.btn_cancel->click();
  EXPECT_EQ(config_.geometry_beam, beam_before);
  Tfrm_options second(nullptr, config_);
  second.edt_circle_segments->setValue(64);
  second.cmb_element_type->setCurrentIndex(4);
  second.edt_trim_segments->setValue(16);
  // Two kinds were edited, so OK must also write the one that is not on screen.
  second.btn_ok->click();
  EXPECT_EQ(config_.geometry_default_element.circle_segments, 64);
  EXPECT_EQ(config_.geometry_beam.trim_segments, 16);
  EXPECT_EQ(second.result(), QDialog::Accepted);
}

TEST_F(OptionsDialogTest, RestoreShowsRevolveTwelveAndCancelKeepsTheSettings) {
  // The third argument is the revolve count: the columns show 36 before the restore and 12 after
  // it.
  config_.geometry_column.set(16, 8, 36, 4);
  const Geometry_Create_Param column = config_.geometry_column;
  Tfrm_options dialog(nullptr, config_);
  dialog.cmb_element_type->setCurrentIndex(3);
  EXPECT_EQ(dialog.edt_revolve_segments->value(), 36);
  dialog.btn_restore_defaults->click();
  EXPECT_EQ(dialog.edt_revolve_segments->value(), 12);
  EXPECT_EQ(dialog.copy(0), Geometry_Create_Param(10, 32, 72, 4));
  EXPECT_EQ(dialog.copy(2), Geometry_Create_Param(6, 8, 12, 4));
  dialog.btn_cancel->click();
  EXPECT_EQ(config_.geometry_column, column);
}

TEST(WinietaTexts, VersionLabelAndCreditLine) {
  struct Case {
    Program_Version version;
    bool suffix;
    const char* text;
  };
  // The beta mark follows the version's flag and " c" the suffix argument, each without the other;
  // beta comes first when both are set.
  for (const Case& c : {Case{{2, 5, 3, true}, true, "v 2.5.3 beta c (64 bit)"},
                        Case{{2, 5, 3, false}, false, "v 2.5.3 (64 bit)"},
                        Case{{0, 1, 0, false}, true, "v 0.1.0 c (64 bit)"}}) {
    EXPECT_EQ(winieta_version_text(c.version, c.suffix), c.text);
  }
  EXPECT_EQ(made_by_text("Made for %s"), "Made for Brenmoor, Inc.");
  // Only the first %s is replaced; %d, %n and the second %s must come through untouched.
  EXPECT_EQ(made_by_text("%d %s %n %s"), "%d Brenmoor, Inc. %n %s");
  EXPECT_EQ(made_by_text("No format"), "No format");
}

class WinietaTest : public ::testing::Test {
 protected:
  QApplication& app_ = dialog_test_application();
  Program_Version version_{2, 5, 3, true};
};

TEST_F(WinietaTest, SplashFadesInTwentySixTicksAndKeysDoNotStopIt) {
  // Allocated with new because the splash deletes itself; the QPointer turns null when that
  // happens.
  auto* splash = new Tdlg_ifc_winieta_corvane(false, true, nullptr, &version_);
  QPointer<Tdlg_ifc_winieta_corvane> alive(splash);
  EXPECT_EQ(splash->size(), QSize(590, 420));
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash->lbl_ver->text(), "v 2.5.3 beta (64 bit)");  // never " c" in the splash
  // The window's name in the task bar and window lists, not the program file's.
  EXPECT_EQ(splash->windowTitle().toStdString(), "Corvane View");
  splash->show();
  EXPECT_TRUE(splash->timer.isActive());
  EXPECT_FALSE(splash->btn_ok->isVisible());
  EXPECT_FALSE(splash->lbl_opengl->isVisible());
  save_shot(*splash, "splash");
  splash->timer.stop();  // the ticks below are the timer's

  std::vector<int> alphas;
  // alive ends the loop if the splash goes too early, and the size check below then fails. The
  // expected values fit 10 less a tick from 255: 245 after the first, 5 after the 25th, then 0
  // instead of -5.
  for (int tick = 0; tick < 26 && alive; ++tick) {
    if (tick == 3) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(splash, &key);
      EXPECT_TRUE(splash->isVisible());
    }
    splash->timerTimer();
    alphas.push_back(splash->alpha());
  }
  ASSERT_EQ(alphas.size(), 26u);
  EXPECT_EQ((std::vector<int>(alphas.end() - 3, alphas.end())), (std::vector<int>{15, 5, 0}));
  EXPECT_EQ(alphas.front(), 245);
  // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());  // the splash freed itself after closing
}

TEST_F(WinietaTest, AboutBoxShowsTheSuffixButtonAndOpenGlLineAndEndsOnAKey) {
  Tdlg_ifc_winieta_corvane about(true, true, nullptr, &version_);
  EXPECT_EQ(about.lbl_ver->text(), "v 2.5.3 beta c (64 bit)");
  EXPECT_EQ(about.lbl_made_by->text(), "Made for Brenmoor, Inc.");
  EXPECT_EQ(about.windowTitle().toStdString(), "Corvane View");
  // isHidden works before show(), while isVisible would be false for any child of an unshown
  // window.
  EXPECT_TRUE(about.lbl_translation->isHidden());
  about.show();
  EXPECT_TRUE(about.btn_ok->isVisible());
  EXPECT_EQ(about.btn_ok->text(), "Close");
  EXPECT_TRUE(about.lbl_opengl->isVisible());
  EXPECT_TRUE(about.lbl_opengl->text().startsWith("Runs on:\n"));
  EXPECT_FALSE(about.timer.isActive());
  save_shot(about, "about");
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&about, &key);
  EXPECT_EQ(about.result(), QDialog::Accepted);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
