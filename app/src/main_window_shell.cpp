// The main window's appearance commands (colour schemes, touch mode, the quick access toolbar,
// recent files), its view-setting commands (minimap, coordinate origin, regenerate, active
// selection), the geometry options, the update check and the notifications, help and about.
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <span>

#include "app/start_program.h"
#include "command_support.h"
#include "dialogs/dialog_skin.h"
#include "dialogs/help_links.h"
#include "dialogs/ifc_options.h"
#include "dialogs/ifc_winieta_corvane.h"
#include "dialogs/inert_web_view.h"
#include "dialogs/notification_gallery.h"
#include "dialogs/notification_popup.h"
#include "dialogs/update_download.h"
#include "dialogs/update_event.h"
#include "dialogs/view_form_tips.h"
#include "dialogs/view_settings.h"
#include "dialogs/web_addresses.h"
#include "foundation/codepage.h"
#include "foundation/desktop_services.h"
#include "foundation/gui/cursor_wait.h"
#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/ui_services.h"
#include "grids/grids_context.h"
#include "grids/ost_fonts.h"
#include "grids/ost_standard_grid.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_product.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "ribbon_table.h"
#include "render/render.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"
#include "window_messages.h"

namespace {

using commands::settings;

constexpr int k_missing_file_warning = 2;
constexpr int k_cant_download_update_warning = 12;

// The settings while the program runs; the window works without them (tests, tools).
Ifc_Config* shell_config() { return program_config(); }

// Column 0 of the panel's grids is their tree column, and the header's menu button sits in it:
// it grows with the button, so the tree lines keep their room, and shrinks back to its designed
// width.
int touch_column_0_width(const Ost_column_grid& grid, int button_width) {
  const int id = grid.get_col_id(0);
  const int designed = id >= 0 && id < int(grid.Columns.size()) ? grid.Columns[size_t(id)].Width : 0;
  return designed + button_width - touch_sizes(false).grid_button;
}

}  // namespace

void Tfrm_ifc_view::create_shell_parts() {
  popup_random.seed(static_cast<unsigned>(
      std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1)));
  wire_shell_commands();
  set_view_form_tips(*ribbon);
  ensure_form_skin();
  apply_skin();
  build_recent_pane();
  if (settings().touch_mode) apply_touch_mode();
  web = new Inert_Web_View(view_panel);
  // The notice panels keep their own height above the view.
  for (QWidget* panel : {pnl_update, pnl_update_plugins})
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The check always runs; its gallery stands in the programs group.
  update_checker = std::make_unique<Ifc_Update>(update_poster(this));
  restore_quick_access();
}

void Tfrm_ifc_view::set_up_notification_gallery(int gallery, int bar) {
  set_up_controls_.notification_gallery = gallery;
  if (ribbon->item_links(gallery).empty()) ribbon->link(bar, gallery);
  ribbon->set_visible(gallery, true);
  ribbon->set_visible(bar, true);
  ribbon->set_caption(gallery, global_strings().get("btn_notifications"));
}

void Tfrm_ifc_view::wire_shell_commands() {
  if (auto* button = qobject_cast<QToolButton*>(btn_update))
    connect(button, &QToolButton::clicked, this, [this] { btn_update_click(0); });
  if (auto* button = qobject_cast<QToolButton*>(btn_update_plugins))
    connect(button, &QToolButton::clicked, this, [this] { btn_update_pluginsClick(0); });
}

// ---- colour schemes and touch mode

// A scheme button's tag is its scheme; each scheme brings the view's background that suits it.
void Tfrm_ifc_view::btn_change_color_scheme_click(int id) {
  Ifc_Config* settings = shell_config();
  if (!settings) return;
  const auto scheme = SkinType(ribbon->tag(id));
  settings->skin = scheme == SkinType::White2013 || scheme == SkinType::Black2010 ? scheme
                                                                                 : SkinType::Blue;
  settings->back_color = settings->skin == SkinType::White2013   ? 0
                         : settings->skin == SkinType::Black2010 ? 3
                                                                 : 1;
  if (renderer) {
    renderer->set_background(uint32_t(settings->back_color));
    renderer->update_colors(&renderer->view_options);
  }
  apply_skin();
  // A new theme repaints the window, but the view's frame is ours: it is redrawn either way, so
  // that the scheme's own background shows at once.
  if (renderer) renderer->invalidate(false);
  update_ribbon();
  plugins.fire_gui_colors_change();
}

