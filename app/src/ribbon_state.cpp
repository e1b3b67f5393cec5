// The ribbon's state, recomputed from the settings, the 3D view and the open model.
#include <QString>

#include "foundation/gui/qt_text.h"
#include "foundation/ifc_config.h"
#include "main_window.h"
#include "ui/ribbon/ribbon.h"

void Tfrm_ifc_view::set_button_checked(int id, bool checked) {
  const int image = ribbon->small_image(id);
  if (image == 0 || image == 1)
    ribbon->set_images(id, checked ? 1 : 0, ribbon->large_image(id));
  else
    ribbon->set_down(id, checked);
}

bool Tfrm_ifc_view::is_button_checked(int id) const {
  const int image = ribbon->small_image(id);
  if (image == 1) return true;
  if (image == 0) return false;
  return ribbon->down(id);
}

void Tfrm_ifc_view::toggle_button(int id) { set_button_checked(id, !is_button_checked(id)); }

void Tfrm_ifc_view::set_split_button_face(int split, int variant) {
  ribbon->set_images(split, ribbon->small_image(variant), ribbon->large_image(variant));
  ribbon->set_caption(split, ribbon->caption(variant));
  ribbon->set_down(split, ribbon->down(variant));
  ribbon->set_tip(split, ribbon->tip_of(variant));
  ribbon->set_user_data(split, variant);
}

void Tfrm_ifc_view::update_ribbon() {
  ribbon->begin_update();
  update_selection_buttons();
  ribbon->end_update();
}

void Tfrm_ifc_view::update_selection_buttons() {
  const int selected = renderer ? int(renderer->selecting.selection.count()) : 0;
  for (const char* name :
       {"btn_show_selected", "btn_hide_selected", "btn_select_group", "btn_selected_alpha", "btn_goto"})
    ribbon->set_enabled(control(name), selected > 0);
  std::u16string caption = selection_bar_caption;
  if (selected > 0) caption += u" (" + QString::number(selected).toStdU16String() + u")";
  ribbon->set_caption(control("bar_selected"), caption);
}
