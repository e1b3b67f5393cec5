// The grid export: CSV read back by an independent reader, XLSX read back from its zip and XML,
// numbers under a decimal-comma locale, and failures that show one message, open nothing and
// leave an existing file as it was.

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTimer>
#include <QXmlStreamReader>

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/codepage.h"
#include "foundation/desktop_services.h"
#include "foundation/library_text.h"
#include "foundation/number_format.h"
#include "foundation/zip_file.h"
#include "grid_test_support.h"
#include "grids/grid_export.h"
#include "grids/grids_context.h"
#include "grids/ost_column_grid.h"
#include "grids/ost_save_dialog.h"
#include "grids/ost_tree_grid.h"
#include "grids/xlsx_workbook.h"
#include "temp_folder.h"
#include "ui/message_dialog.h"
#include "ui/text_flags.h"

namespace export_test {

// What the application's handler puts into one cell.
struct Cell_Setup {
  std::u16string text;
  unsigned format = 0;  // added to the default format
  int flags = 0;
  TColor text_color = clNotSet;
  TColor bg_color = clNotSet;
};

// A row-number column and the columns Name, Hidden (hidden), Value and Note.
const std::array<GRID_COLUMN, 5> k_export_columns = {{
    {"COL_LP", u"", u"", 30, false},
    {"COL_NAME", u"Name", u"", 80, false},
    {"COL_HIDDEN", u"Hidden", u"", 50, true},
    {"COL_VALUE", u"Value", u"", 70, false},
    {"COL_NOTE", u"Note", u"", 90, false},
}};

struct Export_Grid {
  explicit Export_Grid(int rows) {
    grid_test::use_screen_tables(grid);
    INIT_GRID init;
    init.col_count = 5;
    init.row_count = rows;
    init.fixed_cols = 1;
    init.fixed_rows = 1;
    init.title = u"Export";
    grid.init_grid(init, k_export_columns);
    grid.OnCellData = [this](Ost_standard_grid*, GridCellData& cell) {
      if (cell.row == 0) return;
      if (cell.data_col == 0) {
        cell.text = QString::number(cell.row).toStdU16String();
        return;
      }
      auto it = cells.find({cell.row, cell.data_col});
      if (it == cells.end()) return;
      cell.text = it->second.text;
      cell.text_format |= it->second.format;
      cell.flags |= it->second.flags;
      cell.text_color = it->second.text_color;
      cell.bg_color = it->second.bg_color;
    };
    grid.resize(400, 300);
    grid.show();
    QCoreApplication::processEvents();
  }
  void set(int row, int id, Cell_Setup setup) { cells[{row, id}] = std::move(setup); }

