/*
 * Runs the main window's commands, by ribbon clicks, direct handler calls or posted messages, and
 * checks what they leave in the settings, the renderer, the widgets and the saved files. A test
 * makes a Window_Fixture, shows the window where sizes or pictures matter, acts, and then reads
 * the results. The UI services and the shell open handler are set through free functions and not
 * per window, so a test that replaces one takes its replacement off again at the end. Commands
 * that open a modal dialog do not return until it closes, so the timers that answer it are started
 * before the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "loopback_http_server.h"

#include "app_test_support.h"
#include "dialogs/help_links.h"
#include "dialogs/notification_gallery.h"
#include "dialogs/update_event.h"
#include "dialogs/view_form_tips.h"
#include "dialogs/web_addresses.h"
#include "foundation/desktop_services.h"
#include "grids/ost_standard_grid.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "render/opengl_control.h"
#include "ribbon_table.h"
#include "ui/headless_services.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/ribbon.h"
#include "window_messages.h"

namespace {

using app_test::Window_Fixture;

void save_picture(QWidget& widget, const char* name) { app_test::save_shot(widget, name); }

// The window as a user sees it: shown at a fixed size, events handled.
void show_window(Tfrm_ifc_view& window) {
  window.resize(1100, 640);
  window.show();
  QApplication::processEvents();
}

// A posted outcome of the update check, handled as the event loop would.
void deliver(Tfrm_ifc_view& window, int message, std::u16string caption = u"2.6.0") {
  Update_Outcome outcome;
  outcome.message = message;
  // The outcome carries the checker's current generation, because one with another number is
  // dropped, as the stale case further down shows.
  outcome.generation = window.get_update_checker()->generation();
  if (message != 5060) outcome.notices.push_back(Notification{0, 0, false, caption, {}, {}, {}, {}});
  // postEvent takes ownership of the event, so it has to come from the heap and must not be
  // deleted here. The call after it delivers this window's queued events at once, so the caller
  // can check the result as soon as deliver returns.
  QCoreApplication::postEvent(&window, new Update_Event(std::move(outcome)));
  QCoreApplication::sendPostedEvents(&window);
}

TEST(ShellCommands, ColourSchemesBringTheirBackgroundsAndTabCaptions) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  Ifc_Config& settings = fixture.settings();
  show_window(window);
  struct Case {
    const char* button;
    int background;
    SkinType skin;
    const char* picture;
  };
  for (const Case& c : {Case{"btn_graphite", 3, SkinType::Black2010, "scheme_graphite"},
                        Case{"btn_classic_blue", 1, SkinType::Blue, "scheme_classic_blue"},
                        Case{"btn_modern_white", 0, SkinType::White2013, "scheme_modern_white"}}) {
    ribbon.click(window.control(c.button));
    EXPECT_EQ(settings.back_color, c.background) << c.button;
    EXPECT_EQ(settings.skin, c.skin) << c.button;
    EXPECT_EQ(window.get_renderer()->background_scheme, c.background) << c.button;
    // The names are listed in the order of the back_color values, so the index is the value
    // itself: graphite sets 3, and of the five just btn_gray may then be pressed.
    for (int i = 0; i < 5; ++i) {
      const char* names[] = {"btn_white", "btn_blue_white", "btn_blue_green", "btn_gray",
                             "btn_black"};
      EXPECT_EQ(ribbon.down(window.control(names[i])), i == c.background) << c.button << i;
    }
    const std::u16string view = ribbon.caption(window.control("tab_view"));
    const bool capitals = c.skin != SkinType::Blue;
    EXPECT_EQ(QString::fromStdU16String(view) == QString::fromStdU16String(view).toUpper(),
              capitals)
        << c.button;
    QApplication::processEvents();
    save_picture(window, c.picture);
  }
  // The scheme that is already chosen still brings back its own background.
  settings.back_color = 4;
  // The scheme does not change with this click, so a handler that returned early on an unchanged
  // skin would leave the background at 4.
  ribbon.click(window.control("btn_modern_white"));
  EXPECT_EQ(settings.back_color, 0);
}

// The look's commands set the settings however they are reached (keys and plug-ins run a row's
// command without a click), and the buttons only show the settings: a scheme set elsewhere shows
// at the next update.
TEST(ShellCommands, LookCommandsSetTheSettingsAndTheButtonsShowThem) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  Ifc_Config& settings = fixture.settings();
  show_window(window);
  const auto down = [&](const char* name) { return ribbon.down(window.control(name)); };
  // Runs a command by name without a click on its button; the callers insist on 1 for the single
  // name passed, so a name that ran nothing ends the test.
  const auto run = [&](const char* name) {
    const char* const names[] = {name};
    return app_test::run_handlers(window, names);
  };
  const char* const schemes[] = {"btn_classic_blue", "btn_modern_white", "btn_graphite"};
  struct Scheme_Case {
    const char* button;
    SkinType skin;
    int background;
  };
  for (const Scheme_Case& c : {Scheme_Case{"btn_graphite", SkinType::Black2010, 3},
                               Scheme_Case{"btn_classic_blue", SkinType::Blue, 1},
                               Scheme_Case{"btn_modern_white", SkinType::White2013, 0}}) {
    ASSERT_EQ(run(c.button), 1);
    EXPECT_EQ(settings.skin, c.skin) << c.button;
    EXPECT_EQ(settings.back_color, c.background) << c.button;
    for (const char* scheme : schemes)
      EXPECT_EQ(down(scheme), std::string_view(scheme) == c.button) << c.button << " " << scheme;
  }
  struct Toggle {
    const char* button;
    bool Ifc_Config::*setting;
  };
  for (const Toggle& t : {Toggle{"btn_touch_mode", &Ifc_Config::touch_mode},
                          Toggle{"btn_active_selection", &Ifc_Config::active_selection}}) {
    // Two rounds flip the setting and flip it back, so the test works from either start value and
    // leaves the setting as it found it.
    for (int round = 0; round < 2; ++round) {
      const bool before = settings.*t.setting;
      ASSERT_EQ(run(t.button), 1);
      EXPECT_NE(settings.*t.setting, before) << t.button << " " << round;
      EXPECT_EQ(down(t.button), settings.*t.setting) << t.button << " " << round;
    }
  }
  EXPECT_EQ(Ost_standard_grid::touchMode, settings.touch_mode);

  settings.skin = SkinType::Black2010;
  // Background 2 is not the one graphite brings, which is 3, so the scheme button and the
  // background button have to be derived separately: btn_graphite and btn_blue_green are both
  // pressed.
  settings.back_color = 2;
  window.update_ribbon();
  for (const char* scheme : schemes)
    EXPECT_EQ(down(scheme), std::string_view(scheme) == "btn_graphite") << scheme;
  EXPECT_TRUE(down("btn_blue_green"));
  EXPECT_FALSE(down("btn_blue_white"));
}

TEST(ShellCommands, TouchModeOnAndOffGivesTheOrdinarySizesBack) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  show_window(window);
  // Whatever the sizes were before, touch mode and back gives the ordinary ones.
  window.set_separator_width(9);
  // The sizes set here match neither mode, so a handler that saved and restored the earlier sizes
  // would fail: the button width is 7 now, while touch mode wants 25 and ordinary mode 15.
  window.panel_widgets().grid->setButtonWidth(7);
  window.panel_widgets().grid->setColWidths(0, 200);
  for (QToolButton* button : {window.panel_widgets().btn_menu, window.panel_widgets().btn_close})
    button->setFixedWidth(50);
  QFont big = window.panel_widgets().pnl_name->font();
  big.setPointSize(14);
  window.panel_widgets().pnl_name->setFont(big);
  const int tree_width = window.panel_widgets().grid->Columns[0].Width;
  const int property_tree_width = window.panel_widgets().grid_prop->Columns[0].Width;
  const int ordinary_rows = window.panel_widgets().grid->DefaultRowHeight();
  // The border cannot be lower than its layout needs, so the expected height is the larger of that
  // minimum and the mode's own height. With a minimum of 24, for example, it would be 30 in touch
  // mode and 24 instead of 19 in ordinary mode.
  const int header_needs = window.panel_widgets().pnl_border->layout()->minimumSize().height();

  struct Sizes {
    bool touch;
    int separator, ribbon_font, button, tree_extra, name_font, grid_font, header_button,
        border;
  };
  // The button toggles, so the order of the rows matters: from ordinary mode the first click has
  // to turn touch mode on and the second has to turn it off. The check of the down state stops the
  // test if the start was the other way round.
  for (const Sizes& want : {Sizes{true, 12, 11, 25, 10, 10, 10, 38, std::max(30, header_needs)},
                            Sizes{false, 4, 9, 15, 0, 8, 8, 19, std::max(19, header_needs)}}) {
    const int touch = window.control("btn_touch_mode");
    ribbon.click(touch);
    QApplication::processEvents();
    SCOPED_TRACE(want.touch ? "touch on" : "touch off");
    ASSERT_EQ(ribbon.down(touch), want.touch);
    EXPECT_EQ(Ost_standard_grid::touchMode, want.touch);
    EXPECT_EQ(fixture.settings().touch_mode, want.touch);
    EXPECT_EQ(window.separator_width(), want.separator);
    EXPECT_EQ(window.panel_widgets().panel_splitter->handleWidth(), want.separator);
    for (int font : {0, 1, 2}) EXPECT_EQ(ribbon.ribbon_font(font).pointSize(), want.ribbon_font);
    EXPECT_EQ(window.statusBar()->font().pointSize(), want.ribbon_font);
    EXPECT_EQ(window.panel_widgets().pnl_name->font().pointSize(), want.name_font);
    for (Ost_tree_grid* grid : {window.panel_widgets().grid, window.panel_widgets().grid_prop}) {
      EXPECT_EQ(grid->ButtonWidth, want.button);
      const int designed = grid == window.panel_widgets().grid ? tree_width : property_tree_width;
      EXPECT_EQ(grid->ColWidths(0), designed + want.tree_extra);
      for (size_t element : {size_t(0), size_t(2)})
        EXPECT_EQ(grid->FontTable()[element].font->pointSize(), want.grid_font);
    }
    if (want.touch)
      EXPECT_GT(window.panel_widgets().grid->DefaultRowHeight(), ordinary_rows);
    else
      EXPECT_EQ(window.panel_widgets().grid->DefaultRowHeight(), ordinary_rows);
    // The pages that share the font set follow its row height.
    EXPECT_EQ(window.panel_widgets().grid_location->DefaultRowHeight(),
              window.panel_widgets().grid_prop->DefaultRowHeight());
    for (QToolButton* button :
         {window.panel_widgets().btn_menu, window.panel_widgets().btn_expand,
          window.panel_widgets().btn_close, window.panel_widgets().btn_only_active})
      EXPECT_EQ(button->width(), want.header_button) << button->objectName().toStdString();
    EXPECT_EQ(window.panel_widgets().pnl_border->height(), want.border);
    if (want.touch) save_picture(window, "touch_mode");
  }
}

TEST(ShellCommands, QuickAccessToolbarComesBackWithTheAddedButton) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  Ifc_Config& settings = fixture.settings();
  // One character stands for each standard link, 1 for shown and 0 for hidden; links past the end
  // of the string stay shown, which is why the value stored below is 1011.
  settings.qat_visible = "10";
  // An unknown name is left out without a failure: four standard links and the two known buttons
  // make the six expected below, with the added ones at positions 4 and 5.
  settings.qat_buttons = {"btn_view_top", "no_such_button", "btn_regen"};
  window.restore_quick_access();
  const std::vector<int> links = ribbon.links(ribbon.qat());
  ASSERT_EQ(links.size(), 6u);
  EXPECT_FALSE(ribbon.visible(links[1]));
  EXPECT_EQ(ribbon.link_item(links[4]), window.control("btn_view_top"));
  show_window(window);
  save_picture(window, "qat_added_button");
  // Hiding an added button takes it off the list when the toolbar is stored, while a hidden
  // standard link stays as a 0 in the string. So btn_regen is gone afterwards and links[1] is
  // still recorded.
  ribbon.set_visible(links[5], false);
  window.store_quick_access();
  EXPECT_EQ(settings.qat_visible, "1011");
  EXPECT_EQ(settings.qat_buttons, std::vector<std::string>{"btn_view_top"});
}

TEST(ShellCommands, UpdateOutcomesShowThePanelAndFillTheGallery) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  show_window(window);
  Headless_Services services;
  // The replacement is a local object, so the previous services have to be back in place before it
  // is destroyed; otherwise later code would reach a dead object through the pointer set here.
  Ui_Services* previous = set_ui_services(&services);
  const int gallery = window.control("btn_notifications");
  ASSERT_NE(window.get_update_checker(), nullptr);

  deliver(window, 5060);
  EXPECT_FALSE(ribbon.enabled(gallery));
  EXPECT_EQ(ribbon.caption(gallery), u"No notifications");
  EXPECT_FALSE(window.update_panels().pnl_update->isVisible());

  deliver(window, 5056);
  EXPECT_TRUE(window.update_panels().pnl_update->isVisible());
  EXPECT_TRUE(window.workspace().update_available);
  EXPECT_TRUE(ribbon.enabled(gallery));
  EXPECT_EQ(ribbon.caption(gallery), u"Notifications (1)");
  window.update_panels().pnl_update_plugins->show();
  QApplication::processEvents();
  save_picture(window, "update_panels");
  if (ribbon.drop_down(gallery)) {
    QApplication::processEvents();
    if (QWidget* popup = ribbon.open_popup()) save_picture(*popup, "gallery_update_entry");
    ribbon.close_popups();
  }

  // A closed panel comes back with the next message; a stale outcome changes nothing.
  window.update_panels().pnl_update->hide();
  deliver(window, 5056);
  EXPECT_TRUE(window.update_panels().pnl_update->isVisible());
  Update_Outcome stale;
  stale.message = 5057;
  // Adding 7 guarantees that the number is not the current one, so the outcome counts as left over
  // from another check.
  stale.generation = window.get_update_checker()->generation() + 7;
  QCoreApplication::postEvent(&window, new Update_Event(std::move(stale)));
  QCoreApplication::sendPostedEvents(&window);
  // The same notice was delivered twice and is held once: the later outcome does not pile up on
  // the earlier one.
  EXPECT_EQ(window.get_update_checker()->notices().size(), 1u);

  // The application menu shows the update entry while an update is known.
  EXPECT_TRUE(ribbon.visible(window.control("btn_update_menu")));
  EXPECT_TRUE(services.warnings().empty());
  set_ui_services(previous);
}

TEST(ShellCommands, MinimapSettingsAndTheRegenerateButton) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  Ifc_Config& settings = fixture.settings();
  ribbon.click(window.control("btn_minimap_medium"));
  EXPECT_EQ(settings.minimap_size, 400);
  EXPECT_EQ(window.get_renderer()->minimap.size, 400);
  ribbon.click(window.control("btn_minimap_top_right"));
  EXPECT_EQ(settings.minimap_position, 2);
  ribbon.click(window.control("btn_minimap_show_beam"));
  EXPECT_TRUE(settings.minimap_show_beam);
  EXPECT_TRUE(window.get_renderer()->minimap.show_beam);
  // Each class's button switches its own class and no other, and back again.
  const std::pair<const char*, bool Ifc_Config::*> classes[] = {
      {"btn_minimap_show_proxy", &Ifc_Config::minimap_show_proxy},
      {"btn_minimap_show_beam", &Ifc_Config::minimap_show_beam},
      {"btn_minimap_show_curtain_wall", &Ifc_Config::minimap_show_curtain_wall},
      {"btn_minimap_show_plate", &Ifc_Config::minimap_show_plate},
      {"btn_minimap_show_stair", &Ifc_Config::minimap_show_stair}};
  for (const auto& [button, clicked] : classes) {
    // A snapshot of the five flags lets one loop check both halves of the rule: the clicked class
    // has to be flipped and the other four unchanged. The beam flag starts from on here, because
    // its button was clicked above.
    bool before[std::size(classes)];
    for (size_t i = 0; i < std::size(classes); ++i) before[i] = settings.*classes[i].second;
    ribbon.click(window.control(button));
    for (size_t i = 0; i < std::size(classes); ++i)
      EXPECT_EQ(settings.*classes[i].second, classes[i].second == clicked ? !before[i] : before[i])
          << button << " changed " << classes[i].first;
    ribbon.click(window.control(button));
    for (size_t i = 0; i < std::size(classes); ++i)
      EXPECT_EQ(settings.*classes[i].second, before[i]) << button << " again, " << classes[i].first;
  }
  ribbon.click(window.control("btn_minimap"));
  EXPECT_EQ(settings.minimap_visible, ribbon.down(window.control("btn_minimap")));
  // Without a model the regenerate button stays hidden; set origin without a segment changes
  // nothing.
  window.update_regenerate_button();
  EXPECT_FALSE(ribbon.visible(window.control("btn_regen")));
  const Vector3d before = window.get_renderer()->measurements.coordinates_origin;
  window.btn_set_coordinate_centerClick(0);
  EXPECT_EQ(window.get_renderer()->measurements.coordinates_origin, before);
  show_window(window);
  if (ribbon.drop_down(window.control("btn_minimap"))) {
    QApplication::processEvents();
    if (QWidget* popup = ribbon.open_popup()) save_picture(*popup, "minimap_drop_down");
    ribbon.close_popups();
  }
  if (ribbon.popup(window.control("btn_unit_system"), window.mapToGlobal(QPoint(100, 100)))) {
    QApplication::processEvents();
    if (QWidget* popup = ribbon.open_popup()) save_picture(*popup, "unit_system_menu");
    ribbon.close_popups();
  }
}

TEST(ShellCommands, ManualLinksAndAbout) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  // The manual's entry names the program it documents; the other help entries show their texts.
  Ribbon& ribbon = *window.get_ribbon();
  EXPECT_EQ(ribbon.caption(window.control("btn_user_manual")), u"Corvane View - User manual");
  EXPECT_EQ(ribbon.caption(window.control("btn_help_center")),
            global_strings().get("btn_help_center"));
  Headless_Services services;
  Ui_Services* previous = set_ui_services(&services);
  // No manual beside the test program: warning 2 names the English manual's path.
  window.btn_user_manualClick(0);
  ASSERT_EQ(services.warnings().size(), 1u);
  EXPECT_EQ(services.warnings()[0].row, 2);
  EXPECT_NE(services.warnings()[0].request.text.find(u"help_en.pdf"), std::u16string::npos);
  set_ui_services(previous);

  // The about box ends with its button.
  std::function<void()> close_about = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "dlg_ifc_winieta_corvane" && widget->isVisible()) {
        save_picture(*widget, "about_from_window");
        static_cast<QDialog*>(widget)->accept();
        return;
      }
    }
    // When the box is not up yet, the search is tried again 20 ms later. The function captures
    // itself by reference to do so, and it has to stay alive as long as a timer may still call it.
    QTimer::singleShot(20, close_about);
  };
  // Started before the command, since btn_about_click does not return until the box is closed; the
  // timer fires inside the box's own event loop.
  QTimer::singleShot(20, close_about);
  window.btn_about_click(0);
}

TEST(ShellCommands, RecentFilesOpenCheckedAndTheApplicationMenuLists) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  Ifc_Config& settings = fixture.settings();
  ASSERT_NE(window.get_recent_pane(), nullptr);
  ASSERT_NE(window.get_recent_open_menu(), nullptr);
  app_test::Temp_Dir folder;
  const std::u16string kept = utf8_to_utf16((folder.path() / "Office tower.ifc").string());
  const std::u16string gone = utf8_to_utf16((folder.path() / "Deleted house.ifc").string());
  // Of the two files just this one is created; the other is a path that was never there, which
  // stands for a file deleted since it was opened.
  std::ofstream(folder.path() / "Office tower.ifc") << "ISO-10303-21;";
  window.remember_opened_file(gone);
  window.remember_opened_file(kept);
  // The list runs newest first, so the file remembered last is at index 0 and pushes the earlier
  // one down.
  EXPECT_EQ(settings.ostatnio_otwarte.index_of(kept), 0);

  Headless_Services services;
  Ui_Services* previous = set_ui_services(&services);
  // Opening a missing file gives the user warning 2 and takes the entry off the list, which the
  // index of -1 confirms.
  window.get_recent_open_menu()->open_file(gone);
  ASSERT_EQ(services.warnings().size(), 1u);
  EXPECT_EQ(services.warnings()[0].row, 2);
  EXPECT_EQ(settings.ostatnio_otwarte.index_of(gone), -1);
  set_ui_services(previous);

  window.remember_opened_file(utf8_to_utf16((folder.path() / "Bridge.ifczip").string()));
  show_window(window);
  if (ribbon.show_app_menu()) {
    QApplication::processEvents();
    if (QWidget* menu = ribbon.open_popup()) save_picture(*menu, "application_menu_recent");
    ribbon.close_popups();
  }
  // The same list in each colour scheme, to be looked at.
  for (const char* scheme : {"btn_classic_blue", "btn_graphite", "btn_modern_white"}) {
    ribbon.click(window.control(scheme));
    if (!ribbon.show_app_menu()) continue;
    QApplication::processEvents();
    if (QWidget* menu = ribbon.open_popup())
      save_picture(*menu, (std::string("application_menu_recent_") + scheme).c_str());
    ribbon.close_popups();
  }
}

TEST(ShellCommands, EveryScreenTipNamesAControlOfTheTable) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  std::vector<std::string> unknown;
  // control gives 0 for an unknown name. Such names are collected rather than reported one by one,
  // and front() in the message below is evaluated just when the list is not empty, because the
  // text after a passing check is not run.
  for (const Named_Tip& tip : view_form_tip_records()) {
    if (window.control(tip.item) == 0) unknown.push_back(tip.item);
  }
  EXPECT_TRUE(unknown.empty()) << unknown.front();
  // Every key of the records has its English text: no key ever shows in a tip.
  for (const Named_Tip& tip : view_form_tip_records()) {
    for (const char16_t* key : {tip.keys.caption, tip.keys.header, tip.keys.text}) {
      if (key == nullptr) continue;
      // Copies each 16-bit unit into a char, which keeps the key intact as long as it is plain
      // ASCII.
      const std::string narrow(key, key + std::char_traits<char16_t>::length(key));
      EXPECT_NE(global_strings().find(narrow), nullptr) << tip.item << ": " << narrow;
    }
  }
  EXPECT_EQ(ribbon.shortcut(window.control("btn_open")), QKeySequence("Ctrl+O"));
  EXPECT_EQ(ribbon.shortcut(window.control("btn_help2")), QKeySequence(Qt::Key_F1));
  const QString tip = ribbon.tool_tip(window.control("btn_open"));
  EXPECT_TRUE(tip.contains("Ctrl+O")) << tip.toStdString();
  EXPECT_FALSE(tip.contains(".hint")) << tip.toStdString();
  QLabel shown(tip);
  shown.setStyleSheet("QLabel { background: #ffffe8; border: 1px solid #888; padding: 4px; }");
  shown.adjustSize();
  save_picture(shown, "screen_tip_open");
}

// record_link is a plain function with no access to a test's local variables, so what it records
// goes into this one list. The list keeps its content between tests, so each test that uses it
// clears it before counting.
std::vector<std::u16string>& opened_links() {
  static std::vector<std::u16string> links;
  return links;
}
bool record_link(const std::u16string& target) {
  opened_links().push_back(target);
  return true;
}

TEST(ShellCommands, InstallationDesignLinkOnlyInPolishAndPluginPanelComesBack) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  set_shell_open_handler(record_link);
  opened_links().clear();
  // The language is not Polish at this point, so the click opens nothing; after the language id is
  // set to pl the same click opens one link.
  window.btndx_install_design_on_click(0);
  EXPECT_TRUE(opened_links().empty());
  global_strings().set(".language.id", u"pl");
  window.btndx_install_design_on_click(0);
  EXPECT_EQ(opened_links().size(), 1u);
  window.btndx_storeClick(0);
  EXPECT_EQ(opened_links().size(), 2u);
  set_shell_open_handler(nullptr);

  show_window(window);
  for (int round = 0; round < 2; ++round) {
    post_window_message(&window, WM_PLUGIN_UPDATES_AVAILABLE);
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_TRUE(window.update_panels().pnl_update_plugins->isVisible()) << round;
    window.update_panels().pnl_update_plugins->hide();
  }
}

TEST(ShellCommands, TheHelpMenusWebLinksOpenTheirAddresses) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  set_shell_open_handler(record_link);
  const std::pair<const char*, std::u16string> links[] = {
      {"btn_help_center", web::help_centre},
      {"btn_tutorials", web::tutorials},
      {"btn_contact", web::contact},
      {"btn_become_developer", web::become_developer}};
  for (const auto& [button, address] : links) {
    opened_links().clear();
    EXPECT_TRUE(window.get_ribbon()->click(window.control(button))) << button;
    EXPECT_EQ(opened_links(), std::vector<std::u16string>{address}) << button;
  }
  set_shell_open_handler(nullptr);
}

TEST(ShellCommands, PluginOffersListedAndOpenedOnlyOverHttps) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  show_window(window);
  set_shell_open_handler(record_link);
  opened_links().clear();
  const int gallery = window.control("btn_notifications");
  // The second offer uses http on purpose: it counts in the gallery like the first, and the https
  // rule takes effect when the entry is clicked.
  window.get_plugins().updates.offer_list = {
      {u"Quantities", u"1.2", u"https://store.corvane.example/quantities"},
      {u"Old tool", u"0.9", u"http://store.corvane.example/old"}};
  // Listed only while offers are announced.
  post_window_message(&window, WM_PLUGIN_UPDATES_AVAILABLE);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(ribbon.caption(gallery), u"No notifications");
  window.get_plugins().updates.offers_available = true;
  post_window_message(&window, WM_PLUGIN_UPDATES_AVAILABLE);
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(ribbon.caption(gallery), u"Notifications (2)");
  // The tag is the position in offer_list. Tag 0 opens its https address, tag 1 is refused for its
  // http address, and tag 7 lies past the end of the two offers and has to be ignored, so one link
  // is recorded in all.
  for (size_t tag : {size_t{0}, size_t{1}, size_t{7}}) {
    Gallery_Entry entry;
    entry.kind = Gallery_Entry_Kind::plugin_offer;
    entry.tag = tag;
    window.notification_item_click(entry);
  }
  EXPECT_EQ(opened_links(), std::vector<std::u16string>{u"https://store.corvane.example/quantities"});
  set_shell_open_handler(nullptr);
  window.update_panels().pnl_update_plugins->hide();
}

// The plug-in update command saves each update for the user, shows its progress window and
// names the saved file; the plug-ins and their folder stay as they were.
TEST(ShellCommands, PluginUpdateCommandSavesTheUpdatesAndKeepsThePlugins) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  show_window(window);
  Headless_Services services;
  Ui_Services* previous = set_ui_services(&services);
  // Keeps the requests to the loopback server from being sent to a proxy set in the environment of
  // the test run.
  setenv("no_proxy", "127.0.0.1", 1);
  Loopback_Http_Server server;
  ASSERT_TRUE(server.running());
  // The cut transfer stalls until the progress window has been seen.
  server.set_reply("/gone.so", {"HTTP/1.1 200 OK\r\nContent-Length: 400000\r\n",
                                std::string(400000, 'g'), 150000});
  server.hold();
  server.set_reply("/tools/quantities.so", Loopback_Http_Server::ok("quantities 1.2"));
  app_test::Temp_Dir downloads;
  window.get_plugins().update_download_folder = utf8_to_utf16(downloads.path().string());
  // The first update fails and the second succeeds: the header of the first promises 400000 bytes
  // and the reply is cut at 150000. This order shows that a failed download does not keep a later
  // one from being saved.
  window.get_plugins().updates.update_list = {
      {u"Missing tool", u"2.0", utf8_to_utf16(server.url("/gone.so"))},
      {u"Quantities", u"1.2", utf8_to_utf16(server.url("/tools/quantities.so"))}};
  bool progress_seen = false;
  std::function<void()> look = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible() && widget->windowTitle().endsWith(" Missing tool (2.0)")) {
        progress_seen = true;
        save_picture(*widget, "plugin_update_progress");
        // Lets the held transfer go on. This has to happen in the timer, as the command that waits
        // for the transfer is still running on this thread.
        server.release();
        return;
      }
    }
    QTimer::singleShot(20, look);
  };
  QTimer::singleShot(20, look);
  QString message;
  // Waits for the closing message, copies the text of its labels for the checks below and closes
  // it, so that the command can return.
  std::function<void()> answer = [&] {
    if (auto* dialog = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget())) {
      save_picture(*dialog, "plugin_updates_saved");
      for (QLabel* label : dialog->findChildren<QLabel*>()) message += label->text();
      dialog->reject();
      return;
    }
    QTimer::singleShot(50, answer);
  };
  // Both timers are running before the command is called: btn_update_pluginsClick returns after
  // its windows are done, so they have to be served by the event loops it runs inside.
  QTimer::singleShot(50, answer);
  window.update_panels().pnl_update_plugins->show();
  window.btn_update_pluginsClick(0);

  EXPECT_TRUE(progress_seen);
  EXPECT_FALSE(window.update_panels().pnl_update_plugins->isVisible());
  ASSERT_EQ(services.warnings().size(), 1u);
  EXPECT_EQ(services.warnings()[0].row, 12);
  EXPECT_TRUE(message.contains("quantities.so")) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromStdString(downloads.path().string())));
  const auto saved = downloads.path() / "quantities.so";
  ASSERT_TRUE(std::filesystem::is_regular_file(saved));
  struct stat info {};
  ASSERT_EQ(::stat(saved.c_str(), &info), 0);
  // 0111 is the mask of the execute bits for owner, group and others, so the library has to be
  // saved with none of them set.
  EXPECT_EQ(info.st_mode & 0111, 0u);
  EXPECT_FALSE(std::filesystem::exists(downloads.path() / "gone.so"));
  set_ui_services(previous);
}

TEST(ShellCommands, HelpMenuWithAPluginEntry) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  app_test::Temp_Dir folder;
  std::ofstream(folder.path() / "help_en.pdf") << "%PDF-1.4";
  global_strings().set("plugin", u"Plug-in");
  const std::vector<int> items = add_plugin_help_entries(
      ribbon, window.control("btn_help2"),
      {{u"Quantities", utf8_to_utf16(folder.path().string())}}, u"en", global_strings());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(ribbon.caption(items[0]), u"Plug-in - Quantities");
  show_window(window);
  const int popup = window.control("popup_help");
  // The entry was created for the btn_help2 menu; linking it into popup_help as well lets it show
  // in a menu opened at a chosen point.
  ribbon.link(popup, items[0]);
  if (ribbon.popup(popup, window.mapToGlobal(QPoint(200, 150)))) {
    QApplication::processEvents();
    if (QWidget* menu = ribbon.open_popup()) save_picture(*menu, "help_menu_plugin_entry");
    ribbon.close_popups();
  }
}

}  // namespace

namespace {

// The share of pixels that differ by more than a little in any channel.
double changed_share(const QImage& a, const QImage& b) {
  // Pictures of different size, or none at all, count as changed throughout. This also keeps the
  // division below from a zero area and the loops from reading past the smaller picture.
  if (a.size() != b.size() || a.isNull()) return 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  qint64 changed = 0;
  for (int row = 0; row < x.height(); ++row) {
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    // A difference of 8 in a channel still passes and 9 counts, and a pixel counts once however
    // many of its channels differ.
    for (int col = 0; col < x.width(); ++col)
      if (std::abs(qRed(p[col]) - qRed(q[col])) > 8 || std::abs(qGreen(p[col]) - qGreen(q[col])) > 8 ||
          std::abs(qBlue(p[col]) - qBlue(q[col])) > 8)
        ++changed;
  }
  // Widening to double before the product avoids an int overflow. For 1000 by 700 pixels, the
  // limit of 0.01 used below stands for 7000 changed pixels.
  return double(changed) / (double(x.width()) * x.height());
}

}  // namespace

TEST(ShellCommands, RegenerateKeepsThePictureAndAWallsLength) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  window.resize(1000, 700);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, test_support::event_bound_ms));
  ASSERT_TRUE(window.load_file(app_test::sample_path("house-ifc4.ifc")));
  IfcRenderer& view = *window.get_renderer();
  // Asks for a new picture and waits until the view reports a complete frame, so that a grab does
  // not take a half-drawn one. False means that the wait ran out.
  auto settle = [&] {
    view.invalidate(false);
    return QTest::qWaitFor([&] { return view.render && view.frame.complete(); },
                           test_support::event_bound_ms);
  };
  ASSERT_TRUE(settle());
  Ifc_Tree_Node* wall_node =
      app_test::first_named(*window.get_model_tree(), u"Ground floor south wall");
  Ifc_Product* wall = wall_node ? wall_node->get_product() : nullptr;
  ASSERT_NE(wall, nullptr);
  Vector3d min, max;
  ASSERT_TRUE(wall->get_world_box(min, max));
  const Vector3d size = max - min;
  // A pivot away from the model's own origin, as a pick leaves it.
  view.camera.pivot = min;
  ASSERT_TRUE(settle());
  const QImage before = view.control->grabFramebuffer();

  // Regenerating moves the model so that the pivot becomes its origin. The pivot was the lowest
  // corner of the wall's box, so that corner has to end at 0, 0, 0 while the wall keeps its size
  // and the picture stays nearly the same.
  window.btn_regenClick(0);
  ASSERT_TRUE(settle());
  const QImage after = view.control->grabFramebuffer();
  EXPECT_LT(changed_share(before, after), 0.01);
  ASSERT_TRUE(wall->get_world_box(min, max));
  EXPECT_NEAR((max - min).x, size.x, 1e-6);
  EXPECT_NEAR((max - min).y, size.y, 1e-6);
  EXPECT_NEAR(min.length(), 0, 1e-6) << "the pivot became the origin";
  EXPECT_FALSE(window.get_ribbon()->enabled(window.control("btn_regen")));
}

TEST(ShellCommands, ScheduleTabSpeedDaysAndRepeat) {
  Window_Fixture fixture;
  Tfrm_ifc_view& window = fixture.window();
  Ribbon& ribbon = *window.get_ribbon();
  auto* speed = qobject_cast<QSlider*>(ribbon.widget(window.control("tb_timeline_speed")));
  auto* day = qobject_cast<QSpinBox*>(ribbon.widget(window.control("edit_schedule_day")));
  QSlider* days = window.schedule_days();
  ASSERT_TRUE(speed && day && days);
  EXPECT_EQ(speed->value(), 15);
  EXPECT_EQ(window.get_timer_schedule()->interval(), 250);
  // The intervals in milliseconds fit 1000 minus 50 times the value, with a lower bound of 1: 15
  // gives 250, 0 gives 1000, and 20 would give 0 and is held at 1.
  for (auto [value, interval] : {std::pair{20, 1}, std::pair{0, 1000}, std::pair{15, 250}}) {
    speed->setValue(value);
    EXPECT_EQ(window.get_timer_schedule()->interval(), interval) << value;
  }
  struct Step {
    const char* action;
    int typed;
    int expected;
  };
  // The steps build on each other, so their order matters. Day 40 is accepted; 150 and -1 leave it
  // at 40 instead of being moved to the nearest end; the buttons go to 41 and back; at 100, the
  // last day here, the next button changes nothing.
  const Step steps[] = {{"type", 40, 40},     {"type", 150, 40},        {"type", -1, 40},
                        {"btn_next_day", 0, 41}, {"btn_prev_day", 0, 40}, {"type", 100, 100},
                        {"btn_next_day", 0, 100}};
  for (const Step& s : steps) {
    if (std::string_view(s.action) == "type") day->setValue(s.typed);
    else ribbon.click(window.control(s.action));
    EXPECT_EQ(days->value(), s.expected) << s.action << " " << s.typed;
  }
  // The timer is started by hand with no schedule playing. Pressing the mouse on the day bar has
  // to stop it, and releasing must not start it again, because there is no playback to resume.
  window.get_timer_schedule()->start();
  window.tb_schedule_mouse_down();
  EXPECT_FALSE(window.get_timer_schedule()->isActive());
  window.tb_schedule_mouse_up();
  EXPECT_FALSE(window.get_timer_schedule()->isActive()) << "nothing plays";
  ribbon.click(window.control("btn_repeat"));
  EXPECT_TRUE(window.workspace().schedule_repeat);
  EXPECT_TRUE(ribbon.down(window.control("btn_repeat")));
}
