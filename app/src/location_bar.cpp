/*
 * Keeps a row of tool buttons in step with a path through the model tree or the layer tree.
 * set_node rebuilds the path when the node is not on it, and layout_buttons then matches buttons
 * to path nodes by index. Each button carries its node as a dynamic property, which fill_menu and
 * button_click read back. A choice leaves through the on_node_chosen callback; the path itself
 * moves only when set_node is called. Nodes are borrowed pointers, so they must outlive their stay
 * in the path and on the buttons.
 */
#include "location_bar.h"

#include "foundation/gui/qt_text.h"
#include "ifc/ifc_schema.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/lay_tree.h"
#include "ui/image_list.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

const char* const node_property = "location_node";
const char* const tag_property = "location_tag";

// An unset property converts to 0, so an item that never got a node answers null.
Smp_Node* node_of(const QObject* item) {
  return reinterpret_cast<Smp_Node*>(item->property(node_property).value<quintptr>());
}

void set_node_of(QObject* item, Smp_Node* node) {
  item->setProperty(node_property, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
}

std::u16string trimmed(const char16_t* text) {
  if (!text) return {};
  std::u16string_view view(text);
  while (!view.empty() && (view.front() <= u' ')) view.remove_prefix(1);
  while (!view.empty() && (view.back() <= u' ')) view.remove_suffix(1);
  return std::u16string(view);
}

// Goes through c_str, so the text also ends at its first embedded null.
std::u16string trimmed(const std::u16string& text) { return trimmed(text.c_str()); }

int32_t type_of(const Smp_Node* node) {
  if (auto* lay = dynamic_cast<const Lay_Tree_Node*>(node)) return lay->type_id();
  if (auto* model = dynamic_cast<const Ifc_Tree_Node*>(node)) return model->type_id();
  return 0;
}

std::u16string name_text(const Smp_Node* node) {
  if (auto* lay = dynamic_cast<const Lay_Tree_Node*>(node)) return trimmed(lay->get_name());
  if (auto* model = dynamic_cast<const Ifc_Tree_Node*>(node)) return trimmed(model->get_caption());
  return {};
}

std::u16string short_name(const Smp_Node* node) {
  if (auto* lay = dynamic_cast<const Lay_Tree_Node*>(node)) return trimmed(lay->get_name());
  if (auto* model = dynamic_cast<const Ifc_Tree_Node*>(node)) return trimmed(model->get_name());
  return {};
}

std::u16string description(const Smp_Node* node) {
  if (auto* lay = dynamic_cast<const Lay_Tree_Node*>(node)) return trimmed(lay->get_description());
  if (auto* model = dynamic_cast<const Ifc_Tree_Node*>(node)) {
    return trimmed(model->get_description());
  }
  return {};
}

bool is_property_branch(const Smp_Node* node) {
  return type_of(node) == ifc_type::Ost_PropertyBranch;
}

}  // namespace

Ifc_Location_Bar::Ifc_Location_Bar(QWidget* bar, Node_Chosen on_node_chosen,
                                   Type_Image image_index_of_type)
    : QObject(bar),
      bar_(bar),
      on_node_chosen_(std::move(on_node_chosen)),
      image_index_of_type_(std::move(image_index_of_type)) {
  if (!bar_->layout()) {
    auto* layout = new QHBoxLayout(bar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
  }
}

Ifc_Location_Bar::~Ifc_Location_Bar() = default;

// Counts UTF-16 units: with n = 35 a text of 40 units becomes 35 plus the ellipsis, 36 in all,
// while one of exactly 35 stays whole. An n of 0 or less turns shortening off.
std::u16string Ifc_Location_Bar::shorten(std::u16string text, int n) {
  if (n > 0 && text.size() > static_cast<std::size_t>(n)) {
    text.resize(static_cast<std::size_t>(n));
    text += u'\u2026';
  }
  return text;
}

std::u16string Ifc_Location_Bar::caption_of(const Smp_Node* node) const {
  std::u16string caption = shorten(name_text(node), 35);
  if (caption.empty()) caption = ifc_type_caption(type_of(node));
  return caption;
}

std::u16string Ifc_Location_Bar::tip_footer_of(const Smp_Node* node) const {
  std::u16string footer = short_name(node);
  const std::u16string text = description(node);
  if (!text.empty()) footer += u"\r\n" + shorten(text, 100);
  return footer;
}

std::u16string Ifc_Location_Bar::hint_of(const Smp_Node* node) const {
  std::u16string hint = ifc_type_caption(type_of(node));
  const std::u16string name = short_name(node);
  if (!name.empty()) hint += u"\r\n" + name;
  const std::u16string text = description(node);
  if (!text.empty()) hint += u"\r\n" + shorten(text, 100);
  return hint;
}

// Decides whether the current node's button is drawn pressed. A layer node is judged by its linked
// model node; no model node, or one that is not a product, counts as active, and a product counts
// only while selected.
bool Ifc_Location_Bar::counts_as_active(const Smp_Node* node) const {
  const Ifc_Tree_Node* model = dynamic_cast<const Ifc_Tree_Node*>(node);
  if (auto* lay = dynamic_cast<const Lay_Tree_Node*>(node)) model = lay->linked_node();
  if (!model || !model->is_product()) return true;
  return model->is_selected();
}

void Ifc_Location_Bar::set_texts_of(QToolButton* button, const Smp_Node* node) {
  // Qt reads a single & in a button text as a mnemonic mark, so it is doubled to show.
  button->setText(to_qstring(caption_of(node)).replace(QLatin1Char('&'), QStringLiteral("&&")));
  if (tips_) {
    // Header band: the type; footer band: the name and the description.
    button->setToolTip(QStringLiteral("<b>") +
                       to_qstring(ifc_type_caption(type_of(node))).toHtmlEscaped() +
                       QStringLiteral("</b><hr>") +
                       to_qstring(tip_footer_of(node)).toHtmlEscaped().replace(
                           QStringLiteral("\r\n"), QStringLiteral("<br>")));
  } else {
    button->setToolTip(to_qstring(hint_of(node)).replace(QStringLiteral("\r\n"),
                                                         QStringLiteral("\n")));
  }
}

QToolButton* Ifc_Location_Bar::add_button() {
  auto* button = new QToolButton(bar_);
  button->setCheckable(true);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(button);
  button->setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, button] { fill_menu(button); });
  // The button's own part: a check toggles it; the bar decides its state.
  connect(button, &QToolButton::clicked, this, [this, button] { button_click(button); });
  // The cast relies on a QHBoxLayout: the constructor adds one only to a bar without a layout.
  // Inserting at the button count keeps the new button after its predecessors and before the
  // constructor's stretch, which pushes them left.
  auto* layout = static_cast<QHBoxLayout*>(bar_->layout());
  layout->insertWidget(static_cast<int>(buttons_.size()), button);
  buttons_.push_back(button);
  return button;
}

