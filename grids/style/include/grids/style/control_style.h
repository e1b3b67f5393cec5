#pragma once
// The program's style: every form, when it is shown, hands itself to apply_control_style, which
// gives the form and each control inside it the program's fonts (the screen font set) and colours
// (the screen text elements), and the library's own controls their fixed blues. init_app_fonts
// makes the program's four tables and registers the routine with every form.

#include <QObject>

#include "foundation/gui/size_form.h"

// Start-up: copies the default text-element tables into the program's, fills both font sets
// and registers apply_control_style with the four tables as every form's style.
void init_app_fonts();
// Exit: frees the fonts of both sets and removes the style.
void free_app_fonts();

// Styles `component` and every control inside it (only the controls inside with `style_self`
// false), then adds the overwrite prompt to the save dialogs it owns and gives its ribbons' menus
// the font of the basic field. window_moving stays raised meanwhile. Null tables in `params`
// mean the program's tables.
void apply_control_style(QObject* component, bool style_self, const Form_Style_Params& params);
