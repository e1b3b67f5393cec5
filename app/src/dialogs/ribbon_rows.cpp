/*
 * Turns table rows into ribbon controls, one row at a time. add_ribbon_row creates the control and
 * records its id by name; later rows find their container through that record, so a container has
 * to be listed before its contents. Controls such as edits and combos get their commands
 * afterwards through wire_hosted_row, and captions come separately from ribbon_row_caption, which
 * lets a language change reuse the same rows.
 */
#include "dialogs/ribbon_rows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include "foundation/localisation.h"
#include "ui/ribbon/ribbon.h"

namespace {

// check, split and check_split fall to the default as well: they are buttons here, and style_of
// tells them apart.
Item_Kind item_kind_of(Ribbon_Kind kind) {
  switch (kind) {
    case Ribbon_Kind::sub_item: return Item_Kind::sub_item;
    case Ribbon_Kind::separator: return Item_Kind::separator;
    case Ribbon_Kind::static_text: return Item_Kind::static_text;
    case Ribbon_Kind::edit: return Item_Kind::edit;
    case Ribbon_Kind::spin_edit: return Item_Kind::spin_edit;
    case Ribbon_Kind::combo: return Item_Kind::combo;
    case Ribbon_Kind::track_bar: return Item_Kind::track_bar;
    case Ribbon_Kind::gallery: return Item_Kind::gallery;
    default: return Item_Kind::button;
  }
}

Button_Style style_of(Ribbon_Kind kind) {
  switch (kind) {
    case Ribbon_Kind::check: return Button_Style::checked;
    case Ribbon_Kind::split: return Button_Style::drop_down;
    case Ribbon_Kind::check_split: return Button_Style::checked_drop_down;
    default: return Button_Style::standard;
  }
}

void set_link_look(Ribbon& ribbon, int link, unsigned flags) {
  if (flags & rf_begin_group) ribbon.set_begin_group(link, true);
  if (flags & rf_same_row) ribbon.set_continues_row(link, true);
  // Small items stand three in a column; large ones fill the group's height.
  ribbon.set_view_levels(link, (flags & rf_large) ? unsigned(view_large) : unsigned(view_small_text));
}

}  // namespace

// 0 doubles as "no container" in add_ribbon_row, so a container name that isn't recorded yet
// leaves a new control unattached.
int Ribbon_Ids::id(std::string_view name) const {
  const auto found = ids.find(std::string(name));
  return found == ids.end() ? 0 : found->second;
}

std::string Ribbon_Ids::name(int id) const {
  const auto found = names.find(id);
  return found == names.end() ? std::string() : found->second;
}

bool is_hosted(Ribbon_Kind kind) {
  return kind == Ribbon_Kind::edit || kind == Ribbon_Kind::spin_edit || kind == Ribbon_Kind::combo ||
         kind == Ribbon_Kind::track_bar;
}

void begin_ribbon_rows(Ribbon& ribbon) { ribbon.begin_update(); }

void end_ribbon_rows(Ribbon& ribbon) { ribbon.end_update(); }

void set_ribbon_row_caption(Ribbon& ribbon, int id, std::u16string_view caption) {
  ribbon.set_caption(id, caption);
}

int add_ribbon_row(Ribbon& ribbon, const Ribbon_Row_Shape& row, Ribbon_Ids& ids,
                   const std::function<void(int)>& run) {
  const std::string_view container_name = row.container;
  const int container = container_name == k_app_menu ? ribbon.app_menu()
                        : container_name == k_qat    ? ribbon.qat()
                                                     : ids.id(container_name);
  int id = 0;
  switch (row.kind) {
    case Ribbon_Kind::tab:
      // The caption stays empty until the rows are localised.
      id = ribbon.add_tab(u"");
      ribbon.set_tag(id, row.tag);
      break;
    case Ribbon_Kind::bar:
      id = ribbon.add_bar();
      // run belongs to the group that holds the bar, as its caption button; a bar without a
      // container has no group, so its run is not connected.
      if (container) {
        const int group = ribbon.add_group(container, id);
        if (run) {
          ribbon.set_group_caption_button(group, true);
          ribbon.on_click(group, run);
        }
      }
      break;
    case Ribbon_Kind::menu:
      id = ribbon.add_menu();
      if (container) ribbon.set_drop_down(container, id);
      if (run) ribbon.on_popup(id, run);
      break;
    // Returns early, so the name keeps pointing at the control itself and not at this link, and
    // rf_hidden has no effect. The control's own row has to come first, or its id is 0.
    case Ribbon_Kind::link: {
      const int link = ribbon.link(container, ids.id(row.name));
      set_link_look(ribbon, link, row.flags);
      return link;
    }
    default:
      id = ribbon.add_item(item_kind_of(row.kind), row.name);
      ribbon.set_button_style(id, style_of(row.kind));
      ribbon.set_images(id, row.small_image, row.large_image);
      ribbon.set_tag(id, row.tag);
      if (row.group_index) ribbon.set_group_index(id, row.group_index);
      // A gallery with a container becomes that control's drop-down; other items are placed in it
      // by a link, and the look flags go to the link, not the item.
      if (row.kind == Ribbon_Kind::gallery && container) ribbon.set_drop_down(container, id);
      else if (container) set_link_look(ribbon, ribbon.link(container, id), row.flags);
      if (run) ribbon.on_click(id, run);
  }
  if (row.flags & rf_hidden) ribbon.set_visible(id, false);
  ids.ids[row.name] = id;
  ids.names[id] = row.name;
  return id;
}

// Finds the signal by the widget's actual class, so the row's kind isn't consulted. The widget is
// also the connection's context object, so the connection ends with it; run is copied into it.
void wire_hosted_row(Ribbon& ribbon, const Ribbon_Row_Shape& row, int id,
                     const std::function<void(int)>& run) {
  QWidget* hosted = ribbon.widget(id);
  if (auto* edit = qobject_cast<QLineEdit*>(hosted)) {
    if (row.flags & rf_each_change)
      QObject::connect(edit, &QLineEdit::textChanged, edit, [run, id] { run(id); });
    else
      QObject::connect(edit, &QLineEdit::editingFinished, edit, [run, id] { run(id); });
  } else if (auto* bar = qobject_cast<QSlider*>(hosted)) {
    if (row.flags & rf_thumb) {
      QObject::connect(bar, &QSlider::sliderPressed, bar, [run] { run(1); });
      QObject::connect(bar, &QSlider::sliderReleased, bar, [run] { run(0); });
    } else {
      QObject::connect(bar, &QSlider::valueChanged, bar, run);
    }
  } else if (auto* spin = qobject_cast<QSpinBox*>(hosted)) {
    QObject::connect(spin, &QSpinBox::valueChanged, spin, run);
  } else if (auto* combo = qobject_cast<QComboBox*>(hosted)) {
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, run);
  }
}

bool ribbon_row_caption(const Ribbon_Row_Shape& row, std::u16string& caption) {
  // Menus and bars outside the ribbon show no caption of their own.
  if (row.kind == Ribbon_Kind::link || row.kind == Ribbon_Kind::menu) return false;
  if (row.kind == Ribbon_Kind::bar && !*row.container) return false;
  if (row.flags & rf_no_caption) return false;
  // The key is widened char by char, which suits ASCII figures; it must not be null here.
  if (row.flags & rf_literal) {
    caption.assign(row.key, row.key + std::char_traits<char>::length(row.key));
    return true;
  }
  // With a null key the row's name is the localisation key.
  caption = global_strings().get(row.key ? row.key : row.name);
  if (row.flags & rf_program_caption) caption = std::u16string(k_program_name) + u" - " + caption;
  return true;
}
