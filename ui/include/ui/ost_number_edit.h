#pragma once
// The edit for one number: shown formatted by a pattern, typed as raw digits while focused,
// checked against a minimum and a maximum when left (values beyond a limit by rounding noise
// only are clamped; others are refused with a message and the focus stays).

#include <functional>

#include "ui/ost_edit.h"

class Ost_number_edit : public Ost_line_edit {
 public:
  explicit Ost_number_edit(QWidget* parent = nullptr);

  static constexpr const char16_t* default_format = u"0.########";

  // May rewrite the text a value was formatted to.
  std::function<void(QObject* sender, double value, QString& text)> OnFormat;
  // May take over the limit check: clear check_it and give the answer in check_result.
  std::function<void(QObject* sender, bool& check_it, bool& check_result)> OnPerformCheck;

  // Min = Max = 0: no limits. With Min > Max only Min applies.
  double Min() const { return min_; }
  void set_min(double value) { min_ = value; }
  double Max() const { return max_; }
  void set_max(double value) { max_ = value; }
  bool ModifiedValue() const { return modified_value_; }

  // The value of the text (which is normalised on the way).
  double get_value();
  // Shows the value formatted.
  void set_value(double value);
  QString get_text() const { return text(); }
  void set_text(const QString& text);
  const QString& Format() const { return format_; }
  void set_format(const QString& format);
  bool is_format_stored() const { return format_ != QString::fromUtf16(default_format); }

  // The range's first ',' (else '.') becomes the decimal separator.
  void set_char_range(const QString& range) override;
  // '.' and ',' type the separator; a second separator is swallowed.
  void check_char_range(QChar& character) override;

  // Cuts an integer edit's fraction, drops every character outside the range and shows the
  // result (Modified kept).
  void remove_empty_places(QString& text);
  double update_value(const QString& text);
  // The limit check; shows the message of a refused value.
  bool check_value();

  QRect fit_rect(const QRect& rect, bool inset) const {
    return inset ? rect.adjusted(1, 1, -1, -1) : rect;
  }

  bool right_aligned_text() const override { return true; }

 protected:
  void entry() override;
  void exit() override;
  void exit_refused() override { return_contents(); }

 private:
  QChar separator() const;
  void show_range_message(int text_index, double limit);

  double min_ = 0;
  double max_ = 0;
  double value_on_entry_ = 0;
  double current_value_ = 0;
  bool modified_value_ = false;
  int decimals_on_entry_ = 0;
  int decimals_ = 3;
  QString format_;
};