  QApplication& app = test_application();
  Ost_column_grid grid;
  std::map<std::pair<int, int>, Cell_Setup> cells;
};

// Counts the message dialogs shown while it lives, answering each.
struct Message_Watch {
  Message_Watch() {
    QObject::connect(&poll, &QTimer::timeout, [this] {
      if (auto* box = dynamic_cast<Tdlg_message*>(QApplication::activeModalWidget())) {
        texts.push_back(box->message_text().toStdU16String());
        box->reject();
      }
    });
    poll.start(5);
  }
  QTimer poll;
  std::vector<std::u16string> texts;
};

// Shell opens, recorded instead of handed to the desktop.
std::vector<std::u16string>& opened_files() {
  static std::vector<std::u16string> files;
  return files;
}
bool record_open(const std::u16string& target) {
  opened_files().push_back(target);
  return true;
}

// Runs the decimal separator and the C library's numbers of a decimal-comma locale.
struct Decimal_Comma {
  Decimal_Comma() {
    set_decimal_separator(u',');
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    saved = previous != nullptr ? previous : "C";
    installed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~Decimal_Comma() {
    std::setlocale(LC_NUMERIC, saved.c_str());
    set_decimal_separator(u'.');
  }
  std::string saved;
  bool installed = false;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// ----- reading an XLSX back

std::string zip_entry(const std::filesystem::path& file, const char* name) {
  Zip_File zip(utf8_to_utf16(file.string()));
  std::string out;
  if (zip.is_open() && zip.locate(name)) zip.read_entry(out, 64u << 20);
  return out;
}

struct Sheet_Cell_Read {
  std::string type;  // "n", "inlineStr", "s" ...
  int style = 0;
  QString value;
};

struct Sheet_Read {
  std::map<std::string, Sheet_Cell_Read> cells;  // by reference, "B2"
  std::vector<std::string> merges;
  std::vector<std::pair<int, double>> columns;  // min and width
  std::map<int, double> row_heights;            // row (from 1) and ht
};

Sheet_Read read_sheet(const std::string& xml) {
  Sheet_Read sheet;
  QXmlStreamReader in(QByteArray::fromStdString(xml));
  std::string current;
  while (!in.atEnd()) {
    if (in.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = in.attributes();
    const QStringView name = in.name();
    if (name == u"c") {
      current = a.value(QStringLiteral("r")).toString().toStdString();
      Sheet_Cell_Read& c = sheet.cells[current];
      c.type = a.hasAttribute(QStringLiteral("t")) ? a.value(QStringLiteral("t")).toString().toStdString() : "n";
      c.style = a.value(QStringLiteral("s")).toInt();
    } else if (name == u"v" || name == u"t") {
      sheet.cells[current].value = in.readElementText();
    } else if (name == u"mergeCell") {
      sheet.merges.push_back(a.value(QStringLiteral("ref")).toString().toStdString());
    } else if (name == u"col") {
      sheet.columns.push_back({a.value(QStringLiteral("min")).toInt(), a.value(QStringLiteral("width")).toDouble()});
    } else if (name == u"row" && a.hasAttribute(QStringLiteral("ht"))) {
      sheet.row_heights[a.value(QStringLiteral("r")).toInt()] = a.value(QStringLiteral("ht")).toDouble();
    }
  }
  EXPECT_FALSE(in.hasError()) << in.errorString().toStdString();
  return sheet;
}

struct Font_Read {
  bool bold = false, italic = false, strike = false;
  QString color, name;
  double size = 0;
};
struct Xf_Read {
  int font = 0, fill = 0;
  QString horizontal, vertical;
  bool wrap = false;
};
struct Styles_Read {
  std::vector<Font_Read> fonts;
  std::vector<QString> fills;  // the solid fill's colour, empty for none
  std::vector<Xf_Read> xfs;
};

Styles_Read read_styles(const std::string& xml) {
  Styles_Read styles;
  QXmlStreamReader in(QByteArray::fromStdString(xml));
  enum { none, fonts, fills, xfs } part = none;
  while (!in.atEnd()) {
    const auto token = in.readNext();
    const QStringView name = in.name();
    if (token == QXmlStreamReader::EndElement &&
        (name == u"fonts" || name == u"fills" || name == u"cellXfs")) {
      part = none;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const auto a = in.attributes();
    if (name == u"fonts") part = fonts;
    else if (name == u"fills") part = fills;
    else if (name == u"cellXfs") part = xfs;
    else if (part == fonts && name == u"font") styles.fonts.emplace_back();
    else if (part == fonts && name == u"b") styles.fonts.back().bold = true;
    else if (part == fonts && name == u"i") styles.fonts.back().italic = true;
    else if (part == fonts && name == u"strike") styles.fonts.back().strike = true;
    else if (part == fonts && name == u"color") styles.fonts.back().color = a.value(QStringLiteral("rgb")).toString();
    else if (part == fonts && name == u"name") styles.fonts.back().name = a.value(QStringLiteral("val")).toString();
    else if (part == fonts && name == u"sz") styles.fonts.back().size = a.value(QStringLiteral("val")).toDouble();
    else if (part == fills && name == u"fill") styles.fills.emplace_back();
    else if (part == fills && name == u"fgColor") styles.fills.back() = a.value(QStringLiteral("rgb")).toString();
    else if (part == xfs && name == u"xf") {
      styles.xfs.push_back({a.value(QStringLiteral("fontId")).toInt(), a.value(QStringLiteral("fillId")).toInt(), {}, {}, false});
    } else if (part == xfs && name == u"alignment") {
      styles.xfs.back().horizontal = a.value(QStringLiteral("horizontal")).toString();
      styles.xfs.back().vertical = a.value(QStringLiteral("vertical")).toString();
      styles.xfs.back().wrap = a.value(QStringLiteral("wrapText")) == u"1";
    }
  }
  return styles;
}

// ----- parse_grid_number and the CSV field

TEST(GridExport, NumbersAreReadWholeUnderEitherSeparator) {
  struct Case {
    char16_t separator;
    std::u16string text;
    bool number;
    double value;
  };
  const std::vector<Case> cases = {
      {u'.', u"1234.5", true, 1234.5},
      {u'.', u"1\u00A0234.50", true, 1234.5},
      {u'.', u"-12", true, -12},
      {u'.', u"+3", true, 3},
      {u'.', u"1-2", false, 0},
      {u'.', u"1,5", false, 0},
      {u'.', u"12 kg", false, 0},
      {u'.', u"", false, 0},
      {u'.', u"-", false, 0},
      {u'.', u"1.2.3", false, 0},
      {u'.', u"1e5", false, 0},
      {u',', u"1 234,50", true, 1234.5},
      {u',', u"1\u202F234,5", true, 1234.5},
      {u',', u"-12,5", true, -12.5},
      {u',', u"1.234,5", false, 0},
      {u',', u"--1", false, 0},
  };
  for (const Case& c : cases) {
    set_decimal_separator(c.separator);
    double value = -999;
    EXPECT_EQ(parse_grid_number(c.text, value), c.number) << utf16_to_utf8(c.text);
    if (c.number) {
      EXPECT_DOUBLE_EQ(value, c.value) << utf16_to_utf8(c.text);
    }
  }
  set_decimal_separator(u'.');
}

// ----- CSV

TEST(GridExport, CsvReadsBackWithAnIndependentReader) {
  if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  Decimal_Comma comma;
  Export_Grid g(7);
  g.set(1, 1, {u"Say \"hi\""});
  g.set(1, 3, {u"a;b"});
  g.set(1, 4, {u"two\r\nlines"});
  g.set(2, 1, {u"=SUM(A1)"});
  g.set(2, 3, {u"-12,5"});
  g.set(2, 4, {u"+3"});
  g.set(3, 1, {u"-"});
  g.set(3, 3, {u"@cmd"});
  g.set(3, 4, {u"painted", 0, cf_text_ignored});
  g.set(5, 1, {u"\tx"});
  g.set(5, 3, {u"-x"});
  g.set(5, 4, {u"Zażółć"});
  g.set(6, 1, {u"hidden column's neighbour"});
  g.set(6, 2, {u"in the hidden column"});
  g.grid.setRowHidden(4, true);

  Temp_Folder folder;
  const auto file = folder / "grid.csv";
  ASSERT_TRUE(g.grid.ExportToCsv(utf8_to_utf16(file.string())));
  const std::string data = read_file(file);
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(data.substr(data.size() - 2), "\r\n");

  const auto script = folder / "read.py";
  std::ofstream(script) << "import csv, json, sys\n"
                           "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                           "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n";
  const std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);

  const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(output)).array();
  const std::vector<std::vector<QString>> expected = {
      {"Name", "Value", "Note", ""},
      {"Say \"hi\"", "a;b", "two\r\nlines", ""},
      {"'=SUM(A1)", "-12,5", "+3", ""},
      {"-", "'@cmd", "painted", ""},  // a continued cell at the row's end shows its text
      {},  // the hidden row
      {"'\tx", "'-x", QString::fromUtf8("Zażółć"), ""},
      {"hidden column's neighbour", "", "", ""},
  };
  ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.size())) << output;
  for (size_t r = 0; r < expected.size(); ++r) {
    const QJsonArray row = rows[static_cast<qsizetype>(r)].toArray();
    ASSERT_EQ(row.size(), static_cast<qsizetype>(expected[r].size())) << "row " << r << output;
    for (size_t c = 0; c < expected[r].size(); ++c)
      EXPECT_EQ(row[static_cast<qsizetype>(c)].toString(), expected[r][c]) << r << "," << c;
  }
}

// ----- XLSX

TEST(GridExport, XlsxHoldsTheGridsValuesLooksAndMergesUnderADecimalComma) {
  Export_Grid g(5);
  // After the grid: making the application sets the locale from the environment.
  Decimal_Comma comma;
  if (!comma.installed) GTEST_SKIP() << "de_DE.UTF-8 is not installed (locales-all)";
  {
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5");  // the C library itself prints a comma now
  }
  g.set(1, 1, {u"1 234,50"});
  g.set(1, 3, {u"1 234,50", DT_RIGHT});
  g.set(1, 4, {u"12 kg", DT_RIGHT});
  g.set(2, 1, {u"styled", 0, cf_bold | cf_italic | cf_strike_out, 0x0000FFu, 0xCCBBAAu});
  // Selected by the grid's focus and marked selected by the handler (as painted cells are).
  g.set(2, 3, {u"selected", DT_RIGHT, cf_selected | cf_focused});
  g.set(2, 4, {u"centred", DT_CENTER | DT_VCENTER});
  g.set(3, 1, {u"spans three", 0, cf_text_ignored});
  g.set(3, 3, {u"spans three", 0, cf_text_ignored});
  g.set(3, 4, {u"closing"});
  g.grid.setRowHidden(4, true);
  g.grid.setFocus();
  g.grid.FocusCell(3, 2, true);  // the selected cell exports with its normal colours

  Temp_Folder folder;
  const auto file = folder / "grid.xlsx";
  ASSERT_TRUE(g.grid.ExportToXls(utf8_to_utf16(file.string())));
  EXPECT_EQ(folder_entries(folder.path()), std::vector<std::string>{"grid.xlsx"});
  // A new document gets the user's usual permissions, not the temporary file's private ones.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(file).permissions()), 0666 & ~mask);
  const Sheet_Read sheet = read_sheet(zip_entry(file, "xl/worksheets/sheet1.xml"));
  const Styles_Read styles = read_styles(zip_entry(file, "xl/styles.xml"));
  auto cell = [&](const char* ref) {
    auto it = sheet.cells.find(ref);
    EXPECT_NE(it, sheet.cells.end()) << ref;
    return it != sheet.cells.end() ? it->second : Sheet_Cell_Read{};
  };
  auto xf = [&](const char* ref) { return styles.xfs.at(static_cast<size_t>(cell(ref).style)); };

  // Position 0 is written; the hidden column is absent: A, B, C, D.
  EXPECT_EQ(cell("A2").value, "1");
  EXPECT_EQ(cell("B1").value, "Name");
  EXPECT_EQ(cell("C1").value, "Value");
  EXPECT_EQ(cell("D1").value, "Note");
  ASSERT_EQ(sheet.columns.size(), 4u);
  EXPECT_GT(sheet.columns[3].second, sheet.columns[1].second);  // Note 90 px > Name 80 px
  for (const auto& [ref, c] : sheet.cells) EXPECT_LT(ref[0], 'E') << ref;

  // A right-aligned number under a decimal comma is the number, written with a point.
  EXPECT_EQ(cell("C2").type, "n");
  EXPECT_EQ(cell("C2").value, "1234.5");
  EXPECT_NE(cell("B2").type, "n");  // the same text left-aligned stays a text
  EXPECT_EQ(cell("B2").value, QString::fromUtf8("1 234,50"));
  EXPECT_NE(cell("D2").type, "n");
  EXPECT_EQ(xf("C2").horizontal, "right");

  // Bold, italic, strike-out and the colours turned into RGB.
  const Font_Read& styled = styles.fonts.at(static_cast<size_t>(xf("B3").font));
  EXPECT_TRUE(styled.bold && styled.italic && styled.strike);
  EXPECT_EQ(styled.color, "FFFF0000");
  EXPECT_EQ(styles.fills.at(static_cast<size_t>(xf("B3").fill)), "FFAABBCC");
  EXPECT_FALSE(styled.name.isEmpty());
  EXPECT_GT(styled.size, 0);
  // The selected cell: the fill of its unselected neighbour, not the selection's.
  EXPECT_EQ(styles.fills.at(static_cast<size_t>(xf("C3").fill)),
            styles.fills.at(static_cast<size_t>(xf("D3").fill)));
  EXPECT_EQ(xf("D3").horizontal, "center");
  EXPECT_EQ(xf("D3").vertical, "center");
  EXPECT_TRUE(xf("D3").wrap);

  // Two continued cells: one range showing the run's text; the cell after them has a text of
  // its own and keeps it.
  EXPECT_EQ(sheet.merges, std::vector<std::string>{"B4:C4"});
  EXPECT_EQ(cell("B4").value, "spans three");
  EXPECT_EQ(cell("D4").value, "closing");

  // The hidden row has no cells and no height of its own.
  EXPECT_EQ(sheet.cells.count("A5"), 0u);
  EXPECT_EQ(sheet.row_heights.count(5), 0u);
  EXPECT_EQ(sheet.row_heights.count(1), 1u);
}

// Runs of continued cells (a set's name across its row, say) show their text once: in the
// run's first CSV field, and as the text of one merged range in the workbook. A cell without
// the flag keeps its text: in its own CSV field, and as the text of the range it closes.
TEST(GridExport, ContinuedRunsShowTheirTextOnceInBothFiles) {
  Export_Grid g(6);
  // To the row's end, as the property grid paints a set's row.
  for (int id : {1, 3, 4}) g.set(1, id, {u"Pset_WallCommon", 0, cf_text_ignored});
  // Closed by a plain cell with a text of its own: the run ends before it.
  g.set(2, 1, {u"run", 0, cf_text_ignored});
  g.set(2, 3, {u"closing"});
  g.set(2, 4, {u"after"});
  // Right-aligned at its end: a number, in the last cell's look.
  g.set(3, 1, {u"a"});
  g.set(3, 3, {u"7", 0, cf_text_ignored});
  g.set(3, 4, {u"", DT_RIGHT});
  // Another text drops the open run: each cell keeps its own.
  g.set(4, 1, {u"x", 0, cf_text_ignored});
  g.set(4, 3, {u"y", 0, cf_text_ignored});
  g.set(4, 4, {u"z"});
  // Empty continued cells closed by the cell that holds the text.
  g.set(5, 1, {u"", 0, cf_text_ignored});
  g.set(5, 3, {u"", 0, cf_text_ignored});
  g.set(5, 4, {u"spans three cells"});

  Temp_Folder folder;
  std::vector<std::u16string> lines;
  g.grid.exportCsvContent(lines);
  const std::vector<std::u16string> expected_lines = {u"\"Name\";\"Value\";\"Note\";",
                                                      u"\"Pset_WallCommon\";\"\";\"\";",
                                                      u"\"run\";\"closing\";\"after\";",
                                                      u"\"a\";\"7\";\"\";",
                                                      u"\"x\";\"y\";\"z\";",
                                                      u"\"\";\"\";\"spans three cells\";"};
  EXPECT_EQ(lines, expected_lines);

  const auto file = folder / "runs.xlsx";
  ASSERT_TRUE(g.grid.ExportToXls(utf8_to_utf16(file.string())));
  const Sheet_Read sheet = read_sheet(zip_entry(file, "xl/worksheets/sheet1.xml"));
  const Styles_Read styles = read_styles(zip_entry(file, "xl/styles.xml"));
  EXPECT_EQ(sheet.merges, (std::vector<std::string>{"B2:D2", "C4:D4", "B6:D6"}));
  auto value = [&](const char* ref) {
    const auto it = sheet.cells.find(ref);
    return it == sheet.cells.end() ? QString() : it->second.value;
  };
  EXPECT_EQ(value("B2"), "Pset_WallCommon");
  EXPECT_EQ(value("B3"), "run");
  EXPECT_EQ(value("C3"), "closing");
  EXPECT_EQ(value("D3"), "after");
  EXPECT_EQ(value("C4"), "7");
  EXPECT_EQ(sheet.cells.at("C4").type, "n");
  EXPECT_EQ(styles.xfs.at(static_cast<size_t>(sheet.cells.at("C4").style)).horizontal, "right");
  EXPECT_EQ(value("B5"), "x");
  EXPECT_EQ(value("C5"), "y");
  EXPECT_EQ(value("D5"), "z");
  EXPECT_EQ(value("B6"), "spans three cells");
}

TEST(GridExport, XlsxKeepsFewStylesLongTextsAndLoneSurrogates) {
  Export_Grid g(3001);
  // Measuring a 40,000-character word for its row height is the grid's business, and slow.
  g.grid.setAutoRowHeight(false);
  std::u16string long_text(40000, u'x');
  long_text[Xlsx_Workbook::max_text - 1] = 0xD83D;  // a pair across the cut
  long_text[Xlsx_Workbook::max_text] = 0xDE00;
  g.set(1, 1, {long_text});
  g.set(2, 1, {std::u16string(u"a") + char16_t(0xD800) + u"b"});
  for (int row = 3; row < 3001; ++row) g.set(row, 3, {u"42", DT_RIGHT, row % 3 == 0 ? cf_bold : 0});

  Temp_Folder folder;
  const auto file = folder / "many.xlsx";
  ASSERT_TRUE(g.grid.ExportToXls(utf8_to_utf16(file.string())));
  const Sheet_Read sheet = read_sheet(zip_entry(file, "xl/worksheets/sheet1.xml"));
  const Styles_Read styles = read_styles(zip_entry(file, "xl/styles.xml"));
  EXPECT_LE(styles.xfs.size(), 12u);
  EXPECT_EQ(sheet.cells.at("C3000").value, "42");
  // Cut before the pair, so no half of it remains.
  EXPECT_EQ(sheet.cells.at("B2").value.size(), static_cast<qsizetype>(Xlsx_Workbook::max_text - 1));
  EXPECT_EQ(sheet.cells.at("B3").value, QString::fromStdU16String(u"a\uFFFDb"));
}

TEST(GridExport, ATreeGridExportsItsShownRowsOnly) {
  struct Tree_Node : Smp_Node {
    explicit Tree_Node(std::u16string n) : name(std::move(n)) {}
    std::u16string name;
  };
  QApplication& app = (grid_test::screen_tables(), test_application());
  (void)app;
  Smp_Tree tree;
  auto* root = new Tree_Node(u"Site");
  tree.add_root(root);
  auto* building = new Tree_Node(u"Building");
  root->add_child(building);
  building->add_child(new Tree_Node(u"Storey"));  // under a collapsed branch
  root->add_child(new Tree_Node(u"Grid"));
  root->set_expanded(true);
  const GRID_COLUMN columns[] = {{"COL_LP", u"", u"", 20, false},
                                 {"COL_NAME", u"Name", u"", 120, false},
                                 {"COL_LEVEL", u"Level", u"", 60, false}};
  INIT_GRID init;
  init.col_count = 3;
  init.row_count = 2;
  init.fixed_cols = 1;
  init.fixed_rows = 1;
  init.tree_col = 1;
  Ost_tree_grid grid;
  grid_test::use_screen_tables(grid);
  grid.OnCellData = [](Ost_standard_grid*, GridCellData& cell) {
    const auto* node = static_cast<const Tree_Node*>(cell.item);
    if (node == nullptr) return;
    if (cell.data_col == 1) cell.text = node->name;
    if (cell.data_col == 2) cell.text = QString::number(node->level()).toStdU16String();
  };
  grid.init_grid(init, columns, tree.first_root());
  grid.show();
  QCoreApplication::processEvents();

  std::vector<std::u16string> lines;
  grid.exportCsvContent(lines);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"\"Name\";\"Level\";", u"\"Site\";\"0\";",
                                                u"\"Building\";\"1\";", u"\"Grid\";\"1\";"}));
}

