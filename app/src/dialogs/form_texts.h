#pragma once
// The localised text of a key as the widgets take it.

#include <QString>

#include "foundation/gui/qt_text.h"
#include "foundation/localisation.h"

inline QString text_of(const char* key) { return to_qstring(global_strings().get(key)); }
