/*
 * Turns a plan's day index, counted from day 0 at the start date, into weekday tests, period ends
 * and header labels. Most calls go through date_of() to a QDate and take their words from
 * library_text(). A start date of 0 stands for a plan without a calendar: weekdays then run from a
 * Monday at day 0 and months last 28 days. The functions keep no state, so they can be called in
 * any order.
 */
#include "grids_plan/plan_calendar.h"

#include <QDate>

#include <cmath>
#include <string>

#include "foundation/library_text.h"

namespace Ost {

namespace {

// start_date counts days from 30 December 1899. The floor drops the time of day: 45292.75 with day
// 0 gives 1 January 2024.
QDate date_of(int day, double start_date) {
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(start_date + day)));
}

std::u16string digits(long long value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

// A library text with "%d" or "%s" filled in order.
std::u16string fill(std::u16string pattern, const std::u16string& first,
                    const std::u16string& second = {}) {
  const std::u16string* values[2] = {&first, &second};
  // The search resumes after the inserted text, so a percent sign inside a value is not taken for
  // a placeholder. With one value given, a second placeholder becomes empty text.
  int used = 0;
  for (std::size_t at = 0; used < 2 && (at = pattern.find(u'%', at)) != std::u16string::npos;) {
    if (at + 1 < pattern.size() && (pattern[at + 1] == u'd' || pattern[at + 1] == u's')) {
      pattern.replace(at, 2, *values[used]);
      at += values[used]->size();
      ++used;
    } else {
      ++at;
    }
  }
  return pattern;
}

// Months 1 to 12 map to texts 70 to 81.
std::u16string month_name(int month) { return library_text(69 + month); }

std::u16string two_digits(int v) {
  std::u16string s = digits(v % 100);
  return s.size() < 2 ? u"0" + s : s;
}

}  // namespace

// Monday is 0 and Sunday 6. The double modulo keeps negative days in range: day -1 gives (-1 + 7)
// % 7 = 6.
int plan_weekday(int day, double start_date) {
  if (start_date == 0) return ((day % 7) + 7) % 7;
  return date_of(day, start_date).dayOfWeek() - 1;
}

bool plan_is_sunday(int day, double start_date) { return plan_weekday(day, start_date) == 6; }

bool plan_is_month_end(int day, double start_date) {
  if (start_date == 0) return (day + 1) % 28 == 0;
  // Asking whether tomorrow is the 1st copes with month lengths and leap years.
  return date_of(day + 1, start_date).day() == 1;
}

bool plan_is_quarter_end(int day, double start_date) {
  // 84 is three months of 28 days, so day 83 closes the first quarter.
  if (start_date == 0) return (day + 1) % 84 == 0;
  const QDate next = date_of(day + 1, start_date);
  return next.day() == 1 && (next.month() - 1) % 3 == 0;
}

bool plan_default_working_day(int day) { return ((day % 7) + 7) % 7 < 5; }

int plan_months_between(int day) {
  // Milliseconds of the span over milliseconds of an average month, truncated.
  return static_cast<int>(std::trunc(day * 86400000.0 / (30.4375 * 86400000.0)));
}

int plan_week_of_year(int day, double start_date) {
  const QDate d = date_of(day, start_date);
  // Week 1 starts on 1 January whatever its weekday, unlike ISO weeks: 8 January gives 7 / 7 + 1 =
  // 2.
  return static_cast<int>(QDate(d.year(), 1, 1).daysTo(d) / 7 + 1);
}

std::u16string plan_day_label(int day, double start_date, int style) {
  if (style < 0 || style > 3) return {};
  const std::u16string name = library_text(55 + plan_weekday(day, start_date));
  if (style == 3) return name;
  if (style == 2) return name;
  return name.substr(0, 1);
}

std::u16string plan_day_number_text(int day) { return fill(library_text(62), digits(day + 1)); }

std::u16string plan_week_label(int day, double start_date, bool relative, int style) {
  if (style < 0 || style > 3) return {};
  if (relative) {
    const int d = plan_weekday(0, start_date) + 1;  // the start's ISO weekday
    // Weeks turn over on Mondays. For a Wednesday start d is 3: day 4, a Sunday, gives 6 / 7 + 1 =
    // 1 and day 5 gives 7 / 7 + 1 = 2.
    const int w = (day + d - 1) / 7 + 1;
    if (style == 0) return digits(w);
    return fill(library_text(style == 1 ? 63 : 64), digits(w));
  }
  const QDate date = date_of(day, start_date);
  const std::u16string name = month_name(date.month());
  switch (style) {
    case 0:
      return digits(date.day()) + u"." + two_digits(date.month()) + u"." + two_digits(date.year());
    case 1:
      return digits(date.day()) + u" " + name.substr(0, 3) + u" " + two_digits(date.year());
    case 2:
      return digits(date.day()) + u" " + name.substr(0, 3) + u" " + digits(date.year());
    default:
      return digits(date.day()) + u" " + name + u" " + digits(date.year());
  }
}

std::u16string plan_week_of_year_label(int day, double start_date) {
  return digits(plan_week_of_year(day, start_date));
}

std::u16string plan_month_label(int day, double start_date, bool relative, int style) {
  if (style < 0 || style > 3 || style == 2) return {};
  if (relative) {
    const int m = plan_months_between(day) + 1;
    if (style == 0) return digits(m);
    return fill(library_text(style == 1 ? 65 : 66), digits(m));
  }
  const QDate date = date_of(day, start_date);
  const std::u16string name = month_name(date.month());
  if (style == 0) return digits(date.month()) + u"." + digits(date.year() % 100);
  if (style == 1) return name.substr(0, 3) + u" " + digits(date.year());
  return name + u" " + digits(date.year());
}

std::u16string plan_quarter_label(int day, double start_date, bool relative, int style) {
  if (style < 0 || style > 3 || style == 2) return {};
  if (relative) {
    // Day 91 is still 2 whole average months, so quarter 1; day 92 makes 3 and opens quarter 2.
    const int q = plan_months_between(day) / 3 + 1;
    if (style == 0) return digits(q);
    return fill(library_text(style == 1 ? 67 : 68), digits(q));
  }
  const QDate date = date_of(day, start_date);
  const std::u16string numeral = library_text(82 + (date.month() - 1) / 3);
  if (style == 0) return numeral + u"." + digits(date.year() % 100);
  if (style == 1) return numeral + u"." + digits(date.year());
  return fill(library_text(69), numeral, digits(date.year()));
}

}  // namespace Ost