void Tfrm_ifc_view::apply_skin() {
  const int skin = shell_config() ? int(shell_config()->skin) : int(SkinType::White2013);
  set_form_theme(ribbon, this, skin, dlg_storage ? &dlg_storage->img_small : nullptr);
  // The two newer schemes write the tab captions in capitals.
  const bool capitals = skin == int(SkinType::White2013) || skin == int(SkinType::Black2010);
  ribbon->set_app_button_text(global_strings().get("tab_file"));
  for (const Ribbon_Row& row : ribbon_table()) {
    if (row.kind != Ribbon_Kind::tab || !(row.flags & rf_scheme_caption)) continue;
    const QString text = to_qstring(global_strings().get(row.key ? row.key : row.name));
    ribbon->set_caption(control(row.name), (capitals ? text.toUpper() : text).toStdU16String());
  }
}

void Tfrm_ifc_view::btn_touch_mode_click(int) {
  settings().touch_mode = !settings().touch_mode;
  apply_touch_mode();
  update_ribbon();
}

void Tfrm_ifc_view::apply_touch_mode() {
  const bool touch = settings().touch_mode;
  const Touch_Sizes sizes = touch_sizes(touch);
  // The grids follow the program's context, when one is in force.
  if (Grids_Context* grids = grids_context_in_force()) grids->touch_mode = touch;
  for (Ost_tree_grid* each : {grid, grid_prop}) {
    if (!each) continue;
    each->setButtonWidth(sizes.grid_button);
    each->setColWidths(0, touch_column_0_width(*each, sizes.grid_button));
  }
  apply_touch_fonts(touch);
  set_separator_width(sizes.splitter);
  if (pnl_border) {
    for (QToolButton* button : {btn_menu, btn_expand, btn_close, btn_only_active})
      button->setFixedWidth(sizes.header_button);
    // Never below what the header's own controls need: the level spin box is taller than the
    // plain header.
    pnl_border->setFixedHeight(
        std::max(sizes.border_panel, pnl_border->layout()->minimumSize().height()));
  }
  apply_form_skin(this);
  plugins.fire_gui_colors_change();
}

void Tfrm_ifc_view::apply_touch_fonts(bool touch) {
  const Touch_Sizes sizes = touch_sizes(touch);
  ribbon->begin_update();
  for (int index : {1, 2, 0}) {
    QFont font = ribbon->ribbon_font(index);
    font.setPointSize(sizes.ribbon_font);
    ribbon->set_ribbon_font(index, font);
  }
  QFont menu_font = ribbon->ribbon_font(0);
  ribbon->set_app_menu_font(menu_font);
  ribbon->end_update();
  QFont status = statusBar()->font();
  status.setPointSize(sizes.ribbon_font);
  statusBar()->setFont(status);
  if (pnl_name) {
    QFont caption = pnl_name->font();
    caption.setPointSize(sizes.name_font);
    pnl_name->setFont(caption);
  }
  for (Ost_tree_grid* each : {grid, grid_prop}) {
    if (!each) continue;
    std::span<Ost_FONT> set = each->FontTable();
    each->setUpdatesEnabled(false);
    for (size_t index : {size_t(0), size_t(2)}) {
      if (index >= set.size() || !set[index].font) continue;
      set[index].font->setPointSize(sizes.grid_font);
      update_font_metrics(set[index]);
    }
    each->SetDefaultRowHeight();
    each->setUpdatesEnabled(true);
    each->InvalidateGrid();
  }
  // The grids share their font set: the others take the new row height as well, or their
  // larger text would be cut.
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* other = dynamic_cast<Ost_standard_grid*>(widget);
    if (!other || other == grid || other == grid_prop || !grid ||
        other->FontTable().data() != grid->FontTable().data())
      continue;
    other->SetDefaultRowHeight();
    other->InvalidateGrid();
  }
}

// ---- quick access toolbar

void Tfrm_ifc_view::restore_quick_access() {
  if (!shell_config()) return;
  ::restore_quick_access(*ribbon, shell_config()->qat_visible, shell_config()->qat_buttons,
                         [this](std::string_view name) { return control(name); });
}

void Tfrm_ifc_view::store_quick_access() {
  if (!shell_config()) return;
  // The table's own buttons of the toolbar come first, the user's after them.
  std::string_view last_own;
  for (const Ribbon_Row& row : ribbon_table())
    if (row.container == std::string_view(k_qat)) last_own = row.name;
  ::store_quick_access(*ribbon, control(last_own), shell_config()->qat_visible,
                       shell_config()->qat_buttons, [this](int item) { return control_name(item); });
}

