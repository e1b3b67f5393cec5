#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/file_handles.h"
#include "foundation/text_util.h"
#include "foundation/xml.h"
#include "xml_context.h"

namespace {

// The characters of a memory block, with a small push-back stack and line/column counters.
// CR characters are skipped.
class Character_Reader {
 public:
  Character_Reader(const char* data, std::int64_t length)
      : pos_(reinterpret_cast<const unsigned char*>(data)),
        end_(pos_ + (length > 0 ? length : 0)) {}

  // The next character, or -1 at the end of the data.
  int get() {
    if (!pushed_.empty()) {
      const char c = pushed_.back();
      pushed_.pop_back();
      return static_cast<unsigned char>(c);
    }
    while (pos_ < end_) {
      const unsigned char c = *pos_++;
      if (c == '\r') continue;
      if (c == '\n') {
        ++line_;
        column_ = 0;
      } else {
        ++column_;
      }
      return c;
    }
    return -1;
  }
  void push_back(char c) { pushed_.push_back(c); }
  long long line() const { return line_; }
  long long column() const { return column_; }

 private:
  const unsigned char* pos_;
  const unsigned char* end_;
  std::vector<char> pushed_;
  long long line_ = 0;
  long long column_ = 0;
};

constexpr int state_start = 15;

// The parser's state stack; popping an empty stack gives the start state.
class Char_Stack {
 public:
  Char_Stack() { states_.reserve(4); }
  void push(int state) { states_.push_back(static_cast<std::uint8_t>(state)); }
  int pop() {
    if (states_.empty()) return state_start;
    const int state = states_.back();
    states_.pop_back();
    return state;
  }

 private:
  std::vector<std::uint8_t> states_;
};

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }

bool ends_with(const std::string& text, const char* tail) {
  const std::string_view t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

bool equals_nocase(const char* a, const std::string& b) {
  if (a == nullptr) return false;
  size_t i = 0;
  for (; a[i] != 0 && i < b.size(); ++i) {
    if (w1250_to_lower(a[i]) != w1250_to_lower(b[i])) return false;
  }
  return a[i] == 0 && i == b.size();
}

// The collector ignores zero bytes, as the texts are zero-terminated.
void collect(std::string& collector, char c) {
  if (c != 0) collector += c;
}

// Windows-1250 bytes of the six letters that differ in ISO-8859-2, and their ISO bytes.
constexpr unsigned char w1250_polish[6] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};
constexpr unsigned char iso_polish[6] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};

// True when b, alone in the collector, could start a sequence the UTF-8 conversion changes.
bool is_converted_lead(unsigned char b) {
  return (b >= 0xC0 && b <= 0xC7) || b == 0xCB || b == 0xE2;
}

// A numeric character reference above 255 is written into the collector so that the later
// conversion of the whole text to Windows-1250 gives that character; a character Windows-1250
// lacks, or that the conversion cannot give, becomes '?'.
void collect_code_point(std::string& collector, long long code) {
  if (code > 0xFFFF || !w1250_has(static_cast<char16_t>(code))) {
    collector += '?';
    return;
  }
  const auto u = static_cast<char16_t>(code);
  const auto b = static_cast<unsigned char>(utf16_to_w1250_char(u));
  switch (xml_context().encoding) {
    case xml_encoding_utf8: {
      // The character's UTF-8 form when the conversion maps it to b, else b itself when the
      // conversion leaves it alone.
      std::string utf8 = utf16_to_utf8(std::u16string(1, u));
      std::string converted = utf8;
      utf8_to_w1250(converted.data());
      if (std::string_view(converted.c_str()) == std::string(1, static_cast<char>(b))) {
        collector += utf8;
      } else {
        collector += is_converted_lead(b) ? '?' : static_cast<char>(b);
      }
      return;
    }
    case xml_encoding_iso_8859_2:
      for (int i = 0; i < 6; ++i) {
        if (b == w1250_polish[i]) {
          collector += static_cast<char>(iso_polish[i]);
          return;
        }
        if (b == iso_polish[i]) {  // the conversion would turn it into another letter
          collector += '?';
          return;
        }
      }
      collector += static_cast<char>(b);
      return;
    default:
      collector += static_cast<char>(b);
      return;
  }
}

}  // namespace

