/*
 * Assembles the main window from the ribbon tables, the renderer, the side panel and the plugins,
 * and answers the calls the view and the plugins make back. The tables name their controls;
 * build_ribbon resolves the names to ids once, and row commands go through run_command, which acts
 * on the window or on the workspace. Repaints and plugin calls arrive as posted window messages.
 * The constructor and the destructor both depend on their order: the form comes before the view
 * and the plugins, and at the end state is stored and plugins unloaded before the view and then
 * the model go.
 */
#include "main_window.h"
#include "compare/compare_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QSessionManager>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/start_program.h"
#include "app_resources.h"
#include "command_support.h"
#include "foundation/codepage.h"
#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "foundation/running_lock.h"
#include "foundation/shell_services.h"
#include "foundation/thread_handoff.h"
#include "foundation/version_info.h"
#include "grids/grids_config.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "plugin_host/main_thread_call.h"
#include "render/opengl_control.h"
#include "render/render.h"
#include "ribbon_table.h"
#include "ui/message_dialog.h"
#include "ui/ribbon/image_store.h"
#include "ui/ribbon/ribbon.h"
#include "ui/wait_dialog.h"
#include "window_messages.h"

Tfrm_ifc_view* main_window = nullptr;

// postEvent hands the event to Qt, which deletes it after delivery, and may be called from a
// thread other than the receiver's. Nothing may touch the event after the last line, which is why
// thread_handoff::posting comes first.
void post_window_message(QObject* receiver, int message, std::intptr_t wparam,
                         std::intptr_t lparam) {
  auto* event = new Window_Message_Event(message, wparam, lparam);
  thread_handoff::posting(event);
  QCoreApplication::postEvent(receiver, event);
}

namespace {

constexpr char k_no_update_marker[] = "disable_automatic_check_for_updates";

using commands::settings;

QString text_of(std::string_view key) { return to_qstring(global_strings().get(key)); }

// One update panel: its label, its update button and a close button.
QWidget* make_update_panel(QWidget* parent, QLabel*& label, QWidget*& button, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(8, 4, 4, 4);
  label = new QLabel(panel);
  row->addWidget(label, 1);
  auto* update = new QToolButton(panel);
  row->addWidget(update);
  // Handed out as a plain QWidget, so localize_ribbon sets its text through the "text" property.
  button = update;
  auto* close = new QToolButton(panel);
  close->setAutoRaise(true);
  if (dlg_storage) close->setIcon(QIcon(dlg_storage->img_small.image(250)));
  QObject::connect(close, &QToolButton::clicked, panel, &QWidget::hide);
  row->addWidget(close);
  // Starts hidden; the close button hides it again without deleting it, so the pointers handed out
  // stay valid.
  panel->hide();
  return panel;
}

}  // namespace

// Each step leans on earlier ones: build_form makes the ribbon and view_panel, set_up_renderer
// needs view_panel, and the row set-ups need the ribbon's ids. The workspace is built before
// set_up_renderer has made a view, and run_command therefore checks renderer before running a
// workspace command.
Tfrm_ifc_view::Tfrm_ifc_view(QWidget* parent)
    : QMainWindow(parent),
      workspace_services_(make_window_services(*this)),
      workspace_(renderer, model_tree, *workspace_services_) {
  register_app_resources();
  build_form();
  // The set-ups below change the ribbon some forty times: it is laid out once, when they are done.
  ribbon->begin_update();
  build_location_bar();
  host_mode = is_command_line_switch("-host_hwnd");
  main_window = this;
  // Wait dialogs without an owner are centred on this window.
  Tdlg_wait_bar::set_main_form(this);
  // The marker file counts by its existence alone; its content is not read. It is joined to the
  // folder without a separator, so app_program_folder must end with one.
  no_update_notices =
      std::filesystem::exists(utf16_to_utf8(app_program_folder()) + k_no_update_marker);
  restart_on_close = false;
  Ifc_Config& config = settings();
  config.select_opaque = false;
  // The back-face lighting is a debugging aid.
  if (!is_command_line_switch("-debug") && config.lighting_type == 3) config.lighting_type = 0;

  // Multisampling only when "-noaa" is not the first argument.
  const auto& args = command_line_arguments();
  const bool no_antialiasing = args.size() > 1 && args[1] == "-noaa";
  set_up_renderer(no_antialiasing ? 0 : (config.antialiasing ? 8 : 0));
  build_side_panel();

  syncing_selection = false;

  update_title(false);
  localize_ribbon();

  plugins.set_shell(this);
  // A folder from the start hooks replaces the plugin host's own, which must happen before
  // load_plugins.
  if (!start_hooks().plugin_folder.empty()) plugins.plugin_folder = start_hooks().plugin_folder;
  plugins.load_plugins();

  // Escape reaches the key handler however the focus lies (the keyboard hook).
  qApp->installEventFilter(this);
  if (renderer->control) renderer->control->setAttribute(Qt::WA_AcceptTouchEvents);
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager& manager) { commit_data(manager); });

  set_up_rows();
  create_shell_parts();
  wire_view_commands();
  wire_measure_commands();
  wire_schedule_commands();
  // The hosted controls' signals once the commands above have set their ranges.
  wire_hosted_rows(*ribbon, ribbon_table(), *this, ids_);
  // The states of a window without a model.
  update_ribbon();
  ribbon->end_update();
  post_repaint();
}

