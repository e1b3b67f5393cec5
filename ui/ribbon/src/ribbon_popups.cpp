// Popups of the ribbon: menus built from links when they open, gallery drop-downs, the
// application menu, the minimised ribbon's page, and the menus of the quick access toolbar.
// Every popup returns at once; handlers run from the event loop.

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

#include <algorithm>

#include "ribbon_impl.h"
#include "ribbon_widgets.h"

namespace {

// A hosted control shown in a menu: it borrows the control while the menu is open.
class Hosted_Action : public QWidgetAction {
 public:
  // The weak copy of impl->alive is taken here, so deleteWidget can later tell whether the ribbon
  // is still there without keeping it alive.
  Hosted_Action(Ribbon::Impl* impl, int item, QObject* parent)
      : QWidgetAction(parent), impl_(impl), alive_(impl->alive), item_(item) {}

 protected:
  // Builds the frame that holds the control while the menu has this action. Font and refresh come
  // before sizeHint, so the minimum size is measured from the frame as it will be shown.
  QWidget* createWidget(QWidget* parent) override {
    auto* frame = new Hosted_Frame(impl_, item_, 0, parent);
    frame->setFont(impl_->menu_font);
    frame->refresh();
    frame->setMinimumSize(frame->sizeHint());
    return frame;
  }
  // Gives the control back before the frame goes, because deleting a widget deletes its children
  // too. The alive_ test must come first: impl_ is a plain pointer and may not be touched once the
  // ribbon is gone.
  void deleteWidget(QWidget* widget) override {
    // Without the ribbon the control goes with its frame.
    if (!alive_.expired()) impl_->restore_hosted(widget);
    // Deletion waits for the event loop, so the frame outlives the menu code that is calling here.
    widget->deleteLater();
  }

 private:
  Ribbon::Impl* impl_;
  std::weak_ptr<const bool> alive_;
  int item_;
};

// A gallery's pictures inside a menu.
class Gallery_Action : public QWidgetAction {
 public:
  Gallery_Action(Ribbon::Impl* impl, int gallery, QObject* parent)
      : QWidgetAction(parent), impl_(impl), gallery_(gallery) {}

 protected:
  // arrange must run before sizeHint, which just returns the size arrange worked out. The vertical
  // bar's width is added because the horizontal bar is switched off, and a bar over the pictures
  // would cut the last column. Height stops at 320: a view 500 high scrolls inside 320, one 200
  // high gets 200.
  QWidget* createWidget(QWidget* parent) override {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* view = new Gallery_View(impl_, gallery_, scroll);
    view->arrange(0);
    scroll->setWidget(view);
    scroll->setFixedSize(view->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width(),
                         std::min(view->sizeHint().height(), 320));
    return scroll;
  }

 private:
  Ribbon::Impl* impl_;
  int gallery_;
};

// The window that carries the ribbon's page while the ribbon is minimised. It borrows the page, so
// hiding it must hand the page back. It does so in hideEvent, which also covers a popup Qt closes
// by itself, for instance after a click outside it.
class Panel_Popup : public QFrame {
 public:
  Panel_Popup(Ribbon::Impl* impl, QWidget* parent) : QFrame(parent, Qt::Popup), impl_(impl) {
    setAutoFillBackground(true);
  }

 protected:
  void hideEvent(QHideEvent* event) override {
    QFrame::hideEvent(event);
    impl_->panel_popup_closed();
  }

 private:
  Ribbon::Impl* impl_;
};

// The global point at the widget's lower left corner, or the mouse position when there is no
// widget to hang the popup from.
QPoint below_of(QWidget* widget) {
  return widget ? widget->mapToGlobal(QPoint(0, widget->height())) : QCursor::pos();
}

}  // namespace

// Menus and the application menu in the scheme's colours (the style draws them, and the texts and
// buttons inside them, from the palette).
static void style_popup(QWidget* popup, const Ribbon_Scheme& s, const QFont& font) {
  // Starts from the popup's own palette, so the roles not named here keep their colours.
  QPalette palette = popup->palette();
  palette.setColor(QPalette::Window, s.menu);
  palette.setColor(QPalette::Base, s.menu);
  palette.setColor(QPalette::WindowText, s.text);
  palette.setColor(QPalette::Text, s.text);
  palette.setColor(QPalette::ButtonText, s.text);
  palette.setColor(QPalette::Highlight, s.hot);
  palette.setColor(QPalette::HighlightedText, s.text);
  // A setColor without a colour group writes the active, inactive and disabled groups alike, so
  // the disabled colours must come after the general ones or they would be overwritten.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, s.text_disabled);
  palette.setColor(QPalette::Disabled, QPalette::Text, s.text_disabled);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, s.text_disabled);
  popup->setPalette(palette);
  popup->setFont(font);
}

// Qt measures a menu by its items only, so a section caption longer than every item would be
// cut: the menu gets at least the width an item with that caption would give it.
static void fit_section_caption(QMenu* menu, const QString& caption) {
  // Asks the style how wide a normal item with this text would be, then adds what surrounds an
  // item: the panel's extra size, the frame on both sides and the contents margins. The menu's
  // font must be set before this call, as the text is measured with it.
  QStyleOptionMenuItem option;
  option.initFrom(menu);
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.text = caption;
  option.font = menu->font();
  option.fontMetrics = QFontMetrics(menu->font());
  // With TextShowMnemonic an "&" that marks a shortcut letter is not counted as a character of its
  // own.
  const QSize text = option.fontMetrics
                         .boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, caption)
                         .size();
  const QStyle* style = menu->style();
  const int item = style->sizeFromContents(QStyle::CT_MenuItem, &option, text, menu).width();
  QStyleOption frame_option;
  frame_option.initFrom(menu);
  // An empty content size leaves just what the style itself adds around a menu.
  const int panel = style->sizeFromContents(QStyle::CT_Menu, &frame_option, QSize(0, 0), menu).width();
  const int frame = style->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu) +
                    style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
  // The larger value wins, so a menu with several captions ends up fitting the widest: after 180,
  // a caption that needs 150 changes nothing.
  const QMargins margins = menu->contentsMargins();
  menu->setMinimumWidth(std::max(menu->minimumWidth(), item + panel + 2 * frame + margins.left() +
                                                           margins.right()));
}

