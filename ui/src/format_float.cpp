/*
 * Formats a double by a pattern of up to three sections, for positive, negative and zero values.
 * The pattern is split at its semicolons, the chosen section is parsed into items, the number is
 * turned into decimal digits rounded to that section's places, and the items are then rendered in
 * order with those digits. Rounding works on decimal text rather than on the binary value. A
 * result that rounds to zero goes through parsing and splitting again, since another section may
 * apply.
 */
#include "ui/format_float.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/number_format.h"

namespace {

// value = 0.d1 d2 d3 ... x 10^exp; digits carry no trailing zeros; empty means zero.
struct Decimal {
  // 123.45 is "12345" with exp 3, and 0.00123 is "123" with exp -2.
  std::string digits;
  int exp = 0;
};

// A double carries any decimal number of 15 significant digits faithfully, so 0.1 becomes "1"
// without binary noise behind it.
constexpr int k_significant_digits = 15;

// The magnitude must be finite and not negative, because the digits are read by position: a minus
// sign would shift them.
Decimal to_decimal(double magnitude) {
  Decimal d;
  if (magnitude == 0) return d;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", k_significant_digits - 1, magnitude);
  // "d.dddddddddddddde+XX"
  d.digits.push_back(buffer[0]);
  const char* p = buffer + 2;
  while (*p >= '0' && *p <= '9') d.digits.push_back(*p++);
  // `p` is on the "e". One is added because the point moves from after the first digit to before
  // it: 1.2345e+02 becomes 0.12345 x 10^3.
  d.exp = std::atoi(p + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` significant digits, rounding half away from zero.
void round_to_digits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The value is below a tenth of the last place shown, as 0.0004 is with two places, so it
  // becomes zero. `exp` keeps its old value here.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Carries through nines: 9.996 kept to 3 digits goes from "999" to "000", then gets a leading
    // 1 and a larger exponent, which makes 10. With `keep` 0 the loop is skipped, and 0.6 becomes
    // 1.
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp = 0;
}

enum class Item_Kind { literal, int_digit, point, frac_digit, exponent };

struct Item {
  Item_Kind kind = Item_Kind::literal;
  std::u16string text;  // literal text, or the exponent letter
  bool sign_always = false;
  int min_digits = 0;  // exponent digits
};

// The minimum counts run from the first "0" to the point and from the point to the last "0", so a
// "#" between them counts too. "#,##0.0#" has 4 integer placeholders with a minimum of 1, and 2
// fraction placeholders with a minimum of 1.
struct Section {
  std::vector<Item> items;
  int int_placeholders = 0;
  int min_int_digits = 0;
  int frac_placeholders = 0;
  int min_frac_digits = 0;
  bool grouping = false;
  bool scientific = false;
};

// The views point into `pattern`, which must outlive them. There is always at least one section;
// semicolons inside quotes, or after the second split, stay in the text.
std::vector<std::u16string_view> split_sections(std::u16string_view pattern) {
  std::vector<std::u16string_view> sections;
  std::size_t start = 0;
  char16_t quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';' && sections.size() < 2) {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

Section parse_section(std::u16string_view text) {
  Section s;
  bool after_point = false;
  int first_int_zero = -1;
  int last_frac_zero = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\'' || c == u'"') {
      const std::size_t end = text.find(c, i + 1);
      // An unclosed quote takes the rest of the section as literal text.
      const std::size_t stop = end == std::u16string_view::npos ? text.size() : end;
      s.items.push_back({Item_Kind::literal, std::u16string(text.substr(i + 1, stop - i - 1))});
      i = stop;
    } else if (c == u'0' || c == u'#') {
      if (s.scientific) continue;  // placeholders after the exponent have no place
      if (after_point) {
        if (c == u'0') last_frac_zero = s.frac_placeholders;
        ++s.frac_placeholders;
        s.items.push_back({Item_Kind::frac_digit, {}});
      } else {
        if (c == u'0' && first_int_zero < 0) first_int_zero = s.int_placeholders;
        ++s.int_placeholders;
        s.items.push_back({Item_Kind::int_digit, {}});
      }
    } else if (c == u'.') {
      if (!after_point && !s.scientific) {
        after_point = true;
        s.items.push_back({Item_Kind::point, {}});
      }
    } else if (c == u',') {
      // A comma anywhere turns grouping on for the whole integer part; its position has no effect.
      s.grouping = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < text.size() &&
               (text[i + 1] == u'+' || text[i + 1] == u'-') && !s.scientific) {
      Item item{Item_Kind::exponent, std::u16string(1, c)};
      item.sign_always = text[i + 1] == u'+';
      i += 2;
      while (i < text.size() && text[i] == u'0' && item.min_digits < 4) {
        ++item.min_digits;
        ++i;
      }
      // The loop has stopped one past the last exponent zero, and the outer loop will step forward
      // again.
      --i;
      s.scientific = true;
      s.items.push_back(std::move(item));
    } else {
      s.items.push_back({Item_Kind::literal, std::u16string(1, c)});
    }
  }
  s.min_int_digits = first_int_zero < 0 ? 0 : s.int_placeholders - first_int_zero;
  s.min_frac_digits = last_frac_zero + 1;
  return s;
}

struct Parts {
  std::string int_digits;
  std::string frac_digits;
  int exponent = 0;
  bool zero = true;
};

// The digits the section shows for a magnitude, rounded to its places.
Parts split_number(double magnitude, const Section& s) {
  Parts parts;
  Decimal d = to_decimal(magnitude);
  int int_count = 0;
  if (s.scientific) {
    // Rounding comes before the exponent is taken, so a carry is counted in it: 9.999 in
    // "0.00E+00" becomes 1.00E+01. For 12345 the kept digits are "123", the exponent is 5 - 1 = 4,
    // and the result is 1.23E+04.
    const int keep = s.int_placeholders + s.frac_placeholders;
    round_to_digits(d, keep);
    if (!d.digits.empty()) {
      parts.exponent = d.exp - s.int_placeholders;
      d.exp = s.int_placeholders;
    }
    int_count = d.exp;
  } else {
    // `exp` is the number of digits before the point, so 1234.567 with two places keeps 4 + 2
    // digits and gives 1234.57.
    round_to_digits(d, d.exp + s.frac_placeholders);
    int_count = d.exp;
  }
  parts.zero = d.digits.empty();
  if (int_count > 0) {
    parts.int_digits = d.digits.substr(0, static_cast<std::size_t>(int_count));
    parts.int_digits.resize(static_cast<std::size_t>(int_count), '0');
    if (static_cast<int>(d.digits.size()) > int_count) {
      parts.frac_digits = d.digits.substr(static_cast<std::size_t>(int_count));
    }
  } else {
    // Puts back the zeros after the point: 0.05 is "5" with exp -1 and becomes "05".
    parts.frac_digits = std::string(static_cast<std::size_t>(-int_count), '0') + d.digits;
  }
  // A value rounded away may still have a negative `exp`, which has just produced zeros that must
  // not show.
  if (parts.zero) parts.frac_digits.clear();
  // Leading zeros of a value below 1 are not digits; the placeholders' zeros come back below.
  const std::size_t first = parts.int_digits.find_first_not_of('0');
  parts.int_digits = first == std::string::npos ? std::string() : parts.int_digits.substr(first);
  if (static_cast<int>(parts.int_digits.size()) < s.min_int_digits) {
    parts.int_digits.insert(0, static_cast<std::size_t>(s.min_int_digits) - parts.int_digits.size(),
                            '0');
  }
  // Zero in "#E+0" would otherwise show an exponent with no digit before it.
  if (s.scientific && parts.int_digits.empty() && s.int_placeholders > 0) parts.int_digits.push_back('0');
  while (static_cast<int>(parts.frac_digits.size()) > s.min_frac_digits &&
         parts.frac_digits.back() == '0') {
    parts.frac_digits.pop_back();
  }
  parts.frac_digits.resize(std::max(parts.frac_digits.size(), static_cast<std::size_t>(s.min_frac_digits)),
                           '0');
  return parts;
}

void append_ascii(std::u16string& out, std::string_view digits) {
  for (char c : digits) out.push_back(static_cast<char16_t>(c));
}

std::u16string render(const Section& s, const Parts& parts, const Float_Format_Settings& settings) {
  std::u16string out;
  const int length = static_cast<int>(parts.int_digits.size());
  // Digits are aligned to the right of the placeholders, and the first placeholder also takes any
  // surplus. For 1234567 in "#,##0" the offset is 3, so the first one writes "1,234," and the
  // others add 567. With too few digits the offset is negative and the leading placeholders write
  // nothing.
  const int offset = length - s.int_placeholders;
  auto emit_int = [&](int from, int to) {  // digits from..to inclusive
    for (int k = std::max(from, 0); k <= to; ++k) {
      out.push_back(static_cast<char16_t>(parts.int_digits[static_cast<std::size_t>(k)]));
      const int right = length - 1 - k;
      if (s.grouping && right > 0 && right % 3 == 0) out.push_back(settings.group_separator);
    }
  };
  // Without integer placeholders, the integer digits are written before the point, the exponent or
  // the end, whichever comes first: 12.5 in ".00" gives 12.50.
  bool int_done = s.int_placeholders > 0;
  int int_index = 0;
  int frac_index = 0;
  for (const Item& item : s.items) {
    switch (item.kind) {
      case Item_Kind::literal:
        out += item.text;
        break;
      case Item_Kind::int_digit: {
        const int last = offset + int_index;
        emit_int(int_index == 0 ? 0 : last, last);
        ++int_index;
        break;
      }
      case Item_Kind::point:
        if (!int_done) {
          emit_int(0, length - 1);
          int_done = true;
        }
        // No separator is left hanging: 5 in "0.##" is just "5".
        if (!parts.frac_digits.empty()) out.push_back(settings.decimal_separator);
        break;
      case Item_Kind::frac_digit:
        if (frac_index < static_cast<int>(parts.frac_digits.size())) {
          out.push_back(static_cast<char16_t>(parts.frac_digits[static_cast<std::size_t>(frac_index)]));
        }
        ++frac_index;
        break;
      case Item_Kind::exponent: {
        if (!int_done) {
          emit_int(0, length - 1);
          int_done = true;
        }
        out += item.text;
        if (parts.exponent < 0) {
          out.push_back(u'-');
        } else if (item.sign_always) {
          out.push_back(u'+');
        }
        std::string digits = std::to_string(std::abs(parts.exponent));
        if (static_cast<int>(digits.size()) < item.min_digits) {
          digits.insert(0, static_cast<std::size_t>(item.min_digits) - digits.size(), '0');
        }
        append_ascii(out, digits);
        break;
      }
    }
  }
  if (!int_done) emit_int(0, length - 1);
  return out;
}

std::u16string general_form(double value, const Float_Format_Settings& settings) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*g", k_significant_digits, value);
  std::u16string out;
  for (const char* p = buffer; *p != 0; ++p) {
    out.push_back(*p == '.' ? settings.decimal_separator : static_cast<char16_t>(*p));
  }
  return out;
}

}  // namespace

Float_Format_Settings float_format_settings() {
  return {decimal_separator(), k_thousands_separator_w};
}

std::u16string format_float(double value, std::u16string_view pattern) {
  return format_float(value, pattern, float_format_settings());
}

std::u16string format_float(double value, std::u16string_view pattern,
                            const Float_Format_Settings& settings) {
  // These must be caught first, since to_decimal can read only finite numbers.
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (pattern.empty()) return general_form(value, settings);

  const std::vector<std::u16string_view> texts = split_sections(pattern);
  const bool negative = value < 0;
  // An empty negative section counts as absent, so the positive one is used with a minus in front.
  const bool own_negative = negative && texts.size() > 1 && !texts[1].empty();
  Section section = parse_section(own_negative ? texts[1] : texts[0]);
  Parts parts = split_number(std::fabs(value), section);
  if (parts.zero) {
    // A value that rounds to zero shows the zero section, else the positive one, never a minus.
    const bool zero_section = texts.size() > 2 && !texts[2].empty();
    // Parsed and split again because the new section may have other places: -0.004 in
    // "0.00;(0.00)" ends up as 0.00, without brackets.
    section = parse_section(zero_section ? texts[2] : texts[0]);
    parts = split_number(0, section);
    return render(section, parts, settings);
  }
  std::u16string out = render(section, parts, settings);
  // The minus goes before any literal text: -5 in "$0.00" gives -$5.00.
  if (negative && !own_negative) out.insert(out.begin(), u'-');
  return out;
}
