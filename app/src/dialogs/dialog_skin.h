#pragma once
// The program's colour theme on a dialog, when the theme object exists. Kept apart: the theme's
// header and the settings' header both name a SkinType.

class QWidget;

void apply_form_skin(QWidget* form);
