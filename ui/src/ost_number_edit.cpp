/*
 * Implements a numeric line edit whose value is read back from its text. Reading filters the text
 * by the allowed characters, counts its decimals and parses it into current_value_; writing
 * formats a number and lets OnFormat change the result. On entry the value and the number of
 * decimals are saved, and on exit they are compared with the new ones. A value that fails
 * check_value() on exit is replaced by the saved one, and the focus returns to the field.
 */
#include "ui/ost_number_edit.h"

#include <QValidator>

#include <charconv>
#include <cmath>
#include <string>

#include "foundation/gui/qt_text.h"
#include "foundation/library_text.h"
#include "foundation/number_format.h"
#include "foundation/text_format.h"
#include "ui/format_float.h"
#include "ui/message_dialog.h"

namespace {

constexpr int k_text_too_high = 16;
constexpr int k_text_too_low = 17;
constexpr int k_text_error_caption = 26;
// A value beyond a limit by no more than this part of the limit is rounding noise.
constexpr double k_limit_tolerance = 1e-13;

// The minus sign only leads: typed or pasted anywhere else, the change inserts nothing.
class Leading_Minus_Validator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    return input.lastIndexOf(u'-') > 0 ? Invalid : Acceptable;
  }
};

// The longest leading part that reads as a number with '.' as decimal point; 0 when none.
double leading_number(const QString& text) {
  const std::string ascii = text.toStdString();
  double value = 0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Digits that exceed the range of a double are an error for from_chars() too, and give 0.
  return result.ec == std::errc() ? value : 0;
}

}  // namespace

Ost_number_edit::Ost_number_edit(QWidget* parent)
    : Ost_line_edit(parent), format_(QString::fromUtf16(default_format)) {
  setValidator(new Leading_Minus_Validator(this));
  set_char_range(QStringLiteral("0123456789-"));
  decimals_ = 3;
  set_text(QString::number(min_));
  setAlignment(Qt::AlignRight);
  modified_value_ = false;
}

QChar Ost_number_edit::separator() const { return QChar(decimal_separator()); }

// A comma or a point in the range stands for the decimal separator in use: where that is a comma,
// "0123456789.-" becomes "0123456789,-". Just one such character is replaced, with the comma
// sought first.
void Ost_number_edit::set_char_range(const QString& range) {
  QString own = range;
  qsizetype at = own.indexOf(u',');
  if (at < 0) at = own.indexOf(u'.');
  if (at >= 0) own[at] = separator();
  Ost_line_edit::set_char_range(own);
}

void Ost_number_edit::check_char_range(QChar& character) {
  if (character == u'.' || character == u',') character = separator();
  Ost_line_edit::check_char_range(character);
  // A second separator would make the number ambiguous, so it becomes a null character.
  if (character == separator() && text().contains(separator())) character = QChar();
}

// Cleans the text and writes the result back into the field as well as into the parameter.
void Ost_number_edit::remove_empty_places(QString& text) {
  const QString& range = CharRange();
  // A range without a separator means whole numbers. The decimals are cut off first, since
  // filtering alone would join them to the integer: "12,75" must give 12, not 1275.
  if (!range.contains(separator())) {
    qsizetype at = text.indexOf(u',');
    if (at < 0) at = text.indexOf(u'.');
    if (at < 0) at = text.indexOf(separator());
    if (at >= 0) text.truncate(at);
  }
  QString kept;
  kept.reserve(text.size());
  for (QChar c : std::as_const(text)) {
    if (range.contains(c)) kept.push_back(c);
  }
  text = kept;
  // setText() clears the modified flag, yet cleaning is no edit by the user.
  const bool modified = isModified();
  setText(text);
  setModified(modified);
}

