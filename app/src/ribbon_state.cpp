// The ribbon's state, recomputed from the settings, the 3D view and the open model: the ribbon
// keeps no state of its own.
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>

#include <cmath>

#include "command_support.h"
#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "ifc/ifc_tree.h"
#include "main_window.h"
#include "ribbon_table.h"
#include "render/opengl_control.h"
#include "ui/ribbon/ribbon.h"

// Both angles are cut to whole degrees toward zero and brought into 0 to 359 before they are
// compared. So 270 matches -90.5, which truncates to -90 and wraps to 270, while 89.9 becomes 89
// and does not match 90.
bool view_angle_is(double angle, int degrees) {
  const auto whole = [](double value) {
    long long truncated = static_cast<long long>(std::trunc(value)) % 360;
    // The remainder keeps the sign of a negative angle, so one turn is added to those: -90 becomes
    // 270.
    return truncated < 0 ? truncated + 360 : truncated;
  };
  return whole(angle) == whole(degrees);
}

// A small image of 0 or 1 marks a check box whose tick is the image itself; other controls use
// their down state. The large image is passed back unchanged because set_images takes both.
void Tfrm_ifc_view::set_button_checked(int id, bool checked) {
  const int image = ribbon->small_image(id);
  if (image == 0 || image == 1)
    ribbon->set_images(id, checked ? 1 : 0, ribbon->large_image(id));
  else
    ribbon->set_down(id, checked);
}

// Reads the state by the same image test that set_button_checked writes it with, so the two must
// change together.
bool Tfrm_ifc_view::is_button_checked(int id) const {
  const int image = ribbon->small_image(id);
  if (image == 1) return true;
  if (image == 0) return false;
  return ribbon->down(id);
}

// The split button takes over the variant's tip id, not a new tip, and keeps the variant's id as
// its user data.
void Tfrm_ifc_view::set_split_button_face(int split, int variant) {
  ribbon->set_images(split, ribbon->small_image(variant), ribbon->large_image(variant));
  ribbon->set_caption(split, ribbon->caption(variant));
  ribbon->set_down(split, ribbon->down(variant));
  ribbon->set_tip(split, ribbon->tip_of(variant));
  ribbon->set_user_data(split, variant);
}

// Rules run in table order, so of two that set the same aspect of one control the later wins.
void Tfrm_ifc_view::apply_rules(std::span<const Resolved_Rule> rules) {
  for (const Resolved_Rule& r : rules) {
    const bool value = r.rule->holds(workspace_, r.tag);
    switch (r.rule->aspect) {
      case Ribbon_Aspect::down: ribbon->set_down(r.id, value); break;
      case Ribbon_Aspect::enabled: ribbon->set_enabled(r.id, value); break;
      // A placed rule's id is its control's link.
      case Ribbon_Aspect::shown:
      case Ribbon_Aspect::placed: ribbon->set_visible(r.id, value); break;
      case Ribbon_Aspect::ticked: set_button_checked(r.id, value); break;
      case Ribbon_Aspect::lit: set_tag_button_checked(r.id, value); break;
    }
  }
}

void Tfrm_ifc_view::apply_value_rules(std::span<const Resolved_Value_Rule> rules, bool with_texts) {
  for (const Resolved_Value_Rule& r : rules) {
    const Ribbon_Value v = r.rule->value(workspace_, r.tag);
    switch (r.rule->aspect) {
      case Ribbon_Show::caption: ribbon->set_caption(r.id, v.text); break;
      case Ribbon_Show::text:
        if (!with_texts) break;
        if (auto* edit = qobject_cast<QLineEdit*>(ribbon->widget(r.id))) {
          const QSignalBlocker quiet(edit);
          edit->setText(to_qstring(v.text));
        }
        break;
      case Ribbon_Show::value: {
        // Showing the value must not run the control's command.
        const QSignalBlocker quiet(ribbon->widget(r.id));
        ribbon->set_value(r.id, v.number);
        break;
      }
      case Ribbon_Show::image: ribbon->set_images(r.id, v.number, ribbon->large_image(r.id)); break;
      case Ribbon_Show::style:
        if (ribbon->button_style(r.id) != Button_Style(v.number))
          ribbon->set_button_style(r.id, Button_Style(v.number));
        break;
      case Ribbon_Show::face:
        // A negative number means no item is chosen, so the button keeps its present face.
        if (v.number < 0) break;
        for (int link : ribbon->links(ribbon->drop_down_of(r.id))) {
          const int item = ribbon->link_item(link);
          // Links without an item are passed over, and the first item with the matching tag ends
          // the search.
          if (item && ribbon->tag(item) == v.number) {
            set_split_button_face(r.id, item);
            break;
          }
        }
        break;
      case Ribbon_Show::items:
        if (auto* list = qobject_cast<QComboBox*>(ribbon->widget(r.id))) {
          // Clearing and refilling move the current index, which would otherwise be signalled as a
          // user's choice.
          const QSignalBlocker quiet(list);
          list->clear();
          for (const std::u16string& item : v.items) list->addItem(to_qstring(item));
          // An index past the end selects nothing: with three items, 2 picks the last and 3
          // becomes -1.
          list->setCurrentIndex(v.number < list->count() ? v.number : -1);
        }
        break;
      case Ribbon_Show::tip: {
        int tip = ribbon->tip_of(r.id);
        // Id 0 means no tip yet; once added, the tip is found and reused on later passes.
        if (!tip) {
          tip = ribbon->add_tip();
          ribbon->set_tip(r.id, tip);
        }
        ribbon->set_tip_title(tip, ribbon->caption(r.id));
        ribbon->set_tip_description(tip, v.text);
        break;
      }
    }
  }
}

void Tfrm_ifc_view::update_ribbon() {
  if (!renderer) return;
  IfcRenderer& view = *renderer;

  ribbon->begin_update();
  apply_value_rules(value_rules_);
  apply_rules(rules_);
  apply_rules(measurement_rules_);

  // What is no control of the ribbon: the view's cursor.
  const bool cut_mode = InteractionMode::is_cut(view.interaction.mode);
  if (view.control) view.control->setCursor(cut_mode ? Qt::CrossCursor : Qt::ArrowCursor);
  update_selection_buttons();
  ribbon->end_update();
}

// after_selection_change calls this alone, so a pick refreshes these controls without running the
// other rules.
void Tfrm_ifc_view::update_selection_buttons() {
  if (!renderer) return;
  apply_rules(selection_rules_);
  apply_value_rules(selection_value_rules_);
}
