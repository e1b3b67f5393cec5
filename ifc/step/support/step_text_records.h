// STEP text helpers for the tests and the benchmarks: byte sources over memory and a small record
// assembler that turns a record as written in a file into the text the parser sees (strings
// pooled, "#" dropped).
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
      // The file reader drops control bytes outside strings, so none reaches a record; a stray
      // string mark would be taken for a pooled text's pointer.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\n') continue;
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

// Cuts the bytes of a whole STEP file into assembled instance records, as the file reader does:
// white space, controls, bytes of 0x80 and above and comments vanish outside strings, strings
// become pooled texts, and the "#" that starts an instance record is dropped. Other records
// (header, DATA, ENDSEC) are skipped. Strings go to the reader's text pool.
inline std::vector<std::string> split_instance_records(std::string_view file) {
  std::vector<std::string> records;
  Memory_Input in(file);
  std::string text;
  bool at_start = true, instance = false;
  for (int c; (c = in.get()) >= 0;) {
    if (at_start) {
      if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
      at_start = false;
      if (c == '#') {
        instance = true;
        continue;
      }
    }
    if (c == '/') {
      int d = in.get();
      if (d == '*') {
        int prev = 0;
        while ((d = in.get()) >= 0 && !(prev == '*' && d == '/')) prev = d;
        at_start = true;
        continue;
      }
      if (d >= 0) in.unget();
      text.push_back('/');
    } else if (c == '\'') {
      const char16_t* pooled = step_decode_string(in);
      char bytes[sizeof pooled];
      std::memcpy(bytes, &pooled, sizeof pooled);
      text.push_back('\x01');
      text.append(bytes, sizeof pooled);
    } else if (static_cast<signed char>(c) <= 0x20) {
      continue;
    } else if (c == ';') {
      text.push_back(';');
      if (instance) records.push_back(text);
      text.clear();
      at_start = true;
      instance = false;
    } else {
      text.push_back(static_cast<char>(c));
    }
  }
  if (instance && !text.empty()) records.push_back(text);
  return records;
}
