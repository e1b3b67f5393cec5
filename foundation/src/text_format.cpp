#include "foundation/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Bounds for widths and precisions written in a text; more is never meant.
constexpr int k_max_width = 512;
constexpr int k_max_precision = 100;

struct Spec {
  bool left = false, plus = false, blank = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;
  bool wide_integer = false;  // ll, I64, j, z, t
  char16_t conversion = 0;
};

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

int read_number(std::u16string_view f, std::size_t& i, int limit) {
  int n = 0;
  while (i < f.size() && is_digit(f[i])) {
    n = std::min(limit, n * 10 + (f[i] - u'0'));
    ++i;
  }
  return n;
}

// Parses the conversion that starts at f[start] == '%'; false when it is not one we format.
bool parse_spec(std::u16string_view f, std::size_t start, Spec& spec, std::size_t& end) {
  std::size_t i = start + 1;
  for (; i < f.size(); ++i) {
    char16_t c = f[i];
    if (c == u'-')
      spec.left = true;
    else if (c == u'+')
      spec.plus = true;
    else if (c == u' ')
      spec.blank = true;
    else if (c == u'#')
      spec.alternate = true;
    else if (c == u'0')
      spec.zero = true;
    else
      break;
  }
  spec.width = read_number(f, i, k_max_width);
  if (i < f.size() && f[i] == u'.') {
    ++i;
    spec.precision = read_number(f, i, k_max_precision);
  }
  for (; i < f.size(); ++i) {
    char16_t c = f[i];
    if (f.substr(i).starts_with(u"I64")) {
      spec.wide_integer = true;
      i += 2;
    } else if (f.substr(i).starts_with(u"I32")) {
      i += 2;
    } else if (c == u'j' || c == u'z' || c == u't' || f.substr(i).starts_with(u"ll")) {
      spec.wide_integer = true;
    } else if (c != u'h' && c != u'l' && c != u'L' && c != u'q' && c != u'w' && c != u'I') {
      break;
    }
  }
  if (i >= f.size()) return false;
  spec.conversion = f[i];
  end = i + 1;
  return std::u16string_view(u"diuxXocfFeEgGsS%").find(spec.conversion) !=
         std::u16string_view::npos;
}

void append_padded(std::u16string& out, const Spec& spec, std::u16string_view sign,
                   std::u16string_view body, bool zero_pad) {
  std::size_t length = sign.size() + body.size();
  std::size_t pad = static_cast<std::size_t>(spec.width) > length ? spec.width - length : 0;
  if (spec.left) {
    out.append(sign).append(body).append(pad, u' ');
  } else if (zero_pad) {
    out.append(sign).append(pad, u'0').append(body);
  } else {
    out.append(pad, u' ').append(sign).append(body);
  }
}

std::u16string widen(const char* first, const char* last) { return std::u16string(first, last); }

void format_integer(std::u16string& out, const Spec& spec, std::int64_t value) {
  char16_t c = spec.conversion;
  char digits[80];
  char* end = digits;
  std::u16string sign;
  if (c == u'd' || c == u'i') {
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    sign = value < 0 ? u"-" : spec.plus ? u"+" : spec.blank ? u" " : u"";
  } else {
    // Unsigned views: 32 bits, as printf would read an int, unless the value needs more.
    bool wide =
        spec.wide_integer || value < INT32_MIN || value > static_cast<std::int64_t>(UINT32_MAX);
    std::uint64_t u = wide ? static_cast<std::uint64_t>(value)
                           : static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    int base = c == u'o' ? 8 : (c == u'u' ? 10 : 16);
    end = std::to_chars(digits, digits + sizeof digits, u, base).ptr;
    if (c == u'X')
      std::transform(digits, end, digits, [](char ch) { return ch >= 'a' ? ch - 32 : ch; });
    if (spec.alternate && u != 0)
      sign = c == u'o' ? u"0" : c == u'x' ? u"0x" : c == u'X' ? u"0X" : u"";
  }
  std::u16string body = widen(digits, end);
  if (spec.precision >= 0 && body.size() < static_cast<std::size_t>(spec.precision)) {
    body.insert(0, spec.precision - body.size(), u'0');
  }
  if (spec.precision == 0 && value == 0) body.clear();
  append_padded(out, spec, sign, body, spec.zero && !spec.left && spec.precision < 0);
}

void format_number(std::u16string& out, const Spec& spec, double value) {
  char16_t c = spec.conversion;
  int precision = spec.precision < 0 ? 6 : spec.precision;
  bool upper = c == u'F' || c == u'E' || c == u'G';
  std::chars_format fmt = (c == u'f' || c == u'F')   ? std::chars_format::fixed
                          : (c == u'e' || c == u'E') ? std::chars_format::scientific
                                                     : std::chars_format::general;
  if (fmt == std::chars_format::general && precision == 0) precision = 1;
  char digits[k_max_precision + 400];
  auto r = std::to_chars(digits, digits + sizeof digits, std::fabs(value), fmt, precision);
  char* end = r.ec == std::errc() ? r.ptr : digits;
  if (upper) std::transform(digits, end, digits, [](char ch) { return ch >= 'a' ? ch - 32 : ch; });
  std::u16string sign = std::signbit(value) && !std::isnan(value) ? u"-"
                        : spec.plus                               ? u"+"
                        : spec.blank                              ? u" "
                                                                  : u"";
  bool finite = std::isfinite(value);
  append_padded(out, spec, sign, widen(digits, end), spec.zero && !spec.left && finite);
}

void format_text_arg(std::u16string& out, const Spec& spec, std::u16string_view text) {
  if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision)) {
    text = text.substr(0, spec.precision);
  }
  append_padded(out, spec, u"", text, false);
}

// Formats one conversion with its argument; false when the argument does not fit it.
bool format_one(std::u16string& out, const Spec& spec, const Text_Arg& arg) {
  char16_t c = spec.conversion;
  using Kind = Text_Arg::Kind;
  if (c == u's' || c == u'S') {
    if (arg.kind() != Kind::text) return false;
    format_text_arg(out, spec, arg.text());
  } else if (c == u'c') {
    if (arg.kind() != Kind::integer) return false;
    char16_t unit = static_cast<char16_t>(arg.integer());
    format_text_arg(out, spec, unit == 0 ? std::u16string_view() : std::u16string_view(&unit, 1));
  } else if (std::u16string_view(u"diuxXo").find(c) != std::u16string_view::npos) {
    if (arg.kind() != Kind::integer) return false;
    format_integer(out, spec, arg.integer());
  } else {
    if (arg.kind() == Kind::text) return false;
    format_number(out, spec, arg.number());
  }
  return true;
}

}  // namespace

std::u16string format_text_args(std::u16string_view format, std::span<const Text_Arg> args) {
  std::u16string out;
  out.reserve(format.size() + 16);
  std::size_t next_arg = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != u'%') {
      out += format[i++];
      continue;
    }
    Spec spec;
    std::size_t end = i + 1;
    if (!parse_spec(format, i, spec, end)) {
      // Not a conversion we format: written as it stands.
      out.append(format.substr(i, end - i));
      i = end;
      continue;
    }
    if (spec.conversion == u'%') {
      out += u'%';
    } else if (next_arg >= args.size() || !format_one(out, spec, args[next_arg])) {
      out.append(format.substr(i, end - i));
      if (next_arg < args.size()) ++next_arg;
    } else {
      ++next_arg;
    }
    i = end;
  }
  return out;
}
