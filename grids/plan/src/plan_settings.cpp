/*
 * Keeps byte arrays under named keys in one INI file below the local folder. Writing and reading
 * share the helpers for path and key, so a value is found under the name it was stored with.
 * Without a folder a write reports success and a read returns an empty array.
 */
#include "plan_settings.h"

#include <QSettings>
#include <QString>

#include "foundation/shell_paths.h"

namespace Ost {

namespace {

QString settings_path() {
  const std::u16string folder = special_folder(special_folder_local);
  if (folder.empty()) return {};
  return QString::fromStdU16String(folder) + QStringLiteral("/Ostrel/Common.conf");
}

QString key_of(const std::u16string& value_name) {
  return QStringLiteral("Software/Ostrel/Common/") + QString::fromStdU16String(value_name);
}

}  // namespace

bool plan_settings_write(const std::u16string& value_name, const QByteArray& bytes) {
  const QString path = settings_path();
  // No folder for settings: nothing is kept, as with every setting of such a run.
  if (path.isEmpty()) return true;
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue(key_of(value_name), bytes);
  // Writes the value out now, so that status() can report a failure of the file access.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

QByteArray plan_settings_read(const std::u16string& value_name) {
  const QString path = settings_path();
  if (path.isEmpty()) return {};
  QSettings settings(path, QSettings::IniFormat);
  return settings.value(key_of(value_name)).toByteArray();
}

}  // namespace Ost
