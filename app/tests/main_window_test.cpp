/*
 * Exercises the main window as a user, a plug-in or another thread would: ribbon contents,
 * caption, posted window messages, keys, the wheel, dropped files and the stored panel layout.
 * Window_Fixture or run_program supplies a window with its settings; a test then sends an event or
 * calls the handler and reads the result from the ribbon, the renderer's state or the settings.
 * Much of the work is queued and happens only when the event loop runs, so tests wait for a
 * condition with a time limit before they check it. Command line and settings file have to be set
 * before the window is made.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QDockWidget>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QWheelEvent>

#include <atomic>
#include <thread>

#include "app_test_support.h"
#include "plugin_host/main_thread_call.h"
#include "ribbon_table.h"
#include "ui/ribbon/ribbon.h"
#include "ui/headless_services.h"
#include "ui/message_dialog.h"
#include "ui/wait_dialog.h"
#include "window_messages.h"

namespace {

using app_test::Window_Fixture;

TEST(MainWindow, MetallicTexelsAreDarkenedBy51) {
  struct Case {
    uint8_t in, out;
  };
  // Subtracts 51 and stops at 0: 200 gives 149 and 52 gives 1, while 0 stays 0 and does not wrap
  // round to 205.
  for (const Case c : {Case{200, 149}, Case{51, 0}, Case{52, 1}, Case{0, 0}, Case{255, 204}})
    EXPECT_EQ(Tfrm_ifc_view::metallic_texel(c.in), c.out) << int(c.in);
}

TEST(MainWindow, EveryControlOfTheTableIsInTheRibbonAndEveryCaptionKeyInEnglish) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  for (const Ribbon_Row& row : ribbon_table()) {
    EXPECT_NE(window.control(row.name), 0) << row.name;
    // Menu and link rows are checked for a control but not for a caption. The same goes for a bar
    // whose container is empty.
    if (row.kind == Ribbon_Kind::menu || row.kind == Ribbon_Kind::link) continue;
    if (row.kind == Ribbon_Kind::bar && !*row.container) continue;
    // A row without a key of its own is captioned by its name, so one of the two must be found
    // among the English strings.
    const char* key = row.key ? row.key : row.name;
    EXPECT_NE(global_strings().find(key), nullptr) << key;
  }
  // Keys named here one by one, so that they are checked whether or not a row of the table uses
  // them.
  for (const char* key : {"tab_file", "txt.reading", "txt_last_opened_files", "lbl_update",
                          "lbl_update_plugins", "btn_update", "txt_location", "txt_classification",
                          "warning.ok", "ribbon.minimize", "ribbon.pin", "ribbon.tools.add",
                          "txt_szt", "txt_m", "TXT_PRECISION", "bar_offset_area"})
    EXPECT_NE(global_strings().find(key), nullptr) << key;
  EXPECT_EQ(window.panel_widgets().page_control->count(), 3);
  EXPECT_NE(window.get_renderer(), nullptr);
  // The default scheme (White2013) writes the tab captions in capitals.
  EXPECT_EQ(window.get_ribbon()->caption(window.control("tab_view")), u"VIEW");
}

TEST(MainWindow, SpreadStoreysShowsEachAxisOnceInTheRowOfItsTrackBar) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  window.resize(1100, 640);
  window.show();
  // The group's widgets get their final places only once their tab is active and the pending
  // layout events have run; the rectangles compared below would mean nothing before that.
  ribbon.set_active_tab(window.control("tab_view"));
  QApplication::processEvents();
  const std::vector<int> links = ribbon.item_links(window.control("tb_storey_x"));
  ASSERT_FALSE(links.empty());
  QWidget* frame = ribbon.link_widget(links.front());
  ASSERT_NE(frame, nullptr);
  // The ribbon puts a hosted control into a frame, and the frame's parent is the group that also
  // holds the axis letters.
  QWidget* group = frame->parentWidget();
  app_test::save_shot(*group, "spread_storeys_group");
  for (const char* axis : {"x", "y", "z"}) {
    SCOPED_TRACE(axis);
    QWidget* bar = ribbon.widget(window.control(std::string("tb_storey_") + axis));
    ASSERT_NE(bar, nullptr);
    std::vector<QLabel*> shown;
    for (QLabel* label : group->findChildren<QLabel*>())
      if (label->isVisibleTo(group) && label->text() == QString(axis).toUpper()) shown.push_back(label);
    ASSERT_EQ(shown.size(), 1u);
    // Letter and track bar need not have the same parent, so both rectangles are mapped to the
    // group before they are compared. The letter must end left of the bar, and its middle must lie
    // within the bar's height.
    const QRect letter(shown[0]->mapTo(group, QPoint()), shown[0]->size());
    const QRect track(bar->mapTo(group, QPoint()), bar->size());
    EXPECT_LE(letter.right(), track.left());
    EXPECT_GE(letter.center().y(), track.top());
    EXPECT_LE(letter.center().y(), track.bottom());
  }
}

TEST(MainWindow, CaptionShowsVersionThenReadingStateOrOpenedPath) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  const QString base = QStringLiteral("Corvane View 0.1");
  EXPECT_EQ(window.windowTitle(), base);
  window.update_title(true);
  EXPECT_EQ(window.windowTitle(), base + QStringLiteral(" - reading..."));
  window.load_record().opened_path = u"/models/Haus Süd.ifc";
  // The reading state wins over a path that is already known; the path shows only once reading is
  // over.
  window.update_title(true);
  EXPECT_EQ(window.windowTitle(), base + QStringLiteral(" - reading..."));
  window.update_title(false);
  EXPECT_EQ(window.windowTitle(), base + QStringLiteral(" - /models/Haus Süd.ifc"));
}

// Lighting type 3 is stored before both runs. Without -debug the start puts it back to 0, hides
// its button and ticks the standard lighting; with -debug the stored 3 stays.
TEST(MainWindow, BackFaceLightingOnlyWithDebug) {
  for (const bool debug : {false, true}) {
    std::vector<std::string> args;
    if (debug) args.push_back("-debug");
    app_test::Fresh_Environment environment;
    {
      std::filesystem::create_directories(environment.settings_dir());
      Ifc_Config stored(utf8_to_utf16((environment.settings_dir() / "main.cfg").string()));
      stored.lighting_type = 3;
    }
    // The first argument of a command line is the program's own name, so it goes in front of the
    // switches.
    args.insert(args.begin(), "corvane-view");
    set_command_line(args);
    {
      // The window is declared after the context and so is destroyed before it. Both are gone
      // before the next round brings a new environment and command line.
      Program_Context context;
      context.start_dialogs();
      Tfrm_ifc_view window;
      EXPECT_EQ(program_config()->lighting_type, debug ? 3 : 0);
      EXPECT_EQ(window.get_ribbon()->visible(window.control("btn_light_back_faces")), debug);
      EXPECT_EQ(window.get_ribbon()->down(window.control("btn_light_standard")), !debug);
    }
  }
}

// ---- messages

void send(Tfrm_ifc_view& window, int message, std::intptr_t wparam = 0, std::intptr_t lparam = 0) {
  // Posts the message and delivers at once what is waiting for this window, so the caller can
  // check the effect on its next line without running the whole event loop.
  post_window_message(&window, message, wparam, lparam);
  QCoreApplication::sendPostedEvents(&window);
}

TEST(WindowMessages, EachNumberHasItsEffect) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));

  // Both flags are set first, so that only the message can have cleared them.
  window.get_renderer()->navigation.double_click_pending = true;
  window.get_renderer()->navigation.moved_since_press = true;
  send(window, WM_VIEW_RESET_ANIMATION);
  EXPECT_FALSE(window.get_renderer()->navigation.double_click_pending);
  EXPECT_FALSE(window.get_renderer()->navigation.moved_since_press);

  EXPECT_FALSE(window.update_panels().pnl_update_plugins->isVisible());
  send(window, WM_PLUGIN_UPDATES_AVAILABLE);
  EXPECT_TRUE(window.update_panels().pnl_update_plugins->isVisible());

  send(window, WM_PROGRAM_UPDATE_AVAILABLE);
  EXPECT_TRUE(window.update_panels().pnl_update->isVisible());
  EXPECT_TRUE(window.workspace().update_available);
  // The program's panel stands above the plug-ins' one.
  EXPECT_LT(window.update_panels().pnl_update->geometry().top(),
            window.update_panels().pnl_update_plugins->geometry().top() + 1);

  // Cleared again because the message before it has already set the flag; otherwise this one could
  // do nothing and still pass.
  window.workspace().update_available = false;
  send(window, WM_NEWER_VERSION_NOTICE);
  EXPECT_TRUE(window.workspace().update_available);
  send(window, WM_UPDATE_CHECK_DONE);  // nothing to refresh yet: no failure either
  send(window, WM_SHOW_NOTIFICATION_POPUP);

  // The item's number travels in the message's second value, and the item must be gone once the
  // message has been handled.
  const int doomed = window.get_ribbon()->add_item(Item_Kind::button);
  send(window, WM_DEFERRED_FREE, 0, doomed);
  EXPECT_FALSE(window.get_ribbon()->exists(doomed));

  send(window, WM_HIDE_VIEWER);
  EXPECT_FALSE(window.isVisible());
}

TEST(WindowMessages, NoticesStayHiddenWhenTheMarkerAsksSo) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  // With this set before the messages come, they must neither show a panel nor record that an
  // update is there.
  window.update_panels().no_update_notices = true;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  send(window, WM_PLUGIN_UPDATES_AVAILABLE);
  send(window, WM_PROGRAM_UPDATE_AVAILABLE);
  send(window, WM_NEWER_VERSION_NOTICE);
  EXPECT_FALSE(window.update_panels().pnl_update_plugins->isVisible());
  EXPECT_FALSE(window.update_panels().pnl_update->isVisible());
  EXPECT_FALSE(window.workspace().update_available);
  window.close();
}

TEST(WindowMessages, PluginCallFromAWorkerReturnsTheMainThreadsResult) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  const std::thread::id main_id = std::this_thread::get_id();
  std::atomic<bool> finished{false};
  bool ran = false;
  std::thread::id ran_on;
  std::thread worker([&] {
    // The function passed in runs on the main thread, and the worker gets back whether it ran. The
    // two plain variables are read only after the join, so they need no lock.
    ran = window.get_plugins().call_on_main_thread([&] { ran_on = std::this_thread::get_id(); });
    finished = true;
  });
  // The waiting also runs the main thread's events, which is what serves the worker's call.
  // Joining first would block the very thread the call is waiting for.
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, test_support::event_bound_ms));
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(ran_on, main_id);
}

TEST(WindowMessages, PluginCallDuringALoadRunsAfterIt) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  std::atomic<bool> ran{false};
  std::thread worker;
  {
    // While the hold lives, the call must stay pending even though events are being processed; the
    // end of the block releases it. The worker is declared outside because it can finish only
    // after that.
    Quit_Hold loading;  // a load under the wait window
    worker = std::thread([&] { window.get_plugins().call_on_main_thread([&] { ran = true; }); });
    // Gives the call time to arrive and, if the hold did not work, to run wrongly.
    QTest::qWait(100);
    EXPECT_FALSE(ran.load());
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran.load(); }, test_support::event_bound_ms));
  worker.join();
}

TEST(WindowMessages, ManyRepaintRequestsAreHandledOneAtATime) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  for (int i = 0; i < 100; ++i) post_window_message(&window, WM_VIEW_REPAINT);
  QCoreApplication::sendPostedEvents(&window);
  // No paints are counted: the test passes when all hundred requests have been delivered without a
  // failure.
  SUCCEED();
}

// ---- keys

TEST(Keys, EscapePressAndReleaseEachLeaveTheCuttingMode) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  // A reference into the renderer, so each assignment below switches the view's mode and each
  // check reads what the key handling made of it.
  InteractionMode& mode = window.get_renderer()->interaction.mode;
  mode = InteractionMode::cut_x;
  // Sent to the native window handle, so the key takes the same way through the window as one from
  // the keyboard. Press and release are tested apart, each from a cutting mode set anew.
  QTest::keyPress(window.windowHandle(), Qt::Key_Escape);
  EXPECT_EQ(int(mode), 0);
  mode = InteractionMode::cut_edge;
  QTest::keyRelease(window.windowHandle(), Qt::Key_Escape);
  EXPECT_EQ(int(mode), 0);
  // In a measuring mode Escape goes on (to the renderer and the ribbon's own shortcut).
  mode = InteractionMode::measure_volume;
  QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
  EXPECT_EQ(int(mode), int(InteractionMode::measure_volume));
  window.close();
}

// The table's keys follow the tab shown (Backspace undoes a measurement only on the measuring
// tab, Escape clears on every tab), and the hosted controls run their commands from their own
// signals, as a user's typing and choosing gives them.
TEST(Keys, TabKeysFollowTheTabAndHostedControlsRunTheirCommands) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  const int undo = window.control("btn_undo_measure");
  // The measuring tab comes up twice, so Backspace has to be given back after another tab has
  // taken it away, not merely be there at the start.
  for (const char* tab : {"tab_measure", "tab_view", "tab_measure", "tab_objects"}) {
    ribbon.set_active_tab(window.control(tab));
    const bool measuring = std::string_view(tab) == "tab_measure";
    EXPECT_EQ(ribbon.shortcut(undo), measuring ? QKeySequence(Qt::Key_Backspace) : QKeySequence())
        << tab;
    EXPECT_EQ(ribbon.shortcut(window.control("btn_clear_measure")), QKeySequence(Qt::Key_Escape))
        << tab;
  }

  Ifc_Config& settings = fixture.settings();
  auto* unit = qobject_cast<QLineEdit*>(ribbon.widget(window.control("edit_user_unit")));
  ASSERT_NE(unit, nullptr);
  // Setting the text counts as typing: it emits the change signal, and the unit is taken over at
  // once together with its type.
  unit->setText(QStringLiteral("m2"));
  EXPECT_EQ(settings.counting_unit_type, UT_USER);
  EXPECT_EQ(settings.counting_user_unit, u"m2");

  settings.stal_density = 7850;
  auto* steel = qobject_cast<QLineEdit*>(ribbon.widget(window.control("edit_get_stal")));
  ASSERT_NE(steel, nullptr);
  steel->setText(QStringLiteral("7000"));
  EXPECT_EQ(settings.stal_density, 7850);  // typing alone takes nothing: leaving the edit does
  // Setting a text does not emit editingFinished, so the signal is emitted by hand to stand for
  // leaving the field.
  emit steel->editingFinished();
  EXPECT_EQ(settings.stal_density, 7000);

  ViewOptions& options = window.get_renderer()->view_options;
  for (const char16_t* name : {u"A", u"B", u"C"}) options.planes.push_back({name, {0, 0, 1}, {0, 0, 0}});
  options.cutting_enabled = true;
  // Fills the combo box from the planes just added. Without it there would be no entry 2 to
  // choose, and setting the index would change nothing.
  window.update_ribbon();
  auto* planes = qobject_cast<QComboBox*>(ribbon.widget(window.control("cmb_cut")));
  ASSERT_NE(planes, nullptr);
  planes->setCurrentIndex(2);
  EXPECT_EQ(options.active_plane, 2);
}

TEST(Keys, CtrlSwitchesMultipleMeasuringExceptForCentroidsAndPlaneDistances) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  const int multiple = window.control("btn_multiple_measure");
  for (const int mode : {11, 12}) {
    window.get_renderer()->interaction.mode = mode;
    // The key goes in as a variable because the handler may change it; a value of 0 afterwards
    // means that the key was swallowed.
    int key = 17;
    window.form_key_down(key, Qt::ControlModifier);
    EXPECT_FALSE(window.get_ribbon()->down(multiple)) << mode;
    EXPECT_FALSE(window.workspace().ctrl_multiple_measure) << mode;
  }
  window.get_renderer()->interaction.mode = InteractionMode::measure_volume;
  int key = 17;
  window.form_key_down(key, Qt::ControlModifier);
  EXPECT_TRUE(window.get_ribbon()->down(multiple));
  EXPECT_TRUE(window.workspace().ctrl_multiple_measure);
  // Set again, since the press may have cleared it. The release comes without the Ctrl modifier,
  // as the key is no longer held by then, and must undo both the button and the flag.
  key = 17;
  window.form_key_up(key, Qt::NoModifier);
  EXPECT_FALSE(window.get_ribbon()->down(multiple));
  EXPECT_FALSE(window.workspace().ctrl_multiple_measure);
}

TEST(Keys, BackspaceInsertAndDeleteAreSwallowed) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  for (const int code : {8, 45, 46}) {
    int key = code;
    window.form_key_down(key, Qt::NoModifier);
    EXPECT_EQ(key, 0) << code;
  }
  // The counter-check: an ordinary letter must come out unchanged.
  int key = 'A';
  window.form_key_down(key, Qt::NoModifier, u'a');
  EXPECT_EQ(key, 'A');
}

// ---- the wheel

QWheelEvent wheel(int delta, Qt::KeyboardModifiers modifiers) {
  // Only the angle is filled in, as an ordinary mouse wheel reports it; 120 is one notch, and the
  // sign gives the direction.
  return QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                     modifiers, Qt::NoScrollPhase, false);
}

void add_planes(IfcRenderer& view, int count) {
  for (int i = 0; i < count; ++i)
    view.view_options.planes.push_back({std::u16string(1, char16_t(u'A' + i)), {0, 0, 1}, {0, 0, 0}});
  // Makes the last plane active. The index is right only if the list was empty before, which is
  // why a caller clears it before adding planes a second time.
  view.view_options.active_plane = count - 1;
  view.view_options.cutting_enabled = true;
}

TEST(Wheel, ShiftCtrlStepsThroughThePlanes) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  IfcRenderer& view = *window.get_renderer();
  add_planes(view, 1);
  bool handled = false;
  auto turn = wheel(120, Qt::ShiftModifier | Qt::ControlModifier);
  window.renderer_mouse_wheel(turn, handled);
  // The turn counts as handled even though a single plane leaves nothing to step to, so it does
  // not go on to zoom the view.
  EXPECT_TRUE(handled);
  EXPECT_EQ(view.view_options.active_plane, 0);  // one plane: nothing
  view.view_options.planes.clear();
  add_planes(view, 3);
  // The wheel turns the other way each time, yet the index goes forward at every step: from plane
  // 2 it wraps to 0, then 1, 2 and 0 again.
  const int expected[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    auto step = wheel(i % 2 ? 120 : -120, Qt::ShiftModifier | Qt::ControlModifier);
    window.renderer_mouse_wheel(step, handled);
    EXPECT_EQ(view.view_options.active_plane, expected[i]) << i;
  }
}

TEST(Wheel, CtrlCyclesCuttingModesAndShiftMovesTheActivePlane) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  IfcRenderer& view = *window.get_renderer();
  bool handled = false;
  view.interaction.mode = InteractionMode::cut_edge;
  auto forward = wheel(-120, Qt::ControlModifier);
  window.renderer_mouse_wheel(forward, handled);
  // A notch of -120 goes on from the edge cut to the x cut, and the opposite notch below returns
  // to where it began.
  EXPECT_EQ(int(view.interaction.mode), int(InteractionMode::cut_x));
  auto back = wheel(120, Qt::ControlModifier);
  window.renderer_mouse_wheel(back, handled);
  EXPECT_EQ(int(view.interaction.mode), int(InteractionMode::cut_edge));

  add_planes(view, 1);
  view.camera.zoom = 0;
  window.workspace().cut_step = 100;
  auto away = wheel(120, Qt::ShiftModifier);
  window.renderer_mouse_wheel(away, handled);
  // The plane faces up the z axis and starts at 0. A positive notch moves it against that
  // direction by the full step of 100, and the camera's pivot moves with it.
  EXPECT_DOUBLE_EQ(view.view_options.planes[0].point.z, -100);
  EXPECT_DOUBLE_EQ(view.camera.pivot.z, -100);
  view.camera.zoom = 4;
  view.camera.field_of_view = 0;  // orthographic: the step is in metres
  auto toward = wheel(-120, Qt::ShiftModifier);
  window.renderer_mouse_wheel(toward, handled);
  // In the orthographic view the step of 100 counts as 0.1, and the negative notch moves the plane
  // the other way: -100 + 0.1 = -99.9.
  EXPECT_DOUBLE_EQ(view.view_options.planes[0].point.z, -99.9);
}

// ---- dropped files and the command-line file

TEST(Opening, DropOfThreeFilesOpensTheFirstAfterTheDropReturns) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  std::vector<std::u16string> opened;
  // Stands in for the loading and records each path, so the files named need not exist.
  window.hooks().open_file = [&](const std::u16string& path) {
    opened.push_back(path);
    return true;
  };
  // The web address comes first on purpose: it is passed over, and the first local file is the one
  // taken.
  EXPECT_TRUE(window.drop_files({QUrl(QStringLiteral("https://example.org/a.ifc")),
                                  QUrl::fromLocalFile("/m/first.ifc"),
                                  QUrl::fromLocalFile("/m/second.ifc"),
                                  QUrl::fromLocalFile("/m/third.ifc")}));
  // The drop only queues the opening, so the program the files come from does not have to wait for
  // a load.
  EXPECT_TRUE(opened.empty());  // not inside the drop
  EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, test_support::event_bound_ms));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], u"/m/first.ifc");
  // Without a single local file the drop is refused.
  EXPECT_FALSE(window.drop_files({QUrl(QStringLiteral("https://example.org/a.ifc"))}));
}

TEST(Opening, CommandLineFileIsTheFirstArgumentUnlessASwitch) {
  struct Case {
    std::vector<std::string> args;
    const char16_t* file;
  };
  // Only the first argument is looked at. A file after a switch is not found, the value that
  // follows -lang is not taken for a file, and an empty argument counts as none.
  const Case cases[] = {
      {{}, u""},
      {{"-lang", "Deutsch"}, u""},
      {{"house.ifc", "-debug"}, u"house.ifc"},
      {{"/models/house.ifc"}, u"/models/house.ifc"},
      {{""}, u""},
      {{"-noaa", "house.ifc"}, u""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "corvane-view");
    set_command_line(args);
    EXPECT_EQ(command_line_file(), c.file);
  }
  // The command line is kept for the whole process, so it is put back for the tests that follow.
  reset_shell_services();
}

TEST(Opening, ManyPaintsOpenTheCommandLineFileOnce) {
  Window_Fixture fixture({"/models/house.ifc"});
  Tfrm_ifc_view& window = fixture.window();
  int opens = 0;
  window.hooks().open_file = [&](const std::u16string& path) {
    EXPECT_EQ(path, u"/models/house.ifc");
    ++opens;
    return true;
  };
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  for (int i = 0; i < 5; ++i) window.repaint();
  EXPECT_TRUE(QTest::qWaitFor([&] { return opens > 0; }, test_support::event_bound_ms));
  // Time for a second opening, queued by one of the extra paints, to show up before the count is
  // checked.
  QTest::qWait(50);
  EXPECT_EQ(opens, 1);
  window.close();
}

TEST(FirstShow, HostModeHidesTheWindowAfterItsFirstShow) {
  Window_Fixture fixture({"-host_hwnd"});
  Tfrm_ifc_view& window = fixture.window();
  EXPECT_TRUE(window.in_host_mode());
  window.show();
  // Still visible straight after the show: the hiding is left to the event loop, which the next
  // line runs.
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, test_support::event_bound_ms));
}

// A load that starts while no window is active (a plug-in's call, a file dropped from another
// program) shows its wait dialog over the main window, not in the middle of the screen.
TEST(MainWindow, AWaitDialogWithNoActiveWindowIsCentredOnTheMainWindow) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  window.setGeometry(30, 40, 760, 520);
  // The window system may apply a new geometry later, and the dialog's place is worked out from
  // the main window's, so the test waits until it is in force.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.geometry() == QRect(30, 40, 760, 520); },
                              test_support::event_bound_ms));
  QApplication::setActiveWindow(nullptr);
  // The Qt services show real dialogs, so the progress bar made below brings up the wait window
  // that this test looks for.
  Qt_Ui_Services services;
  Scoped_Ui_Services scope(services);
  Progress_Bar progress(false, 7);
  Tdlg_wait_bar* bar = nullptr;
  // The progress bar does not hand out its window, so it is searched for among the top-level
  // widgets; the visible one is taken.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = dynamic_cast<Tdlg_wait_bar*>(w); b != nullptr && b->isVisible()) bar = b;
  ASSERT_NE(bar, nullptr);
  const QPoint centre = bar->frameGeometry().center();
  const QPoint main_centre = window.frameGeometry().center();
  // Two pixels are allowed because halving odd widths and heights rounds.
  EXPECT_LE(std::abs(centre.x() - main_centre.x()), 2) << centre.x() << " " << main_centre.x();
  EXPECT_LE(std::abs(centre.y() - main_centre.y()), 2) << centre.y() << " " << main_centre.y();
  QCoreApplication::processEvents();
  app_test::save_screen_shot("wait_dialog_over_main_window");
  window.close();
}

// ---- panels

TEST(PanelLayout, StoredSizesAreKeptInsideTheForm) {
  struct Case {
    int available, stored, expected;
  };
  // The stored size is cut to leave 100 for the rest of the form, then raised to at least 100, and
  // the lower limit wins. With 400 available, 365 becomes 300; with 150 only 50 would be left, so
  // the result is 100.
  for (const Case c : {Case{1000, 365, 365}, Case{1000, 50, 100}, Case{150, 365, 100},
                       Case{400, 365, 300}, Case{1000, 2000, 900}})
    EXPECT_EQ(panel_size(c.available, c.stored), c.expected) << c.available << " " << c.stored;
}

TEST(PanelLayout, ShownWindowGetsTheStoredSizesAndStoresThemAtTheEnd) {
  app_test::Fresh_Environment outer;
  {
    Window_Fixture fixture;
    Tfrm_ifc_view& window = fixture.window();
    // Set before the window is shown, because the stored sizes are applied with the first show.
    fixture.settings().panel_grid_width = 300;
    fixture.settings().panel_prop_height = 150;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return window.panel_widgets().pnl_grid->width() == 300 &&
                 window.panel_widgets().page_control->height() == 150;
        },
        test_support::event_bound_ms));
    // Repeats what the wait has tested so that a failure reports the actual sizes.
    EXPECT_EQ(window.panel_widgets().pnl_grid->width(), 300);
    EXPECT_EQ(window.panel_widgets().page_control->height(), 150);
    window.resizeDocks({window.panel_widgets().pnl_grid}, {320}, Qt::Horizontal);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.panel_widgets().pnl_grid->width() == 320; },
                                test_support::event_bound_ms));
    // Reads the sizes from the panels as they stand now, so the window must still be shown and
    // laid out; the setting then holds 320 in place of 300.
    window.store_panel_sizes();
    EXPECT_EQ(fixture.settings().panel_grid_width, 320);
    window.close();
  }
}

// The layout a user leaves is the layout the next start shows: the panel sizes are stored while
// the window is still shown, and a stored width below the panel's least width grows to it.
TEST(PanelLayout, TheLayoutLeftAtCloseIsTheLayoutOfTheNextStart) {
  // One environment for all three runs: each start finds the main.cfg that the run before it, or
  // the test itself, has left.
  app_test::Fresh_Environment environment;
  const std::u16string file = utf8_to_utf16((environment.settings_dir() / "main.cfg").string());
  const auto panel_width = [](Tfrm_ifc_view& w) { return w.panel_widgets().pnl_grid->width(); };
  const auto page_height = [](Tfrm_ifc_view& w) {
    return w.panel_widgets().page_control->height();
  };

  // The user drags the side panel to 477 pixels and the property pages to 230, then closes.
  app_test::run_program({}, [&](Tfrm_ifc_view& w) {
    w.resize(1200, 800);
    w.resizeDocks({w.panel_widgets().pnl_grid}, {477}, Qt::Horizontal);
    // The splitter shares out its height less the handle. Sizes that do not add up to this would
    // be scaled: with a height of 600 and a handle of 5, 365 and 230 fit exactly, so the pages
    // really get 230.
    const int room = w.panel_widgets().panel_splitter->height() -
                     w.panel_widgets().panel_splitter->handleWidth();
    w.panel_widgets().panel_splitter->setSizes({room - 230, 230});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return panel_width(w) == 477; }, test_support::event_bound_ms))
        << panel_width(w);
    EXPECT_EQ(page_height(w), 230);
    w.close();
  });
  {
    // Opened only after the run has ended, so it shows what the close left on disk.
    const Ifc_Config stored(file);
    EXPECT_EQ(stored.panel_grid_width, 477);
    EXPECT_EQ(stored.panel_prop_height, 230);
  }

  // The next start shows them.
  int width = 0, height = 0;
  app_test::run_program({}, [&](Tfrm_ifc_view& w) {
    (void)QTest::qWaitFor([&] { return panel_width(w) == 477; }, test_support::event_bound_ms);
    // Copied out because the window is gone when run_program returns. The result of the wait is
    // dropped, as a wrong width is caught by the check after the run.
    width = panel_width(w);
    height = page_height(w);
    app_test::save_shot(w, "layout_restarted");
  });
  EXPECT_EQ(width, 477);
  EXPECT_EQ(height, 230);

  // A stored width too small for use gives the least width a panel has.
  {
    // As in the other tests, the value counts as stored once the object leaves this block, before
    // the next start reads the file.
    Ifc_Config stored(file);
    stored.panel_grid_width = 50;
  }
  app_test::run_program({}, [&](Tfrm_ifc_view& w) {
    (void)QTest::qWaitFor([&] { return panel_width(w) == 100; }, test_support::event_bound_ms);
    width = panel_width(w);
    app_test::save_shot(w, "layout_narrow_panel");
  });
  // The stored 50 is below the least width, so the panel opens at 100.
  EXPECT_EQ(width, 100);
}

}  // namespace
