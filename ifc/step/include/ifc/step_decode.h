// Decoding of STEP strings into UTF-16 on the reading thread.
#pragma once

#include <string>

// A byte source for the decoder: bytes pos .. end are ready; refill is called when pos == end and
// either sets pos/end to further bytes and returns true, or returns false at the end of the input.
// A reader keeps its own state beside these fields (derive from it and cast in refill).
struct Step_Input {
  const unsigned char* pos = nullptr;
  const unsigned char* end = nullptr;
  bool (*refill)(Step_Input& in) = nullptr;

  // The next byte, or -1 at the end of the input.
  int get() {
    if (pos == end && (refill == nullptr || !refill(*this))) return -1;
    return *pos++;
  }
  // Gives back the byte the last successful get() returned.
  void unget() { --pos; }
};

// Decodes a string whose opening "'" has been read, up to and including its closing "'", into
// `out` (cleared first). Returns false when the input ended before the closing quote (`out` holds
// what was decoded). Escapes: '' \\ \S\ \X\hh \X2\..\X0\ \X4\..\X0\ and \PA\ .. \PI\ (code pages
// 28591 .. 28599; 28591 until one is selected). Raw bytes of 0x80 and above decode as UTF-8 where
// they form a valid sequence, else as one unit per byte. Code points past 0x10FFFF become U+FFFD.
bool step_decode_string_into(Step_Input& in, std::u16string& out);
// Decodes as above but appends to `out`.
bool step_decode_string_append(Step_Input& in, std::u16string& out);

// Decodes as above and interns the text in the reader's text pool (step_reader_strings); returns
// the pooled text. Reading thread only.
const char16_t* step_decode_string(Step_Input& in);
