// Converts a UTF-8 language file of the repository into the UTF-16LE file (with its byte-order
// mark) the program reads. Usage: lang_to_utf16 IN.lang OUT.lang. Fails on bytes that are not
// UTF-8, so a damaged file never reaches the program.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Appends to whatever out already holds. On false, out keeps the units decoded before the bad
// sequence, so the caller must discard it.
bool append_utf16(const std::string& in, std::string& out) {
  size_t i = 0;
  // The caller has already put the UTF-16 mark in out; a UTF-8 mark carried over would become a
  // second U+FEFF inside the text.
  if (in.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  auto put = [&out](uint32_t unit) {
    out.push_back(char(unit & 0xFF));
    out.push_back(char(unit >> 8));
  };
  while (i < in.size()) {
    const auto b = uint8_t(in[i]);
    uint32_t code = 0;
    int follow = 0;
    if (b < 0x80) code = b;
    else if ((b & 0xE0) == 0xC0) code = b & 0x1F, follow = 1;
    else if ((b & 0xF0) == 0xE0) code = b & 0x0F, follow = 2;
    else if ((b & 0xF8) == 0xF0) code = b & 0x07, follow = 3;
    else return false;
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, and is written as AC 20.
    // A sequence cut off by the end of the input fails.
    for (int k = 1; k <= follow; ++k) {
      if (i + size_t(k) >= in.size()) return false;
      const auto c = uint8_t(in[i + size_t(k)]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    i += size_t(follow) + 1;
    // These values are reserved for the halves of surrogate pairs and are not characters by
    // themselves.
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    if (code > 0x10FFFF) return false;
    // Beyond 16 bits a pair is needed: U+1F600 leaves 0xF600, giving D83D and then DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      put(0xD800 + (code >> 10));
      put(0xDC00 + (code & 0x3FF));
    } else {
      put(code);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lang_to_utf16 IN.lang OUT.lang\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out = "\xFF\xFE";
  if (!append_utf16(text, out)) {
    std::fprintf(stderr, "%s is not UTF-8\n", argv[1]);
    return 1;
  }
  std::error_code error;
  // The error is not examined here: if the folder is missing, the stream fails to open and the
  // check after the write reports it.
  std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path(), error);
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
