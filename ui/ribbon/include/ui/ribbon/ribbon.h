#pragma once
// The ribbon of a window: tabs of groups of command bars, popup menus, galleries, the application
// menu and the quick access toolbar, driven by plain calls on int ids.
//
// Every tab, bar, group, item, link, menu, gallery category, gallery entry and screen tip gets an
// id from one counter; ids are never reused and 0 means none. A call with an unknown, removed or
// wrong-kind id does nothing and returns 0, false or an empty value.
//
// Removing anything is safe from inside its own event handler: the id dies at once, its widgets
// are freed after the handler has returned, exactly once. Freeing an item removes all its links.
//
// Events are std::functions per id. Clicks come only from the user (or `click`); setting Down or
// a gallery selection fires nothing. Hosted controls (edit, spin edit, combo, track bar, static
// text) are the Qt widgets themselves, reached by `widget(id)`; they fire their own signals.

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ribbon/ribbon_painter.h"
#include "ui/ribbon/ribbon_types.h"

class Image_List;

class Ribbon : public QWidget {
  Q_OBJECT
 public:
  using Id_Event = std::function<void(int id)>;
  using Point_Event = std::function<void(int id, QPoint global)>;

  explicit Ribbon(QWidget* parent = nullptr);
  ~Ribbon() override;

  // --- updates: nest; layout and paint happen once at the outermost end. An unmatched end is
  // ignored.
  void begin_update();
  void end_update();
  int update_depth() const;

  // --- tabs
  int add_tab(std::u16string_view caption);
  std::vector<int> tabs() const;
  bool set_active_tab(int tab);  // a hidden tab cannot be made active
  int active_tab() const;
  void on_tab_changed(Id_Event event);

  // --- bars: captions are unique in the ribbon. A taken caption is refused (false) and the old one
  // kept; a bar made without a caption, or with a taken one, gets a unique default.
  int add_bar(std::u16string_view caption = {});
  int find_bar(std::u16string_view caption) const;
  // A group shows a bar on a tab (at the end of the tab's groups).
  int add_group(int tab, int bar);
  std::vector<int> groups(int tab) const;
  int group_bar(int group) const;
  int group_tab(int group) const;
  // A group's caption button (bottom right of the group) fires the group's click event.
  bool set_group_caption_button(int group, bool shown);
  // A bar outside the ribbon, drawn as one row of its links (the location bar's strip). Made once
  // per bar; the caller places it and owns nothing (the ribbon frees it).
  QWidget* bar_strip(int bar);
  bool set_bar_font(int bar, const QFont& font);

  // --- items. A name is letters, digits and "_", no leading digit, unique in the window; another
  // is refused (false) and the old name kept. The empty name is always accepted.
  int add_item(Item_Kind kind, std::string_view name = {});
  Item_Kind item_kind(int item) const;  // button for a non-item
  bool is_item(int id) const;
  bool set_name(int item, std::string_view name);
  std::string name(int item) const;
  int find_item(std::string_view name) const;
  bool set_description(int id, std::u16string_view text);  // item or gallery entry
  std::u16string description(int id) const;
  // The hint is the item's plain tool tip when it has no screen tip; a status tip is the long part.
  bool set_hint(int item, std::u16string_view short_text, std::u16string_view status_text = {});
  bool set_images(int item, int small_index, int large_index);  // -1: none
  int small_image(int item) const;
  int large_image(int item) const;
  bool set_glyphs(int item, const QPixmap& small, const QPixmap& large);  // own pictures win
  QPixmap glyph(int item, bool large) const;
  bool set_enabled(int item, bool enabled);
  bool enabled(int item) const;
  bool set_tag(int id, std::intptr_t tag);  // any id
  std::intptr_t tag(int id) const;
  bool set_user_data(int id, std::intptr_t value);
  std::intptr_t user_data(int id) const;
  bool set_shortcut(int item, const QKeySequence& keys);
  QKeySequence shortcut(int item) const;
  bool set_button_style(int item, Button_Style style);
  Button_Style button_style(int item) const;
  bool set_down(int item, bool down);  // fires nothing; a group index keeps one down
  bool down(int item) const;
  bool set_group_index(int item, int index);
  // A button drops down a popup menu or a gallery item; 0 removes it.
  bool set_drop_down(int button, int menu_or_gallery);
  int drop_down_of(int button) const;
  bool set_separator_caption_shown(int separator, bool shown);
  QWidget* widget(int item) const;  // the hosted control
  // Range of a spin edit or track bar; a value outside it is clamped when set.
  bool set_range(int item, int minimum, int maximum);
  bool set_value(int item, int value);
  int value(int item) const;
  bool set_track_ticks(int item, int tick_interval, int page_size);
  bool set_combo_editable(int item, bool editable);

  // --- texts and visibility of any kind of id (tab, bar, item, link, category, entry, menu).
  bool set_caption(int id, std::u16string_view caption);
  std::u16string caption(int id) const;
  bool set_visible(int id, bool visible);
  bool visible(int id) const;

