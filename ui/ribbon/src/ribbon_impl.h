#pragma once
// The ribbon's model (one node per id) and the widgets that show it. Private to ui_ribbon.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/ribbon/ribbon.h"

enum class Node_Kind { tab, bar, group, item, link, menu, category, entry, tip, qat, app_menu };

struct Node {
  Node_Kind kind = Node_Kind::item;
  int parent = 0;             // group: tab; link: container; category: gallery; entry: category
  std::vector<int> children;  // tab: groups; containers: links; gallery: categories; category: entries
  QString caption;
  bool visible = true;
  bool enabled = true;
  std::intptr_t tag = 0;
  std::intptr_t user_data = 0;

  // group
  int bar = 0;
  bool caption_button = false;
  // bar
  std::vector<int> groups;  // groups showing this bar
  QFont strip_font;
  bool has_strip_font = false;
  // link
  int item = 0;
  bool begin_group = false;
  bool continues_row = false;
  unsigned levels = view_all;
  // item
  Item_Kind item_kind = Item_Kind::button;
  std::string name;
  QString description;
  QString hint;
  QString status_tip;
  int small_image = -1;
  int large_image = -1;
  QPixmap small_glyph;
  QPixmap large_glyph;
  QKeySequence shortcut;
  int tip = 0;
  Button_Style style = Button_Style::standard;
  bool down = false;
  int group_index = 0;
  int drop = 0;  // drop-down menu or gallery
  bool show_caption = true;
  std::vector<int> links_of;  // links that show this item
  QPointer<QWidget> hosted;
  // gallery
  int columns = 1;
  int min_columns = 1;
  Selection_Mode selection = Selection_Mode::single;
  int group_spacing = 4;
  bool show_texts = true;
  // category
  bool header_visible = true;
  Gallery_Text text_kind = Gallery_Text::caption;
  Image_Position image_position = Image_Position::top;
  const Image_List* images = nullptr;
  // entry
  int image = -1;
  bool selected = false;
  // tip
  QString footer;
  QColor footer_colour;
  QPixmap tip_glyph;

  Ribbon::Id_Event click;
  Ribbon::Point_Event context;
  Ribbon::Id_Event popup;
  Ribbon::Id_Event close_up;
};

// How a link is drawn.
enum class Link_Size { large, small_text, small_icon };

struct Ribbon_Metrics {
  int row = 22;         // height of a small row
  int large_width = 40;
  int tab_row = 24;
  int caption_band = 16;
  int panel = 90;       // height of the groups' page
  int qat_row = 26;
};

class Tab_Row;
class Group_Widget;
class Qat_Row;
class Strip_Widget;
class Arrow_Button;

struct App_Entry {
  QString display;
  QString full;
  bool pinned = false;
};

struct Ribbon::Impl {
  explicit Impl(Ribbon* owner);

  Ribbon* self;
  std::map<int, Node> nodes;
  int next_id = 1;
  int depth = 0;
  bool dirty = false;
  std::vector<int> tab_order;
  std::vector<int> bar_order;
  std::vector<int> item_order;  // creation order, for shortcuts
  int active = 0;
  int qat_id = 0;
  int app_id = 0;
  Id_Event tab_changed;
  Ribbon_Scheme scheme_colours;
  QFont fonts[3];
  QFont app_font;
  QFont menu_font;
  const Image_List* small_list = nullptr;
  const Image_List* large_list = nullptr;
  Ribbon_Texts texts;
  bool qat_is_below = false;
  bool app_menu_and_qat = true;
  bool is_minimised = false;
  QString app_text;
  QString pane_header;
  std::vector<App_Entry> app_entries;
  bool pins_shown = false;
  std::function<void(int)> app_entry_click;
  std::function<void(int, bool)> app_entry_pin;
  int help_item = 0;
  Ribbon_Metrics metrics;