Tfrm_ifc_view::~Tfrm_ifc_view() {
  // The application-wide filter goes first, so no event is filtered through a window that is being
  // torn down.
  qApp->removeEventFilter(this);
  store_quick_access();
  update_checker.reset();
  remember_opened_file(opened_path);
  remember_added_files();
  remember_revisions();
  // Calls are shut down before the plugins are unloaded, and the shell is taken away last, so it
  // is still there while they unload.
  plugins.shutdown_calls();
  plugins.unload_plugins();
  plugins.set_shell(nullptr);

  // Stored at the close already; a panel no longer shown keeps the sizes stored then.
  store_window_layout();

  // The compare window draws the model's products with a view of its own: it goes first.
  compare_window.reset();
  // The view's display lists go while its context still exists, before the model.
  if (renderer) {
    // OpenGL calls act on the thread's current context, so the view's own is made current before
    // its contents go; another one may be current here.
    renderer->make_current();
    renderer->set_model(nullptr);
    renderer.reset();
  }
  model_tree.reset();
  owned_layer_tree.reset();

  // Set by language_item_click. Starting this late means the layout and the file lists above have
  // been stored before the new instance reads anything.
  if (restart_on_close) {
    // The new instance reads the settings: they are written before it starts.
    if (Ifc_Config* program = program_config()) program->save();
    if (config::GridsConfig::Current) config::GridsConfig::Current->save();
    const Start_Hooks& hooks = start_hooks();
    if (hooks.restart)
      hooks.restart();
    else
      QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
  }
  // Cleared only if it still points here, so a window created meanwhile keeps its place.
  if (main_window == this) {
    main_window = nullptr;
    Tdlg_wait_bar::set_main_form(nullptr);
  }
}

int Tfrm_ifc_view::control(std::string_view name) const { return ids_.id(name); }

std::string Tfrm_ifc_view::control_name(int id) const { return ids_.name(id); }

