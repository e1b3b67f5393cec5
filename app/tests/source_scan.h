#pragma once
// Reading the project's own C++ sources as text, for the tests that check what the code says to
// the user: the string literals of a file with their lines, and the file with its comments
// blanked out (so a call quoted in a comment is not taken for code).
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace source_scan {

struct Literal {
  std::string prefix;  // "", "u", "u8", "U", "L", with "R" for a raw literal
  std::string body;    // the characters between the quotes, escapes as written
  int line = 0;
  std::size_t begin = 0;  // offset of the prefix (or the opening quote) in the file
  std::size_t end = 0;    // offset just past the closing quote
};

struct Source {
  std::filesystem::path path;
  std::string code;  // the file with every comment replaced by blanks (line breaks kept)
  std::vector<Literal> literals;
};

inline bool is_ident(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline bool is_literal_prefix(const std::string& word) {
  for (const char* p : {"u", "u8", "U", "L", "R", "uR", "u8R", "UR", "LR"})
    if (word == p) return true;
  return false;
}

inline Source read_source(const std::filesystem::path& path) {
  Source s;
  s.path = path;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  std::string& t = s.code;
  t = all.str();
  int line = 1;
  std::size_t i = 0;
  const auto blank_to = [&](std::size_t end) {
    for (; i < end && i < t.size(); ++i) {
      if (t[i] == '\n') ++line;
      else t[i] = ' ';
    }
  };
  // A quoted literal from the quote at i; its body is recorded when `record`.
  const auto quoted = [&](char quote, const std::string& prefix, std::size_t begin, bool record) {
    const int first_line = line;
    std::size_t j = i + 1;
    while (j < t.size() && t[j] != quote && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
    if (record) s.literals.push_back({prefix, t.substr(i + 1, j - i - 1), first_line, begin, j + 1});
    i = j + 1;
  };
  while (i < t.size()) {
    const char c = t[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      blank_to(t.find('\n', i) == std::string::npos ? t.size() : t.find('\n', i));
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      const std::size_t close = t.find("*/", i + 2);
      blank_to(close == std::string::npos ? t.size() : close + 2);
    } else if (c == '"' || c == '\'') {
      quoted(c, "", i, c == '"');
    } else if (c >= '0' && c <= '9') {
      // A number, digit separators (1'000) and exponent signs included.
      while (i < t.size() && (is_ident(t[i]) || t[i] == '.' || t[i] == '\'' ||
                              ((t[i] == '+' || t[i] == '-') &&
                               (t[i - 1] == 'e' || t[i - 1] == 'E' || t[i - 1] == 'p' ||
                                t[i - 1] == 'P'))))
        ++i;
    } else if (is_ident(c)) {
      const std::size_t begin = i;
      while (i < t.size() && is_ident(t[i])) ++i;
      const std::string word = t.substr(begin, i - begin);
      if (i >= t.size() || !is_literal_prefix(word) || (t[i] != '"' && t[i] != '\'')) continue;
      if (word.back() == 'R' && t[i] == '"') {
        // R"delim( ... )delim"
        const std::size_t open = t.find('(', i);
        const std::string close = ")" + t.substr(i + 1, open - i - 1) + "\"";
        const std::size_t end = t.find(close, open);
        const std::size_t stop = end == std::string::npos ? t.size() : end + close.size();
        s.literals.push_back({word, t.substr(open + 1, end - open - 1), line, begin, stop});
        for (std::size_t k = i; k < stop; ++k) line += t[k] == '\n';
        i = stop;
      } else {
        quoted(t[i], word, begin, t[i] == '"');
      }
    } else {
      ++i;
    }
  }
  return s;
}

// The C++ files (*.cpp, *.h) under the folders of `root`, without test folders, in path order.
inline std::vector<std::filesystem::path> program_sources(const std::filesystem::path& root,
                                                          const std::vector<std::string>& folders) {
  std::vector<std::filesystem::path> out;
  for (const std::string& folder : folders) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root / folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (error) break;
      const std::string name = it->path().filename().string();
      if (it->is_directory() && (name == "tests" || name == "fuzz")) {
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (it->is_regular_file() && (ext == ".cpp" || ext == ".h")) out.push_back(it->path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The code points of a literal's body: UTF-8 decoded, \u and \U escapes read as the characters
// they stand for, other escapes dropped.
inline std::u32string code_points(const std::string& body) {
  std::u32string out;
  for (std::size_t i = 0; i < body.size();) {
    const unsigned char c = static_cast<unsigned char>(body[i]);
    if (c == '\\' && i + 1 < body.size()) {
      const char kind = body[i + 1];
      const std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
      if (digits != 0 && i + 2 + digits <= body.size()) {
        out.push_back(char32_t(std::stoul(body.substr(i + 2, digits), nullptr, 16)));
        i += 2 + digits;
      } else {
        i += 2;
      }
      continue;
    }
    const int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < body.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(body[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// A letter outside ASCII: Latin letters with marks and every script from Greek on. Symbols,
// punctuation and signs (m², °, •, …, –) are not letters.
inline bool is_non_ascii_letter(char32_t c) {
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, arrows, shapes, signs
  if (c >= 0xFE00 && c <= 0xFE0F) return false;  // variation selectors
  return c != 0xFEFF;
}

}  // namespace source_scan
