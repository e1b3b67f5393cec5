#include "dialogs/update_download.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include "dialogs/form_texts.h"
#include "foundation/gui/ost_web_download.h"
#include "update/main_soap.h"

QString update_file_name(const std::string& link) {
  const QUrl url(QString::fromStdString(link));
  QString name = url.fileName(QUrl::FullyDecoded);
  QString safe;
  for (const QChar c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       QStringLiteral(" ._-+()").contains(c);
    safe += plain ? c : QChar('_');
  }
  while (safe.startsWith('.') || safe.startsWith(' ')) safe.remove(0, 1);
  safe = safe.left(120).trimmed();
  if (safe.isEmpty()) safe = "Corvane View Setup";
  return safe;
}

QString unused_file_path(const QString& folder, const QString& name) {
  const QDir dir(folder);
  QString path = dir.filePath(name);
  const qsizetype dot = name.lastIndexOf('.');
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  for (int n = 1; QFile::exists(path) && n < 1000; ++n) {
    path = dir.filePath(QString("%1 (%2)%3").arg(stem).arg(n).arg(extension));
  }
  return path;
}

QString download_folder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return folder;
}

Update_Download download_update(const std::string& link, const QString& folder, QWidget* owner,
                                bool quiet) {
  Update_Download result;
  // https only (plain http to the loopback host serves the tests).
  if (!service_address_allowed(link)) return result;
  QDir().mkpath(folder);
  // Reserve the name: created here, exclusively, readable and writable but never executable.
  QString path;
  int fd = -1;
  for (int tries = 0; tries < 5 && fd < 0; ++tries) {
    path = unused_file_path(folder, update_file_name(link));
    fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  if (fd < 0) return result;
  ::close(fd);

  Ost_WebDownload download(owner);
  download.set_caption(text_of("update.caption").toStdU16String());
  download.set_version_info();
  result.ok = download.DownloadFile(link, path.toStdU16String(), quiet, update_download_maximum);
  result.broken = download.broken();
  if (result.ok) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    result.path = path;
  } else {
    QFile::remove(path);
  }
  return result;
}
