// The ribbon's calls on ids: the model side. Widgets follow through changed().

#include "ui/ribbon/ribbon.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

#include "foundation/gui/qt_text.h"
#include "ribbon_impl.h"
#include "ribbon_widgets.h"

namespace {

// An empty name is valid and means unnamed. Otherwise ASCII letters, digits and underscores pass,
// with no digit in front: "open_2" is valid, "2open" is not.
bool valid_name(std::string_view name) {
  if (name.empty()) return true;
  if (name.front() >= '0' && name.front() <= '9') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Makes the Qt control for the kinds that have one, as a child of holder. The other kinds get
// null, which later code tests for through node->hosted.
QWidget* make_hosted(Item_Kind kind, QWidget* holder) {
  switch (kind) {
    case Item_Kind::edit: return new QLineEdit(holder);
    case Item_Kind::spin_edit: return new QSpinBox(holder);
    case Item_Kind::combo: {
      auto* combo = new QComboBox(holder);
      combo->setEditable(false);
      return combo;
    }
    case Item_Kind::track_bar: {
      auto* slider = new QSlider(Qt::Horizontal, holder);
      slider->setTickPosition(QSlider::TicksBelow);
      return slider;
    }
    case Item_Kind::static_text: return new QLabel(holder);
    default: return nullptr;
  }
}

}  // namespace

// --- Impl: the model

Ribbon::Impl::Impl(Ribbon* owner) : self(owner) {
  for (auto& font : fonts) font = QApplication::font();
  app_font = QApplication::font();
  menu_font = QApplication::font();
  scheme_colours = ribbon_scheme("Blue");
  // These two nodes are made once, and remove() refuses them, so qat_id and app_id can be used
  // without a check.
  qat_id = new_node(Node_Kind::qat);
  app_id = new_node(Node_Kind::app_menu);
}

// The pointer leads into nodes and is null for an unknown id. It must not be used after that id
// has been erased.
Node* Ribbon::Impl::find(int id) {
  auto it = nodes.find(id);
  return it == nodes.end() ? nullptr : &it->second;
}
const Node* Ribbon::Impl::find(int id) const {
  auto it = nodes.find(id);
  return it == nodes.end() ? nullptr : &it->second;
}
// An id of the wrong kind counts as unknown, so a setter rejects both cases with one null test.
Node* Ribbon::Impl::find(int id, Node_Kind kind) {
  Node* node = find(id);
  return node && node->kind == kind ? node : nullptr;
}
const Node* Ribbon::Impl::find(int id, Node_Kind kind) const {
  const Node* node = find(id);
  return node && node->kind == kind ? node : nullptr;
}

// Tells what link() may put items into and links() may list. An item counts only as a sub-item or
// a gallery; tabs and groups do not, though they have children too.
bool Ribbon::Impl::is_container(const Node& node) const {
  switch (node.kind) {
    case Node_Kind::bar:
    case Node_Kind::menu:
    case Node_Kind::qat:
    case Node_Kind::app_menu: return true;
    case Node_Kind::item:
      return node.item_kind == Item_Kind::sub_item || node.item_kind == Item_Kind::gallery;
    default: return false;
  }
}

int Ribbon::Impl::new_node(Node_Kind kind) {
  // Ids count up, so a caller holding the id of an erased node finds nothing instead of some newer
  // node.
  int id = next_id++;
  nodes[id].kind = kind;
  return id;
}

// Removes a node and everything under it from the model; widgets follow at the next layout and
// are freed later, so a handler of the removed id returns normally.
void Ribbon::Impl::erase(int id) {
  Node* node = find(id);
  if (!node) return;
  // The node is moved out and its entry dropped before anything else is touched. The calls below
  // lead back here: erasing an item erases its links, and each link looks up its item. With the
  // entry gone that lookup finds nothing, so the recursion ends and the lists walked here are not
  // changed under the loop.
  Node copy = std::move(*node);
  nodes.erase(id);
  auto drop_from = [](std::vector<int>& list, int value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
  };
  if (Node* parent = find(copy.parent)) drop_from(parent->children, id);
  switch (copy.kind) {
    case Node_Kind::tab:
      drop_from(tab_order, id);
      // No other tab is chosen and no event is fired here. The 0 also tells add_tab to make its
      // new tab the active one.
      if (active == id) active = 0;
      break;
    case Node_Kind::bar:
      drop_from(bar_order, id);
      // A group shows a bar inside a tab, so the groups go with their bar in whichever tabs they
      // stand. Each one removes itself from its tab's children.
      for (int group : copy.groups) erase(group);
      if (auto it = strips.find(id); it != strips.end()) {
        if (it->second) it->second->deleteLater();
        strips.erase(it);
      }
      break;
    case Node_Kind::group:
      if (Node* bar = find(copy.bar, Node_Kind::bar)) drop_from(bar->groups, id);
      break;
    case Node_Kind::link:
      // Only the link goes; the item it showed stays in the model and in its other containers.
      if (Node* shown = find(copy.item, Node_Kind::item)) drop_from(shown->links_of, id);
      break;
    case Node_Kind::item:
      drop_from(item_order, id);
      if (help_item == id) help_item = 0;
      // An item disappears from every container that shows it, as each link takes itself out of
      // its container's children.
      for (int link : copy.links_of) erase(link);
      // Buttons that drop down this item, which can be a gallery, lose their target, so that no
      // drop holds the id of an erased node.
      for (auto& [key, other] : nodes)
        if (other.kind == Node_Kind::item && other.drop == id) other.drop = 0;
      if (copy.hosted) {
        // Deletion waits for the event loop, so the control is hidden at once.
        copy.hosted->hide();
        copy.hosted->deleteLater();
      }
      break;
    case Node_Kind::menu:
      for (auto& [key, other] : nodes)
        if (other.kind == Node_Kind::item && other.drop == id) other.drop = 0;
      break;
    default: break;
  }
  // Children go last: the groups of a tab, the links of a container, the categories of a gallery,
  // the entries of a category.
  for (int child : copy.children) erase(child);
}

// Passing an item's own id as except lets it keep its present name. The comparison is
// case-sensitive.
bool Ribbon::Impl::name_taken(const std::string& name, int except) const {
  for (const auto& [id, node] : nodes)
    if (id != except && node.kind == Node_Kind::item && node.name == name) return true;
  return false;
}

// The order list holds live bars only, since erase() takes a bar out of both places, so find()
// needs no null test here.
bool Ribbon::Impl::caption_taken(const QString& caption, int except) const {
  for (int bar : bar_order)
    if (bar != except && find(bar)->caption == caption) return true;
  return false;
}

// Blank captions of growing length: unique, and nothing for a user to read.
QString Ribbon::Impl::default_bar_caption() const {
  // The first unnamed bar gets two spaces, the next three, then four. The 0 passed below excepts
  // no bar.
  QString caption = QStringLiteral("  ");
  while (caption_taken(caption, 0)) caption += QLatin1Char(' ');
  return caption;
}

// Every change to the model that shows ends here. Inside begin_update() and end_update() it just
// leaves a mark, and the outermost end_update() lays out once for all of them; otherwise the
// layout runs at once.
void Ribbon::Impl::changed() {
  if (depth > 0) {
    dirty = true;
    return;
  }
  relayout();
}

void Ribbon::Impl::fire(const Id_Event& event, int id) {
  if (event) {
    Id_Event copy = event;  // the handler may remove its own id
    copy(id);
  }
}

// Index 0 means no group. Any other index is shared across the whole ribbon, whatever containers
// the items are in: setting one item down raises the others with the same index. Raising an item
// puts no other down, so a group can have none down. The caller must call changed().
void Ribbon::Impl::set_item_down(Node& node, bool is_down) {
  node.down = is_down;
  if (is_down && node.group_index != 0) {
    for (auto& [id, other] : nodes)
      if (&other != &node && other.kind == Node_Kind::item && other.group_index == node.group_index)
        other.down = false;
  }
}

// Handles a click, whether it comes from a widget or from Ribbon::click(). The down state changes
// first, then the layout runs, then the handler, so the handler already reads the new state.
// Unknown and disabled items are ignored.
void Ribbon::Impl::user_click(int item_id) {
  Node* node = item(item_id);
  if (!node || !node->enabled) return;
  if (node->style == Button_Style::checked || node->style == Button_Style::checked_drop_down) {
    // In a group one stays down: clicking the down one keeps it.
    if (node->group_index != 0)
      set_item_down(*node, true);
    else
      set_item_down(*node, !node->down);
  }
  // The handler is copied out before the layout, so firing it does not depend on the node any
  // more.
  Id_Event event = node->click;
  changed();
  fire(event, item_id);
}

// Sub-items and galleries open a popup of their own; other items do so once set_drop_down() has
// given them a target.
bool Ribbon::Impl::is_drop_down(const Node& node) const {
  if (node.item_kind == Item_Kind::sub_item || node.item_kind == Item_Kind::gallery) return true;
  return node.drop != 0;
}

// --- Ribbon

Ribbon::Ribbon(QWidget* parent) : QWidget(parent), impl_(std::make_unique<Impl>(this)) {
  setAttribute(Qt::WA_StyledBackground, false);
  // A hidden parent under which add_item() creates the hosted controls, so that a new control does
  // not show before it has a place.
  impl_->holder = new QWidget(this);
  impl_->holder->hide();
  impl_->tabs_widget = new Tab_Row(impl_.get(), this);
  impl_->panel = new QWidget(this);
  impl_->groups_area = new QWidget(impl_->panel);
  impl_->scroll_left = new Arrow_Button(impl_.get(), Qt::LeftArrow, impl_->panel);
  impl_->scroll_right = new Arrow_Button(impl_.get(), Qt::RightArrow, impl_->panel);
  // The arrows scroll one step to either side; scroll_groups() stops at the ends.
  connect(impl_->scroll_left, &QToolButton::clicked, this, [this] { scroll_groups(-1); });
  connect(impl_->scroll_right, &QToolButton::clicked, this, [this] { scroll_groups(1); });
  impl_->pin_button = new Arrow_Button(impl_.get(), Qt::UpArrow, impl_->panel);
  impl_->pin_button->setObjectName(QStringLiteral("pin"));
  impl_->pin_button->hide();
  // A click on the pin ends the minimised state.
  connect(impl_->pin_button, &QToolButton::clicked, this, [this] { set_minimised(false); });
  impl_->qat_widget = new Qat_Row(impl_.get(), impl_->qat_id, this);
  // On the application object the filter sees events for all widgets, not just the ribbon's own.
  // The destructor has to take it off again.
  qApp->installEventFilter(this);
  impl_->relayout();
}

Ribbon::~Ribbon() {
  // The filter goes first, so that the hiding and deleting below no longer pass through it.
  qApp->removeEventFilter(this);
  // Popups still open are hidden while the model lives: their close-up handlers read it.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->isWindow() && child->isVisible()) child->hide();
  // bar_strip() creates strips without a parent, so they need not be among the ribbon's children.
  // They hold a pointer to Impl and must go while it exists.
  for (auto& [bar, strip] : impl_->strips) delete strip;
  delete impl_->panel_popup;
}

// Calls may nest, and each needs its own end_update(). With begin, begin, add_tab, end, end the
// one layout runs at the second end.
void Ribbon::begin_update() { ++impl_->depth; }
void Ribbon::end_update() {
  // An end without a begin is ignored, so the depth cannot fall below 0.
  if (impl_->depth == 0) return;
  if (--impl_->depth == 0 && impl_->dirty) impl_->relayout();
}
int Ribbon::update_depth() const { return impl_->depth; }

int Ribbon::add_tab(std::u16string_view caption) {
  int id = impl_->new_node(Node_Kind::tab);
  impl_->find(id)->caption = to_qstring(caption);
  impl_->tab_order.push_back(id);
  // The first tab becomes active by itself, without a tab_changed event.
  if (impl_->active == 0) impl_->active = id;
  impl_->changed();
  return id;
}

std::vector<int> Ribbon::tabs() const { return impl_->tab_order; }

// A hidden or unknown tab is refused. Choosing the tab that is already active succeeds but fires
// nothing. Otherwise the handler runs after the layout, unless an update is open, in which case
// the layout comes later.
bool Ribbon::set_active_tab(int tab) {
  Node* node = impl_->find(tab, Node_Kind::tab);
  if (!node || !node->visible) return false;
  if (impl_->active == tab) return true;
  impl_->active = tab;
  // The offset belongs to the old tab's groups; the new tab starts at its left end.
  impl_->scroll_offset = 0;
  impl_->changed();
  impl_->fire(impl_->tab_changed, tab);
  return true;
}

int Ribbon::active_tab() const { return impl_->active; }
void Ribbon::on_tab_changed(Id_Event event) { impl_->tab_changed = std::move(event); }

int Ribbon::add_bar(std::u16string_view caption) {
  int id = impl_->new_node(Node_Kind::bar);
  // The blank caption is set before the given one is tried. If another bar already has that
  // caption, set_caption() refuses it and this bar keeps its unique blank one: after adding "Font"
  // twice, find_bar("Font") gives the first bar.
  impl_->find(id)->caption = impl_->default_bar_caption();
  impl_->bar_order.push_back(id);
  if (!caption.empty()) set_caption(id, caption);
  impl_->changed();
  return id;
}

// The match is exact, and since captions are unique among bars at most one bar fits. The result 0
// means none.
int Ribbon::find_bar(std::u16string_view caption) const {
  QString text = to_qstring(caption);
  for (int bar : impl_->bar_order)
    if (impl_->find(bar)->caption == text) return bar;
  return 0;
}

// Puts a bar into a tab. The group is a child of the tab and is also noted in the bar's groups, so
// removing either the tab or the bar removes it. A bar can have groups in several tabs. Returns 0
// if either id is wrong.
int Ribbon::add_group(int tab, int bar) {
  Node* tab_node = impl_->find(tab, Node_Kind::tab);
  Node* bar_node = impl_->find(bar, Node_Kind::bar);
  if (!tab_node || !bar_node) return 0;
  int id = impl_->new_node(Node_Kind::group);
  Node* group = impl_->find(id);
  group->parent = tab;
  group->bar = bar;
  // Both nodes are looked up afresh, as new_node() has added to nodes since the first lookup.
  impl_->find(tab)->children.push_back(id);
  impl_->find(bar)->groups.push_back(id);
  impl_->changed();
  return id;
}

std::vector<int> Ribbon::groups(int tab) const {
  const Node* node = impl_->find(tab, Node_Kind::tab);
  return node ? node->children : std::vector<int>{};
}

int Ribbon::group_bar(int group) const {
  const Node* node = impl_->find(group, Node_Kind::group);
  return node ? node->bar : 0;
}

int Ribbon::group_tab(int group) const {
  const Node* node = impl_->find(group, Node_Kind::group);
  return node ? node->parent : 0;
}

bool Ribbon::set_group_caption_button(int group, bool shown) {
  Node* node = impl_->find(group, Node_Kind::group);
  if (!node) return false;
  node->caption_button = shown;
  impl_->changed();
  return true;
}

// The strip is made at the first request, and later calls return the same one. It has no parent,
// so the caller places it in a window. Removing the bar deletes the strip too.
QWidget* Ribbon::bar_strip(int bar) {
  if (!impl_->find(bar, Node_Kind::bar)) return nullptr;
  auto& strip = impl_->strips[bar];
  if (!strip) strip = new Strip_Widget(impl_.get(), bar, nullptr);
  impl_->changed();
  return strip;
}

bool Ribbon::set_bar_font(int bar, const QFont& font) {
  Node* node = impl_->find(bar, Node_Kind::bar);
  if (!node) return false;
  node->strip_font = font;
  // A QFont always names some font, so a flag has to record that one was given.
  node->has_strip_font = true;
  impl_->changed();
  return true;
}

// An invalid or taken name does not fail the call: the item is made without a name, where
// set_name() would return false. No layout is needed, because a new item has no links and so shows
// nowhere yet.
int Ribbon::add_item(Item_Kind kind, std::string_view name) {
  int id = impl_->new_node(Node_Kind::item);
  Node* node = impl_->find(id);
  node->item_kind = kind;
  if (valid_name(name) && !impl_->name_taken(std::string(name), id)) node->name = name;
  node->hosted = make_hosted(kind, impl_->holder);
  // Galleries start with at most one selected entry; set_gallery_selection_mode() changes that.
  if (kind == Item_Kind::gallery) node->selection = Selection_Mode::single;
  impl_->item_order.push_back(id);
  return id;
}

// An unknown id also answers button, so use is_item() to tell the two apart.
Item_Kind Ribbon::item_kind(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->item_kind : Item_Kind::button;
}

bool Ribbon::is_item(int id) const { return impl_->item(id) != nullptr; }

bool Ribbon::set_name(int item, std::string_view name) {
  Node* node = impl_->item(item);
  if (!node || !valid_name(name)) return false;
  std::string text(name);
  // An empty name takes the name away. Any number of items may be unnamed, so only real names are
  // checked for being taken.
  if (!text.empty() && impl_->name_taken(text, item)) return false;
  node->name = text;
  return true;
}

std::string Ribbon::name(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->name : std::string();
}

int Ribbon::find_item(std::string_view name) const {
  // Unnamed items store an empty name, so without this test an empty search would return one of
  // them.
  if (name.empty()) return 0;
  for (const auto& [id, node] : impl_->nodes)
    if (node.kind == Node_Kind::item && node.name == name) return id;
  return 0;
}

bool Ribbon::set_description(int id, std::u16string_view text) {
  Node* node = impl_->find(id);
  // Other kinds are refused. A tip keeps its text in the same field but is set through
  // set_tip_description().
  if (!node || (node->kind != Node_Kind::item && node->kind != Node_Kind::entry)) return false;
  node->description = to_qstring(text);
  impl_->changed();
  return true;
}

// Reads any kind of node, unlike the setter.
std::u16string Ribbon::description(int id) const {
  const Node* node = impl_->find(id);
  return node ? node->description.toStdU16String() : std::u16string();
}

bool Ribbon::set_hint(int item, std::u16string_view short_text, std::u16string_view status_text) {
  Node* node = impl_->item(item);
  if (!node) return false;
  node->hint = to_qstring(short_text);
  node->status_tip = to_qstring(status_text);
  impl_->changed();
  return true;
}

bool Ribbon::set_images(int item, int small_index, int large_index) {
  Node* node = impl_->item(item);
  if (!node) return false;
  node->small_image = small_index;
  node->large_image = large_index;
  impl_->changed();
  return true;
}

// The result -1 stands for an unknown item.
int Ribbon::small_image(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->small_image : -1;
}

int Ribbon::large_image(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->large_image : -1;
}

bool Ribbon::set_glyphs(int item, const QPixmap& small, const QPixmap& large) {
  Node* node = impl_->item(item);
  if (!node) return false;
  node->small_glyph = small;
  node->large_glyph = large;
  impl_->changed();
  return true;
}

// Asks item_pixmap() for the picture to show, so the result need not be a pixmap given to
// set_glyphs().
QPixmap Ribbon::glyph(int item, bool large) const {
  const Node* node = impl_->item(item);
  return node ? impl_->item_pixmap(*node, large) : QPixmap();
}

bool Ribbon::set_enabled(int item, bool is_enabled) {
  Node* node = impl_->item(item);
  if (!node) return false;
  node->enabled = is_enabled;
  // A hosted control takes input directly and not through user_click(), so it must be disabled
  // itself.
  if (node->hosted) node->hosted->setEnabled(is_enabled);
  impl_->changed();
  return true;
}

bool Ribbon::enabled(int item) const {
  const Node* node = impl_->item(item);
  return node && node->enabled;
}

// Takes a node of any kind. The value is the caller's own and does not show, so no layout follows;
// the same holds for set_user_data().
bool Ribbon::set_tag(int id, std::intptr_t value) {
  Node* node = impl_->find(id);
  if (!node) return false;
  node->tag = value;
  return true;
}

std::intptr_t Ribbon::tag(int id) const {
  const Node* node = impl_->find(id);
  return node ? node->tag : 0;
}

bool Ribbon::set_user_data(int id, std::intptr_t value) {
  Node* node = impl_->find(id);
  if (!node) return false;
  node->user_data = value;
  return true;
}

std::intptr_t Ribbon::user_data(int id) const {
  const Node* node = impl_->find(id);
  return node ? node->user_data : 0;
}

bool Ribbon::set_shortcut(int item, const QKeySequence& keys) {
  Node* node = impl_->item(item);
  if (!node) return false;
  node->shortcut = keys;
  impl_->changed();
  return true;
}

QKeySequence Ribbon::shortcut(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->shortcut : QKeySequence();
}

bool Ribbon::set_button_style(int item, Button_Style style) {
  Node* node = impl_->item(item);
  // Only real buttons have a style; sub-items, galleries and the rest are refused. The down state
  // is left as it is.
  if (!node || node->item_kind != Item_Kind::button) return false;
  node->style = style;
  impl_->changed();
  return true;
}

Button_Style Ribbon::button_style(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->style : Button_Style::standard;
}

// Changes the state without firing the click handler. Unlike a user's click it can also raise the
// one item of a group that is down, leaving none down.
bool Ribbon::set_down(int item, bool is_down) {
  Node* node = impl_->item(item);
  if (!node || node->item_kind != Item_Kind::button) return false;
  impl_->set_item_down(*node, is_down);
  impl_->changed();
  return true;
}

bool Ribbon::down(int item) const {
  const Node* node = impl_->item(item);
  return node && node->down;
}

// Joining a group does not change which items are down. The one-down rule is applied the next time
// an item of the group is set down.
bool Ribbon::set_group_index(int item, int index) {
  Node* node = impl_->item(item);
  if (!node) return false;
  node->group_index = index;
  return true;
}

// Gives a button the menu or gallery it opens; 0 takes it away. The button does not own the
// target: several buttons may share one, and erase() resets drop in each of them when the target
// goes.
bool Ribbon::set_drop_down(int button, int menu_or_gallery) {
  Node* node = impl_->item(button);
  if (!node || (node->item_kind != Item_Kind::button)) return false;
  if (menu_or_gallery != 0) {
    const Node* target = impl_->find(menu_or_gallery);
    bool is_menu = target && target->kind == Node_Kind::menu;
    bool is_gallery = target && target->kind == Node_Kind::item && target->item_kind == Item_Kind::gallery;
    if (!is_menu && !is_gallery) return false;
  }
  node->drop = menu_or_gallery;
  impl_->changed();
  return true;
}

int Ribbon::drop_down_of(int button) const {
  const Node* node = impl_->item(button);
  return node ? node->drop : 0;
}

bool Ribbon::set_separator_caption_shown(int separator, bool shown) {
  Node* node = impl_->item(separator);
  if (!node || node->item_kind != Item_Kind::separator) return false;
  node->show_caption = shown;
  impl_->changed();
  return true;
}

// Null for an unknown item and for kinds without a control. The control belongs to the item and is
// deleted with it, so a caller should not keep the pointer longer.
QWidget* Ribbon::widget(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->hosted.data() : nullptr;
}

// Equal limits are accepted. Qt moves a value that lies outside the new range into it, which can
// fire the control's change signal. Items without a spin box or slider return false.
bool Ribbon::set_range(int item, int minimum, int maximum) {
  Node* node = impl_->item(item);
  if (!node || maximum < minimum) return false;
  if (auto* spin = qobject_cast<QSpinBox*>(node->hosted)) {
    spin->setRange(minimum, maximum);
    return true;
  }
  if (auto* slider = qobject_cast<QSlider*>(node->hosted)) {
    slider->setRange(minimum, maximum);
    return true;
  }
  return false;
}

bool Ribbon::set_value(int item, int new_value) {
  Node* node = impl_->item(item);
  if (!node) return false;
  // Qt clamps into the range itself; the control fires its own change signal.
  if (auto* spin = qobject_cast<QSpinBox*>(node->hosted)) {
    spin->setValue(new_value);
    return true;
  }
  if (auto* slider = qobject_cast<QSlider*>(node->hosted)) {
    slider->setValue(new_value);
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(node->hosted)) {
    // An empty box has no index to choose, and the clamp below would get an upper limit under its
    // lower one.
    if (combo->count() == 0) return false;
    // With three entries, 7 becomes 2 and -1 becomes 0, so this call cannot clear the choice.
    combo->setCurrentIndex(std::clamp(new_value, 0, static_cast<int>(combo->count()) - 1));
    return true;
  }
  return false;
}

// A box with no current entry gives -1. The result 0 can be a real value, but also stands for an
// unknown item or one without such a control.
int Ribbon::value(int item) const {
  const Node* node = impl_->item(item);
  if (!node) return 0;
  if (auto* spin = qobject_cast<QSpinBox*>(node->hosted)) return spin->value();
  if (auto* slider = qobject_cast<QSlider*>(node->hosted)) return slider->value();
  if (auto* combo = qobject_cast<QComboBox*>(node->hosted)) return combo->currentIndex();
  return 0;
}

bool Ribbon::set_track_ticks(int item, int tick_interval, int page_size) {
  Node* node = impl_->item(item);
  auto* slider = node ? qobject_cast<QSlider*>(node->hosted) : nullptr;
  if (!slider) return false;
  slider->setTickInterval(tick_interval);
  // With an interval of 0 Qt would choose a spacing itself, so the ticks have to be turned off
  // explicitly.
  slider->setTickPosition(tick_interval > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
  slider->setPageStep(page_size);
  return true;
}

bool Ribbon::set_combo_editable(int item, bool editable) {
  Node* node = impl_->item(item);
  auto* combo = node ? qobject_cast<QComboBox*>(node->hosted) : nullptr;
  if (!combo) return false;
  combo->setEditable(editable);
  return true;
}

bool Ribbon::set_caption(int id, std::u16string_view caption) {
  Node* node = impl_->find(id);
  // A link has no caption of its own, and the title of a tip is set through set_tip_title().
  if (!node || node->kind == Node_Kind::link || node->kind == Node_Kind::tip) return false;
  QString text = to_qstring(caption);
  if (node->kind == Node_Kind::bar) {
    // The bar itself is left out of the check, so setting its present caption again succeeds.
    if (impl_->caption_taken(text, id)) return false;
    // An empty caption would not be unique, so the bar gets a blank one in its place.
    if (text.isEmpty()) text = impl_->default_bar_caption();
  }
  node->caption = text;
  // A static text's label draws its own text, so it needs the caption directly.
  if (node->kind == Node_Kind::item && node->item_kind == Item_Kind::static_text)
    if (auto* label = qobject_cast<QLabel*>(node->hosted)) label->setText(text);
  impl_->changed();
  return true;
}

std::u16string Ribbon::caption(int id) const {
  const Node* node = impl_->find(id);
  return node ? node->caption.toStdU16String() : std::u16string();
}

bool Ribbon::set_visible(int id, bool is_visible) {
  Node* node = impl_->find(id);
  if (!node) return false;
  node->visible = is_visible;
  if (node->kind == Node_Kind::tab && !is_visible && impl_->active == id) {
    // Hiding the active tab moves on to the first visible tab in order: with tabs A, B and C and C
    // active, hiding C activates A. If none is visible, active stays 0 and no event is fired.
    impl_->active = 0;
    for (int tab : impl_->tab_order)
      if (impl_->find(tab)->visible) {
        impl_->active = tab;
        break;
      }
    impl_->changed();
    if (impl_->active) impl_->fire(impl_->tab_changed, impl_->active);
    return true;
  }
  impl_->changed();
  return true;
}

bool Ribbon::visible(int id) const {
  const Node* node = impl_->find(id);
  return node && node->visible;
}

// Shows an item in a container. One item can have many links, each with its own id and its own
// settings such as levels and begin_group. The last test keeps a sub-item or gallery from being
// linked into itself. Returns 0 on failure.
int Ribbon::link(int container, int item) {
  Node* holder = impl_->find(container);
  Node* shown = impl_->item(item);
  if (!holder || !shown || !impl_->is_container(*holder) || container == item) return 0;
  int id = impl_->new_node(Node_Kind::link);
  Node* node = impl_->find(id);
  node->parent = container;
  node->item = item;
  impl_->find(container)->children.push_back(id);
  // The list kept with the item lets erase() find all its links without searching the containers.
  impl_->find(item)->links_of.push_back(id);
  impl_->changed();
  return id;
}

std::vector<int> Ribbon::links(int container) const {
  const Node* node = impl_->find(container);
  if (!node || !impl_->is_container(*node)) return {};
  // The children of a gallery are categories and links together, so they are sorted out here. The
  // other containers hold links only.
  if (node->kind == Node_Kind::item && node->item_kind == Item_Kind::gallery) {
    std::vector<int> result;
    for (int child : node->children)
      if (impl_->find(child, Node_Kind::link)) result.push_back(child);
    return result;
  }
  return node->children;
}

// The list is a copy, so the caller can remove links while walking it.
std::vector<int> Ribbon::item_links(int item) const {
  const Node* node = impl_->item(item);
  return node ? node->links_of : std::vector<int>{};
}

int Ribbon::link_item(int link) const {
  const Node* node = impl_->find(link, Node_Kind::link);
  return node ? node->item : 0;
}

int Ribbon::link_container(int link) const {
  const Node* node = impl_->find(link, Node_Kind::link);
  return node ? node->parent : 0;
}

bool Ribbon::set_begin_group(int link, bool begins) {
  Node* node = impl_->find(link, Node_Kind::link);
  if (!node) return false;
  node->begin_group = begins;
  impl_->changed();
  return true;
}

bool Ribbon::begin_group(int link) const {
  const Node* node = impl_->find(link, Node_Kind::link);
  return node && node->begin_group;
}

bool Ribbon::set_view_levels(int link, unsigned levels) {
  Node* node = impl_->find(link, Node_Kind::link);
  if (!node) return false;
  // Bits outside view_all are dropped, so view_levels() can return less than was passed in.
  node->levels = levels & view_all;
  impl_->changed();
  return true;
}

unsigned Ribbon::view_levels(int link) const {
  const Node* node = impl_->find(link, Node_Kind::link);
  return node ? node->levels : 0;
}

bool Ribbon::set_continues_row(int link, bool continues) {
  Node* node = impl_->find(link, Node_Kind::link);
  if (!node) return false;
  node->continues_row = continues;
  impl_->changed();
  return true;
}

bool Ribbon::continues_row(int link) const {
  const Node* node = impl_->find(link, Node_Kind::link);
  return node && node->continues_row;
}

// Empties a container. With free_items the items themselves go too, and with them their links in
// other containers.
bool Ribbon::clear_links(int container, bool free_items) {
  std::vector<int> list = links(container);
  if (!impl_->find(container) || !impl_->is_container(*impl_->find(container))) return false;
  begin_update();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // The item must be read before its link is erased. If an item was linked here twice, erasing
    // it has already taken the other link; link_item() then gives 0 for that one, and erase()
    // ignores unknown ids.
    int shown = link_item(*it);
    impl_->erase(*it);
    if (free_items) impl_->erase(shown);
  }
  // erase() does not call changed(), so the mark is set by hand for end_update() to act on. The
  // layout therefore runs even if the container was empty.
  impl_->dirty = true;
  end_update();
  return true;
}

bool Ribbon::remove(int id) {
  Node* node = impl_->find(id);
  // Both live as long as the ribbon; other code uses their ids without a check.
  if (!node || node->kind == Node_Kind::qat || node->kind == Node_Kind::app_menu) return false;
  impl_->erase(id);
  impl_->changed();
  return true;
}

bool Ribbon::exists(int id) const { return impl_->find(id) != nullptr; }

// A menu shows nothing until it is opened, so no layout follows.
int Ribbon::add_menu() { return impl_->new_node(Node_Kind::menu); }

bool Ribbon::set_gallery_columns(int gallery, int columns, int minimum_columns) {
  Node* node = impl_->item(gallery);
  if (!node || node->item_kind != Item_Kind::gallery) return false;
  // The column count is settled first because it is the upper limit for the minimum: columns 0
  // with minimum 5 gives 1 and 1, columns 4 with minimum 6 gives 4 and 4.
  node->columns = std::max(1, columns);
  node->min_columns = std::clamp(minimum_columns, 1, node->columns);
  impl_->changed();
  return true;
}

int Ribbon::gallery_columns(int gallery) const {
  const Node* node = impl_->item(gallery);
  return node && node->item_kind == Item_Kind::gallery ? node->columns : 0;
}

// Entries that are already selected stay so; the mode takes effect in set_selected().
bool Ribbon::set_gallery_selection_mode(int gallery, Selection_Mode mode) {
  Node* node = impl_->item(gallery);
  if (!node || node->item_kind != Item_Kind::gallery) return false;
  node->selection = mode;
  return true;
}

bool Ribbon::set_gallery_group_spacing(int gallery, int pixels) {
  Node* node = impl_->item(gallery);
  if (!node || node->item_kind != Item_Kind::gallery) return false;
  // A negative spacing becomes 0.
  node->group_spacing = std::max(0, pixels);
  return true;
}

bool Ribbon::set_gallery_show_texts(int gallery, bool shown) {
  Node* node = impl_->item(gallery);
  if (!node || node->item_kind != Item_Kind::gallery) return false;
  node->show_texts = shown;
  return true;
}

int Ribbon::add_category(int gallery) {
  Node* node = impl_->item(gallery);
  if (!node || node->item_kind != Item_Kind::gallery) return 0;
  int id = impl_->new_node(Node_Kind::category);
  impl_->find(id)->parent = gallery;
  // Categories come before the gallery's links, which show below the pictures.
  auto& children = impl_->item(gallery)->children;
  auto first_link = std::find_if(children.begin(), children.end(),
                                 [this](int child) { return impl_->find(child, Node_Kind::link); });
  // With children category, category, link the new one goes in at index 2. Without links the
  // search gives the end, so it is appended. As link() also appends, categories stay in front.
  children.insert(first_link, id);
  impl_->changed();
  return id;
}

std::vector<int> Ribbon::categories(int gallery) const {
  const Node* node = impl_->item(gallery);
  std::vector<int> result;
  if (!node || node->item_kind != Item_Kind::gallery) return result;
  for (int child : node->children)
    if (impl_->find(child, Node_Kind::category)) result.push_back(child);
  return result;
}

bool Ribbon::set_header_visible(int category, bool shown) {
  Node* node = impl_->find(category, Node_Kind::category);
  if (!node) return false;
  node->header_visible = shown;
  impl_->changed();
  return true;
}

bool Ribbon::header_visible(int category) const {
  const Node* node = impl_->find(category, Node_Kind::category);
  return node && node->header_visible;
}

bool Ribbon::set_category_text(int category, Gallery_Text kind) {
  Node* node = impl_->find(category, Node_Kind::category);
  if (!node) return false;
  node->text_kind = kind;
  impl_->changed();
  return true;
}

bool Ribbon::set_category_image_position(int category, Image_Position position) {
  Node* node = impl_->find(category, Node_Kind::category);
  if (!node) return false;
  node->image_position = position;
  impl_->changed();
  return true;
}

bool Ribbon::set_category_images(int category, const Image_List* images) {
  Node* node = impl_->find(category, Node_Kind::category);
  if (!node) return false;
  // Only the pointer is kept, so the list must outlive its use by this category.
  node->images = images;
  impl_->changed();
  return true;
}

// An entry is a child of its category and is erased with it. Entries keep the order in which they
// were added.
int Ribbon::add_entry(int category) {
  if (!impl_->find(category, Node_Kind::category)) return 0;
  int id = impl_->new_node(Node_Kind::entry);
  impl_->find(id)->parent = category;
  impl_->find(category)->children.push_back(id);
  impl_->changed();
  return id;
}

std::vector<int> Ribbon::entries(int category) const {
  const Node* node = impl_->find(category, Node_Kind::category);
  return node ? node->children : std::vector<int>{};
}

bool Ribbon::set_entry_image(int entry, int index) {
  Node* node = impl_->find(entry, Node_Kind::entry);
  if (!node) return false;
  node->image = index;
  impl_->changed();
  return true;
}

bool Ribbon::set_entry_glyph(int entry, const QPixmap& glyph) {
  Node* node = impl_->find(entry, Node_Kind::entry);
  if (!node) return false;
  // An entry has one picture and keeps it in the field that items use for their small one.
  node->small_glyph = glyph;
  impl_->changed();
  return true;
}

// Climbs from the entry over its category to the gallery to learn the selection mode. Deselecting
// touches no other entry, so a single-selection gallery can end up with none selected. No handler
// is fired.
bool Ribbon::set_selected(int entry, bool is_selected) {
  Node* node = impl_->find(entry, Node_Kind::entry);
  if (!node) return false;
  const Node* category = impl_->find(node->parent);
  const Node* gallery = category ? impl_->find(category->parent) : nullptr;
  if (is_selected && gallery && gallery->selection == Selection_Mode::single) {
    // The limit of one holds for the whole gallery, so the entries of all its categories are
    // deselected, not just those next to this one.
    for (int cat : gallery->children)
      if (Node* other_category = impl_->find(cat, Node_Kind::category))
        for (int other : other_category->children) impl_->find(other)->selected = false;
  }
  node->selected = is_selected;
  impl_->changed();
  return true;
}

bool Ribbon::selected(int entry) const {
  const Node* node = impl_->find(entry, Node_Kind::entry);
  return node && node->selected;
}

// Removes the categories and their entries; the links below the pictures stay.
bool Ribbon::clear_gallery(int gallery) {
  std::vector<int> list = categories(gallery);
  if (!impl_->item(gallery) || impl_->item(gallery)->item_kind != Item_Kind::gallery) return false;
  // The list is a copy, because each erase() changes the gallery's children.
  for (int category : list) impl_->erase(category);
  impl_->changed();
  return true;
}

int Ribbon::app_menu() const { return impl_->app_id; }

void Ribbon::set_app_button_text(std::u16string_view text) {
  impl_->app_text = to_qstring(text);
  impl_->changed();
}

void Ribbon::set_app_pane_header(std::u16string_view header) { impl_->pane_header = to_qstring(header); }

// These entries are plain records, not nodes: they have no id and are known by their index, which
// counts from 0 in the order added. An index holds until clear_app_entries().
int Ribbon::add_app_entry(std::u16string_view display, std::u16string_view full, bool pinned) {
  impl_->app_entries.push_back({to_qstring(display), to_qstring(full), pinned});
  return static_cast<int>(impl_->app_entries.size()) - 1;
}

void Ribbon::clear_app_entries() { impl_->app_entries.clear(); }
int Ribbon::app_entry_count() const { return static_cast<int>(impl_->app_entries.size()); }

// An index out of range counts as not pinned.
bool Ribbon::app_entry_pinned(int index) const {
  return index >= 0 && index < app_entry_count() && impl_->app_entries[index].pinned;
}

void Ribbon::set_app_pins_shown(bool shown) { impl_->pins_shown = shown; }
// There is one handler; setting another replaces it, and an empty function takes it away.
void Ribbon::on_app_entry_click(std::function<void(int)> event) { impl_->app_entry_click = std::move(event); }
void Ribbon::on_app_entry_pin(std::function<void(int, bool)> event) { impl_->app_entry_pin = std::move(event); }

bool Ribbon::show_app_menu() {
  if (!impl_->app_menu_and_qat) return false;
  impl_->open_app_menu();
  // Reports whether a popup is open afterwards rather than assuming that the call above opened
  // one.
  return impl_->popup_open != nullptr;
}

// Passing 0 leaves the ribbon without a help button; erase() does the same when the item is
// removed.
bool Ribbon::set_help_button(int item) {
  if (item != 0 && !impl_->item(item)) return false;
  impl_->help_item = item;
  impl_->changed();
  return true;
}

int Ribbon::qat() const { return impl_->qat_id; }

void Ribbon::set_app_menu_and_qat_shown(bool shown) {
  impl_->app_menu_and_qat = shown;
  impl_->changed();
}

bool Ribbon::app_menu_and_qat_shown() const { return impl_->app_menu_and_qat; }

void Ribbon::set_qat_below(bool below) {
  impl_->qat_is_below = below;
  impl_->changed();
}

bool Ribbon::qat_below() const { return impl_->qat_is_below; }

void Ribbon::set_minimised(bool minimised) {
  // Without a change there is no layout, and a panel open as a popup stays open.
  if (impl_->is_minimised == minimised) return;
  impl_->is_minimised = minimised;
  // A panel still open as a popup belongs to the state being left.
  if (impl_->panel_popup) impl_->panel_popup->hide();
  impl_->changed();
}

bool Ribbon::minimised() const { return impl_->is_minimised; }
void Ribbon::set_texts(const Ribbon_Texts& texts) { impl_->texts = texts; }

// A tip shows nothing until set_tip() gives it to an item. Several items may share one.
int Ribbon::add_tip() { return impl_->new_node(Node_Kind::tip); }

bool Ribbon::set_tip(int item, int tip) {
  Node* node = impl_->item(item);
  if (!node || (tip != 0 && !impl_->find(tip, Node_Kind::tip))) return false;
  node->tip = tip;
  impl_->changed();
  return true;
}

int Ribbon::tip_of(int item) const {
  const Node* node = impl_->item(item);
  // erase() does not clear the id of a removed tip from the items that used it, so the tip is
  // looked up here; a stale id gives 0.
  return node && impl_->find(node->tip, Node_Kind::tip) ? node->tip : 0;
}

bool Ribbon::set_tip_title(int tip, std::u16string_view title) {
  Node* node = impl_->find(tip, Node_Kind::tip);
  if (!node) return false;
  // The title is kept in the caption field, so caption() with a tip's id reads it as well.
  node->caption = to_qstring(title);
  impl_->changed();
  return true;
}

std::u16string Ribbon::tip_title(int tip) const {
  const Node* node = impl_->find(tip, Node_Kind::tip);
  return node ? node->caption.toStdU16String() : std::u16string();
}

bool Ribbon::set_tip_glyph(int tip, const QPixmap& glyph) {
  Node* node = impl_->find(tip, Node_Kind::tip);
  if (!node) return false;
  node->tip_glyph = glyph;
  impl_->changed();
  return true;
}

QPixmap Ribbon::tip_glyph(int tip) const {
  const Node* node = impl_->find(tip, Node_Kind::tip);
  return node ? node->tip_glyph : QPixmap();
}

bool Ribbon::set_tip_description(int tip, std::u16string_view text) {
  Node* node = impl_->find(tip, Node_Kind::tip);
  if (!node) return false;
  node->description = to_qstring(text);
  impl_->changed();
  return true;
}

std::u16string Ribbon::tip_description(int tip) const {
  const Node* node = impl_->find(tip, Node_Kind::tip);
  return node ? node->description.toStdU16String() : std::u16string();
}

bool Ribbon::set_tip_footer(int tip, std::u16string_view text, const QColor& colour) {
  Node* node = impl_->find(tip, Node_Kind::tip);
  if (!node) return false;
  node->footer = to_qstring(text);
  node->footer_colour = colour;
  impl_->changed();
  return true;
}

QString Ribbon::tool_tip(int item) const {
  const Node* node = impl_->item(item);
  return node ? impl_->tool_tip(*node) : QString();
}

void Ribbon::set_ribbon_font(int index, const QFont& font) {
  // There are three ribbon fonts, 0 to 2; any other index is ignored here and gives a default
  // QFont in ribbon_font().
  if (index < 0 || index > 2) return;
  impl_->fonts[index] = font;
  impl_->changed();
}

QFont Ribbon::ribbon_font(int index) const {
  return index >= 0 && index <= 2 ? impl_->fonts[index] : QFont();
}

void Ribbon::set_app_menu_font(const QFont& font) { impl_->app_font = font; }
void Ribbon::set_menu_font(const QFont& font) { impl_->menu_font = font; }

void Ribbon::set_scheme(std::string_view name, Ribbon_Accent accent) {
  impl_->scheme_colours = ribbon_scheme(name, accent);
  impl_->changed();
  // The ribbon paints its own background from the scheme, so it needs a repaint even where the
  // layout moves nothing.
  update();
}

// The reference leads to the ribbon's own copy: a later set_scheme() changes what it shows, and it
// ends with the ribbon.
const Ribbon_Scheme& Ribbon::scheme() const { return impl_->scheme_colours; }

void Ribbon::set_image_lists(const Image_List* small, const Image_List* large) {
  // Only the pointers are kept. The lists stay the caller's and must live as long as the ribbon
  // uses them.
  impl_->small_list = small;
  impl_->large_list = large;
  impl_->changed();
}

const Image_List* Ribbon::image_list(bool large) const {
  return large ? impl_->large_list : impl_->small_list;
}

// Each id has one handler: setting another replaces it, and an empty function takes it away. Kinds
// other than items, entries and groups are refused.
bool Ribbon::on_click(int id, Id_Event event) {
  Node* node = impl_->find(id);
  if (!node || (node->kind != Node_Kind::item && node->kind != Node_Kind::entry &&
                node->kind != Node_Kind::group))
    return false;
  node->click = std::move(event);
  return true;
}

bool Ribbon::on_context(int id, Point_Event event) {
  Node* node = impl_->find(id);
  if (!node || (node->kind != Node_Kind::entry && node->kind != Node_Kind::item)) return false;
  node->context = std::move(event);
  return true;
}

bool Ribbon::on_popup(int id, Id_Event event) {
  Node* node = impl_->find(id);
  // A bar is a container but does not pop up, so it is refused although is_container() accepts it.
  // The same test guards on_close_up().
  if (!node || !impl_->is_container(*node) || node->kind == Node_Kind::bar) return false;
  node->popup = std::move(event);
  return true;
}

bool Ribbon::on_close_up(int id, Id_Event event) {
  Node* node = impl_->find(id);
  if (!node || !impl_->is_container(*node) || node->kind == Node_Kind::bar) return false;
  node->close_up = std::move(event);
  return true;
}

// Takes the same path as a user's click, including the change of the down state. True means that
// the item exists and is enabled, not that a handler ran.
bool Ribbon::click(int item) {
  const Node* node = impl_->item(item);
  if (!node || !node->enabled) return false;
  impl_->user_click(item);
  return true;
}

QWidget* Ribbon::link_widget(int link) const {
  // The key holds more than the link, so one link can have several widgets; the first one still
  // alive is returned.
  for (const auto& [key, widget] : impl_->link_widgets)
    if (key.second == link && widget) return widget;
  return nullptr;
}

QWidget* Ribbon::tab_row() const { return impl_->tabs_widget; }

int Ribbon::tab_at(QPoint local) const {
  // The point is in the ribbon's coordinates, while the tab row expects its own.
  return impl_->tabs_widget->tab_at(impl_->tabs_widget->mapFrom(this, local));
}

// Moves by half the visible width, but at least 40 pixels. With a panel of 428 the view is 400
// wide; groups 700 wide then allow offsets from 0 to 300, so steps to the right give 200, then
// 300, then false.
bool Ribbon::scroll_groups(int step) {
  if (!impl_->clipped) return false;
  int width = impl_->groups_area->width();
  int view = impl_->panel->width() - 2 * 14;
  int offset = std::clamp(impl_->scroll_offset + step * std::max(40, view / 2), 0,
                          std::max(0, width - view));
  if (offset == impl_->scroll_offset) return false;
  impl_->scroll_offset = offset;
  // Only the panel is laid out again, since the tabs and the model have not changed.
  impl_->layout_panel();
  return true;
}

bool Ribbon::groups_clipped() const { return impl_->clipped; }

QWidget* Ribbon::open_popup() const { return impl_->popup_open; }

void Ribbon::close_popups() {
  impl_->close_popups();
  // The panel of a minimised ribbon opens in a popup with its own field, so it is hidden
  // separately.
  if (impl_->panel_popup) impl_->panel_popup->hide();
}

void Ribbon::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Runs even between begin_update() and end_update(), because the widgets must fit the new size
  // at once.
  impl_->relayout();
}

void Ribbon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), impl_->scheme_colours.window);
}

QSize Ribbon::sizeHint() const {
  const Ribbon_Metrics& m = impl_->metrics;
  // The panel adds no height while minimised, nor does the quick access row while it is switched
  // off.
  int height = m.tab_row + (impl_->is_minimised ? 0 : m.panel) + (impl_->app_menu_and_qat ? m.qat_row : 0);
  return {600, height};
}

// The width may shrink to 100 whatever the groups need; groups that do not fit are reached by
// scroll_groups(). The height is fixed by the rows shown.
QSize Ribbon::minimumSizeHint() const { return {100, sizeHint().height()}; }
