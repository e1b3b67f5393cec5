// The side panel as a dock on the right of the view or a floating window of its own, its header,
// and the commands that choose the tree view, dock or float the panel, filter its rows and copy
// a cell.
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

#include "foundation/gui/qt_text.h"
#include "command_support.h"
#include "foundation/ifc_config.h"
#include "foundation/localisation.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_tree.h"
#include "ifc/lay_tree.h"
#include "ifc/layer_tree_build.h"
#include "main_window.h"
#include "side_panel.h"
#include "ui/ribbon/ribbon.h"
#include "workspace_commands.h"

namespace {

using commands::settings;

// The panel's header: a dock is never narrower than its header asks, and the panel may be as
// narrow as its layout rule allows; below their own least widths the header's controls give way.
class Panel_Header : public QWidget {
 public:
  using QWidget::QWidget;
  QSize minimumSizeHint() const override {
    QSize least = QWidget::minimumSizeHint();
    // The width is only ever lowered: a header that asks for less than panel_least_size keeps its
    // own smaller hint.
    least.setWidth(std::min(least.width(), panel_least_size));
    return least;
  }
};

// The main window's own style: the width of the separator beside the docked panel.
class Separator_Style : public QProxyStyle {
 public:
  // Changed by set_separator_width and read back by separator_width, so the style itself holds the
  // value in force.
  int extent = 4;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_DockWidgetSeparatorExtent) return extent;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// Records the floating panel's rectangle whenever the user moves or sizes it.
class Float_Watch : public QObject {
 public:
  // The flag is held by reference, so the filter sees its value at the moment of each event. The
  // window is the parent and owns the flag, which keeps the reference valid for as long as the
  // filter lives.
  Float_Watch(Tfrm_ifc_view& window, const bool& placing)
      : QObject(&window), window_(window), placing_(placing) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Moves made by update_side_panel are left out through the flag, and moves while docked or
    // hidden are left out because they say nothing about where the user wants the floating window.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !placing_ &&
        watched == window_.panel_widgets().pnl_grid &&
        window_.panel_widgets().pnl_grid->isFloating() &&
        window_.panel_widgets().pnl_grid->isVisible())
      window_.store_floating_rect();
    // The event is only observed; returning true would keep the dock from handling its own moves
    // and resizes.
    return false;
  }

 private:
  Tfrm_ifc_view& window_;
  const bool& placing_;
};

QToolButton* header_button(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setIcon(parent->style()->standardIcon(icon));
  // A click leaves the keyboard focus where it was, for instance in a grid, which btn_copy_click
  // depends on to find its cell.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

std::vector<QRect> screen_areas() {
  std::vector<QRect> areas;
  // The available geometry leaves out task bars and the like, so a panel moved onto a screen does
  // not end up beneath them.
  for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
  return areas;
}

}  // namespace

QRect side_panel::rect_on_screens(const QRect& rect, const std::vector<QRect>& screens) {
  // With no screens there is nothing to move to, and this return also ensures that nearest is set
  // when it is used below.
  if (screens.empty() || rect.isEmpty()) return rect;
  const QPoint centre = rect.center();
  const QRect* nearest = nullptr;
  long long best = -1;
  for (const QRect& area : screens) {
    // Any overlap at all is enough to leave the rectangle alone, even if most of it lies outside.
    // The loop thus gets to the end only when no screen is touched.
    if (area.intersects(rect)) return rect;
    // The distance runs from the rectangle's centre to the nearest point of the area and is 0
    // along an axis where the centre lies within it. On equal distances the earlier screen wins.
    const long long dx = centre.x() < area.left()    ? area.left() - centre.x()
                         : centre.x() > area.right() ? centre.x() - area.right()
                                                     : 0;
    const long long dy = centre.y() < area.top()      ? area.top() - centre.y()
                         : centre.y() > area.bottom() ? centre.y() - area.bottom()
                                                      : 0;
    const long long distance = dx * dx + dy * dy;
    if (best < 0 || distance < best) {
      best = distance;
      nearest = &area;
    }
  }
  // Kept whole where it fits, its top-left corner inside the screen in any case.
  const QSize size = rect.size().boundedTo(nearest->size());
  // QRect's right edge is left + width - 1, hence the + 1. Example: a 400 by 600 panel at 2500,
  // 100 and a screen of 1920 by 1040 at 0, 0 give a left of 1919 + 1 - 400 = 1520, while the top
  // stays 100. The size was bounded first, so the upper limit cannot fall below the lower one.
  const int left = std::clamp(rect.left(), nearest->left(), nearest->right() + 1 - size.width());
  const int top = std::clamp(rect.top(), nearest->top(), nearest->bottom() + 1 - size.height());
  return {QPoint(left, top), size};
}