// ---- recent files

void Tfrm_ifc_view::build_recent_pane() {
  Ifc_Config* settings = shell_config();
  if (!settings) return;
  recent_pane = std::make_unique<LastOpenedFilesExtraPane>(*ribbon);
  recent_pane->set_recent_list(&settings->ostatnio_otwarte);
  recent_pane->set_on_open([this](const std::u16string& path) { return open_recent_file(path); });
}

namespace {

// A recent-files menu on the popup: the list's files, opened by `open`; the caption above them
// when it has one.
std::unique_ptr<LastOpenedFilesMenu> recent_menu(Ribbon& ribbon, int popup, const char* caption,
                                                 Ost_config_list& list,
                                                 std::function<bool(const std::u16string&)> open) {
  auto menu = std::make_unique<LastOpenedFilesMenu>(ribbon, popup);
  if (caption) menu->set_caption(global_strings().get(caption));
  menu->set_recent_list(&list);
  menu->set_on_open(std::move(open));
  return menu;
}

}  // namespace

void Tfrm_ifc_view::set_up_recent_open_menu(int menu, int) {
  if (!shell_config()) return;
  recent_open_menu = recent_menu(*ribbon, menu, "txt_last_opened_files", shell_config()->ostatnio_otwarte,
                                 [this](const std::u16string& path) { return open_recent_file(path); });
}

void Tfrm_ifc_view::set_up_recent_added_menu(int menu, int) {
  if (!shell_config()) return;
  recent_added_menu = recent_menu(*ribbon, menu, "txt_last_added_files", shell_config()->last_added_files,
                                  [this](const std::u16string& path) { return add_recent_file(path); });
}

void Tfrm_ifc_view::set_up_recent_revision_menu(int menu, int) {
  if (!shell_config()) return;
  recent_revision_menu =
      recent_menu(*ribbon, menu, nullptr, shell_config()->last_revisions,
                  [this](const std::u16string& path) { return open_recent_revision(path); });
}

namespace {

// An existing file (links followed); a missing one shows warning 2 with its path.
bool recent_file_exists(const std::u16string& path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(std::filesystem::path(utf16_to_utf8(path)), error)) {
    return true;
  }
  show_warning(k_missing_file_warning, path);
  return false;
}

}  // namespace

bool Tfrm_ifc_view::open_recent_file(const std::u16string& path) {
  if (recent_file_exists(path)) load_file(path);
  return true;
}

bool Tfrm_ifc_view::add_recent_file(const std::u16string& path) {
  if (recent_file_exists(path)) add_files({path});
  return true;
}

bool Tfrm_ifc_view::open_recent_revision(const std::u16string& path) {
  if (recent_file_exists(path)) open_revisions(path);
  return true;
}

// ---- about, links, update panels

void Tfrm_ifc_view::btn_about_click(int) {
  Tdlg_ifc_winieta_corvane about(true, no_update_notices, this);
  about.exec();
}

void Tfrm_ifc_view::btn_update_click(int) {
  if (!update_checker) return;
  // The installer is only saved, never started: the program goes on and nothing is lost.
  const Update_Download result =
      download_update(update_checker->download_link(), download_folder(), this);
  if (result.ok) {
    std::u16string text = global_strings().get("message.UPDATE_SAVED");
    text += u"\n" + result.path.toStdU16String();
    show_message_dialog(text, k_program_name, 0x40u, {}, global_strings().get("warning.ok"));
  } else if (!result.broken) {
    show_warning(k_cant_download_update_warning);
  }
}

void Tfrm_ifc_view::btn_update_pluginsClick(int) {
  // Updates are only downloaded for the user to install: the plug-ins stay loaded and the
  // program goes on, so nothing is unloaded or restarted.
  pnl_update_plugins->hide();
  plugins.update_plugins();
}

void Tfrm_ifc_view::btndx_storeClick(int) { shell_open(web::plugin_store); }

void Tfrm_ifc_view::btndx_pelko_on_click(int) { shell_open(web::cost_estimation); }

void Tfrm_ifc_view::btndx_install_design_on_click(int) {
  if (global_strings().is_polish()) shell_open(web::installation_design);
}

// ---- help

