// Test helpers for STEP records: byte sources over memory and a small record assembler that turns
// a record as written in a file into the text the parser sees (strings pooled, "#" dropped).
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "ifc/ifc_strings.h"
#include "ifc/step_decode.h"
#include "ifc/step_store.h"

// All bytes at once.
struct Memory_Input : Step_Input {
  explicit Memory_Input(std::string_view bytes) {
    pos = reinterpret_cast<const unsigned char*>(bytes.data());
    end = pos + bytes.size();
  }
};

// One byte per refill, so that every read crosses a refill.
struct Trickle_Input : Step_Input {
  explicit Trickle_Input(std::string_view bytes) : data(bytes) { refill = &next; }
  static bool next(Step_Input& in) {
    auto& self = static_cast<Trickle_Input&>(in);
    if (self.offset >= self.data.size()) return false;
    self.pos = reinterpret_cast<const unsigned char*>(self.data.data()) + self.offset++;
    self.end = self.pos + 1;
    return true;
  }
  std::string_view data;
  size_t offset = 0;
};

// "#12=IFCWALL('a',$);" -> "12=IFCWALL(<0x01 ptr>,$);" with the text in the reader's pool.
inline std::string assemble_record(std::string_view source) {
  std::string out;
  size_t k = 0;
  if (!source.empty() && source[0] == '#') k = 1;
  while (k < source.size()) {
    char c = source[k++];
    if (c != '\'') {
      out.push_back(c);
      continue;
    }
    Memory_Input in(source.substr(k));
    const unsigned char* start = in.pos;
    const char16_t* text = step_decode_string(in);
    k += static_cast<size_t>(in.pos - start);
    out.push_back('\x01');
    char bytes[sizeof text];
    std::memcpy(bytes, &text, sizeof text);
    out.append(bytes, sizeof text);
  }
  return out;
}