void Tfrm_ifc_view::build_panel_dock() {
  auto* dock = new QDockWidget(this);
  dock->setObjectName(QStringLiteral("pnl_grid"));
  // Beside the view on the right only; the header's own button closes it.
  dock->setAllowedAreas(Qt::RightDockWidgetArea);
  // The closable feature is left out because closing must go through btn_show_tree_click, which
  // sets the tree choice to 0 as well as hiding the panel.
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  pnl_grid = dock;

  pnl_border = new Panel_Header(dock);
  pnl_border->setObjectName(QStringLiteral("pnl_border"));
  auto* header = new QHBoxLayout(pnl_border);
  header->setContentsMargins(4, 2, 2, 2);
  header->setSpacing(2);
  pnl_name = new QLabel(pnl_border);
  pnl_name->setObjectName(QStringLiteral("pnl_name"));
  QFont caption_font = pnl_name->font();
  caption_font.setBold(true);
  pnl_name->setFont(caption_font);
  header->addWidget(pnl_name, 1);
  spin_expand = new QSpinBox(pnl_border);
  spin_expand->setObjectName(QStringLiteral("spin_expand"));
  spin_expand->setRange(1, 98);
  // Set before the signal is connected further down, so the starting value does not expand
  // anything while the grid may not exist yet.
  spin_expand->setValue(2);
  spin_expand->setToolTip(to_qstring(global_strings().get("spin_expand.hint")));
  header->addWidget(spin_expand);
  btn_only_active = header_button(pnl_border, "btn_only_active", QStyle::SP_DialogApplyButton);
  btn_only_active->setCheckable(true);
  btn_only_active->setToolTip(to_qstring(global_strings().get("txt_hide_inactive_objects")));
  header->addWidget(btn_only_active);
  btn_menu = header_button(pnl_border, "btn_menu", QStyle::SP_ToolBarVerticalExtensionButton);
  btn_expand = header_button(pnl_border, "btn_expand", QStyle::SP_FileDialogDetailedView);
  btn_close = header_button(pnl_border, "btn_close", QStyle::SP_TitleBarCloseButton);
  for (QToolButton* button : {btn_menu, btn_expand, btn_close}) header->addWidget(button);
  // So may the pages below it.
  pnl_float->setMinimumWidth(panel_least_size);
  dock->setTitleBarWidget(pnl_border);
  dock->setWidget(pnl_float);
  addDockWidget(Qt::RightDockWidgetArea, dock);

  auto* style = new Separator_Style;
  // setStyle does not take ownership, so the window is made the parent to delete the style. The
  // pointer is kept for set_separator_width.
  style->setParent(this);
  separator_style_ = style;
  setStyle(style);

  connect(spin_expand, &QSpinBox::valueChanged, this, [this] { spin_expand_change(); });
  // The clicked signal comes only from the user, not from setChecked, so the handler may set the
  // button's state without calling itself.
  connect(btn_only_active, &QToolButton::clicked, this, [this] { btn_only_active_click(0); });
  connect(btn_menu, &QToolButton::clicked, this, [this] { btn_menu_click(); });
  connect(btn_expand, &QToolButton::clicked, this, [this] { btn_expand_click(); });
  connect(btn_close, &QToolButton::clicked, this,
          [this] { btn_show_tree_click(k_panel_close); });
  // The user floated the panel by dragging it, or docked it again.
  connect(dock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    // setFloating in update_side_panel raises this signal too. Without the test it would write the
    // setting back and start updates in the middle of the placing.
    if (placing_panel_) return;
    settings().undock_window = floating;
    if (floating) store_floating_rect();
    update_panel_caption();
    update_ribbon();
  });
  dock->installEventFilter(new Float_Watch(*this, placing_panel_));
}

void Tfrm_ifc_view::set_separator_width(int width) {
  // The width applies to the splitter inside the panel and to the separator beside the dock, so
  // both look alike.
  panel_splitter->setHandleWidth(width);
  static_cast<Separator_Style*>(separator_style_)->extent = width;
  // The window's layout reads the separator's width again on a style change.
  QEvent change(QEvent::StyleChange);
  QApplication::sendEvent(this, &change);
}