// The popup open now, for tools that picture it; with the others still open, for close_popups.
void Ribbon::Impl::adopt_popup(QWidget* popup) {
  // The QPointers turn null when their widgets are deleted. Dropping those on each call keeps the
  // list from growing with every popup opened.
  popup_open = popup;
  std::erase_if(open_popups, [](const QPointer<QWidget>& open) { return open.isNull(); });
  open_popups.emplace_back(popup);
}

// The newest first: a menu opened from the application menu closes before it.
void Ribbon::Impl::close_popups() {
  // The list is emptied into a local one first, since closing a popup runs hide handlers, and
  // these may open or close others while the loop is running. The QPointer test skips a popup that
  // was deleted on the way, the visibility test one that has already closed.
  std::vector<QPointer<QWidget>> open;
  open.swap(open_popups);
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (QWidget* popup = *it; popup && popup->isVisible()) popup->close();
}

// Queues the handler on the ribbon widget and returns before it runs. Qt drops the call if that
// widget is destroyed first, so handlers may capture the Impl, but not a popup, which can be gone
// by then.
void Ribbon::Impl::post(std::function<void()> handler) {
  QMetaObject::invokeMethod(self, std::move(handler), Qt::QueuedConnection);
}

// Closing comes first, so the command starts with the adopted popups shut, and it runs after the
// current mouse or key handler has returned. It may therefore open a dialog or rebuild the ribbon
// without pulling widgets from under their own event code.
void Ribbon::Impl::run_picked(std::function<void()> command) {
  close_popups();
  post(std::move(command));
}

void Ribbon::Impl::pick(int item_id) {
  run_picked([this, item_id] { user_click(item_id); });
}

// For a checkable action, checked is the state after the click. The command is copied into the
// posted call because the action, and the connection holding the original, may be deleted with the
// menu before the call runs. The ribbon is the connection's context, so the connection ends with
// it.
void Ribbon::Impl::on_pick(QAction* action, std::function<void(bool checked)> command) {
  QObject::connect(action, &QAction::triggered, self, [this, command = std::move(command)](bool checked) {
    run_picked([command, checked] { command(checked); });
  });
}

// Takes an id and looks it up afresh, since the node may have been removed while its popup was
// open; then nothing fires.
void Ribbon::Impl::popup_closed(int id) {
  if (Node* node = find(id)) fire(node->close_up, id);
}

// Appends one entry for each visible link of the container, in link order, and clears nothing, so
// callers can add to a menu that already has entries. Submenus are left empty until they are about
// to show. An unknown container adds nothing.
void Ribbon::Impl::fill_menu(QMenu* menu, int container) {
  if (!find(container)) return;
  std::vector<int> list = self->links(container);
  for (int link_id : list) {
    const Node* link = find(link_id, Node_Kind::link);
    const Node* node = link ? item(link->item) : nullptr;
    // A link and its item are hidden separately, and either one is enough to leave the entry out.
    if (!node || !link->visible || !node->visible) continue;
    int item_id = link->item;
    // No separator is put at the very top of a menu. For a gallery's links the pictures already
    // count as an entry, so a group that starts at the first link is still set apart from them.
    if (link->begin_group && !menu->isEmpty()) menu->addSeparator();
    QIcon icon(node->enabled ? item_pixmap(*node, false) : greyed(item_pixmap(*node, false)));
    // A sub_item opens its own links, so it is its own drop target; other kinds use the one set on
    // the node.
    int drop = node->item_kind == Item_Kind::sub_item ? item_id : node->drop;
    const Node* drop_node = find(drop);
    switch (node->item_kind) {
      case Item_Kind::button:
      case Item_Kind::sub_item: {
        // A button with a menu attached becomes a submenu, and choosing it opens that menu instead
        // of clicking the button. A button whose target is a gallery, or no longer exists, falls
        // through to the plain action below.
        if (drop_node && (drop_node->kind == Node_Kind::menu || drop == item_id)) {
          QMenu* sub = menu->addMenu(icon, node->caption);
          style_popup(sub, scheme_colours, menu_font);
          sub->setEnabled(node->enabled);
          // Rebuilds the submenu each time it opens. The popup handler fires between clearing and
          // filling, so links it adds or removes already show in this opening. The target is
          // looked up by id because it may have gone since the parent menu was built.
          QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub, drop] {
            sub->clear();
            if (Node* target = find(drop)) fire(target->popup, drop);
            fill_menu(sub, drop);
          });
          QObject::connect(sub, &QMenu::aboutToHide, sub, [this, drop] { popup_closed(drop); });
          break;
        }
        QAction* action = menu->addAction(icon, node->caption);
        action->setEnabled(node->enabled);
        // Only the two checked styles get a check mark; for the others the down state is not
        // shown.
        bool checkable = node->style == Button_Style::checked || node->style == Button_Style::checked_drop_down;
        action->setCheckable(checkable);
        action->setChecked(checkable && node->down);
        if (!node->shortcut.isEmpty()) {
          // Shown only: the ribbon runs shortcuts itself, once, for the whole window.
          action->setShortcut(node->shortcut);
          action->setShortcutContext(Qt::WidgetShortcut);
        }
        action->setStatusTip(node->status_tip);
        action->setToolTip(node->hint);
        // The action's own check state is ignored; the click goes through user_click by id.
        on_pick(action, [this, item_id](bool) { user_click(item_id); });
        break;
      }
      case Item_Kind::separator:
        // A captioned separator needs fit_section_caption as well, as the menu's width does not
        // otherwise allow for the caption.
        if (node->show_caption && !node->caption.isEmpty()) {
          menu->addSection(node->caption);
          fit_section_caption(menu, node->caption);
        } else
          menu->addSeparator();
        break;
      // Plain text is a disabled action, so it can be read but not picked.
      case Item_Kind::static_text: {
        QAction* action = menu->addAction(node->caption);
        action->setEnabled(false);
        break;
      }
      // The pictures must be added before the recursive call, so that the linked items land below
      // them in the same menu.
      case Item_Kind::gallery: {
        menu->addAction(new Gallery_Action(this, item_id, menu));
        fill_menu(menu, item_id);  // its linked items below the pictures
        break;
      }
      // Item kinds without a menu form of their own are shown through their real control in a
      // frame.
      default: menu->addAction(new Hosted_Action(this, item_id, menu)); break;
    }
  }
}

