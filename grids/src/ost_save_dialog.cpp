/*
 * Shows a Qt file dialog for saving and writes the outcome back into the fields of
 * Ost_save_dialog. The filter string is split into entries, and the text shown for an entry is
 * also the key by which the chosen one is found again: on accept, to set the default suffix, and
 * after closing, to set FilterIndex. FileName and FilterIndex change only when a file was
 * accepted, while the state of the check box is kept after a cancel too.
 */
#include "grids/ost_save_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QUrl>
#include <QFileDialog>
#include <QGridLayout>
#include <QIdentityProxyModel>

#include <vector>

#include "foundation/library_text.h"

namespace {

struct Filter_Entry {
  QString name;
  QString pattern;  // "*.xlsx"
  // A pattern "*.xlsx" gives "xlsx"; one that does not begin with "*." gives an empty string,
  // which as a default suffix means that nothing is appended.
  QString extension() const { return pattern.startsWith(u"*.") ? pattern.mid(2) : QString(); }
  QString shown() const { return name + QStringLiteral(" (") + pattern + u')'; }
};

// Names and patterns alternate between the bars, so "Sheet|*.xlsx|Text|*.txt" gives two entries. A
// last name without a pattern is dropped, and an empty string gives no entries.
std::vector<Filter_Entry> split_filter(const std::u16string& filter) {
  const QStringList parts = QString::fromStdU16String(filter).split(u'|');
  std::vector<Filter_Entry> entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) entries.push_back({parts[i], parts[i + 1]});
  return entries;
}

// Gives a bare name the extension of the filter chosen when the user accepts, before the
// dialog asks about replacing an existing file of that name.
class Save_File_Dialog : public QFileDialog {
 public:
  Save_File_Dialog(QWidget* parent, const QString& caption, std::vector<Filter_Entry> filters,
                   QString fallback)
      : QFileDialog(parent, caption), filters_(std::move(filters)), fallback_(std::move(fallback)) {}
  void accept() override {
    // Set first so that it stands when no entry matches the selected filter, as with an empty
    // filter list.
    setDefaultSuffix(fallback_);
    for (const Filter_Entry& f : filters_)
      if (f.shown() == selectedNameFilter()) setDefaultSuffix(f.extension());
    QFileDialog::accept();
  }

 private:
  std::vector<Filter_Entry> filters_;
  QString fallback_;
};

QString text(const char* key, const char16_t* default_text) {
  return QString::fromStdU16String(translate_text(key, default_text));
}

// The file list's column captions in the program's language.
class Caption_Proxy : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      switch (section) {
        case 0: return text("dialog.column_name", u"Nazwa");
        case 1: return text("dialog.column_size", u"Rozmiar");
        case 2: return text("dialog.column_type", u"Typ");
        case 3: return text("dialog.column_modified", u"Data modyfikacji");
        default: break;
      }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
};

}  // namespace

bool Ost_save_dialog::Execute(QWidget* parent) {
  const std::vector<Filter_Entry> filters = split_filter(Filter);
  Save_File_Dialog dialog(parent, QString::fromStdU16String(library_text(3)), filters,
                         QString::fromStdU16String(DefaultExt));
  // The proxy model, the side bar and the added check box need Qt's own widgets, so the native
  // dialog is ruled out before they are set up.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setProxyModel(new Caption_Proxy(&dialog));
  dialog.setLabelText(QFileDialog::LookIn, text("dialog.save_in", u"Zapisz w:"));
  dialog.setLabelText(QFileDialog::FileName, text("dialog.file_name", u"Nazwa pliku:"));
  dialog.setLabelText(QFileDialog::FileType, text("dialog.file_type", u"Zapisz jako typ:"));
  dialog.setLabelText(QFileDialog::Accept, text("dialog.save", u"Zapisz"));
  dialog.setLabelText(QFileDialog::Reject, QString::fromStdU16String(library_text(19)));

  QStringList shown;
  for (const Filter_Entry& f : filters) shown << f.shown();
  dialog.setNameFilters(shown);
  // FilterIndex counts from 1: 2 picks shown[1], while 0 or a number past the end falls back to
  // the first entry.
  const int chosen = FilterIndex >= 1 && FilterIndex <= static_cast<int>(filters.size())
                         ? FilterIndex - 1
                         : 0;
  if (!shown.isEmpty()) dialog.selectNameFilter(shown[chosen]);
  // The side bar names places by their folder names (the platform's "Computer" entry would
  // show a text of its own).
  QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
  if (!InitialDir.empty()) {
    dialog.setDirectory(QString::fromStdU16String(InitialDir));
    places << QUrl::fromLocalFile(QString::fromStdU16String(InitialDir));
  }
  dialog.setSidebarUrls(places);
  // Comes after setDirectory, so that a bare name is taken in the initial folder.
  dialog.selectFile(QString::fromStdU16String(FileName));

  auto* open_box = new QCheckBox(QString::fromStdU16String(library_text(86)), &dialog);
  open_box->setChecked(open_afterwards);
  // In a grid layout the box gets a new last row across all columns; any other layout just takes
  // it at its end.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(open_box, grid->rowCount(), 0, 1, grid->columnCount());
  } else if (dialog.layout() != nullptr) {
    dialog.layout()->addWidget(open_box);
  }

  // Points at a local object, so it is set just for the time exec runs and cleared before the
  // dialog is destroyed.
  shown_ = &dialog;
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  shown_ = nullptr;
  open_afterwards = open_box->isChecked();
  if (!accepted) return false;
  const qsizetype index = shown.indexOf(dialog.selectedNameFilter());
  // Back to counting from 1; a filter text that is not in the list gives 1.
  FilterIndex = index >= 0 ? static_cast<int>(index) + 1 : 1;
  FileName = dialog.selectedFiles().front().toStdU16String();
  return true;
}
