#pragma once
// The program update's download: over https only, into the user's download folder under the
// link's file name made safe, never over an existing file and never executable. Nothing that is
// downloaded is started.

#include <QString>

#include <cstdint>
#include <string>

class QWidget;

// The file name of the link's last path segment, reduced to letters, digits, " ._-+()"; a
// fallback name when nothing usable is left.
QString update_file_name(const std::string& link);
// `folder`/`name`, or with " (1)", " (2)", ... before the extension while such a file exists.
QString unused_file_path(const QString& folder, const QString& name);
// The user's download folder (the XDG one), else the home folder.
QString download_folder();

struct Update_Download {
  bool ok = false;
  bool broken = false;  // the user broke it off in the progress window
  QString path;         // the saved file when ok
};

constexpr uint64_t update_download_maximum = uint64_t{1} << 30;

// Downloads `link` into `folder` with the progress window (caption "update.caption"). The file
// is created first (exclusively), so nothing of the same name is ever overwritten.
Update_Download download_update(const std::string& link, const QString& folder, QWidget* owner,
                                bool quiet = false);