void Tfrm_ifc_view::build_form() {
  setObjectName(QStringLiteral("frm_ifc_view"));
  ribbon = new Ribbon(this);
  setMenuWidget(ribbon);
  if (dlg_storage) ribbon->set_image_lists(&dlg_storage->img_small, &dlg_storage->img_large);
  build_ribbon();

  // The side panel's content: its header above the tree grid and the page control.
  pnl_float = new QWidget;
  pnl_float->setObjectName(QStringLiteral("pnl_float"));
  auto* panel_layout = new QVBoxLayout(pnl_float);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panel_splitter = new QSplitter(Qt::Vertical, pnl_float);
  panel_splitter->setObjectName(QStringLiteral("splitter_prop"));
  panel_splitter->setChildrenCollapsible(false);
  grid_place = new QWidget(panel_splitter);
  grid_place->setObjectName(QStringLiteral("grid_place"));
  grid_place->setLayout(new QVBoxLayout);
  grid_place->layout()->setContentsMargins(0, 0, 0, 0);
  page_control = new QTabWidget(panel_splitter);
  page_control->setObjectName(QStringLiteral("page_control"));
  // The order of the list fixes the tab indexes 0, 1 and 2 that localize_ribbon writes the
  // captions to; the captions stay empty until then.
  for (QWidget** sheet : {&sheet_properties, &sheet_location, &sheet_classification}) {
    *sheet = new QWidget(page_control);
    (*sheet)->setLayout(new QVBoxLayout);
    (*sheet)->layout()->setContentsMargins(0, 0, 0, 0);
    page_control->addTab(*sheet, QString());
  }
  sheet_properties->setObjectName(QStringLiteral("sheet_properties"));
  sheet_location->setObjectName(QStringLiteral("sheet_location"));
  sheet_classification->setObjectName(QStringLiteral("sheet_classification"));
  panel_layout->addWidget(panel_splitter);

  view_panel = new QWidget(this);
  view_panel->setObjectName(QStringLiteral("view_panel"));
  auto* view_layout = new QVBoxLayout(view_panel);
  view_layout->setContentsMargins(0, 0, 0, 0);
  view_layout->setSpacing(0);
  pnl_update = make_update_panel(view_panel, lbl_update, btn_update, "pnl_update");
  pnl_update_plugins =
      make_update_panel(view_panel, lbl_update_plugins, btn_update_plugins, "pnl_update_plugins");
  view_layout->addWidget(pnl_update);
  view_layout->addWidget(pnl_update_plugins);
  setCentralWidget(view_panel);
  build_panel_dock();

  // The size of a first start, before any placement is stored.
  QSize size(1280, 800);
  // Limits the first size to nine tenths of the free screen area, each side on its own: with 1366
  // by 768 available, 1229 by 691 is used instead of 1280 by 800.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  resize(size);

  status_selection = new QLabel(this);
  status_frame_time = new QLabel(this);
  statusBar()->addWidget(status_selection, 1);
  statusBar()->addPermanentWidget(status_frame_time);
}

// Builds the rows first, since the rule and key tables name controls that get their ids there.
// Each name is resolved once and kept beside a pointer to its table entry, so the tables must
// outlive the window.
void Tfrm_ifc_view::build_ribbon() {
  build_ribbon_rows(*ribbon, ribbon_table(), *this, ids_);
  for (const auto& [rules, resolved] :
       {std::pair{ribbon_rules(), &rules_}, std::pair{ribbon_selection_rules(), &selection_rules_},
        std::pair{ribbon_measurement_rules(), &measurement_rules_}}) {
    for (const Ribbon_Rule& rule : rules) {
      const int id = control(rule.control);
      // A rule about placement acts on the item's link in its own container, while other aspects
      // act on the item itself.
      resolved->push_back({rule.aspect == Ribbon_Aspect::placed ? own_link(rule.control) : id,
                           ribbon->tag(id), &rule});
    }
  }
  for (const auto& [rules, resolved] :
       {std::pair{ribbon_value_rules(), &value_rules_},
        std::pair{ribbon_selection_value_rules(), &selection_value_rules_},
        std::pair{ribbon_measurement_value_rules(), &measurement_value_rules_}}) {
    for (const Ribbon_Value_Rule& rule : rules) {
      const int id = control(rule.control);
      resolved->push_back({id, ribbon->tag(id), &rule});
    }
  }
  for (const Ribbon_Key& key : ribbon_keys()) {
    // Keys bound to a tab are only recorded here; apply_tab_keys switches them on and off. A
    // shortcut without a tab is set at once and stays.
    keys_.push_back({control(key.control), key.tab ? control(key.tab) : 0, &key});
    if (key.use == Ribbon_Key_Use::shortcut && !key.tab)
      ribbon->set_shortcut(keys_.back().id, QKeySequence(key.key));
  }
}

// An item may be linked in several places, the quick access toolbar among them. This finds the
// link in the container its own table row names, passing over rows of kind link; 0 means there is
// none.
int Tfrm_ifc_view::own_link(std::string_view name) const {
  const int item = control(name);
  for (const Ribbon_Row& row : ribbon_table()) {
    if (std::string_view(row.name) != name || row.kind == Ribbon_Kind::link) continue;
    const int container = control(row.container);
    for (int link : ribbon->item_links(item))
      if (ribbon->link_container(link) == container) return link;
  }
  return 0;
}