// Parses one element per call, recursing for children (up to xml_max_depth levels).
class Xml_Element_Parser {
 public:
  Xml_Element_Parser(Xml_Tree& tree, const char* data, std::int64_t length)
      : tree_(tree), reader_(data, length) {}

  void parse_element(Xml_Tree_Node* parent, int depth);

 private:
  [[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  [[noreturn]] void fail_at(const char* format);
  void collect_entity(std::string& collector, const std::string& entity);

  Xml_Tree& tree_;
  Character_Reader reader_;
};

void Xml_Element_Parser::fail(const char* format, ...) {
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  throw Xml_Exception(message);
}

void Xml_Element_Parser::fail_at(const char* format) {
  fail(format, static_cast<int>(reader_.line()), static_cast<int>(reader_.column()));
}

void Xml_Element_Parser::collect_entity(std::string& collector, const std::string& entity) {
  if (entity == "lt") return collect(collector, '<');
  if (entity == "gt") return collect(collector, '>');
  if (entity == "amp") return collect(collector, '&');
  if (entity == "quot") return collect(collector, '"');
  if (entity == "apos") return collect(collector, '\'');
  if (entity.empty() || entity[0] != '#') {
    fail("Unknown entity: %.200s; near line %d, column %d\n", entity.c_str(),
         static_cast<int>(reader_.line()), static_cast<int>(reader_.column()));
  }
  // Decimal digits after '#'; anything else (the hexadecimal form included) reads as 0.
  size_t i = 1;
  bool negative = false;
  if (i < entity.size() && (entity[i] == '-' || entity[i] == '+')) negative = entity[i++] == '-';
  long long code = 0;
  for (; i < entity.size() && entity[i] >= '0' && entity[i] <= '9'; ++i) {
    code = std::min<long long>(code * 10 + (entity[i] - '0'), 0x7FFFFFFF);
  }
  if (negative && code != 0) {
    collector += '?';
  } else if (code <= 255) {
    collect(collector, static_cast<char>(code));  // code 0 adds nothing
  } else {
    collect_code_point(collector, code);
  }
}

void Xml_Element_Parser::parse_element(Xml_Tree_Node* parent, int depth) {
  if (depth >= xml_max_depth) fail_at("Elements nested too deeply near line %d, column %d\n");
  auto* node = new Xml_Tree_Node;
  if (parent != nullptr) {
    parent->add_child(node);
  } else {
    tree_.add_root(node);
  }
  auto named = [node] { return node->name_index() != -1 || node->name() != nullptr; };
  Char_Stack stack;
  int state = state_start;
  std::string collector, entity, attribute_name;
  char quote = 0;
  for (;;) {
    const int ch = reader_.get();
    if (ch < 0) fail_at("Missing end tag near line %d, column %d\n");
    const char c = static_cast<char>(ch);
    switch (state) {
      case 15:  // before the element, or after a child element
        if (c == '<') {
          stack.push(1);
          state = 5;
        }
        break;
      case 5:  // after '<'
        if (c == '/') {
          state = 4;
        } else if (c == '?') {
        } else if (named()) {
          stack.pop();
          reader_.push_back(c);
          reader_.push_back('<');
          parse_element(node, depth + 1);
          state = stack.pop();
        } else {
          collect(collector, c);
          state = 3;
        }
        break;
      case 3:  // element name
        if (c == '>') {
          node->set_name(collector.c_str());
          collector.clear();
          state = stack.pop();
        } else if (c == '/') {
          state = 11;
        } else if (c == '-' && collector == "!-") {
          state = 12;
        } else if (c == '[' && collector == "![CDATA") {
          collector.clear();
          state = 16;
        } else if (c == 'E' && collector == "!DOCTYP") {
          collector.clear();
          state = 14;
        } else if (is_white(c)) {
          node->set_name(collector.c_str());
          collector.clear();
          state = 10;
        } else {
          collect(collector, c);
        }
        break;
      case 10:  // inside a start tag
        if (c == '>') {
          state = stack.pop();
        } else if (c == '/') {
          state = 11;
        } else if (c == '?') {
          state = 14;
        } else if (!is_white(c)) {
          collect(collector, c);
          state = 6;
        }
        break;
      case 6:  // attribute name
        if (is_white(c) || c == '=') {
          attribute_name = collector;
          collector.clear();
          state = c == '=' ? 8 : 7;
        } else {
          collect(collector, c);
        }
        break;
      case 7:  // after an attribute name
        if (c == '=') {
          state = 8;
        } else if (!is_white(c)) {
          fail_at("Error in attribute processing near line %d, column %d\n");
        }
        break;
      case 8:  // before a value
        if (c == '"' || c == '\'') {
          quote = c;
          state = 9;
        } else if (!is_white(c)) {
          fail_at("Error in attribute processing near line %d, column %d\n");
        }
        break;
      case 9:  // attribute value
        if (c == quote) {
          node->add_attribute(attribute_name.c_str(), collector.c_str());
          collector.clear();
          state = 10;
        } else if (c == '\n') {
          collector += "\r\n";
        } else if (c == ' ' || c == '\t') {
          collector += ' ';
        } else if (c == '&') {
          stack.push(9);
          entity.clear();
          state = 2;
        } else {
          collect(collector, c);
        }
        break;
      case 1:  // element content
        if (is_white(c) && collector.empty()) {
        } else if (c == '<') {
          stack.push(1);
          if (!collector.empty()) {
            node->set_text(collector.c_str());
            collector.clear();
          }
          state = 5;
        } else if (c == '&') {
          stack.push(1);
          entity.clear();
          state = 2;
        } else if (c == '\n') {
          collector += "\r\n";
        } else {
          collect(collector, c);
        }
        break;
      case 2:  // entity
        if (c == ';') {
          state = stack.pop();
          collect_entity(collector, entity);
        } else {
          collect(entity, c);
        }
        break;
      case 4:  // end tag
        if (c == '>') {
          state = stack.pop();
          if (!equals_nocase(node->name(), collector)) {
            fail_at("Mismatched close tag near line %d, column %d\n");
          }
          return;
        }
        collect(collector, c);
        break;
      case 11:  // after '/' in a tag
        if (!named()) {
          node->set_name(collector.c_str());
          collector.clear();
        }
        if (c == '>') return;
        fail("Expected > for tag <%.200s/> near line %d, column %d\n",
             node->name() != nullptr ? node->name() : "", static_cast<int>(reader_.line()),
             static_cast<int>(reader_.column()));
      case 12:  // comment
        if (c == '>' && ends_with(collector, "--")) {
          collector.clear();
          state = stack.pop();
        } else {
          collect(collector, c);
        }
        break;
      case 14:  // declaration or DOCTYPE
        if (c == '>') {
          const char* encoding = node->attribute("encoding");
          for (int index : {xml_encoding_none, xml_encoding_iso_8859_2, xml_encoding_utf8}) {
            if (encoding != nullptr && std::string_view(encoding) == xml_encoding_name(index)) {
              xml_set_encoding(index);
            }
          }
          node->clear();
          collector.clear();
          state = stack.pop();
          if (state == 1) state = state_start;
        }
        break;
      case 16:  // CDATA section
        if (c == '>' && ends_with(collector, "]]")) {
          collector.resize(collector.size() - 2);
          node->set_cdata(collector.c_str());
          stack.pop();
          return;
        }
        collect(collector, c);
        break;
      default:
        state = state_start;
        break;
    }
  }
}

bool xml_parse(Xml_Tree& tree, const char* data, std::int64_t length, std::string* error) {
  xml_set_encoding(xml_encoding_utf8);
  tree.begin_update();
  bool ok = true;
  try {
    Xml_Element_Parser parser(tree, data, data != nullptr ? length : 0);
    parser.parse_element(nullptr, 0);
  } catch (const Xml_Exception& e) {
    ok = false;
    if (error != nullptr) *error = e.what();
  }
  tree.end_update();
  return ok;
}

int xml_load_handle(Xml_Tree& tree, const char16_t* path) {
  const int h = ostfl_sopen(path, ostfl_read_only, ostfl_deny_read_write);
  if (h < 0) return -1;
  std::vector<char> data(static_cast<size_t>(std::max<std::int64_t>(ostfl_size(h), 0)));
  const std::int64_t got = ostfl_read(h, data.data(), static_cast<std::int64_t>(data.size()));
  if (got < 0 || !xml_parse(tree, data.data(), got)) {
    ostfl_close(h);
    return -1;
  }
  return h;
}

bool xml_load_file(Xml_Tree& tree, const char16_t* path) {
  const int h = xml_load_handle(tree, path);
  if (h < 0) return false;
  ostfl_close(h);
  return true;
}