// Looks the container up again after its popup handler, which may have removed it, and uses no
// node pointer from before that call. fire_popup is false when the caller wants the menu without
// that event.
void Ribbon::Impl::open_menu(int container, QPoint global, QWidget* below, bool fire_popup) {
  Node* node = find(container);
  if (!node) return;
  if (fire_popup) fire(node->popup, container);  // the handler may rebuild the links
  if (!find(container)) return;
  auto* menu = new QMenu(below ? below : self);
  style_popup(menu, scheme_colours, menu_font);
  fill_menu(menu, container);
  // The menu is still emitting this signal, so it may not be deleted on the spot. The close event
  // goes out by container id, which works even if the node has been removed.
  QObject::connect(menu, &QMenu::aboutToHide, self, [this, container, menu] {
    menu->deleteLater();
    popup_closed(container);
  });
  adopt_popup(menu);
  menu->popup(global);
}

// Chooses what to open: a sub_item or a gallery opens itself, other items open the target they
// name. Disabled or unknown items open nothing. The position is worked out first, before a popup
// handler can move or delete the widget below.
void Ribbon::Impl::open_menu_of(int item_id, QWidget* below) {
  const Node* node = item(item_id);
  if (!node || !node->enabled) return;
  QPoint at = below_of(below);
  if (node->item_kind == Item_Kind::sub_item) {
    open_menu(item_id, at, below, true);
    return;
  }
  if (node->item_kind == Item_Kind::gallery) {
    open_gallery(item_id, at, below);
    return;
  }
  const Node* target = find(node->drop);
  if (!target) return;
  // Targets other than menus go to open_gallery, which checks the kind itself and ignores whatever
  // is not a gallery.
  if (target->kind == Node_Kind::menu)
    open_menu(node->drop, at, below, true);
  else
    open_gallery(node->drop, at, below);
}

// Accepts menus and sub_items; other nodes give false. True means the id was of a fitting kind:
// the popup handler may still have removed the node, in which case no menu appears.
bool Ribbon::popup(int menu, QPoint global) {
  const Node* node = impl_->find(menu);
  if (!node || !(node->kind == Node_Kind::menu || (node->kind == Node_Kind::item && node->item_kind == Item_Kind::sub_item)))
    return false;
  impl_->open_menu(menu, global, nullptr, true);
  return true;
}

bool Ribbon::drop_down(int button) {
  const Node* node = impl_->item(button);
  if (!node || !impl_->is_drop_down(*node)) return false;
  // An item can be linked in several places, so the popup hangs from the first link whose widget
  // is visible. With none visible it opens at the mouse position.
  QWidget* shown = nullptr;
  for (int link : node->links_of)
    if (QWidget* widget = link_widget(link); widget && widget->isVisible()) {
      shown = widget;
      break;
    }
  impl_->open_menu_of(button, shown);
  return impl_->popup_open != nullptr;
}

// --- galleries

void Ribbon::Impl::open_gallery(int gallery, QPoint global, QWidget*) {
  // Like open_menu, it fires the popup handler first and then checks again that the gallery
  // exists. The popup reads the entries and links in its constructor, so changes made by the
  // handler are included.
  Node* node = item(gallery);
  if (!node || node->item_kind != Item_Kind::gallery) return;
  fire(node->popup, gallery);
  if (!item(gallery)) return;
  auto* popup = new Gallery_Popup(this, gallery, self);
  popup->adjustSize();
  QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Keeps the popup on the screen, using the width and height that adjustSize has just set. With a
  // screen from 0 to 1919 and a popup 300 wide, x = 1800 becomes 1619. std::clamp needs its lower
  // bound not above its upper one, hence the inner std::max: a popup 2500 wide would give -581,
  // and 0 is used instead.
  QPoint at(std::clamp(global.x(), screen.left(), std::max(screen.left(), screen.right() - popup->width())),
            std::clamp(global.y(), screen.top(), std::max(screen.top(), screen.bottom() - popup->height())));
  popup->move(at);
  adopt_popup(popup);
  popup->show();
}

