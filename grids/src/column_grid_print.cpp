/*
 * Prints a column grid as a report on the active printer, handing it the class-wide before and
 * after handlers and turning a standard exception into a failure message, and installs this as the
 * grid's print hook.
 */
#include <exception>

#include "grids/grid_print.h"
#include "grids/ost_column_grid.h"
#include "reports/qt_report.h"

std::function<void(GridPrintRaport&, GridPrintRaportOptions&, bool&)> Ost_column_grid::BeforePrint;
std::function<void(GridPrintRaport&, GridPrintRaportOptions&)> Ost_column_grid::AfterPrint;

void print_column_grid(Ost_column_grid& grid) {
  try {
    GridPrintRaport report(grid, reports::active_printer());
    report.before_print = Ost_column_grid::BeforePrint;
    report.after_print = Ost_column_grid::AfterPrint;
    report.print(grid.getGridTitle());
  } catch (const std::exception&) {
    show_table_print_failure();
  }
}

void install_grid_printout() {
  Ost_column_grid::PrintHook = [](Ost_column_grid* grid) { print_column_grid(*grid); };
}
