#pragma once
// The ui-gallery's pictures of the check-box group, the tab set, the wait dialog and the line
// browser.

#include <QDir>

// Writes the pictures into `out`; false when one could not be written.
bool write_dialogs_gallery(const QDir& out);
// A window with a few controls and a task of `seconds` seconds under the wait dialog (with Stop),
// started a moment after the window shows; then the window stays until closed. Returns the exit
// code.
int run_wait_demo(int seconds);