// Stacks the scrolled pictures above one button for each visible linked item. What is shown is
// fixed here, so each opening makes a new popup.
Gallery_Popup::Gallery_Popup(Ribbon::Impl* impl, int gallery, QWidget* parent)
    : QFrame(parent, Qt::Popup), impl_(impl), gallery_(gallery) {
  setFrameShape(QFrame::Box);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, impl->scheme_colours.menu);
  palette.setColor(QPalette::WindowText, impl->scheme_colours.panel_edge);
  setPalette(palette);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  // Ties the frame's size to its layout's size hint, so it always fits its contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_ = new Gallery_View(impl, gallery, scroll_);
  // arrange sizes the view and fills in its size hint; the lines below rely on both. As the widget
  // is not resizable by the scroll area, the view keeps that size, and a gallery higher than 360
  // scrolls.
  view_->arrange(0);
  scroll_->setWidget(view_);
  scroll_->setWidgetResizable(false);
  int bar = scroll_->verticalScrollBar()->sizeHint().width();
  scroll_->setFixedSize(view_->sizeHint().width() + bar, std::min(view_->sizeHint().height(), 360));
  layout->addWidget(scroll_);
  for (int link_id : impl->self->links(gallery)) {
    const Node* link = impl->find(link_id, Node_Kind::link);
    const Node* node = link ? impl->item(link->item) : nullptr;
    if (!node || !link->visible || !node->visible) continue;
    // A line is drawn even before the first link, since the pictures are always above it.
    if (link->begin_group) {
      auto* line = new QFrame(this);
      line->setFrameShape(QFrame::HLine);
      layout->addWidget(line);
    }
    auto* button = new Ribbon_Button(impl, link->item, 0, Link_Size::small_text, this);
    button->setFont(impl->menu_font);
    button->refresh();
    button->setMinimumHeight(impl->metrics.row);
    button->set_in_popup(true);
    layout->addWidget(button);
  }
  // The view takes the focus so that arrow keys work as soon as the popup opens.
  view_->setFocus();
}

// However the popup is closed, it ends here. Deletion is deferred because Qt is still delivering
// this event to it.
void Gallery_Popup::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  deleteLater();
  impl_->popup_closed(gallery_);
}

// Mouse tracking brings move events with no button down, which the hot entry depends on. The font
// is set here because arrange measures captions with it.
Gallery_View::Gallery_View(Ribbon::Impl* impl, int gallery, QWidget* parent)
    : QWidget(parent), impl_(impl), gallery_(gallery) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setFont(impl->menu_font);
}

// One size for all cells of a category, so they line up in columns. A 32x32 picture with a 50 wide
// caption in a 16 high font gives 58x58 with the text above or below (50 + 8 by 32 + 2 + 16 + 8),
// and 96x40 with it beside (32 + 6 + 50 + 8 by 32 + 8). Hidden entries are measured too.
QSize Gallery_View::cell_size(const Node& category) const {
  QSize image = image_list_size(category.images);
  // Without an image list the largest entry picture sets the size, and 32x32 stands in if none has
  // a picture.
  if (!category.images) {
    image = QSize(0, 0);
    for (int entry : category.children)
      if (const Node* node = impl_->find(entry)) image = image.expandedTo(impl_->entry_pixmap(*node).size());
    if (image.isEmpty()) image = QSize(32, 32);
  }
  const Node* gallery = impl_->item(gallery_);
  bool texts = gallery && gallery->show_texts && category.text_kind != Gallery_Text::none;
  // The 8 added to each dimension is the 4 pixel padding per side that paintEvent takes off again;
  // change both together.
  if (!texts) return image + QSize(8, 8);
  QFontMetrics metrics(font());
  int text_width = 0;
  for (int entry : category.children) {
    const Node* node = impl_->find(entry);
    if (!node) continue;
    text_width = std::max(text_width, metrics.horizontalAdvance(node->caption));
    if (category.text_kind == Gallery_Text::caption_and_description)
      text_width = std::max(text_width, metrics.horizontalAdvance(node->description));
  }
  // Longer texts do not widen the cell; paintEvent shortens them with an ellipsis.
  text_width = std::min(text_width, 160);
  int lines = category.text_kind == Gallery_Text::caption_and_description ? 2 : 1;
  int text_height = lines * metrics.height();
  bool beside = category.image_position == Image_Position::left || category.image_position == Image_Position::right;
  if (beside) return {image.width() + 6 + text_width + 8, std::max(image.height(), text_height) + 8};
  return {std::max(image.width(), text_width) + 8, image.height() + 2 + text_height + 8};
}

// Lays out headers and cells from top to bottom and must run again after entries, visibility or
// texts change, since painting and hit tests use the stored rectangles. Three columns of 40x40
// cells start at x = 2, 44 and 86 and make the view 3 * 42 + 2 = 128 wide. The width passed in is
// a lower limit; 0 leaves it to the contents.
void Gallery_View::arrange(int width) {
  cells_.clear();
  headers_.clear();
  const Node* gallery = impl_->item(gallery_);
  if (!gallery) return;
  QFontMetrics metrics(font());
  int header = metrics.height() + 6;
  int columns = std::max(1, gallery->columns);
  int y = 0;
  int widest = 0;
  for (int category_id : gallery->children) {
    const Node* category = impl_->find(category_id, Node_Kind::category);
    if (!category || !category->visible) continue;
    if (category->header_visible) {
      // The width is left at 0 because the widest category is known only after the loop; it is
      // filled in below.
      headers_.push_back({category_id, QRect(0, y, 0, header)});
      y += header;
    }
    QSize cell = cell_size(*category);
    widest = std::max(widest, columns * (cell.width() + 2) + 2);
    int column = 0;
    y += 2;
    for (int entry_id : category->children) {
      const Node* entry = impl_->find(entry_id, Node_Kind::entry);
      if (!entry || !entry->visible) continue;
      cells_.push_back({entry_id, QRect(2 + column * (cell.width() + 2), y, cell.width(), cell.height())});
      if (++column == columns) {
        column = 0;
        y += cell.height() + 2;
      }
    }
    // A full last row has already moved y on, so only a started one is added. With three columns
    // and 40 high cells, five entries end at 2 + 42 + 42 = 86.
    if (column != 0) y += cell.height() + 2;
    y += gallery->group_spacing;
  }
  width_ = std::max(width, widest);
  for (auto& header_rect : headers_) header_rect.rect.setWidth(width_);
  height_ = std::max(y, 8);
  // The keyboard position is kept across layouts and starts at the first entry.
  if (!current_ && !cells_.empty()) current_ = cells_.front().entry;
  resize(width_, height_);
  update();
}

