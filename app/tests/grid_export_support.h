#pragma once
// The property grid of a wall as the user exports and prints it: its set rows, the CSV and XLSX
// files read back (the workbook with the program's own zip and XML readers) and the texts of
// its printout, checked for the set names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/codepage.h"
#include "foundation/xml.h"
#include "foundation/zip_file.h"
#include "grids/grid_print.h"
#include "grids/ost_save_dialog.h"
#include "grids/ost_tree_grid.h"
#include "ifc/ifc_node.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "report_test_support.h"

namespace grid_export_test {

// The export's dialog answered as a user would: this file, this filter (1 XLSX, 2 CSV), and
// the file not opened afterwards.
class Answering_Save_Dialog : public Ost_save_dialog {
 public:
  std::filesystem::path answer;
  int filter = 1;
  int asked = 0;
  bool Execute(QWidget*) override {
    ++asked;
    FileName = utf8_to_utf16(answer.string());
    FilterIndex = filter;
    open_afterwards = false;
    return true;
  }
};

// The model's first wall that has property sets; null when none has.
inline Ifc_Tree_Node* first_wall_with_sets(const Ifc_Tree& tree) {
  return app_test::first_node(tree, [](const Ifc_Tree_Node& node) {
    return (node.type_id() == ifc_type::IfcWall ||
            node.type_id() == ifc_type::IfcWallStandardCase) &&
           node.find_property_branch() != nullptr;
  });
}

// A set row of the property grid: its grid row and the set's name.
struct Set_Row {
  int row = 0;
  std::u16string name;
};

inline std::vector<Set_Row> set_rows(Ost_tree_grid& grid, int name_col) {
  std::vector<Set_Row> rows;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
    const auto* node = static_cast<const Ifc_Tree_Node*>(grid.getNode(row));
    if (node && dynamic_cast<const Ifc_Root*>(node->object()))
      rows.push_back({row, grid.getCellText(grid.get_col_nr(name_col), row)});
  }
  return rows;
}

inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fields of the export's CSV lines ("a";"b"; with doubled quotes), the byte-order mark
// dropped.
inline std::vector<std::vector<std::string>> read_csv(const std::filesystem::path& path) {
  std::string data = file_text(path);
  if (data.rfind("\xEF\xBB\xBF", 0) == 0) data.erase(0, 3);
  std::vector<std::vector<std::string>> lines(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    if (quoted) {
      if (c == '"' && i + 1 < data.size() && data[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      lines.back().push_back(field);
      field.clear();
    } else if (c == '\n') {
      lines.emplace_back();
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// Sheet 1 of a workbook: the text of every cell by reference ("B4") and the merged ranges.
struct Xlsx_Sheet {
  std::map<std::string, std::string> texts;
  std::vector<std::string> merges;
};

inline Xlsx_Sheet read_xlsx_sheet(const std::filesystem::path& path) {
  Xlsx_Sheet sheet;
  Zip_File zip(utf8_to_utf16(path.string()));
  std::string xml;
  EXPECT_TRUE(zip.is_open() && zip.locate("xl/worksheets/sheet1.xml") &&
              zip.read_entry(xml, 64u << 20))
      << path;
  Xml_Tree tree;
  std::string error;
  EXPECT_TRUE(xml_parse(tree, xml.data(), static_cast<std::int64_t>(xml.size()), &error)) << error;
  auto name_is = [](const Xml_Tree_Node* node, const char* name) {
    return node->name() && std::string(node->name()) == name;
  };
  for (Smp_Node* n = tree.first_root(); n; n = n->next_in_tree()) {
    const auto* node = static_cast<const Xml_Tree_Node*>(n);
    if (name_is(node, "mergeCell") && node->attribute("ref")) {
      sheet.merges.push_back(node->attribute("ref"));
    } else if (name_is(node, "c") && node->attribute("r")) {
      std::string text;
      // A value (<v>) or an inline string's text (<is><t>).
      for (const Xml_Tree_Node* child = node->first_child_node(); child;
           child = static_cast<const Xml_Tree_Node*>(child->next_sibling())) {
        if (name_is(child, "v") && child->text()) text += child->text();
        if (!name_is(child, "is")) continue;
        for (const Xml_Tree_Node* t = child->first_child_node(); t;
             t = static_cast<const Xml_Tree_Node*>(t->next_sibling()))
          if (name_is(t, "t") && t->text()) text += t->text();
      }
      sheet.texts[node->attribute("r")] = text;
    }
  }
  return sheet;
}

// The texts of a printout of the grid, every page, on a recording 600-dpi printer.
inline std::vector<std::u16string> printed_texts(Ost_standard_grid& grid) {
  reports::Ost_printer stand_in{nullptr, reports::orientation_portrait};
  reports::test::Fake_Printer recorder;
  GridPrintRaport report(grid, stand_in);
  reports::Ost_raport engine(recorder);
  engine.begin_raport(0, 4000, 0, 6000, 96, 1, report.fonts());
  EXPECT_TRUE(report.write_report(engine));
  engine.end_raport();
  std::vector<std::u16string> texts;
  for (int page = 1; page <= engine.get_pages_count(); ++page) {
    reports::test::Recording_Canvas canvas;
    engine.print(canvas, true, page, page);
    for (std::u16string& text : canvas.texts()) texts.push_back(std::move(text));
  }
  return texts;
}

inline std::string sheet_ref(char column, int grid_row) {
  return std::string(1, column) + std::to_string(grid_row + 1);
}

// The property grid (data columns tree, name, value, unit) exported to CSV and XLSX and printed:
// every set's name stands once in its row, in the first cell of the row's run in the CSV, as
// the text of the merged range over name, value and unit in the workbook, and once in the
// printout.
inline void expect_set_names_exported(Ost_tree_grid& grid, const std::filesystem::path& folder,
                                      std::size_t least_sets) {
  const std::vector<Set_Row> sets = set_rows(grid, 1);
  ASSERT_GE(sets.size(), least_sets);
  for (const Set_Row& set : sets) ASSERT_FALSE(set.name.empty()) << "row " << set.row;

  const std::filesystem::path csv = folder / "properties.csv";
  ASSERT_TRUE(grid.ExportToCsv(utf8_to_utf16(csv.string())));
  const std::vector<std::vector<std::string>> lines = read_csv(csv);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(grid.RowCount()));
  for (const Set_Row& set : sets) {
    const std::vector<std::string>& fields = lines[static_cast<std::size_t>(set.row)];
    ASSERT_EQ(fields.size(), 3u) << "row " << set.row;
    EXPECT_EQ(fields[0], utf16_to_utf8(set.name)) << "row " << set.row;
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[2], "");
  }

  const std::filesystem::path xlsx = folder / "properties.xlsx";
  ASSERT_TRUE(grid.ExportToXls(utf8_to_utf16(xlsx.string())));
  const Xlsx_Sheet sheet = read_xlsx_sheet(xlsx);
  for (const Set_Row& set : sets) {
    const std::string range = sheet_ref('B', set.row) + ":" + sheet_ref('D', set.row);
    EXPECT_NE(std::find(sheet.merges.begin(), sheet.merges.end(), range), sheet.merges.end())
        << range;
    const auto cell = sheet.texts.find(sheet_ref('B', set.row));
    ASSERT_NE(cell, sheet.texts.end()) << range;
    EXPECT_EQ(cell->second, utf16_to_utf8(set.name)) << range;
  }

  std::map<std::u16string, int> expected;
  for (const Set_Row& set : sets) ++expected[set.name];
  std::map<std::u16string, int> printed;
  for (const std::u16string& text : printed_texts(grid))
    if (expected.count(text)) ++printed[text];
  EXPECT_EQ(printed, expected) << "each set's name printed once in its row";
}

}  // namespace grid_export_test