void Ifc_Location_Bar::set_node(Smp_Node* node) {
  layer_mode_ = dynamic_cast<Ifc_Tree_Node*>(node) == nullptr;
  current_ = node;
  // A node already on the path keeps the path, so stepping up does not drop the deeper levels:
  // with root, site and storey shown, choosing site leaves three path buttons and moves the
  // pressed state. Otherwise the walk goes up the parents, pushing in front so the root ends
  // first.
  if (std::find(path_.begin(), path_.end(), node) == path_.end() || !node) {
    path_.clear();
    for (Smp_Node* n = node; n; n = n->get_parent()) path_.push_front(n);
  }
  layout_buttons();
}

void Ifc_Location_Bar::show_node_on(QToolButton* button, Smp_Node* node) {
  set_node_of(button, node);
  set_texts_of(button, node);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  button->setProperty(tag_property, 0);
  const int image = image_index_of_type_ ? image_index_of_type_(type_of(node)) : -1;
  button->setProperty("image_index", image);
  button->setIcon(images_ && image >= 0 && image < images_->count() ? QIcon(images_->image(image))
                                                                    : QIcon());
}

void Ifc_Location_Bar::layout_buttons() {
  // One button more than the path is needed for the trailing ">". Buttons are reused and never
  // removed: after a path of 3 there are 4, and a path of 1 hides at least the last two.
  const std::size_t n = path_.size();
  while (buttons_.size() < n + 1) add_button();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    QToolButton* button = buttons_[i];
    if (i < n) {
      Smp_Node* node = path_[i];
      // The tag test matters when the path grows into the first child: the trailing button already
      // holds that node, yet still has the ">" look and must be redrawn.
      if (node_of(button) != node || button->property(tag_property).toInt() != 0) {
        show_node_on(button, node);
      }
      button->setChecked(node == current_ && counts_as_active(node));
      button->setVisible(true);
      continue;
    }
    if (i == n && n > 0) {
      Smp_Node* last = path_.back();
      Smp_Node* child = last->first_child();
      // A property branch is left out of the menus, so a last node whose sole child is one gets no
      // trailing button.
      const bool none = !child || (child->next_sibling() == nullptr && is_property_branch(child));
      if (!none) {
        set_node_of(button, child);
        button->setText(QStringLiteral(">"));
        button->setIcon(QIcon());
        button->setToolTip(QString());
        // Plain checked style: the whole button opens the menu of the last node's children.
        button->setPopupMode(QToolButton::DelayedPopup);
        button->setChecked(false);
        button->setProperty(tag_property, 1);
        button->setVisible(true);
        continue;
      }
    }
    button->setVisible(false);
    button->setText(QString());
    // With no node stored, the button's next use sees a difference and rebuilds its texts.
    set_node_of(button, nullptr);
  }
}

void Ifc_Location_Bar::release_buttons() {
  for (QToolButton* button : buttons_) button->setChecked(false);
}

void Ifc_Location_Bar::fill_menu(QToolButton* button) {
  QMenu* menu = button->menu();
  // Clearing deletes the previous opening's actions together with the node pointers their handlers
  // captured.
  menu->clear();
  Smp_Node* node = node_of(button);
  if (!node) return;
  for (Smp_Node* sibling = node->first_sibling(); sibling; sibling = sibling->next_sibling()) {
    if (is_property_branch(sibling)) continue;
    QAction* action =
        menu->addAction(to_qstring(caption_of(sibling)).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setCheckable(true);
    action->setChecked(sibling == node);
    action->setToolTip(to_qstring(hint_of(sibling)));
    set_node_of(action, sibling);
    connect(action, &QAction::triggered, this, [this, sibling] {
      if (on_node_chosen_) on_node_chosen_(sibling);
    });
  }
}

void Ifc_Location_Bar::button_click(QToolButton* button) {
  // The trailing button's click selects nothing: it is unpressed and its menu opens instead.
  if (button->property(tag_property).toInt() != 0) {
    button->setChecked(false);
    button->showMenu();
    return;
  }
  // The bar shows the selection; the click only asks for it.
  layout_buttons();
  if (on_node_chosen_) on_node_chosen_(node_of(button));
}