QSize Gallery_View::sizeHint() const { return {width_, height_}; }

// Returns 0 on headers and in the gaps between cells, so callers treat 0 as no entry.
int Gallery_View::entry_at(QPoint local) const {
  for (const Cell& cell : cells_)
    if (cell.rect.contains(local)) return cell.entry;
  return 0;
}

QRect Gallery_View::entry_rect(int entry) const {
  for (const Cell& cell : cells_)
    if (cell.entry == entry) return cell.rect;
  return {};
}

// Draws from the rectangles of the last arrange but looks each node up again, so an entry or
// category removed since then is skipped.
void Gallery_View::paintEvent(QPaintEvent*) {
  const Ribbon_Scheme& s = impl_->scheme_colours;
  Ribbon_Painter faces(s);
  QPainter painter(this);
  painter.fillRect(rect(), s.menu);
  QFontMetrics metrics(font());
  for (const Header& header : headers_) {
    const Node* category = impl_->find(header.category);
    if (!category) continue;
    painter.fillRect(header.rect, s.group_caption);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(s.text);
    painter.drawText(header.rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, category->caption);
  }
  painter.setFont(font());
  for (const Cell& cell : cells_) {
    const Node* entry = impl_->find(cell.entry, Node_Kind::entry);
    const Node* category = entry ? impl_->find(entry->parent, Node_Kind::category) : nullptr;
    if (!entry || !category) continue;
    Button_Look look = entry->selected ? (cell.entry == hot_ ? Button_Look::checked_hot : Button_Look::checked)
                                       : (cell.entry == hot_ ? Button_Look::hot : Button_Look::normal);
    faces.draw(painter, cell.rect, Button_Part::small_face, look);
    // The dotted frame marks the entry that Enter or Space would pick, so it is drawn only while
    // the view has the focus.
    if (hasFocus() && cell.entry == current_) {
      painter.setPen(QPen(s.accent, 1, Qt::DotLine));
      painter.drawRect(cell.rect.adjusted(1, 1, -2, -2));
    }
    QPixmap picture = impl_->entry_pixmap(*entry);
    const Node* gallery = impl_->item(gallery_);
    bool texts = gallery && gallery->show_texts && category->text_kind != Gallery_Text::none;
    QRect inner = cell.rect.adjusted(4, 4, -4, -4);
    QSize image = picture.size();
    QRect image_rect;
    QRect text_rect;
    if (!texts) {
      // The +1 makes up for QRect::center rounding down on even sizes: a 32 wide area from 4 to 35
      // has its centre at 19, and 19 - 16 + 1 puts a 32 wide picture at 4, exactly filling it.
      image_rect = QRect(inner.center().x() - image.width() / 2 + 1, inner.center().y() - image.height() / 2 + 1,
                         image.width(), image.height());
    } else {
      switch (category->image_position) {
        case Image_Position::left:
          image_rect = QRect(inner.left(), inner.center().y() - image.height() / 2, image.width(), image.height());
          text_rect = inner.adjusted(image.width() + 6, 0, 0, 0);
          break;
        case Image_Position::right:
          // QRect::right is the last pixel inside, hence the +1: with right at 99 a 32 wide
          // picture starts at 68 and ends at 99.
          image_rect = QRect(inner.right() - image.width() + 1, inner.center().y() - image.height() / 2,
                             image.width(), image.height());
          text_rect = inner.adjusted(0, 0, -image.width() - 6, 0);
          break;
        case Image_Position::bottom:
          image_rect = QRect(inner.center().x() - image.width() / 2, inner.bottom() - image.height() + 1,
                             image.width(), image.height());
          text_rect = inner.adjusted(0, 0, 0, -image.height() - 2);
          break;
        case Image_Position::top:
          image_rect = QRect(inner.center().x() - image.width() / 2, inner.top(), image.width(), image.height());
          text_rect = inner.adjusted(0, image.height() + 2, 0, 0);
          break;
      }
    }
    if (!picture.isNull()) painter.drawPixmap(image_rect, picture);
    if (texts) {
      painter.setPen(s.text);
      bool beside = category->image_position == Image_Position::left || category->image_position == Image_Position::right;
      int align = (beside ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
      QString caption = metrics.elidedText(entry->caption, Qt::ElideRight, text_rect.width());
      if (category->text_kind == Gallery_Text::caption_and_description) {
        // The caption takes the upper half of the text area and the description the rest, so an
        // odd pixel goes to the lower part: 33 high splits into 16 and 17.
        QRect first = text_rect;
        first.setHeight(text_rect.height() / 2);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(first, align, caption);
        painter.setFont(font());
        // The description is toned towards the background: darker text in a dark scheme, lighter
        // text in a light one.
        painter.setPen(s.dark ? s.text.darker(130) : s.text.lighter(150));
        painter.drawText(text_rect.adjusted(0, first.height(), 0, 0), align,
                         metrics.elidedText(entry->description, Qt::ElideRight, text_rect.width()));
      } else {
        painter.drawText(text_rect, align, caption);
      }
    }
  }
}

void Gallery_View::mouseMoveEvent(QMouseEvent* event) {
  int entry = entry_at(event->position().toPoint());
  // Repaints when the mouse enters another cell, not on every move within the same one.
  if (entry != hot_) {
    hot_ = entry;
    update();
  }
  const Node* node = impl_->find(entry, Node_Kind::entry);
  // Setting an empty string clears the previous entry's tip, which would otherwise stay over gaps
  // and over entries without a description.
  setToolTip(node && !node->description.isEmpty() ? node->description : QString());
}

void Gallery_View::leaveEvent(QEvent*) {
  hot_ = 0;
  update();
}

void Gallery_View::mousePressEvent(QMouseEvent* event) {
  pressed_ = entry_at(event->position().toPoint());
}

// A pick needs press and release on the same entry, so dragging off a cell cancels it. pressed_ is
// cleared before the test, so a cancelled press cannot count towards a later release.
void Gallery_View::mouseReleaseEvent(QMouseEvent* event) {
  int entry = entry_at(event->position().toPoint());
  int was_pressed = pressed_;
  pressed_ = 0;
  if (!entry || entry != was_pressed) return;
  if (event->button() == Qt::LeftButton) {
    current_ = entry;
    activate(entry);
  } else if (event->button() == Qt::RightButton) {
    const Node* node = impl_->find(entry, Node_Kind::entry);
    if (node && node->context) {
      // The handler is copied, so the posted call does not depend on the node still existing.
      // Unlike a left click, this does not close the popups.
      Ribbon::Point_Event handler = node->context;
      const QPoint at = event->globalPosition().toPoint();
      impl_->post([handler, entry, at] { handler(entry, at); });
    }
  }
}

// A user's pick: the selection changes by the gallery's mode, then the entry's click fires.
void Gallery_View::activate(int entry) {
  const Node* gallery = impl_->item(gallery_);
  Node* node = impl_->find(entry, Node_Kind::entry);
  if (!gallery || !node) return;
  // Single mode selects again even if the entry is already selected, while multiple mode flips it.
  // In other modes a pick leaves the selection alone and just fires the click.
  if (gallery->selection == Selection_Mode::single)
    impl_->self->set_selected(entry, true);
  else if (gallery->selection == Selection_Mode::multiple)
    impl_->self->set_selected(entry, !node->selected);
  update();
  // run_picked closes the popup that may hold this view, and the view can be deleted before the
  // command runs. The lambda therefore captures the Impl and the id, not this, and looks the entry
  // up again.
  Ribbon::Impl* impl = impl_;
  impl->run_picked([impl, entry] {
    if (const Node* picked = impl->find(entry, Node_Kind::entry)) impl->fire(picked->click, entry);
  });
}

void Gallery_View::keyPressEvent(QKeyEvent* event) {
  const Node* gallery = impl_->item(gallery_);
  if (!gallery || cells_.empty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Index 0 stands if the current entry is no longer among the cells.
  int index = 0;
  for (size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i].entry == current_) index = static_cast<int>(i);
  // Up and Down step by one row's worth of cells in the flat list and stop at its ends: with 7
  // cells and 3 columns, Down from index 5 gives 8, held to 6. The list runs on across categories,
  // so after a category with a part-filled last row the step can land in another column.
  int columns = std::max(1, gallery->columns);
  int count = static_cast<int>(cells_.size());
  switch (event->key()) {
    case Qt::Key_Left: index = std::max(0, index - 1); break;
    case Qt::Key_Right: index = std::min(count - 1, index + 1); break;
    case Qt::Key_Up: index = std::max(0, index - columns); break;
    case Qt::Key_Down: index = std::min(count - 1, index + columns); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: activate(current_); return;
    // Closes the whole window the view is in, be it the gallery popup or a menu.
    case Qt::Key_Escape: window()->close(); return;
    default: QWidget::keyPressEvent(event); return;
  }
  current_ = cells_[index].entry;
  // In a scroll area the view's parent is the viewport and the area is one level above. Elsewhere
  // the cast gives null and nothing scrolls. The cell's height as vertical margin around its
  // centre brings in the full cell and some of the rows next to it.
  if (auto* scroll = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
    scroll->ensureVisible(cells_[index].rect.center().x(), cells_[index].rect.center().y(), 4,
                          cells_[index].rect.height());
  update();
}

// --- application menu

void Ribbon::Impl::open_app_menu() {
  // The popup event fires before the window is built, so links and recent entries changed by the
  // handler are the ones shown.
  Node* node = find(app_id);
  fire(node->popup, app_id);
  auto* popup = new App_Menu_Popup(this, self);
  popup->adjustSize();
  popup->move(below_of(tabs_widget->app_button()));
  adopt_popup(popup);
  popup->show();
}

App_Menu_Popup::App_Menu_Popup(Ribbon::Impl* impl, QWidget* parent) : QFrame(parent, Qt::Popup), impl_(impl) {
  // The recent files' header and rule take their colours from here: the scheme's, on the scheme's
  // own pane.
  style_popup(this, impl->scheme_colours, impl->app_font);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  auto* items = new QVBoxLayout;
  items->setSpacing(1);
  items->setContentsMargins(2, 2, 2, 2);
  for (int link_id : impl->self->links(impl->app_id)) {
    const Node* link = impl->find(link_id, Node_Kind::link);
    const Node* node = link ? impl->item(link->item) : nullptr;
    if (!node || !link->visible || !node->visible) continue;
    // No line is drawn above the first button, even if its link starts a group.
    if (link->begin_group && items->count() > 0) {
      auto* line = new QFrame(this);
      line->setFrameShape(QFrame::HLine);
      items->addWidget(line);
    }
    auto* button = new Ribbon_Button(impl, link->item, 0, Link_Size::small_text, this);
    button->setFont(impl->app_font);
    button->refresh();
    // Buttons are at least 180 wide and wider if their text needs it, measured after font and
    // refresh are applied.
    button->setMinimumSize(std::max(180, button->sizeHint().width()), impl->metrics.row + 6);
    button->set_in_popup(true);
    items->addWidget(button);
  }
  items->addStretch(1);
  layout->addLayout(items);
  // The right-hand pane exists only when it has a header or entries to show; otherwise the items
  // fill the popup.
  if (!impl->pane_header.isEmpty() || !impl->app_entries.empty()) {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("pane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(0);
    auto* header = new QLabel(impl->pane_header, pane);
    QFont bold = impl->app_font;
    bold.setBold(true);
    header->setFont(bold);
    column->addWidget(header);
    auto* rule = new QFrame(pane);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    for (int index = 0; index < static_cast<int>(impl->app_entries.size()); ++index) {
      const App_Entry& entry = impl->app_entries[index];
      auto* row = new QHBoxLayout;
      row->setSpacing(2);
      auto* open = new QPushButton(pane);
      open->setFlat(true);
      // A style sheet ends the palette's inheritance: the scheme's text colour is named in it.
      open->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px; color: %1;")
                              .arg(impl->scheme_colours.text.name()));
      open->setText(QStringLiteral("%1  %2").arg(index + 1).arg(entry.display));
      open->setToolTip(entry.full);
      open->setFont(impl->app_font);
      open->setMinimumWidth(220);
      open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // The lambdas hold the Impl and the entry's position instead of the popup, which run_picked
      // closes before the command runs. The position counts from 0, while the label shows it from
      // 1.
      connect(open, &QPushButton::clicked, this, [impl, index] {
        impl->run_picked([impl, index] {
          if (impl->app_entry_click) {
            // Running a copy lets the handler replace app_entry_click without destroying the
            // function being executed.
            auto handler = impl->app_entry_click;
            handler(index);
          }
        });
      });
      row->addWidget(open, 1);
      if (impl->pins_shown) {
        auto* pin = new QToolButton(pane);
        pin->setAutoRaise(true);
        pin->setCheckable(true);
        pin->setChecked(entry.pinned);
        pin->setFixedSize(20, 20);
        // Draws the pin in the scheme's colours: upright with a filled head when checked, lying
        // down and hollow when not.
        auto draw_pin = [impl](QToolButton* button) {
          QPixmap picture(16, 16);
          picture.fill(Qt::transparent);
          QPainter painter(&picture);
          painter.setRenderHint(QPainter::Antialiasing);
          painter.setPen(QPen(impl->scheme_colours.text, 1.5));
          if (button->isChecked()) {
            painter.drawLine(8, 2, 8, 14);
            painter.setBrush(impl->scheme_colours.accent);
            painter.drawEllipse(QPointF(8, 5), 3.5, 3.5);
          } else {
            painter.drawLine(2, 8, 14, 8);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(5, 8), 3.5, 3.5);
          }
          // The painter must finish before the pixmap is handed to the icon, as a pixmap should
          // not be copied while it is being painted on.
          painter.end();
          button->setIcon(QIcon(picture));
        };
        draw_pin(pin);
        // Connected after setChecked, so showing the stored state does not call the handler.
        // Pinning calls it directly and leaves the menu open, so several entries can be pinned in
        // one go. The index is tested because the list may have become shorter since the popup was
        // built.
        connect(pin, &QToolButton::toggled, this, [impl, index, pin, draw_pin](bool on) {
          if (index < static_cast<int>(impl->app_entries.size())) impl->app_entries[index].pinned = on;
          draw_pin(pin);
          if (impl->app_entry_pin) {
            auto handler = impl->app_entry_pin;
            handler(index, on);
          }
        });
        row->addWidget(pin);
      }
      column->addLayout(row);
    }
    column->addStretch(1);
    layout->addWidget(pane, 1);
  }
}

// Paints the background, the pane's area and the border itself. The pane is found by the object
// name given in the constructor, so the two strings must stay the same. The border comes last,
// over both fills, and is drawn one pixel smaller because drawRect would put its right and bottom
// lines outside the widget.
void App_Menu_Popup::paintEvent(QPaintEvent*) {
  const Ribbon_Scheme& s = impl_->scheme_colours;
  QPainter painter(this);
  painter.fillRect(rect(), s.menu);
  if (QWidget* pane = findChild<QWidget*>(QStringLiteral("pane"))) painter.fillRect(pane->geometry(), s.menu_pane);
  painter.setPen(s.panel_edge);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Up and Down move the focus through the buttons as Shift+Tab and Tab would; other keys, Escape
// among them, go to the base class.
void App_Menu_Popup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    focusNextPrevChild(event->key() == Qt::Key_Down);
    return;
  }
  QFrame::keyPressEvent(event);
}

