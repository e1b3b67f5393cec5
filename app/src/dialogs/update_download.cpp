/*
 * Supplies the update's own name, caption and size limit to the shared folder download and passes
 * its result on.
 */
#include "dialogs/update_download.h"

#include "dialogs/form_texts.h"

namespace {
// Used by both functions, so the name update_file_name reports and the one given to the download
// share the same fallback.
const QString k_update_fallback_name = QStringLiteral("Corvane View Setup");
}

QString update_file_name(const std::string& link) {
  return safe_download_name(link, k_update_fallback_name);
}

Update_Download download_update(const std::string& link, const QString& folder, QWidget* owner,
                                bool quiet) {
  Folder_Download_Request request;
  request.address = link;
  request.folder = folder;
  request.fallback_name = k_update_fallback_name;
  request.caption = text_of("update.caption").toStdU16String();
  request.maximum = update_download_maximum;
  request.quiet = quiet;
  const Folder_Download saved = download_to_folder(request, owner);
  return Update_Download{saved.ok, saved.broken, saved.path};
}
