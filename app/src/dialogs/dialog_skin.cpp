#include "dialogs/dialog_skin.h"

#include "grids/style/form_skin.h"

void apply_form_skin(QWidget* form) {
  if (TFormSkin* skin = form_skin()) skin->apply(form);
}