// Gives a tab's shortcuts to their controls and takes the other tabs' shortcuts away, so one key
// can serve different controls on different tabs. A tab of 0 clears them all; keys without a tab
// are left alone.
void Tfrm_ifc_view::apply_tab_keys(int tab) {
  for (const Resolved_Key& key : keys_)
    if (key.key->use == Ribbon_Key_Use::shortcut && key.tab)
      ribbon->set_shortcut(key.id, tab != 0 && tab == key.tab ? QKeySequence(key.key->key)
                                                              : QKeySequence());
}

// The first matching entry wins; 0 means no control is bound to holding this key.
int Tfrm_ifc_view::held_key_control(int qt_key) const {
  for (const Resolved_Key& key : keys_)
    if (key.key->use == Ribbon_Key_Use::held && key.key->key == qt_key) return key.id;
  return 0;
}

void run_row_command(Tfrm_ifc_view& window, const Ribbon_Command& command, int value) {
  window.run_command(command, value);
}

// A row command has one of two forms. A window command gets the control id and must refresh the
// ribbon itself if it changes a state; a workspace command gets the item's tag, needs a renderer
// and is followed by update_ribbon.
void Tfrm_ifc_view::run_command(const Ribbon_Command& command, int id) {
  if (command.window) {
    (this->*command.window)(id);
    return;
  }
  if (!command.run || !renderer) return;
  command.run(workspace_, ribbon->tag(id));
  update_ribbon();
}

// Builds the view on view_panel and copies the stored options into it. The copies are taken once,
// so a later change of a setting has to be passed to the view separately.
void Tfrm_ifc_view::set_up_renderer(int samples) {
  Ifc_Config& config = settings();
  renderer = std::make_unique<IfcRenderer>(view_panel, samples, *this, plugins);
  IfcRenderer& view = *renderer;
  view.interaction.mode = InteractionMode::measure_volume;
  view.camera.field_of_view = commands::perspective_fov();
  view.view_options.edges = config.edges;
  view.view_options.own_colours = config.use_colors;
  view.view_options.fill_section = config.fill_slice;
  view.view_options.opaque_only_picking = config.select_opaque;
  view.navigation.near_setting = config.max_detail;
  view.set_background(uint32_t(config.back_color));
  view.OnMouseWheel = [this](OpenGL::TOpenGl&, QWheelEvent& event, bool& handled) {
    renderer_mouse_wheel(event, handled);
  };
  view.selecting.keep_selection = config.keep_unselected_display;
  view.minimap.visible = config.minimap_visible;
  view.minimap.background = config.minimap_background;
  view.minimap.size = config.minimap_size;
  view.minimap.position = config.minimap_position;
  view.minimap.show_proxy = config.minimap_show_proxy;
  view.minimap.show_beam = config.minimap_show_beam;
  view.minimap.show_curtain_wall = config.minimap_show_curtain_wall;
  view.minimap.show_plate = config.minimap_show_plate;
  view.minimap.show_stair = config.minimap_show_stair;
  // The lighting texture needs the view's context: it is handed over in the next paint.
  view.OnBeforePaint = [this](IfcRenderer& sender) {
    // Without a render object the flag stays set and a later paint tries again. Once it is there,
    // the texels go over only at their full size, but the light mode is applied either way.
    if (!texture_pending_ || !sender.render) return;
    texture_pending_ = false;
    if (metallic_texels_.size() == k_texture_bytes)
      sender.render->set_environment_texture(metallic_texels_.data(), k_texture_side,
                                             k_texture_side);
    sender.render->light_mode = texture_light_mode_;
  };
}

