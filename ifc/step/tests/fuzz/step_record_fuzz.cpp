// libFuzzer target over the string decoder and the record parser. Properties: no crash, no hang,
// no sanitizer report; decoding gives the same text however the input is split into refills; a
// parsed record's parameters form a well-formed tree.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ifc/step_parse.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "step_text_records.h"

namespace {

void check_params(const Step_Param* items, uint32_t n, int depth) {
  if (n > 0 && items == nullptr) std::abort();
  for (uint32_t k = 0; k < n; ++k) {
    const Step_Param& p = items[k];
    if (p.kind() > step_kind_arc_index || depth > 300) std::abort();
    if (p.count() > 0) check_params(p.items(), p.count(), depth + 1);
    if (p.kind() == step_kind_text && p.text() == nullptr) std::abort();
  }
}

void decode_both_ways(std::string_view bytes) {
  Memory_Input whole(bytes);
  Trickle_Input slow(bytes);
  std::u16string a, b;
  bool ca = step_decode_string_into(whole, a);
  bool cb = step_decode_string_into(slow, b);
  if (a != b || ca != cb) std::abort();
  size_t rest_a = static_cast<size_t>(whole.end - whole.pos);
  size_t rest_b = bytes.size() - slow.offset + static_cast<size_t>(slow.end - slow.pos);
  if (rest_a != rest_b) std::abort();
}

void parse_records(const std::vector<std::string>& records) {
  static Step_Scanner scanner;  // reused, as parse jobs reuse theirs
  for (const std::string& r : records) {
    Step_Entity record{};
    Step_Entity* e = step_parse_record(scanner, r.data(), r.size(), &record);
    if (e != nullptr) check_params(e->params, e->param_count, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The pools are released every few hundred inputs: their chunks are large, so releasing after
  // every input would spend most of the time in the allocator.
  static unsigned runs = 0;
  if (runs++ % 256 == 0) {
    release_step_entities();
    step_id_renumber_init();
  }
  switch (data[0] % 3) {
    case 0:
      decode_both_ways(bytes);
      break;
    case 1:
      parse_records({assemble_record(bytes)});
      break;
    default:
      parse_records(split_instance_records(bytes));
      break;
  }
  return 0;
}
