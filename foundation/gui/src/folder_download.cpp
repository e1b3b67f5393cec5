#include "foundation/gui/folder_download.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/gui/ost_web_download.h"
#include "foundation/web_download.h"

QString safe_download_name(const std::string& address, const QString& fallback) {
  const QUrl url(QString::fromStdString(address));
  const QString name = url.fileName(QUrl::FullyDecoded);
  QString safe;
  for (const QChar c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       QStringLiteral(" ._-+()").contains(c);
    safe += plain ? c : QChar('_');
  }
  while (safe.startsWith('.') || safe.startsWith(' ')) safe.remove(0, 1);
  safe = safe.left(120).trimmed();
  return safe.isEmpty() ? fallback : safe;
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

Folder_Download download_to_folder(const Folder_Download_Request& request, QWidget* owner) {
  Folder_Download result;
  if (!download_address_allowed(request.address)) {
    result.refused = true;
    return result;
  }
  QDir().mkpath(request.folder);
  // A private file (mode 0600, a name no one else picks) takes the transfer.
  QByteArray temporary = QFile::encodeName(QDir(request.folder).filePath(".download-XXXXXX"));
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return result;
  ::close(fd);
  const QString temporary_path = QFile::decodeName(temporary);

  Ost_WebDownload download(owner);
  download.set_caption(request.caption);
  download.set_secure_only(true);
  const bool downloaded = download.DownloadFile(request.address, temporary_path.toStdU16String(),
                                                request.quiet, request.maximum);
  result.broken = download.broken();
  if (downloaded && ::chmod(temporary.constData(), 0644) == 0) {
    // link() never replaces a file: a name taken meanwhile moves on to the next one.
    const QString name = safe_download_name(request.address, request.fallback_name);
    for (int tries = 0; tries < 5 && !result.ok; ++tries) {
      const QString path = unused_file_path(request.folder, name);
      if (::link(temporary.constData(), QFile::encodeName(path).constData()) == 0) {
        result.ok = true;
        result.path = path;
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  ::unlink(temporary.constData());
  return result;
}