  // Expires with the model: menus deleted after it (a window closed while a closed menu awaits
  // its deletion) must not hand their hosted controls back to it.
  std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);

  // Widgets.
  QWidget* holder = nullptr;  // hidden parent of hosted controls not shown anywhere
  Tab_Row* tabs_widget = nullptr;
  QWidget* panel = nullptr;
  QWidget* groups_area = nullptr;  // scrolled inside the panel
  Arrow_Button* scroll_left = nullptr;
  Arrow_Button* scroll_right = nullptr;
  Arrow_Button* pin_button = nullptr;
  int scroll_offset = 0;
  bool clipped = false;
  Qat_Row* qat_widget = nullptr;
  QPointer<QFrame> panel_popup;
  bool panel_popped = false;  // the minimised ribbon's page is open
  std::map<int, QPointer<Group_Widget>> group_widgets;
  std::map<std::pair<int, int>, QPointer<QWidget>> link_widgets;  // (place, link)
  std::map<int, QPointer<Strip_Widget>> strips;
  QPointer<QWidget> popup_open;
  std::vector<QPointer<QWidget>> open_popups;  // every popup opened since they last all closed
  bool laying_out = false;

  // Model access: null for an unknown id or another kind.
  Node* find(int id);
  const Node* find(int id) const;
  Node* find(int id, Node_Kind kind);
  const Node* find(int id, Node_Kind kind) const;
  Node* item(int id) { return find(id, Node_Kind::item); }
  const Node* item(int id) const { return find(id, Node_Kind::item); }
  bool is_container(const Node& node) const;
  int new_node(Node_Kind kind);
  void erase(int id);
  bool name_taken(const std::string& name, int except) const;
  bool caption_taken(const QString& caption, int except) const;
  QString default_bar_caption() const;

  // Changes: layout now, or at the outermost end of an update.
  void changed();
  void relayout();
  void layout_panel();
  void reveal(QWidget* widget);  // scrolls the groups so that a widget of the page shows
  void sync_strips();
  void restore_hosted(QWidget* frame);
  void drop_widget(QPointer<QWidget>& widget);
  void compute_metrics();
  int panel_height() const { return metrics.panel; }

  // Pictures and texts of items.
  QPixmap item_pixmap(const Node& item, bool large) const;
  QPixmap entry_pixmap(const Node& entry) const;
  Link_Size link_size(const Node& link, const Node& item) const;
  QWidget* make_link_widget(int place, const Node& link, Link_Size size, QWidget* parent,
                            QFont font);
  QString tool_tip(const Node& item) const;
  bool is_drop_down(const Node& item) const;

  // Events.
  void user_click(int item_id);
  void fire(const Id_Event& event, int id);
  void set_item_down(Node& item, bool down);
  void show_item_context(int item_id, QPoint global);

  // Popups.
  void open_menu(int container, QPoint global, QWidget* below, bool fire_popup);
  void open_gallery(int gallery, QPoint global, QWidget* below);
  void open_menu_of(int item_id, QWidget* below);
  void open_app_menu();
  void open_panel_popup();
  void panel_popup_closed();
  void popup_closed(int id);
  void adopt_popup(QWidget* popup);
  void close_popups();
  // A handler asked for from a popup's own mouse or key handler runs from the event loop once
  // that has returned: a command's modal dialog runs an event loop of its own, in which a popup
  // may be closed and freed, and it must never be freed under its own handler.
  void post(std::function<void()> handler);
  // A command picked in a popup: every popup of the ribbon closes now, the command runs after.
  void run_picked(std::function<void()> command);
  void pick(int item_id);
  void on_pick(class QAction* action, std::function<void(bool checked)> command);
  void show_qat_menu(QPoint global);
  void fill_menu(class QMenu* menu, int container);

  // Keyboard.
  bool handle_shortcut(QKeyEvent* key, QWidget* receiver);
  void focus_tabs();
  bool walk_panel(QWidget* from, int key);
};

// Pixmap of an image list (null when the index is outside it) and the list's picture size.
QPixmap image_list_pixmap(const Image_List* list, int index);
QSize image_list_size(const Image_List* list);

// Draws a pixmap greyed (disabled items).
QPixmap greyed(const QPixmap& pixmap);