void Tfrm_ifc_view::btn_user_manualClick(int) {
  const std::filesystem::path manual =
      manual_path(std::filesystem::path(utf16_to_utf8(app_program_folder())),
                  global_strings().get(".help_file"));
  const std::u16string path = utf8_to_utf16(manual.string());
  std::error_code error;
  if (std::filesystem::is_regular_file(manual, error)) {
    shell_open(path);
  } else {
    show_warning(k_missing_file_warning, path);
  }
}

void Tfrm_ifc_view::btn_web_link_click(int id) {
  // The links' tags are their places here.
  constexpr const char16_t* addresses[] = {web::help_centre, web::tutorials, web::contact,
                                           web::become_developer};
  const std::intptr_t link = ribbon->tag(id);
  if (link >= 0 && link < std::intptr_t(std::size(addresses))) shell_open(addresses[link]);
}

void Tfrm_ifc_view::set_up_help_menu(int menu, int) {
  ribbon->set_help_button(menu);
  std::vector<Plugin_Help_Source> sources;
  for (const plugin::PluginInfo& info : plugins.entries()) {
    const std::u16string& folder = info.texts[plugin::PluginInfo::data_folder];
    if (!folder.empty()) sources.push_back({info.texts[plugin::PluginInfo::name], folder});
  }
  ::add_plugin_help_entries(*ribbon, menu, sources,
                            global_strings().language_id(), global_strings());
}

// ---- options

void Tfrm_ifc_view::btn_advanced_optionsClick(int) {
  if (!shell_config()) return;
  Tfrm_options options(this, *shell_config());
  options.exec();
}

// ---- minimap

namespace {

// The minimap's object classes: the setting and the minimap's flag of each; a class's button's
// tag is its place here.
struct Minimap_Class {
  bool Ifc_Config::*setting;
  bool Minimap::*shown;
};
constexpr Minimap_Class k_minimap_classes[] = {
    {&Ifc_Config::minimap_show_proxy, &Minimap::show_proxy},
    {&Ifc_Config::minimap_show_beam, &Minimap::show_beam},
    {&Ifc_Config::minimap_show_plate, &Minimap::show_plate},
    {&Ifc_Config::minimap_show_curtain_wall, &Minimap::show_curtain_wall},
    {&Ifc_Config::minimap_show_stair, &Minimap::show_stair},
};

}  // namespace

// The minimap's commands change the minimap and its setting together; the ribbon then shows them.
void Tfrm_ifc_view::set_minimap(const std::function<void(Minimap&)>& change) {
  if (!renderer) return;
  Minimap& minimap = renderer->minimap;
  change(minimap);
  if (Ifc_Config* settings = shell_config()) {
    settings->minimap_visible = minimap.visible;
    settings->minimap_background = minimap.background;
    settings->minimap_size = minimap.size;
    settings->minimap_position = minimap.position;
    for (const Minimap_Class& c : k_minimap_classes) settings->*c.setting = minimap.*c.shown;
  }
  renderer->invalidate(false);
  update_ribbon();
}

void Tfrm_ifc_view::btn_minimap_click(int) {
  set_minimap([](Minimap& minimap) { minimap.visible = !minimap.visible; });
}

void Tfrm_ifc_view::btn_minimap_background_click(int) {
  set_minimap([](Minimap& minimap) { minimap.background = !minimap.background; });
}

void Tfrm_ifc_view::btn_minimap_size_click(int id) {
  const int size = int(ribbon->tag(id));
  set_minimap([size](Minimap& minimap) { minimap.size = size; });
}

void Tfrm_ifc_view::btn_minimap_position_click(int id) {
  const int position = int(ribbon->tag(id));
  set_minimap([position](Minimap& minimap) { minimap.position = position; });
}

void Tfrm_ifc_view::btn_minimap_show_type_click(int id) {
  const std::intptr_t index = ribbon->tag(id);
  if (index < 0 || index >= std::intptr_t(std::size(k_minimap_classes))) return;
  const Minimap_Class& c = k_minimap_classes[index];
  set_minimap([&c](Minimap& minimap) { minimap.*c.shown = !(minimap.*c.shown); });
}

// ---- coordinate origin, regenerate, active selection

void Tfrm_ifc_view::btn_set_coordinate_centerClick(int) {
  if (!renderer || renderer->measurements.segments.empty()) return;
  renderer->measurements.coordinates_origin = renderer->measurements.segments.front().first.point;
  renderer->invalidate(false);
  compute_measurement_result();
}

void Tfrm_ifc_view::btn_reset_coordinate_centerClick(int) {
  if (!renderer) return;
  renderer->measurements.coordinates_origin = -model_offset();
  renderer->invalidate(false);
  compute_measurement_result();
}

