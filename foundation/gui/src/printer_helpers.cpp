#include "foundation/gui/printer_helpers.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "foundation/gui/qt_text.h"

namespace {

void write_status(int* status, int code) {
  if (status != nullptr) *status = code;
}

}  // namespace

bool select_printer(QPrinter* printer, int index, std::string* device_name,
                    std::string* port_name) {
  if (printer == nullptr) return false;
  const QStringList names = QPrinterInfo::availablePrinterNames();
  if (index < 0 || index >= names.size()) return false;
  const QPrinterInfo info = QPrinterInfo::printerInfo(names[index]);
  if (info.isNull()) return false;
  printer->setPrinterName(info.printerName());
  if (device_name != nullptr) *device_name = qstring_to_w1250(info.printerName());
  if (port_name != nullptr) *port_name = qstring_to_w1250(info.location());
  return true;
}

bool printer_status(const QPrinter* printer, int* status) {
  if (printer == nullptr) {
    write_status(status, k_printer_missing);
    return false;
  }
  // Printing into a file has no device that could be paused or offline.
  if (printer->outputFormat() == QPrinter::PdfFormat) {
    write_status(status, k_printer_ready);
    return true;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer->printerName());
  if (info.isNull()) {
    write_status(status, k_printer_error);
    return false;
  }
  switch (info.state()) {
    case QPrinter::Idle:
    case QPrinter::Active:
      write_status(status, k_printer_ready);
      return true;
    case QPrinter::Aborted:
    case QPrinter::Error:
      break;
  }
  write_status(status, k_printer_error);
  return false;
}
