#pragma once
// What the ui-gallery's picture files share: where pictures go, whether all were written, and
// letting a shown form settle before it is grabbed.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <cstdio>

struct Gallery_Output {
  QDir dir;
  bool ok = true;

  // Writes NAME.png; a failure is reported and remembered.
  void save(const QImage& image, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!image.save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
};

inline void gallery_settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QTest::qWait(30);
}
