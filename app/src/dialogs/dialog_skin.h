#pragma once
// The program's colour theme on a dialog or the main window, when the theme object exists. Kept
// apart: the theme's header and the settings' header both name a SkinType.

class QWidget;
class Ribbon;
class Image_List;

void apply_form_skin(QWidget* form);

// Puts the theme object into the image store's slot when the store has none yet.
void ensure_form_skin();

// Sets the theme (0..3) on the ribbon and the form, and puts the theme's versions of the small
// images 0-3 (and its image 7 as image 91) into `small_images`. False without a theme object.
bool set_form_theme(Ribbon* ribbon, QWidget* form, int theme, Image_List* small_images);
