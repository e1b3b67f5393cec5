// The view-state reader on arbitrary bytes: never reads past them, and what it takes it writes
// back in a form that reads to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "view_state_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace vs = plugin::view_state;
  vs::Blob blob;
  if (!vs::read(data, size, blob)) return 0;
  const std::vector<uint8_t> once = vs::write(blob);
  vs::Blob again;
  if (!vs::read(once.data(), once.size(), again) || vs::write(again) != once) std::abort();
  return 0;
}