void Tfrm_ifc_view::btn_regenClick(int) {
  if (!renderer) return;
  CursorWait wait;
  IfcRenderer& view = *renderer;
  CentralCam& camera = view.camera;
  if (model_tree) {
    const Vector3d target = camera.pivot + model_offset();
    model_tree->move_model_offset(target.x, target.y, target.z);
  }
  // The view on the screen stays where it was: the eye keeps its place relative to the pivot.
  camera.eye = camera.eye - camera.pivot * camera.zoom;
  camera.pivot = Vector3d{};
  view.update_selection_box();
  view.minimap.needs_fit = true;
  view.clear_measurements();
  view.update_colors(&view.view_options);
  view.measurements.coordinates_origin = -model_offset();
  view.invalidate(false);
  compute_measurement_result();
  update_ribbon();
}

void Tfrm_ifc_view::btn_active_selectionClick(int) {
  const bool down = !settings().active_selection;
  settings().active_selection = down;
  if (renderer) {
    if (renderer->render) {
      if (down) renderer->render->enable_offscreen();
      else renderer->render->disable_offscreen();
    }
    renderer->invalidate(false);
  }
  update_ribbon();
}

void Tfrm_ifc_view::update_regenerate_button() {
  // Inside a load the ribbon shows the model once at the load's end.
  if (!model_busy_) update_ribbon();
}

int Tfrm_ifc_view::location_bar_image_index(int type_id) const {
  return ::location_bar_image_index(type_id);
}

// ---- update check and notifications

void Tfrm_ifc_view::handle_update_event(Update_Event& event) {
  if (!update_checker || !update_checker->accept(std::move(event.outcome))) return;
  Window_Message_Event message(int(event.type()));
  handle_message(message);
}

void Tfrm_ifc_view::fill_notification_gallery() {
  std::vector<Plugin_Offer> offers;
  for (const auto& offer : plugins.updates.offer_list)
    offers.push_back({offer.name, offer.version, offer.address});
  const Gallery_Model model = notification_gallery_model(
      update_checker.get(), plugins.updates.offers_available, offers, no_update_notices);
  ::fill_notification_gallery(*ribbon, set_up_controls_.notification_gallery, model,
                              update_checker ? update_checker->notices()
                                             : std::vector<Notification>{},
                              dlg_storage ? &dlg_storage->img_large : nullptr,
                              [this](const Gallery_Entry& entry) { notification_item_click(entry); });
  post_window_message(this, WM_SHOW_NOTIFICATION_POPUP);
}

void Tfrm_ifc_view::show_notification_popup() {
  if (!update_checker) return;
  const std::optional<size_t> chosen = choose_popup(update_checker->notices(), popup_random);
  if (chosen) open_notification_popup(update_checker->notices()[*chosen]);
}

void Tfrm_ifc_view::open_notification_popup(Notification& notice) {
  if (notice.picture.empty()) return;
  Tfrm_notification_popup popup(this);
  if (shell_config()) remember_popup(notice, shell_config()->viewed_popups);
  else notice.seen = true;
  popup.show_notification(notice);
}

void Tfrm_ifc_view::notification_item_click(const Gallery_Entry& entry) {
  switch (entry.kind) {
    case Gallery_Entry_Kind::program_update:
      btn_update_click(0);
      break;
    case Gallery_Entry_Kind::notice: {
      if (!update_checker || entry.tag >= update_checker->notices().size()) return;
      Notification& notice = update_checker->notices()[entry.tag];
      if (!notice.picture.empty()) open_notification_popup(notice);
      else if (notice_link_allowed(notice.link)) shell_open(notice.link, Shell_Open_Source::model_link);
      break;
    }
    case Gallery_Entry_Kind::plugin_offer: {
      // The offer's web page, when it is an https address.
      const auto& offers = plugins.updates.offer_list;
      if (entry.tag < offers.size() && notice_link_allowed(offers[entry.tag].address))
        shell_open(offers[entry.tag].address, Shell_Open_Source::model_link);
      break;
    }
  }
}

void Tfrm_ifc_view::refresh_notifications(int) {
  const int gallery = set_up_controls_.notification_gallery;
  ribbon->set_caption(gallery, global_strings().get("btn_notifications"));
  if (shell_config()) shell_config()->viewed_popups.clear();
  if (!update_checker) return;
  ribbon->set_enabled(gallery, false);
  ribbon->set_visible(gallery, true);
  update_checker->start();
}
