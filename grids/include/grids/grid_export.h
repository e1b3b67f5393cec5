#pragma once
// Pieces of the grid export that need no grid: reading a cell text as a number, and the CSV
// field of a text.

#include <string>
#include <string_view>

class Ost_column_grid;
class Xlsx_Workbook;

// Reads a cell text as a number whatever the locale: white space, U+00A0 and U+202F are
// dropped, the program's decimal separator (decimal_separator()) stands for '.', then one
// leading sign, digits and at most one point must make up the whole text. "1 234,50" under a
// decimal comma is 1234.5; "1.234,5", "1-2", "12 kg", "-" and "" are no numbers.
bool parse_grid_number(std::u16string_view text, double& number);

// A text that a spreadsheet program would run as a formula: two or more characters beginning
// with '=', '+', '-', '@', a tab or a carriage return, unless the whole text is a number.
bool needs_formula_guard(std::u16string_view text);

// Appends one CSV field: the text in double quotes (a quote inside doubled, a formula-like text
// after an apostrophe) and a ';'.
void append_csv_field(std::u16string& line, std::u16string_view text);

// Fills sheet 0 of the workbook from what the grid shows (the built-in XLSX writer).
void export_grid_to_xls(Ost_column_grid& grid, Xlsx_Workbook& book);
