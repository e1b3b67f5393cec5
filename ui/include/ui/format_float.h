#pragma once
// Number patterns of the library's number fields: a value formatted by a pattern such as
// "#,##0.00;(#,##0.00);Zero" or "0.000E+00". Qt-free.
//
// Pattern characters:
//   0      a digit that is always shown (leading or trailing zeros fill it)
//   #      a digit shown only when significant
//   .      the first one marks the decimal separator's place (shown only with fraction digits)
//   ,      anywhere in the section: the integer part is grouped by thousands
//   E+ E-  (or e+ e-) scientific notation; E+ always shows the exponent's sign, E- only a minus;
//          the zeros that follow (at most 4) give the exponent's least number of digits
//   ;      up to three sections: positive, negative, zero. A negative section shows the value
//          without its minus; an empty or missing section falls back to the positive one (which
//          then shows the minus). The zero section is chosen when the value rounds to zero.
//   'x' "x" quoted text is copied without its quotes; any other character is copied as it is
// An empty pattern gives the general form (at most 15 significant digits). Values are shown with
// at most 15 significant digits, so binary noise never reaches the text; infinities and NaN give
// "INF", "-INF" and "NAN".

#include <string>
#include <string_view>

struct Float_Format_Settings {
  char16_t decimal_separator = u'.';
  char16_t group_separator = u'\u00A0';
};

// The program's settings: decimal_separator() of the number formatting and the no-break space
// it groups thousands with.
Float_Format_Settings float_format_settings();

std::u16string format_float(double value, std::u16string_view pattern);
std::u16string format_float(double value, std::u16string_view pattern,
                            const Float_Format_Settings& settings);
