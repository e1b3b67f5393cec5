#pragma once
// Helpers of the main window's open, add and save commands that need no window.
#include <QString>

#include <string>
#include <string_view>

// A file-dialog filter of the language table, "Name|*.ifc;*.ifczip|Name|*.*", as a Qt filter
// "Name (*.ifc *.ifczip);;Name (*)". Letters of a pattern match in either case ("X.IFC" is
// offered for "*.ifc"), so the patterns become character classes: the dialog hides them.
QString qt_file_filter(std::u16string_view windows_filter);

// "Loading time: " with the minutes ("1 m") and the remaining seconds (" 15 s") of a load.
std::u16string loading_time_text(int seconds);

