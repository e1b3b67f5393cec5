// Instance record parsing. Parameters of open lists collect in the scanner's scratch; each closed
// list moves to a second scratch array, and at the end of the record all of them are written into
// the parameter arena in one piece (one lock per record), with list pointers fixed up there.
#include "ifc/step_parse.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "ifc/ifc_schema.h"
#include "ifc/step_access.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "step_file_ids.h"

namespace {

// Lists nested deeper than this fail the record (the parser recurses once per level).
constexpr int max_list_depth = 256;

// Scratch kind of an integer beyond 32 bits (value.offset holds its bits); written as kind 1 with
// its value in a word of its own.
constexpr uint32_t scratch_kind_wide_integer = 16;

// The scanner's token is an integer beyond 32 bits that fits 64.
bool wide_integer_token(const Step_Scanner& s) {
  return s.token == step_token_invalid && s.wide_integer != -1;
}

Step_Scratch_Param scratch_wide(int64_t value) {
  Step_Scratch_Param p{};
  p.kind = scratch_kind_wide_integer;
  p.value.offset = static_cast<uint64_t>(value);
  return p;
}

bool step_parse_list(Step_Scanner& s, uint32_t kind, int depth, Step_Scratch_Param& out);

void push(Step_Scanner& s, const Step_Scratch_Param& p) { s.open_items.push_back(p); }

Step_Scratch_Param scratch_of(uint32_t kind) {
  Step_Scratch_Param p{};
  p.kind = kind;
  return p;
}

Step_Scratch_Param scratch_int(uint32_t kind, int32_t value) {
  Step_Scratch_Param p = scratch_of(kind);
  p.value.i = value;
  return p;
}

Step_Scratch_Param scratch_real(double value) {
  Step_Scratch_Param p = scratch_of(step_kind_real);
  p.value.d = value;
  return p;
}

Step_Scratch_Param scratch_text(const char16_t* text) {
  Step_Scratch_Param p = scratch_of(step_kind_text);
  p.value.text = text;
  return p;
}

// The new id of a file id met in the record: the file's id rule on a reader's parser thread,
// renumbering everywhere else (31-bit numbers only: next_instance_number).
uint32_t new_id_of(Step_Scanner& s, uint64_t file_id) {
  Step_Parse_Thread* thread = s.thread;
  if (thread == nullptr || thread->ids == nullptr)
    return step_id_renumber(static_cast<uint32_t>(file_id));
  return thread->tally->meet(*thread->ids, file_id, thread->outside_met);
}

// An instance number: an integer from 0 to 2^63 - 1 on a reader's parser thread, whose id rule
// takes any; elsewhere renumbering takes 31 bits, and a larger number fails the record.
bool next_instance_number(Step_Scanner& s, uint64_t& file_id) {
  step_next_token(s);
  if (s.token == step_token_integer && s.value.i >= 0) {
    file_id = static_cast<uint64_t>(s.value.i);
    return true;
  }
  const bool reader = s.thread != nullptr && s.thread->ids != nullptr;
  if (reader && s.token == step_token_invalid && s.wide_integer >= 0) {
    file_id = static_cast<uint64_t>(s.wide_integer);
    return true;
  }
  return false;
}

// Takes the next token whatever it is; only a token that broke a bound fails the record.
bool skip_token(Step_Scanner& s) {
  step_next_token(s);
  return s.token != step_token_invalid;
}

uint32_t typed_kind(const char* name, uint32_t length) {
  struct Typed {
    const char* name;
    uint32_t kind;
  };
  static const Typed table[] = {
      {"IFCLENGTHMEASURE", step_kind_length}, {"IFCAREAMEASURE", step_kind_area},
      {"IFCVOLUMEMEASURE", step_kind_volume}, {"IFCMASSMEASURE", step_kind_mass},
      {"IFCLABEL", step_kind_label},          {"IFCPOSITIVELENGTHMEASURE", step_kind_length},
      {"IFCLINEINDEX", step_kind_line_index}, {"IFCARCINDEX", step_kind_arc_index},
      {"IFCNONNEGATIVELENGTHMEASURE", step_kind_length},
  };
  for (const Typed& t : table) {
    if (std::strlen(t.name) != length) continue;
    uint32_t k = 0;
    while (k < length && (name[k] & ~0x20) == t.name[k]) ++k;  // names are letters only
    if (k == length) return t.kind;
  }
  return step_kind_unset;
}

// A typed value such as IFCLENGTHMEASURE(2.5); the keyword is the current token.
bool parse_typed(Step_Scanner& s, int depth) {
  uint32_t kind = typed_kind(s.token_text, s.token_length);
  if (!skip_token(s)) return false;  // the "(", whatever it is
  step_next_token(s);
  Step_Scratch_Param p{};
  switch (s.token) {
    case step_token_open:
      if (!step_parse_list(s, kind, depth + 1, p)) return false;
      push(s, p);
      if (!skip_token(s)) return false;  // the nested list's ")"
      break;
    case step_token_integer:
      push(s, scratch_int(step_kind_integer, s.value.i));
      break;
    case step_token_real:
      p = scratch_real(s.value.d);
      if (kind != step_kind_unset) p.kind = kind;
      push(s, p);
      break;
    case step_token_enum: {
      const bool t = s.token_length == 1 && s.token_text[0] == 'T';
      Step_Scratch_Param b = scratch_of(step_kind_logical);
      b.value.b = t ? 1 : 0;
      push(s, b);
      break;
    }
    case step_token_string:
      push(s, scratch_text(s.value.text));
      break;
    case step_token_invalid:
      if (!wide_integer_token(s)) return false;
      push(s, scratch_wide(s.wide_integer));
      break;
    case step_token_close:
      return true;  // an empty typed value: no parameter
    default:
      break;  // no parameter; one token is taken as the ")"
  }
  return skip_token(s);  // the typed value's ")"
}

// Appends parameters until a ")" or "," (pushed back). False fails the record.
bool step_parse_params(Step_Scanner& s, int depth) {
  for (;;) {
    step_next_token(s);
    Step_Scratch_Param p{};
    switch (s.token) {
      case step_token_keyword:
        if (!parse_typed(s, depth)) return false;
        continue;
      case step_token_header_keyword:
      case step_token_binary:
        continue;  // a binary value yields no parameter
      case step_token_star:
        p = scratch_of(step_kind_omitted);
        break;
      case step_token_open:
        if (!step_parse_list(s, step_kind_list, depth + 1, p)) return false;
        if (!skip_token(s)) return false;  // the nested list's ")"
        break;
      case step_token_close:
      case step_token_comma:
        s.pushed_back = true;
        return true;
      case step_token_hash: {
        uint64_t file_id = 0;
        if (!next_instance_number(s, file_id)) return false;
        p = scratch_int(step_kind_ref, static_cast<int32_t>(new_id_of(s, file_id)));
        break;
      }
      case step_token_dollar:
        p = scratch_of(step_kind_unset);
        break;
      case step_token_integer:
        p = scratch_int(step_kind_integer, s.value.i);
        break;
      case step_token_real:
        p = scratch_real(s.value.d);
        break;
      case step_token_enum:
        p = scratch_int(step_kind_enum, ifc_enum_index(s.token_text, s.token_length));
        break;
      case step_token_string:
        p = scratch_text(s.value.text);
        break;
      case step_token_invalid:
        if (!wide_integer_token(s)) return false;
        p = scratch_wide(s.wide_integer);
        break;
      default:
        return false;
    }
    push(s, p);
  }
}

// A list whose "(" has been read, up to (not including) its ")". The list parameter gets `kind`.
bool step_parse_list(Step_Scanner& s, uint32_t kind, int depth, Step_Scratch_Param& out) {
  if (depth > max_list_depth) return false;
  size_t base = s.open_items.size();
  for (;;) {
    if (!step_parse_params(s, depth)) return false;
    step_next_token(s);
    if (s.token != step_token_comma) {
      s.pushed_back = true;
      break;
    }
  }
  size_t n = s.open_items.size() - base;
  out = scratch_of(kind);
  if (n > 0) {
    if (n > 0xFFFFFFFFu) return false;
    size_t offset = s.done_items.size();
    s.done_items.insert(s.done_items.end(), s.open_items.begin() + static_cast<ptrdiff_t>(base),
                        s.open_items.end());
    s.open_items.resize(base);
    out.count = static_cast<uint32_t>(n);
    out.value.offset = offset;
    // Lists close in the order of their offsets, so this stays sorted.
    if (n >= Step_Param::inline_counts) s.long_lists.push_back(offset);
  }
  return true;
}

// Writes the parsed parameters into the arena: done_items in order, a count word before each
// long list (not before the top-level list: the record holds its count), and after them the
// reals that need a word of their own. Returns the address of the top-level parameters, null
// when the record is too large.
const Step_Param* write_params(Step_Scanner& s, const Step_Scratch_Param& top,
                               Chunk_Allocator* arena) {
  std::vector<uint64_t>& long_lists = s.long_lists;
  if (!long_lists.empty() && top.count >= Step_Param::inline_counts &&
      long_lists.back() == top.value.offset)
    long_lists.pop_back();
  size_t boxed = 0;
  // Reals of typed values and wide integers (kind 16 counts as a real kind here).
  for (const Step_Scratch_Param& p : s.done_items)
    if (p.count == 0 && p.kind != step_kind_real && Step_Param::is_real_kind(p.kind)) ++boxed;
  const size_t items = s.done_items.size();
  const size_t words = items + long_lists.size() + boxed;
  if (words > 0xFFFFFFFFu) return nullptr;
  Step_Param* base = step_param_alloc(static_cast<uint32_t>(words), arena);
  // Position in the arena of done_items[offset]: one word further per count word before it.
  auto placed = [&](uint64_t offset) {
    const auto after = std::upper_bound(long_lists.begin(), long_lists.end(), offset);
    return base + offset + static_cast<size_t>(after - long_lists.begin());
  };
  size_t next_long = 0;
  Step_Param* next_box = base + items + long_lists.size();
  for (size_t k = 0; k < items; ++k) {
    const Step_Scratch_Param& p = s.done_items[k];
    // A long list starting here leaves the word before it for its count, which
    // step_param_set_list writes when the list's own parameter is written.
    if (next_long < long_lists.size() && long_lists[next_long] == k) ++next_long;
    Step_Param& out = base[k + next_long];
    if (p.count != 0) {
      Step_Param* first = placed(p.value.offset);
      step_param_set_list(out, p.kind, first, p.count);
      continue;
    }
    switch (p.kind) {
      case step_kind_integer:
      case step_kind_ref:
      case step_kind_enum:
        step_param_set_kind(out, p.kind);
        step_param_set_int_value(out, p.value.i);
        break;
      case step_kind_text:
        step_param_set_text(out, p.value.text);
        break;
      case step_kind_logical:
        step_param_set_bool(out, p.value.b);
        break;
      case step_kind_real:
        step_param_set_real(out, p.value.d);
        break;
      case scratch_kind_wide_integer:
        // Its own word after the parameters, like the reals of typed values.
        std::memcpy(next_box, &p.value.offset, sizeof(uint64_t));
        out.bits = step_param_word(step_kind_integer,
                                   Step_Param::wide_flag | (step_param_address(next_box) >> 3));
        ++next_box;
        break;
      default:
        if (Step_Param::is_real_kind(p.kind)) {
          // A real of a typed value: its own word, after every parameter of the record.
          std::memcpy(next_box, &p.value.d, sizeof(double));
          out.bits = step_param_word(p.kind, step_param_address(next_box));
          ++next_box;
        } else {
          step_param_set_kind(out, p.kind);
        }
        break;
    }
  }
  return placed(top.value.offset);
}

// Scratch beyond this many parameters is given back after the record, so that a scanner that met
// one huge record (a long point list) does not keep its memory while it waits for the next job.
constexpr size_t kept_scratch = 65536;

struct Scratch_Trim {
  Step_Scanner& s;
  ~Scratch_Trim() {
    s.thread = nullptr;
    if (s.open_items.capacity() > kept_scratch)
      std::vector<Step_Scratch_Param>().swap(s.open_items);
    if (s.done_items.capacity() > kept_scratch)
      std::vector<Step_Scratch_Param>().swap(s.done_items);
    if (s.long_lists.capacity() > kept_scratch) std::vector<uint64_t>().swap(s.long_lists);
  }
};

// A parsed record that met an outside id gets its final ids once the whole file is parsed.
Step_Entity* finish_record(Step_Parse_Thread* thread, Step_Entity* record) {
  if (thread != nullptr && thread->outside_met) thread->tally->to_finish.push_back(record);
  return record;
}

}  // namespace

