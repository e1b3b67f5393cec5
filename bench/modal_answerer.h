#pragma once
// A tool has no user to answer the program's modal dialogs (a plug-in's failure, a warning of
// the load, a file that cannot be written): from install() until the application ends, the
// modal dialog on top is written to stderr ("caption: text") and closed as Esc closes it, from
// a timer of the application, so never from inside the dialog's own handlers. (A dialog may be
// shown before its modal run, which then brings no show event: the tool looks for it instead.)
#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimerEvent>

#include "ui/message_dialog.h"
#include "ui/wait_dialog.h"

class Modal_Answerer final : public QObject {
 public:
  static void install() {
    static QPointer<Modal_Answerer> installed;
    if (!installed) installed = new Modal_Answerer(QCoreApplication::instance());
  }

 protected:
  void timerEvent(QTimerEvent*) override {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The wait window is the program's own progress, not a question: closing it would stop.
    if (dialog == nullptr || !dialog->isVisible() || dynamic_cast<Tdlg_wait_bar*>(dialog)) return;
    QString text = dialog->windowTitle();
    if (const auto* message = dynamic_cast<const Tdlg_message*>(dialog))
      text += QStringLiteral(": ") + message->message_text();
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    dialog->reject();
  }

 private:
  explicit Modal_Answerer(QObject* parent) : QObject(parent) { startTimer(20); }
};
