#pragma once
// The program update's download: saved into the user's download folder by the shared
// folder-download step (https only, a safe name, never over an existing file, never
// executable). Nothing that is downloaded is started.

#include <QString>

#include <cstdint>
#include <string>

#include "foundation/gui/folder_download.h"

class QWidget;

// The file name of the link's last path segment made safe; "Corvane View Setup" when nothing
// usable is left.
QString update_file_name(const std::string& link);

struct Update_Download {
  bool ok = false;
  bool broken = false;  // the user broke it off in the progress window
  QString path;         // the saved file when ok
};

// Downloads `link` into `folder` with the progress window (caption "update.caption").
Update_Download download_update(const std::string& link, const QString& folder, QWidget* owner,
                                bool quiet = false);