void App_Menu_Popup::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  deleteLater();
  impl_->popup_closed(impl_->app_id);
}

// --- the minimised ribbon's page and the quick access toolbar's menus

void Ribbon::Impl::open_panel_popup() {
  // Lends the ribbon's own page to the popup window, which is created once and then reused.
  // panel_popup_closed undoes this. Nothing happens unless the ribbon is minimised.
  if (!is_minimised) return;
  if (!panel_popup) panel_popup = new Panel_Popup(this, self);
  panel->setParent(panel_popup);
  panel->setGeometry(0, 0, self->width(), metrics.panel);
  // setParent hides a widget, so the page has to be shown again explicitly.
  panel->show();
  pin_button->setToolTip(texts.pin);
  pin_button->setText(QStringLiteral("\u2191"));
  pin_button->show();
  QPalette palette = panel_popup->palette();
  palette.setColor(QPalette::Window, scheme_colours.panel);
  panel_popup->setPalette(palette);
  panel_popup->resize(self->width(), metrics.panel);
  panel_popup->move(tabs_widget->mapToGlobal(QPoint(0, tabs_widget->height())));
  // Set before relayout, so the layout runs with the page already marked as open.
  panel_popped = true;
  relayout();
  panel_popup->show();
}

// Called from the popup's hideEvent. It takes the page back into the ribbon, hidden. If the ribbon
// stopped being minimised while the popup was open, relayout is needed to place the page again;
// otherwise it simply stays hidden.
void Ribbon::Impl::panel_popup_closed() {
  panel_popped = false;
  pin_button->hide();
  panel->hide();
  panel->setParent(self);
  if (!is_minimised) relayout();
}

