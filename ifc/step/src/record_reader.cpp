#include "record_reader.h"

#include <cstring>

#include "buffered_file.h"
#include "deferred_texts.h"
#include "foundation/ui_services.h"
#include "ifc/ifc_progress.h"
#include "ifc/step_reader.h"
#include "ifc/step_scanner.h"

namespace {

constexpr std::uint64_t progress_every = 3000;

bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Sets the loading window's position from the share of the input delivered; false on Stop.
bool report_progress(const Ifc_Buffered_File& file) {
  Progress_Bar* bar = ifc_progress_bar();
  if (bar == nullptr) return true;
  const std::int64_t size = file.input_size() < 0 ? 0 : file.input_size();
  std::int64_t pct = static_cast<std::int64_t>(file.delivered()) * 100 / (size + 1);
  if (bar->range() != 0) pct = pct * 100 / bar->range();
  return bar->set_position(static_cast<int>(pct));
}

void append_string(Ifc_Buffered_File& file, std::string& text) {
  const char16_t* pooled = step_decode_string(file.input());
  char bytes[sizeof pooled];
  std::memcpy(bytes, &pooled, sizeof pooled);
  text.push_back(record_string_mark);
  text.append(bytes, sizeof bytes);
}

// Skips a comment whose "/*" was read.
void skip_comment(Ifc_Buffered_File& file) {
  for (int c = file.get(); c >= 0; c = file.get()) {
    if (c != '*') continue;
    const int next = file.get();
    if (next == '/') return;
    file.push_back(next);
  }
}

}  // namespace

namespace {

// Bytes copied into a record as they stand: printable ASCII except the quote, ";" and "/",
// which the assembler looks at one by one.
struct Plain_Bytes {
  bool plain[256] = {};
  constexpr Plain_Bytes() {
    for (int c = 0x21; c < 0x80; ++c) plain[c] = c != '\'' && c != ';' && c != '/';
  }
};
constexpr Plain_Bytes plain_bytes;

// Copies runs of plain bytes straight from the input buffer into `text`, skipping dropped bytes,
// up to the next byte that needs a look of its own or the end of the buffer.
void copy_plain_run(Step_Input& in, std::string& text) {
  const unsigned char* p = in.pos;
  const unsigned char* const end = in.end;
  while (p < end) {
    const unsigned char* run = p;
    while (p < end && plain_bytes.plain[*p]) ++p;
    text.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    while (p < end && (*p <= 0x20 || *p >= 0x80)) ++p;
    if (p < end && !plain_bytes.plain[*p]) break;
  }
  in.pos = p;
}

}  // namespace

int read_record(Ifc_Buffered_File& file, std::string& text, Deferred_Texts* deferred) {
  const std::size_t start = text.size();
  if (file.ended()) return record_input_ended;
  int kind = record_other;
  bool at_start = true;
  for (;;) {
    if (!at_start) copy_plain_run(file.input(), text);
    const int c = file.get();
    if (c < 0) break;
    if (at_start) {
      if (is_blank(c)) continue;
      at_start = false;
      if (c == '#') {
        kind = record_instance;
        continue;
      }
    }
    if (c == '\'') {
      if (deferred != nullptr)
        deferred->add(file.input(), text);
      else
        append_string(file, text);
    } else if (c == ';') {
      if (file.next_record_number() % progress_every == 0 && !report_progress(file))
        return record_stopped;
      text.push_back(';');
      return kind;
    } else if (c == '/') {
      const int next = file.get();
      if (next == '*') {
        skip_comment(file);
        // Back to the record start only while nothing was gathered: a "#" after a leading
        // comment still marks an instance record, but a reference after a comment in the
        // middle of a record keeps its "#".
        at_start = text.size() == start;
      } else {
        file.push_back(next);
        text.push_back('/');
      }
    } else if (c > 0x20 && c < 0x80) {
      text.push_back(static_cast<char>(c));
    }
  }
  return kind;
}