Step_Entity* step_parse_record(Step_Scanner& s, const char* text, size_t length,
                               Step_Entity* record) {
  return step_parse_record(s, text, length, record, nullptr);
}

Step_Entity* step_parse_record(Step_Scanner& s, const char* text, size_t length,
                               Step_Entity* record, Step_Parse_Thread* thread) {
  Scratch_Trim trim{s};
  s.thread = thread;
  step_scanner_start(s, text, length);
  s.open_items.clear();
  s.done_items.clear();
  s.long_lists.clear();
  uint64_t file_id = 0;
  if (!next_instance_number(s, file_id)) return nullptr;
  if (thread != nullptr) thread->outside_met = false;
  record->new_id = new_id_of(s, file_id);
  // A number beyond 31 bits is kept by the store (step_file_id).
  record->file_id = file_id <= INT32_MAX ? static_cast<uint32_t>(file_id) : 0;
  if (!skip_token(s)) return nullptr;  // the "=", whatever it is
  step_next_token(s);
  if (s.token == step_token_invalid) return nullptr;
  record->type_id =
      s.token == step_token_keyword ? ifc_type_of_name(s.token_text, s.token_length) : 0;
  // A name the table lacks: kept beside the store, to be shown for the record.
  if (record->type_id == 0 && s.token == step_token_keyword)
    step_store_note_unknown_type(record->new_id,
                                 ifc_type_of_unknown_name(s.token_text, s.token_length));
  if (!skip_token(s)) return nullptr;  // the "(", whatever it is
  Step_Scratch_Param top{};
  if (!step_parse_list(s, step_kind_list, 1, top)) return nullptr;
  do step_next_token(s);
  while (s.token != step_token_semicolon && s.token != step_token_end &&
         s.token != step_token_invalid);
  if (s.token == step_token_invalid) return nullptr;

  if (thread != nullptr && thread->final_attribute_counts) {
    const int32_t expected = ifc4x3_attribute_count(record->type_id);
    if (expected >= 0 && uint32_t(expected) != top.count) return nullptr;
  }
  record->param_count = top.count;
  record->params = nullptr;
  size_t total = s.done_items.size();
  if (total == 0) return finish_record(thread, record);
  record->params = write_params(s, top, thread ? thread->params : nullptr);
  if (record->params == nullptr) return nullptr;
  return finish_record(thread, record);
}
