#pragma once
// The export's save dialog: the program's own (non-native) file dialog asking before an
// existing file is replaced, with a box "open in the default program" below the standard
// controls whose state is remembered from one use to the next (one program-wide object).

#include <string>

class QFileDialog;
class QWidget;

class Ost_save_dialog {
 public:
  virtual ~Ost_save_dialog() = default;

  // "name|*.ext|name|*.ext...": pairs of a shown name and a pattern.
  std::u16string Filter;
  std::u16string DefaultExt;
  int FilterIndex = 1;  // from 1; after Execute, the chosen filter
  std::u16string FileName;
  std::u16string InitialDir;
  bool open_afterwards = true;

  // Runs the dialog modally over `parent`; false when the user cancels. A name typed without
  // an extension gets the chosen filter's.
  virtual bool Execute(QWidget* parent);

  // The dialog while it is shown (for pictures and tests), else null.
  QFileDialog* shown_dialog() const { return shown_; }

 private:
  QFileDialog* shown_ = nullptr;
};
