// Tokenizer of assembled STEP records. A record text holds no white space or comments; each string
// stands as the byte 0x01 followed by the bytes of a pointer to its pooled text. Every token is
// bounded: one longer than the token buffer is delivered as step_token_too_long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ifc/step_param.h"

// Token codes. The numbers are fixed; 1, 3 and 18 are never produced by step_next_token (the
// header reader uses 1 for a matched keyword).
enum Step_Token : int32_t {
  step_token_keyword = 0,
  step_token_header_keyword = 1,
  step_token_binary = 2,  // a double-quoted value
  step_token_plus = 4,
  step_token_minus = 5,
  step_token_star = 6,
  step_token_slash = 7,
  step_token_equals = 8,
  step_token_open = 9,
  step_token_close = 10,
  step_token_open_brace = 11,
  step_token_close_brace = 12,
  step_token_open_bracket = 13,
  step_token_close_bracket = 14,
  step_token_comma = 15,
  step_token_colon = 16,
  step_token_semicolon = 17,
  step_token_hash = 19,
  step_token_dollar = 20,
  step_token_end = 21,  // end of the text (or the byte 0xFF)
  step_token_integer = 22,
  step_token_real = 23,
  step_token_enum = 24,    // token_text holds the literal without its dots
  step_token_string = 25,  // value.text is the pooled text
  step_token_other = 26,   // anything else, also a stray "'"
  // Not a STEP token: a keyword, literal or number longer than the token buffer, an integer out of
  // the 32-bit range, or a real out of the double range. The parser fails the record on it.
  step_token_invalid = 27,
};

inline constexpr size_t step_token_max = 2048;  // characters of a token; the buffer adds room for 0

// A parameter while its record is parsed: a list names its elements by their position in the
// scanner's done_items until the record is written into the parameter arena.
struct Step_Scratch_Param {
  uint32_t kind;
  uint32_t count;  // elements of a list; 0 for any other value
  union {
    int32_t i;
    double d;
    const char16_t* text;
    uint8_t b;
    uint64_t offset;
  } value;
};

struct Step_Scanner {
  const unsigned char* text = nullptr;
  const unsigned char* end = nullptr;
  const unsigned char* position = nullptr;
  bool pushed_back = false;  // the current token is delivered again by the next scan
  int32_t token = step_token_end;
  int32_t keyword_index = 8;  // set to 8 by every scan; the header reader stores its match here
  uint32_t token_length = 0;
  char token_text[step_token_max + 4] = {};  // zero-terminated
  union {
    int32_t i;
    double d;
    const char16_t* text;
  } value = {0};
  // An integer beyond the 32-bit range that fits 64 bits is step_token_invalid (a parameter keeps
  // it as a wide integer, an instance number takes it as it is; any other place fails the record)
  // one) but keeps its value here, for instance numbers, which are unbounded; -1 for any other
  // token.
  int64_t wide_integer = -1;

  // Parser scratch, reused from record to record so that parsing allocates nothing in steady state.
  std::vector<Step_Scratch_Param> open_items;  // elements of the lists still open, innermost last
  std::vector<Step_Scratch_Param> done_items;  // closed nested lists and the record's top list
  std::vector<uint64_t> long_lists;  // per list of 8 or more elements: offset << 32 | count
  struct Step_Parse_Thread* thread =
      nullptr;  // the parser thread's targets while a record is parsed
};

// Points the scanner at a text of `length` bytes and clears the push-back flag.
void step_scanner_start(Step_Scanner& s, const char* text, size_t length);

// Scans the next token (or delivers the current one again when it was pushed back).
void step_next_token(Step_Scanner& s);

// Tests and clears the push-back flag.
bool step_token_pushed_back(Step_Scanner& s);
