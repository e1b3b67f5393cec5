// A library of the suite that calls the C library's select, as libX11 and glib do: it must get
// the C library's function even though the program exports a select of its own.
#include <sys/select.h>

extern "C" __attribute__((visibility("default"))) int call_select_with_zero_timeout() {
  timeval zero{0, 0};
  return select(0, nullptr, nullptr, nullptr, &zero);
}