// ----- failures

TEST(GridExport, FailuresShowOneMessageOpenNothingAndKeepTheTarget) {
  set_shell_open_handler(record_open);
  Export_Grid g(4);
  Temp_Folder folder;
  const auto existing = folder / "kept.xlsx";
  std::ofstream(existing) << "old contents";
  std::ofstream(folder / "file") << "a file, not a folder";
  const std::u16string cant_write = library_text(15);

  struct Case {
    const char* what;
    std::filesystem::path target;
    bool csv;
    bool throw_in_event;
  };
  const std::vector<Case> cases = {
      {"xlsx into a folder that is a file", folder / "file" / "out.xlsx", false, false},
      {"csv into a folder that is a file", folder / "file" / "out.csv", true, false},
      {"xlsx event throws over an existing file", existing, false, true},
      {"csv event throws over an existing file", existing, true, true},
  };
  for (const Case& c : cases) {
    g.grid.OnExportXls = nullptr;
    g.grid.OnExportCsv = nullptr;
    if (c.throw_in_event) {
      g.grid.OnExportXls = [](Ost_column_grid*, Xlsx_Workbook& book) {
        book.write(0, 0, Xlsx_Value::of_text(u"partial"), {});
        throw std::runtime_error("handler failed");
      };
      g.grid.OnExportCsv = [](Ost_column_grid*, std::vector<std::u16string>& lines) {
        lines.push_back(u"partial");
        throw std::runtime_error("handler failed");
      };
    }
    Message_Watch messages;
    const std::u16string name = utf8_to_utf16(c.target.string());
    EXPECT_FALSE(c.csv ? g.grid.ExportToCsv(name) : g.grid.ExportToXls(name)) << c.what;
    EXPECT_EQ(messages.texts, std::vector<std::u16string>{cant_write}) << c.what;
    EXPECT_EQ(read_file(existing), "old contents") << c.what;
    EXPECT_EQ(folder_entries(folder.path()), (std::vector<std::string>{"file", "kept.xlsx"}))
        << c.what;
  }
  EXPECT_TRUE(opened_files().empty());
  set_shell_open_handler(nullptr);
}