double Ost_number_edit::update_value(const QString& text) {
  QString copy = text;
  remove_empty_places(copy);
  if (copy.isEmpty()) {
    current_value_ = 0;
    // An empty field counts as 0 and takes over the decimals from entry, so that exit() sees no
    // difference in decimals.
    decimals_ = decimals_on_entry_;
    return 0;
  }
  copy.remove(QChar(0x00A0));
  copy.remove(u' ');
  // Counted while the text still has the local separator. After that it becomes a point, as
  // from_chars() ignores the locale: with a comma allowed, "1234,50" is parsed as "1234.50".
  decimals_ = count_decimals(reinterpret_cast<const char16_t*>(copy.utf16()));
  const qsizetype at = copy.indexOf(separator());
  if (at >= 0) copy[at] = u'.';
  current_value_ = leading_number(copy);
  return current_value_;
}

// Not a plain read: it rewrites the field with the cleaned text and updates current_value_ and
// decimals_.
double Ost_number_edit::get_value() { return update_value(text()); }

// Changes just the shown text. current_value_ keeps its number until the text is parsed again, so
// callers that need it in step set it themselves.
void Ost_number_edit::set_value(double value) {
  const std::u16string pattern = format_.toStdU16String();
  QString shown = to_qstring(format_float(value, pattern));
  if (OnFormat) OnFormat(this, value, shown);
  setText(shown);
}

void Ost_number_edit::set_text(const QString& text) { set_value(update_value(text)); }

void Ost_number_edit::set_format(const QString& format) {
  format_ = format;
  // The value comes from the shown text, so decimals the old format rounded away do not come back.
  set_value(get_value());
}

void Ost_number_edit::show_range_message(int text_index, double limit) {
  const std::u16string message = format_text(library_text(text_index), limit);
  show_message_dialog(message, library_text(k_text_error_caption), 0);
}

bool Ost_number_edit::check_value() {
  bool check_it = true;
  bool check_result = true;
  // The handler can clear check_it to put its own check_result in place of the limits. Both limits
  // at 0 mean no limits.
  if (OnPerformCheck) OnPerformCheck(this, check_it, check_result);
  if (!check_it) return check_result;
  if (min_ == 0 && max_ == 0) return true;

  // With Min above Max the maximum would refuse every value the minimum lets through.
  if (min_ <= max_) {
    const double v = get_value();
    if (v > max_) {
      // With a maximum of 100 the tolerance is 1e-11: a value 1e-12 above is set to 100 without a
      // message, while 100.01 is refused. A limit of 0 has no tolerance.
      if (v - max_ > std::fabs(max_) * k_limit_tolerance) {
        show_range_message(k_text_too_high, max_);
        return false;
      }
      set_value(max_);
    }
  }
  // Read again, because the step above may have set the field to the maximum.
  const double v = get_value();
  if (v < min_) {
    if (min_ - v > std::fabs(min_) * k_limit_tolerance) {
      show_range_message(k_text_too_low, min_);
      return false;
    }
    set_value(min_);
  }
  return check_result;
}

// Saves the state exit() compares with. The flag is restored at the end, so entering a field does
// not count as changing it.
void Ost_number_edit::entry() {
  const bool modified = isModified();
  QString raw = text();
  remove_empty_places(raw);
  if (save_on_entry_) {
    decimals_on_entry_ = count_decimals(reinterpret_cast<const char16_t*>(raw.utf16()));
    value_on_entry_ = get_value();
  }
  Ost_line_edit::entry();
  setModified(modified);
}

void Ost_number_edit::exit() {
  // After an abort the limits are not checked, so the user can leave without a message.
  if (aborted_ || check_value()) {
    set_value(get_value());
    // A change in the number of decimals alone marks the field as modified but leaves
    // modified_value_ false.
    setModified(!(value_on_entry_ == current_value_ && decimals_on_entry_ == decimals_));
    modified_value_ = value_on_entry_ != current_value_;
    exit_with_consent();
    return;
  }
  // A hidden widget cannot take the focus, so it is shown before SetFocus().
  if (isHidden()) show();
  return_contents();
  current_value_ = value_on_entry_;
  set_value(value_on_entry_);
  SetFocus();
}