int Tfrm_ifc_view::separator_width() const {
  return static_cast<Separator_Style*>(separator_style_)->extent;
}

void Tfrm_ifc_view::store_floating_rect() {
  if (!pnl_grid->isFloating()) return;
  Ifc_Config& config = settings();
  const QRect now = pnl_grid->geometry();
  config.DockLeft = now.left();
  config.DockTop = now.top();
  // Right and bottom are stored as left + width and top + height, one past QRect's own right() and
  // bottom(). A panel at 100 with a width of 300 stores 400, and update_side_panel gets 300 back
  // by subtraction.
  config.DockRight = now.left() + now.width();
  config.DockBottom = now.top() + now.height();
}

void Tfrm_ifc_view::update_side_panel() {
  Ifc_Config& config = settings();
  config.tree = CFG_TREE_type(workspace_.tree_choice);
  // From here to the reset below, the dock's signals and events come from this method and must not
  // be taken for the user's. The flag has to be cleared on every path, so an early return must not
  // be added in between.
  placing_panel_ = true;
  // The rectangle is saved before the panel is hidden or docked, since its geometry afterwards is
  // no longer that of the floating window.
  if (pnl_grid->isFloating()) store_floating_rect();
  if (workspace_.tree_choice == 0) {
    pnl_grid->hide();
  } else {
    if (config.undock_window) {
      // Equal left and right edges mean that no rectangle has been stored yet.
      if (config.DockRight == config.DockLeft) {
        // The first float: where the panel is now, as large as it is.
        const QPoint corner = pnl_grid->isVisible() ? pnl_grid->mapToGlobal(QPoint(0, 0))
                                                    : mapToGlobal(pnl_grid->pos());
        config.DockLeft = corner.x();
        config.DockTop = corner.y();
        config.DockRight = corner.x() + pnl_grid->width();
        config.DockBottom = corner.y() + pnl_grid->height();
      }
      // The stored rectangle is applied only on the change to floating. A panel that floats
      // already stays where the user has put it.
      if (!pnl_grid->isFloating()) {
        pnl_grid->setFloating(true);
        const QRect stored(config.DockLeft, config.DockTop, config.DockRight - config.DockLeft,
                           config.DockBottom - config.DockTop);
        pnl_grid->setGeometry(side_panel::rect_on_screens(stored, screen_areas()));
      }
    } else if (pnl_grid->isFloating()) {
      pnl_grid->setFloating(false);
    }
    pnl_grid->show();
    page_control->setVisible(config.show_prop);
    // The grid is filled only for a panel on show; after closing, the next opening fills it again.
    refresh_tree_grid();
  }
  placing_panel_ = false;
  update_panel_caption();
  update_ribbon();
}

void Tfrm_ifc_view::update_panel_caption() {
  const QString caption = to_qstring(tree_view_caption(workspace_.tree_choice));
  pnl_name->setText(caption);
  pnl_grid->setWindowTitle(caption);
}

void Tfrm_ifc_view::btn_show_tree_click(int id) {
  if (id == k_panel_close) {
    workspace_.tree_choice = 0;
    update_side_panel();
    return;
  }
  // The ribbon keeps one button of a group down; a click on the view shown releases it.
  const int tag = int(ribbon->tag(id));
  show_tree_view(tag, workspace_.tree_choice == tag, 3);
}

void Tfrm_ifc_view::btn_tree_family_click(int id) {
  const int tag = int(ribbon->tag(id));
  const int choice = workspace_.tree_choice;
  // The structure button counts as down for the merged storeys too, and the other button for the
  // whole range 3 to 6, so a click closes the panel from any view of the family.
  const bool showing = tag == tree_structure
                           ? choice == tree_structure || choice == tree_merged_storeys
                           : choice >= 3 && choice <= 6;
  show_tree_view(tag, showing, 3);
}

void Tfrm_ifc_view::btn_merge_storey_click(int id) {
  // The merge mode is coded in the tag as its distance from tree_merged_storeys: a tag 2 above it
  // means mode 2. Only the button whose mode is in force counts as showing.
  const int merge_mode = int(ribbon->tag(id)) - tree_merged_storeys;
  const bool showing = workspace_.tree_choice == tree_merged_storeys && model_tree &&
                       model_tree->storey_merge_mode == merge_mode;
  show_tree_view(tree_merged_storeys, showing, merge_mode);
}

