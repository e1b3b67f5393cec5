#include <exception>

#include "grids/grid_print.h"
#include "grids/ost_column_grid.h"
#include "reports/qt_report.h"

std::function<void(GridPrintRaport&, GridPrintRaportOptions&, bool&)> Ost_column_grid::BeforePrint;
std::function<void(GridPrintRaport&, GridPrintRaportOptions&)> Ost_column_grid::AfterPrint;

void Ost_column_grid::printAllData() {
  try {
    GridPrintRaport report(*this, reports::active_printer());
    report.before_print = BeforePrint;
    report.after_print = AfterPrint;
    report.print(getGridTitle());
  } catch (const std::exception&) {
    show_table_print_failure();
  }
}
