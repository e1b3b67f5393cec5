#pragma once
// A file fetched into a folder for the user, never run: over https only (redirects included;
// plain http only to the loopback host), first into a private temporary file of the folder, then
// given the address's last path segment made safe, never over an existing file (" (1)",
// " (2)", ...), readable by all and never executable. A failed download leaves no file.

#include <QString>

#include <cstdint>
#include <string>

#include "foundation/web_download.h"

class QWidget;

// The address's last path segment reduced to letters, digits and " ._-+()" (others become "_"),
// without leading dots or blanks; `fallback` when nothing usable is left.
QString safe_download_name(const std::string& address, const QString& fallback);
// `folder`/`name`, or with " (1)", " (2)", ... before the extension while such a file exists.
QString unused_file_path(const QString& folder, const QString& name);
// The user's download folder (the XDG one), else the home folder.
QString download_folder();

// The largest program or plug-in update accepted.
constexpr uint64_t update_download_maximum = uint64_t{1} << 30;

struct Folder_Download {
  bool ok = false;
  bool refused = false;  // the address may not be used; nothing was connected to
  bool broken = false;   // the user broke it off in the progress window
  QString path;          // the saved file when ok
};

struct Folder_Download_Request {
  std::string address;
  QString folder;
  QString fallback_name;  // the file's name when the address gives none
  std::u16string caption;  // of the progress window
  uint64_t maximum = 0;    // largest accepted length
  bool quiet = false;      // no progress window
};

Folder_Download download_to_folder(const Folder_Download_Request& request, QWidget* owner);
