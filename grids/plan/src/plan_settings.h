#pragma once
// Where the plan keeps its column layouts: binary values under "Software/Ostrel/Common" of the
// user's settings file.

#include <QByteArray>
#include <string>

namespace Ost {

// False when the settings file could not be written.
bool plan_settings_write(const std::u16string& value_name, const QByteArray& bytes);
QByteArray plan_settings_read(const std::u16string& value_name);

}  // namespace Ost
