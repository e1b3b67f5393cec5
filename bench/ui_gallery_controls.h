#pragma once
// The ui-gallery's pictures of the entry controls and the small painted controls.

#include <QDir>

// Writes the pictures into `out`; false when one could not be written.
bool write_controls_gallery(const QDir& out);