void Ribbon::Impl::show_qat_menu(QPoint global) {
  auto* menu = new QMenu(self);
  style_popup(menu, scheme_colours, menu_font);
  const Node* bar = find(qat_id);
  // Lists hidden links as well, without a visibility test, because this is where the user ticks
  // them on again. A pick changes the link, not the item it points to.
  for (int link_id : bar->children) {
    const Node* link = find(link_id, Node_Kind::link);
    const Node* node = link ? item(link->item) : nullptr;
    if (!node) continue;
    QAction* action = menu->addAction(QIcon(item_pixmap(*node, false)), node->caption);
    action->setCheckable(true);
    action->setChecked(link->visible);
    on_pick(action, [this, link_id](bool on) { self->set_visible(link_id, on); });
  }
  std::vector<int> overflow = qat_widget->overflow();
  // These entries act on the item itself, so picking one clicks it, whereas the ticked entries
  // above switch a link on or off.
  if (!overflow.empty()) {
    menu->addSeparator();
    for (int link_id : overflow) {
      const Node* link = find(link_id, Node_Kind::link);
      const Node* node = link ? item(link->item) : nullptr;
      if (!node) continue;
      int item_id = link->item;
      QAction* action = menu->addAction(QIcon(item_pixmap(*node, false)), node->caption);
      action->setEnabled(node->enabled);
      on_pick(action, [this, item_id](bool) { user_click(item_id); });
    }
  }
  menu->addSeparator();
  // The text names the place the toolbar would move to, not where it is now. An empty text leaves
  // the entry out, as it does for minimise below.
  const QString& place = qat_is_below ? texts.qat_above : texts.qat_below;
  if (!place.isEmpty()) on_pick(menu->addAction(place), [this](bool) { self->set_qat_below(!qat_is_below); });
  if (!texts.minimise.isEmpty()) {
    QAction* action = menu->addAction(texts.minimise);
    action->setCheckable(true);
    action->setChecked(is_minimised);
    on_pick(action, [this](bool on) { self->set_minimised(on); });
  }
  // This menu belongs to no node, so it is just deleted after closing and no close event fires.
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  adopt_popup(menu);
  menu->popup(global);
}

