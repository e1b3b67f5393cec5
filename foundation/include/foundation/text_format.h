#pragma once
// printf-style formatting of UTF-16 texts that may come from language files, where a translator
// can write any placeholder. Formatting never reads an argument that was not passed and never
// reads one as another type: each conversion takes the next argument, and a conversion without
// an argument left, or whose argument it cannot show, stays in the text as written. Numbers are
// printed with '.' whatever the process locale.
//
// Conversions: %d %i %u %x %X %o %c (integers), %f %F %e %E %g %G (numbers; an integer argument
// is shown as a number), %s %S (texts), %% (a percent sign), with the flags - + blank # 0, a
// width and a precision; length modifiers (h l ll L I64 ...) are accepted and ignored. Width and
// precision given as '*', %n, %p and %a stay as written.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class Text_Arg {
 public:
  enum class Kind { integer, number, text };

  template <std::integral T>
  Text_Arg(T value) : kind_(Kind::integer), integer_(static_cast<std::int64_t>(value)) {}  // NOLINT
  template <std::floating_point T>
  Text_Arg(T value) : kind_(Kind::number), number_(static_cast<double>(value)) {}  // NOLINT
  Text_Arg(std::u16string_view text) : kind_(Kind::text), text_(text) {}           // NOLINT
  Text_Arg(const std::u16string& text) : kind_(Kind::text), text_(text) {}         // NOLINT
  Text_Arg(const char16_t* text) : kind_(Kind::text), text_(text ? text : u"") {}  // NOLINT

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return integer_; }
  double number() const { return kind_ == Kind::integer ? static_cast<double>(integer_) : number_; }
  std::u16string_view text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  double number_ = 0;
  std::u16string_view text_;
};

std::u16string format_text_args(std::u16string_view format, std::span<const Text_Arg> args);

template <class... Args>
std::u16string format_text(std::u16string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return format_text_args(format, {});
  } else {
    const Text_Arg list[] = {Text_Arg(args)...};
    return format_text_args(format, list);
  }
}
