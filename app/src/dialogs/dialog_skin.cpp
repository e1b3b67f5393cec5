/*
 * Fetches the shared theme object for each call and applies it to a form, and does nothing, or
 * returns false, while that object does not exist.
 */
#include "dialogs/dialog_skin.h"

#include <memory>

#include "grids/style/form_skin.h"
#include "ui/ribbon/image_store.h"

void apply_form_skin(QWidget* form) {
  if (TFormSkin* skin = form_skin()) skin->apply(form);
}

void ensure_form_skin() {
  // A skin already in the store is kept, theme included.
  if (dlg_storage != nullptr && dlg_storage->skin() == nullptr) {
    dlg_storage->set_skin(std::make_unique<TFormSkin>());
  }
}

bool set_form_theme(Ribbon* ribbon, QWidget* form, int theme, Image_List* small_images) {
  TFormSkin* skin = form_skin();
  if (skin == nullptr) return false;
  skin->set_theme(ribbon, theme);
  skin->apply(form);
  if (small_images != nullptr) {
    for (int index = 0; index < 4; ++index) skin->replace_theme_image(*small_images, index);
    skin->replace_theme_image_at(*small_images, 91, 7);
  }
  return true;
}