TEST(GridExport, TooManyRowsForXlsxAreRefusedNamingTheLimit) {
  Export_Grid g(2000000);
  Temp_Folder folder;
  const auto existing = folder / "big.xlsx";
  std::ofstream(existing) << "old contents";
  Message_Watch messages;
  EXPECT_FALSE(g.grid.ExportToXls(utf8_to_utf16(existing.string())));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find(u"1 048 576"), std::u16string::npos);
  EXPECT_EQ(read_file(existing), "old contents");
  EXPECT_EQ(folder_entries(folder.path()), std::vector<std::string>{"big.xlsx"});
}

// ----- the command and its dialog

// Fills the shown save dialog: a name typed without extension, the chosen filter, the box.
struct Dialog_Answer {
  explicit Dialog_Answer(Ost_save_dialog& dialog, QString typed, int filter, bool open)
      : dialog_(dialog) {
    QObject::connect(&poll, &QTimer::timeout, [this, typed, filter, open] {
      QFileDialog* shown = dialog_.shown_dialog();
      if (shown == nullptr || !shown->isVisible()) return;
      poll.stop();
      seen_name = shown->findChild<QLineEdit*>("fileNameEdit")
                      ? shown->findChild<QLineEdit*>("fileNameEdit")->text()
                      : QString();
      seen_filter = shown->selectedNameFilter();
      shown->selectNameFilter(shown->nameFilters().at(filter - 1));
      if (auto* box = shown->findChild<QCheckBox*>()) box->setChecked(open);
      if (!picture.isEmpty()) shown->grab().save(picture);
      shown->selectFile(typed);
      QMetaObject::invokeMethod(shown, "accept", Qt::QueuedConnection);
    });
    poll.start(10);
  }
  Ost_save_dialog& dialog_;
  QTimer poll;
  QString seen_name, seen_filter, picture;
};

