/*
 * Opens web addresses and documents through the desktop and tells whether Ctrl or Alt is held.
 * shell_open() first asks shell_open_allowed(), then passes the target to the installed handler,
 * or to xdg-open when there is none. The handler and the modifier query are atomic function
 * pointers that start out null, meaning not installed.
 */
#include "foundation/desktop_services.h"

#include <atomic>
#include <sys/stat.h>

#include "foundation/codepage.h"
#include "foundation/process.h"

namespace {

std::atomic<Shell_Open_Handler> open_handler{nullptr};
std::atomic<Modifier_Query> modifier_query{nullptr};

// The prefix must be in lower case, since only the letters A-Z of the text are folded.
bool starts_with_nocase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool is_web_address(std::u16string_view target) {
  const size_t scheme = starts_with_nocase(target, u"https://")  ? 8
                        : starts_with_nocase(target, u"http://") ? 7
                                                                 : 0;
  if (scheme == 0 || target.size() == scheme) return false;
  for (char16_t c : target) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool is_existing_document(std::u16string_view target) {
  if (target.empty() || target.front() != u'/') return false;
  // c_str() would end at an embedded zero, so stat would test a shorter path than the one given.
  if (target.find(u'\0') != std::u16string_view::npos) return false;
  struct stat st {};
  return ::stat(utf16_to_utf8(target).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool shell_open_allowed(std::u16string_view target, Shell_Open_Source source) {
  if (is_web_address(target)) return true;
  // Local files open only for the source "program"; other sources are limited to web addresses.
  return source == Shell_Open_Source::program && is_existing_document(target);
}

bool shell_open(std::u16string_view target, Shell_Open_Source source) {
  if (!shell_open_allowed(target, source)) return false;
  const std::u16string text(target);
  if (Shell_Open_Handler handler = open_handler.load()) return handler(text);
  return run_program({u"xdg-open", text});
}

void set_shell_open_handler(Shell_Open_Handler handler) { open_handler.store(handler); }

bool is_ctrl_down() {
  const Modifier_Query query = modifier_query.load();
  // Without an installed query the key counts as not held.
  return query != nullptr && (query() & modifier_ctrl) != 0;
}

bool is_alt_down() {
  const Modifier_Query query = modifier_query.load();
  return query != nullptr && (query() & modifier_alt) != 0;
}

void set_modifier_query(Modifier_Query query) { modifier_query.store(query); }