void Tfrm_ifc_view::show_tree_view(int tag, bool showing, int merge_mode) {
  const int previous = workspace_.tree_choice;
  const bool pressed = !showing;
  if (tag != tree_merged_storeys || pressed) {
    // With revisions loaded, the structure button opens the merged storeys instead of the plain
    // structure.
    const int choice = tag == tree_structure && has_revisions() ? tree_merged_storeys : tag;
    workspace_.tree_choice = pressed ? choice : 0;
  } else {
    // Releasing a merge button goes back to the structure view, whereas releasing any other button
    // closes the panel with a choice of 0.
    workspace_.tree_choice = tree_structure;
  }
  if (tag == tree_merged_storeys && model_tree) {
    // The storeys branch is built anew: no row or bar button may point into it meanwhile.
    clear_grid_roots();
    model_tree->storey_merge_mode = merge_mode;
    if (owned_layer_tree) build_storey_branch(*model_tree, *owned_layer_tree);
    // The renderer is told after the new branch is in place. It is told again below when the
    // merged view is left, so that its storeys follow the change of view.
    if (renderer) renderer->rebuild_merged_storeys();
  } else if (previous == tree_merged_storeys && renderer) {
    renderer->rebuild_merged_storeys();
  }
  if (renderer) renderer->minimap.needs_fit = true;
  if (model_tree) tb_storey_change();
  // This comes last because it rebinds the grid, which was emptied above, to the tree as it now
  // stands.
  update_side_panel();
}

void Tfrm_ifc_view::btn_undock_window_click(int) {
  Ifc_Config& config = settings();
  config.undock_window = !config.undock_window;
  update_side_panel();
}

void Tfrm_ifc_view::btn_only_active_click(int) {
  Ifc_Config& config = settings();
  config.show_only_active = !config.show_only_active;
  // The setting decides, not the button: a click has already flipped the button, and this brings
  // it in line with the setting in any case.
  btn_only_active->setChecked(config.show_only_active);
  // The rows must be counted again and not just repainted, as OnNodeCount reads this setting to
  // decide which nodes get a row.
  if (grid) grid->ForceRedraw(true);
  update_ribbon();
}

void commands::toggle_revision_filter(Workspace& w, Tag bit) {
  // The tag is used as a shift count, so anything outside 0 to 3 is dropped before it can touch
  // other bits. The exclusive or flips one filter and leaves the rest: 5 with bit 0 becomes 4.
  if (bit < 0 || bit > 3) return;
  w.settings().show ^= SHOW_set{1} << bit;
  w.services().show_tree();
}

void commands::toggle_show_prop(Workspace& w, Tag) {
  w.settings().show_prop = !w.settings().show_prop;
  w.services().show_side_panel();
}

void Tfrm_ifc_view::btn_expand_all_click(int id) {
  if (!grid || !grid->getRoot()) return;
  // The tag: 0 collapses every row, 1 expands every row, 2 expands down to the storeys.
  const std::intptr_t tag = ribbon->tag(id);
  // Expanding to the storeys works on the nodes of the model tree, not on the grid, so the redraw
  // below is needed to bring the rows in line.
  if (tag == 2) expand_to_storeys();
  else grid->change_all_state(tag == 1);
  grid->ForceRedraw(true);
}

// The ribbon's menu number is only kept here; btn_menu_click opens that menu later below its
// button.
void Tfrm_ifc_view::set_up_expand_popup(int menu, int) { set_up_controls_.expand_popup = menu; }

void Tfrm_ifc_view::set_up_views_popup(int menu, int) { set_up_controls_.views_popup = menu; }

void Tfrm_ifc_view::btn_menu_click() {
  ribbon->popup(set_up_controls_.expand_popup, btn_menu->mapToGlobal(btn_menu->rect().bottomLeft()));
}

void Tfrm_ifc_view::btn_expand_click() {
  ribbon->popup(set_up_controls_.views_popup, btn_expand->mapToGlobal(btn_expand->rect().bottomLeft()));
}

void Tfrm_ifc_view::btn_copy_click(int) {
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  for (Ost_tree_grid* each : {grid, grid_prop}) {
    // The focus may lie in a child of the grid, such as a cell editor, so ancestors count as well.
    // With the focus elsewhere nothing is copied.
    if (each && (focus == each || each->isAncestorOf(focus))) {
      each->CopyActiveCellToClipboard();
      return;
    }
  }
}

void Tfrm_ifc_view::freeze_grid(Ost_tree_grid* which) {
  // The grid stays held back until UpdateView is called on it, as refresh_tree_grid does for the
  // main grid.
  if (which) which->DontUpdateView();
}