// Example: version 3.2 as a prerelease with a file open gives the program name, " 3.2 beta" and "
// - " with the path. While loading, the reading text takes the path's place.
void Tfrm_ifc_view::update_title(bool loading) {
  VersionInfo& version = program_version();
  std::u16string title = k_program_name;
  // The right side is evaluated before anything is appended, so a throw from major or minor leaves
  // the bare name.
  try {
    title += u" " + utf8_to_utf16(std::to_string(version.major())) + u"." +
             utf8_to_utf16(std::to_string(version.minor()));
    if (version.is_prerelease()) title += u" beta";
  } catch (const Version_Exception&) {
    // A build without a version shows the bare name.
  }
  // A model whose every file the file list took out shows no file: the caption names none.
  const bool no_file_shown = model_tree && model_tree->first_root() == nullptr;
  if (loading)
    title += u" - " + global_strings().get("txt.reading");
  else if (!opened_path.empty() && !no_file_shown)
    title += u" - " + opened_path;
  setWindowTitle(to_qstring(title));
}

void Tfrm_ifc_view::set_up_rows() {
  for (const Ribbon_Row& row : ribbon_table()) {
    if (!row.command.set_up) continue;
    // A row without a container passes 0 as the container id.
    const std::string_view container = row.container;
    (this->*row.command.set_up)(control(row.name), container.empty() ? 0 : control(container));
  }
}

void Tfrm_ifc_view::set_up_first_tab(int tab, int) { ribbon->set_active_tab(tab); }

void Tfrm_ifc_view::set_up_debug_control(int item, int) {
  ribbon->set_visible(item, is_command_line_switch("-debug"));
}

void Tfrm_ifc_view::set_up_hint(int item, int) {
  ribbon->set_hint(item, global_strings().get(control_name(item) + ".hint"));
}

void Tfrm_ifc_view::set_up_language_menu(int menu, int) {
  const std::string folder = utf16_to_utf8(app_program_folder()) + "lang";
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // With the error_code form a missing lang folder gives an empty menu instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".lang") files.push_back(entry.path());
  }
  // The directory's own order is arbitrary; the menu lists the languages alphabetically.
  std::sort(files.begin(), files.end());
  const std::u16string& current = settings().language;
  for (const auto& file : files) {
    const std::u16string caption = utf8_to_utf16(file.stem().string());
    const int item = ribbon->add_item(Item_Kind::button);
    ribbon->set_button_style(item, Button_Style::checked);
    ribbon->set_caption(item, caption);
    ribbon->set_down(item, caption == current);
    ribbon->link(menu, item);
    ribbon->on_click(item, [this](int clicked) { language_item_click(clicked); });
    language_items_.push_back(item);
  }
}

// The item's caption is the value stored, so captions must stay the plain file names. The new
// language takes effect by a restart: once the closed window is destroyed, the destructor sees
// restart_on_close, saves the settings and starts the program again.
void Tfrm_ifc_view::language_item_click(int id) {
  settings().language = ribbon->caption(id);
  for (int item : language_items_) ribbon->set_down(item, item == id);
  restart_on_close = true;
  close();
}

void Tfrm_ifc_view::localize_ribbon() {
  ribbon->begin_update();
  localize_ribbon_rows(*ribbon, ribbon_table(), ids_);
  Ribbon_Texts texts;
  texts.add_to_qat = text_of("ribbon.tools.add");
  texts.remove_from_qat = text_of("ribbon.tools.remove");
  texts.qat_below = text_of("ribbon.tools.show_below");
  texts.qat_above = text_of("ribbon.tools.show_above");
  texts.minimise = text_of("ribbon.minimize");
  texts.pin = text_of("ribbon.pin");
  ribbon->set_texts(texts);
  ribbon->set_app_button_text(global_strings().get("tab_file"));
  ribbon->set_app_pane_header(global_strings().get("txt_last_opened_files"));
  btn_update->setProperty("text", text_of("btn_update"));
  btn_update_plugins->setProperty("text", text_of("btn_update"));
  lbl_update->setText(text_of("lbl_update"));
  lbl_update_plugins->setText(text_of("lbl_update_plugins"));
  page_control->setTabText(0, text_of("txt_properties"));
  page_control->setTabText(1, text_of("txt_location"));
  page_control->setTabText(2, text_of("txt_classification"));
  ribbon->end_update();
}