int schema_of_identifier(std::u16string_view identifier, bool* draft) {
  // Written as views: schema names, not keys of the language table.
  using namespace std::string_view_literals;
  static constexpr std::u16string_view releases[] = {u"IFC4X3"sv, u"IFC4X3_ADD1"sv,
                                                     u"IFC4X3_ADD2"sv, u"IFC4X3_TC1"sv};
  static constexpr std::u16string_view drafts[] = {u"IFC4X3_RC1"sv, u"IFC4X3_RC2"sv,
                                                   u"IFC4X3_RC3"sv, u"IFC4X3_RC4"sv};
  if (draft != nullptr) *draft = false;
  for (const std::u16string_view release : releases)
    if (identifier == release) return 3;
  for (const std::u16string_view name : drafts) {
    if (identifier == name) {
      if (draft != nullptr) *draft = true;
      return 3;
    }
  }
  if (identifier.find(u"IFC4") != std::u16string_view::npos) return 2;
  if (identifier.find(u"IFC2X") != std::u16string_view::npos) return 1;
  return 0;
}

namespace {

enum Header_Keyword {
  kw_iso,
  kw_header,
  kw_file_description,
  kw_file_name,
  kw_file_schema,
  kw_endsec,
  kw_data,
  kw_end,
  kw_other
};

constexpr std::pair<std::string_view, Header_Keyword> header_keywords[] = {
    {"ISO", kw_iso},
    {"HEADER", kw_header},
    {"FILE_DESCRIPTION", kw_file_description},
    {"FILE_NAME", kw_file_name},
    {"FILE_SCHEMA", kw_file_schema},
    {"ENDSEC", kw_endsec},
    {"DATA", kw_data},
    {"END", kw_end}};

// The first token of a header record, compared exactly with the header keywords.
Header_Keyword keyword_of(Step_Scanner& s) {
  step_next_token(s);
  if (s.token != step_token_keyword) return kw_other;
  const std::string_view word(s.token_text, s.token_length);
  for (const auto& [text, keyword] : header_keywords) {
    if (word == text) {
      s.token = step_token_header_keyword;
      s.keyword_index = keyword;
      return keyword;
    }
  }
  return kw_other;
}

// Fills header lists first .. last from the parameters of a header record whose keyword was
// scanned. A parameter is one string or a parenthesised list of strings; anything else inside a
// parameter is skipped, and parameters beyond `last` are dropped.
void fill_lists(Step_Scanner& s, int first, int last, Ifc_File_Header* header) {
  int list = first;
  int depth = 0;
  for (;;) {
    step_next_token(s);
    switch (s.token) {
      case step_token_string:
        if (depth >= 1 && list <= last && s.value.text != nullptr)
          header->lists[list].emplace_back(s.value.text);
        break;
      case step_token_open:
        ++depth;
        break;
      case step_token_close:
        if (--depth <= 0) return;
        break;
      case step_token_comma:
        if (depth == 1) ++list;
        break;
      case step_token_end:
        return;
      default:
        break;
    }
  }
}

}  // namespace

int read_header(Ifc_Buffered_File& file, Ifc_File_Header* header, std::u16string_view path,
                Header_End* end) {
  *end = Header_End::data;
  std::string record;
  Step_Scanner scanner;
  int schema = 0;
  for (;;) {
    record.clear();
    const int kind = read_record(file, record);
    if (kind == record_input_ended || kind == record_stopped ||
        (record.empty() || record.back() != ';')) {
      *end = kind == record_stopped ? Header_End::stopped : Header_End::cut_off;
      return 0;
    }
    step_scanner_start(scanner, record.data(), record.size());
    switch (keyword_of(scanner)) {
      case kw_header:
      case kw_endsec:
        break;
      case kw_file_description:
        fill_lists(scanner, 0, 1, header);
        break;
      case kw_file_name:
        fill_lists(scanner, 2, 8, header);
        break;
      case kw_file_schema: {
        fill_lists(scanner, 9, 9, header);
        const auto& ids = header->lists[Ifc_File_Header::schema_identifiers];
        schema = ids.empty() ? 0 : schema_of_identifier(ids.front());
        if (schema == 0) {
          show_warning(8, path);
          *end = Header_End::unknown_schema;
          return 0;
        }
        break;
      }
      case kw_data:
        if (schema == 0) *end = Header_End::no_schema;
        return schema;
      default:
        *end = Header_End::foreign_record;
        return 0;
    }
  }
}
