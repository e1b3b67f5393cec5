// libFuzzer target: any bytes reopened as a report stream give a page count or a clean refusal,
// and a replay of every page ends in success or an error, never reading past the stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "report_test_support.h"
#include "reports/ost_raport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  char path[] = "/tmp/report_fuzzXXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
  close(fd);
  if (!written) {
    unlink(path);
    return 0;
  }
  reports::test::Fake_Printer printer;
  reports::Ost_raport engine(printer);
  const reports::Report_Font fonts[2] = {};
  const std::string p = path;
  if (!engine.raport_from_file(std::u16string(p.begin(), p.end()), 10, 500, 10, 700, 96, 1, fonts)) {
    unlink(path);
    return 0;
  }
  const int pages = engine.get_pages_count();
  reports::test::Recording_Canvas canvas;
  engine.print(canvas, true, 1, pages > 0 ? pages : 1);
  engine.print(canvas, false, 2, 3);
  return 0;
}
