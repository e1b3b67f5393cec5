#pragma once
// The ui-gallery's pictures of the four themes and of a form in the program's style.

#include <QDir>

// Writes the pictures into `out`; false when one could not be written.
bool write_style_gallery(const QDir& out);