// Only fills the texel buffer and sets texture_pending_; the handler from set_up_renderer hands
// both texels and light mode over at a later paint. Repeated calls are fine, as the buffer is
// cleared first.
void Tfrm_ifc_view::load_metallic_texture() {
  QFile resource(QStringLiteral(":/app/metallic.rgb"));
  metallic_texels_.clear();
  int light = settings().lighting_type;
  if (resource.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = resource.readAll();
    // A resource of another size counts as missing, so the buffer is either empty or exactly full.
    if (size_t(bytes.size()) == k_texture_bytes) {
      metallic_texels_.resize(k_texture_bytes);
      std::transform(bytes.begin(), bytes.end(), metallic_texels_.begin(),
                     [](char b) { return metallic_texel(uint8_t(b)); });
    }
  }
  // Without the texture the metallic choice would show normal lighting while ticked: the user
  // is told, and the standard lighting is the choice again.
  if (metallic_texels_.empty() && light == 1) {
    light = 0;
    settings().lighting_type = 0;
    update_ribbon();
    // The message is queued, so the dialog opens from the event loop after this method has
    // finished; with the window as context the call is dropped if the window goes first.
    QMetaObject::invokeMethod(
        this,
        [] {
          show_message_dialog(global_strings().get("message.METALLIC_TEXTURE_MISSING"),
                              k_program_name, 0x30u, {}, global_strings().get("warning.ok"));
        },
        Qt::QueuedConnection);
  }
  texture_light_mode_ = light;
  texture_pending_ = true;
  if (renderer && renderer->control) renderer->control->update();
}

// Posting returns at once and leaves the drawing to the event loop, so a frame that asks for its
// continuation does not recurse into painting.
void Tfrm_ifc_view::post_repaint() { post_window_message(this, WM_VIEW_REPAINT); }

// ---- RendererHost

void Tfrm_ifc_view::request_frame_continuation() { post_repaint(); }

// Panels other than frame_time share the selection label.
void Tfrm_ifc_view::set_status_text(StatusPanel panel, std::u16string_view text) {
  QLabel* label = panel == StatusPanel::frame_time ? status_frame_time : status_selection;
  label->setText(to_qstring(text));
}

void Tfrm_ifc_view::show_active_selection_button(bool shown) {
  workspace_.active_selection_possible = shown;
  update_ribbon();
}

MeasurementResult Tfrm_ifc_view::measurement_result() const { return workspace_.measurement; }

void Tfrm_ifc_view::set_offset_point(const Vector3d& point) { plugins.clicked_point = point; }

// Reports whether a model is open, not how many files it was made from.
int Tfrm_ifc_view::model_file_count() const { return model_tree ? 1 : 0; }

void Tfrm_ifc_view::store_setting(std::string_view, double) {}

void Tfrm_ifc_view::show_driver_message(std::u16string_view text, bool error) {
  show_message_dialog(text, k_program_name, error ? 0x10u : 0x30u, {},
                      global_strings().get("warning.ok"));
}

// ---- plugin::Shell

void Tfrm_ifc_view::show_plugin_message(const std::u16string& text) {
  show_message_dialog(text, k_program_name, 0x30u, {}, global_strings().get("warning.ok"));
}

void Tfrm_ifc_view::show_plugin_notice(const std::u16string& text) {
  show_message_dialog(text, k_program_name, 0x40u, {}, global_strings().get("warning.ok"));
}

void Tfrm_ifc_view::release_running_lock() { release_running_mutex(); }

void Tfrm_ifc_view::take_running_lock() { create_running_mutex(); }

// Objects given to deleteLater normally go when control returns to the event loop; this deletes
// those of the calling thread at once. Callers must hold no pointer to them afterwards.
void Tfrm_ifc_view::flush_deferred_deletions() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The event shares ownership of the call, so it lives until the message is handled even if the
// caller lets go. The call is stored before posting, because the event then belongs to Qt.
void Tfrm_ifc_view::post_plugin_call(std::shared_ptr<plugin::Main_Thread_Call> call) {
  auto* message = new Window_Message_Event(WM_PLUGIN_CALL);
  message->call = std::move(call);
  thread_handoff::posting(message);
  QCoreApplication::postEvent(this, message);
}