TEST(GridExport, TheCommandAsksForAFileWritesTheChosenFormatAndOpensIt) {
  set_shell_open_handler(record_open);
  opened_files().clear();
  Export_Grid g(3);
  g.grid.SetDocumentNameFromFileName(u"/models/Budynek A.ifc");
  Temp_Folder folder;
  Ost_save_dialog dialog;
  Grids_Context grids{.save_dialog = &dialog};
  Grids_Context_Scope grids_in_force(grids);
  g.grid.popupGridMenu();
  EXPECT_TRUE(g.grid.menu_action(Ost_column_grid::cmd_export)->isVisible());
  g.grid.grid_menu()->hide();
  g.grid.SetDocumentNameFromFileName(utf8_to_utf16((folder / "Budynek A.ifc").string()));

  {
    // CSV chosen, the name typed bare: it gets ".csv", and the file is opened.
    Dialog_Answer answer(dialog, "table", 2, true);
    if (const char* dir = std::getenv("CORVANE_PICTURES")) {
      answer.picture = QString::fromUtf8(dir) + "/export-save-dialog.png";
    }
    g.grid.ExportGridToFile();
    EXPECT_EQ(answer.seen_name, "Budynek A - Export");
    EXPECT_TRUE(answer.seen_filter.contains("*.xlsx"));
  }
  EXPECT_EQ(dialog.FilterIndex, 2);
  ASSERT_EQ(opened_files().size(), 1u);
  EXPECT_EQ(opened_files()[0], folder.u16("table.csv"));
  EXPECT_EQ(read_file(folder / "table.csv").substr(3, 7), "\"Name\";");

  {
    // XLSX, the box cleared: written, not opened, and the cleared box is remembered.
    Dialog_Answer answer(dialog, "sheet", 1, false);
    g.grid.ExportGridToFile();
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "sheet.xlsx"));
  EXPECT_EQ(opened_files().size(), 1u);
  EXPECT_FALSE(dialog.open_afterwards);

  set_shell_open_handler(nullptr);
}

}  // namespace export_test