  // --- links: an item in a container (bar, popup menu, sub-item, gallery, QAT, application menu).
  // One item may have many links.
  int link(int container, int item);
  std::vector<int> links(int container) const;
  std::vector<int> item_links(int item) const;
  int link_item(int link) const;
  int link_container(int link) const;
  bool set_begin_group(int link, bool begins);
  bool begin_group(int link) const;
  bool set_view_levels(int link, unsigned levels);
  unsigned view_levels(int link) const;
  // In a group, a small link that continues the row of the link before it, on its right, instead
  // of starting a row of its own.
  bool set_continues_row(int link, bool continues);
  bool continues_row(int link) const;
  // Removes every link of a container; with free_items also frees the items (last to first).
  bool clear_links(int container, bool free_items = false);

  // --- removal of any id (with its children: a tab's groups, a bar's links, an item's links, a
  // gallery's categories, a category's entries).
  bool remove(int id);
  bool exists(int id) const;

  // --- popup menus: on-popup fires before the menu is built from its links.
  int add_menu();
  bool popup(int menu, QPoint global);  // returns at once
  bool drop_down(int button);           // opens a button's menu or gallery below it
  void close_popups();
  QWidget* open_popup() const;  // the popup open now (menu, gallery or application menu)

  // --- galleries
  bool set_gallery_columns(int gallery, int columns, int minimum_columns);
  int gallery_columns(int gallery) const;
  bool set_gallery_selection_mode(int gallery, Selection_Mode mode);
  bool set_gallery_group_spacing(int gallery, int pixels);
  bool set_gallery_show_texts(int gallery, bool shown);
  int add_category(int gallery);
  std::vector<int> categories(int gallery) const;
  bool set_header_visible(int category, bool shown);
  bool header_visible(int category) const;
  bool set_category_text(int category, Gallery_Text kind);
  bool set_category_image_position(int category, Image_Position position);
  bool set_category_images(int category, const Image_List* images);
  int add_entry(int category);
  std::vector<int> entries(int category) const;
  bool set_entry_image(int entry, int index);
  bool set_entry_glyph(int entry, const QPixmap& glyph);
  bool set_selected(int entry, bool selected);  // fires nothing; single mode clears the others
  bool selected(int entry) const;
  bool clear_gallery(int gallery);  // its categories and entries

  // --- application menu and help button
  int app_menu() const;  // the container of the application menu's links
  void set_app_button_text(std::u16string_view text);  // empty: a glyph
  void set_app_pane_header(std::u16string_view header);
  int add_app_entry(std::u16string_view display, std::u16string_view full, bool pinned);
  void clear_app_entries();
  int app_entry_count() const;
  bool app_entry_pinned(int index) const;
  void set_app_pins_shown(bool shown);
  void on_app_entry_click(std::function<void(int index)> event);
  void on_app_entry_pin(std::function<void(int index, bool pinned)> event);
  bool show_app_menu();
  bool set_help_button(int item);  // 0 removes it
  // A tool window's ribbon goes without the application menu and the quick access toolbar:
  // hidden, the tabs start at the left edge and the toolbar takes no row (shown by default).
  void set_app_menu_and_qat_shown(bool shown);
  bool app_menu_and_qat_shown() const;

  // --- quick access toolbar
  int qat() const;
  void set_qat_below(bool below);
  bool qat_below() const;
  void set_minimised(bool minimised);
  bool minimised() const;
  void set_texts(const Ribbon_Texts& texts);

  // --- screen tips (this window's repository)
  int add_tip();
  bool set_tip(int item, int tip);
  int tip_of(int item) const;
  bool set_tip_title(int tip, std::u16string_view title);
  std::u16string tip_title(int tip) const;
  bool set_tip_glyph(int tip, const QPixmap& glyph);
  QPixmap tip_glyph(int tip) const;
  bool set_tip_description(int tip, std::u16string_view text);
  std::u16string tip_description(int tip) const;
  bool set_tip_footer(int tip, std::u16string_view text, const QColor& colour = QColor());
  // The rich tool tip an item shows (empty when it has neither tip nor hint).
  QString tool_tip(int item) const;

  // --- fonts (0: items, 1: tabs, 2: group captions), application menu, menus.
  void set_ribbon_font(int index, const QFont& font);
  QFont ribbon_font(int index) const;
  void set_app_menu_font(const QFont& font);
  void set_menu_font(const QFont& font);

  // --- schemes and images
  void set_scheme(std::string_view name, Ribbon_Accent accent = Ribbon_Accent::blue);
  const Ribbon_Scheme& scheme() const;
  void set_image_lists(const Image_List* small, const Image_List* large);
  const Image_List* image_list(bool large) const;

  // --- events per id
  bool on_click(int id, Id_Event event);          // items, gallery entries, group caption buttons
  bool on_context(int id, Point_Event event);     // right mouse up on a gallery entry
  bool on_popup(int id, Id_Event event);          // menus, sub-items, galleries, application menu
  bool on_close_up(int id, Id_Event event);
  // A user's click, as the mouse would give it (a checked button toggles first).
  bool click(int item);

  // --- what the user sees, for tests and tools
  QWidget* link_widget(int link) const;  // the widget of a link in the ribbon, QAT or a strip
  QWidget* tab_row() const;
  int tab_at(QPoint local) const;
  bool scroll_groups(int step);  // the scroll buttons: -1 left, +1 right
  bool groups_clipped() const;   // true when scroll buttons show

  struct Impl;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  std::unique_ptr<Impl> impl_;
};