void Ribbon::Impl::show_item_context(int item_id, QPoint global) {
  const Node* node = item(item_id);
  if (!node) return;
  int qat_link = 0;
  // Finds whether the item is already on the toolbar by looking for one of its links whose parent
  // is the toolbar. The result decides between the remove and add entries below.
  for (int link : node->links_of)
    if (const Node* shown = find(link); shown && shown->parent == qat_id) qat_link = link;
  auto* menu = new QMenu(self);
  style_popup(menu, scheme_colours, menu_font);
  // Without the toolbar there is nothing to add to or move.
  if (app_menu_and_qat) {
    if (qat_link && !texts.remove_from_qat.isEmpty()) {
      // Removes the toolbar's link by its own id; the item and its other links are not named in
      // the call.
      on_pick(menu->addAction(texts.remove_from_qat), [this, qat_link](bool) { self->remove(qat_link); });
    } else if (!qat_link && !texts.add_to_qat.isEmpty()) {
      on_pick(menu->addAction(texts.add_to_qat), [this, item_id](bool) { self->link(qat_id, item_id); });
    }
    const QString& place = qat_is_below ? texts.qat_above : texts.qat_below;
    if (!place.isEmpty()) {
      menu->addSeparator();
      on_pick(menu->addAction(place), [this](bool) { self->set_qat_below(!qat_is_below); });
    }
  }
  if (!texts.minimise.isEmpty()) {
    QAction* action = menu->addAction(texts.minimise);
    action->setCheckable(true);
    action->setChecked(is_minimised);
    on_pick(action, [this](bool on) { self->set_minimised(on); });
  }
  // With no entry to offer, nothing pops up. The menu was never shown, so aboutToHide would not
  // come to free it and it is deleted here directly.
  if (menu->isEmpty()) {
    delete menu;
    return;
  }
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  adopt_popup(menu);
  menu->popup(global);
}
