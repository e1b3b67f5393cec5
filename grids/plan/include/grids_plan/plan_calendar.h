#pragma once
// The plan's day axis: calendar rules and scale texts. A day is an int counted from the plan's
// start date, a date value counting days from 30 December 1899; a start date of exactly 0 makes
// weeks, months and quarters fixed periods of 7, 28 and 84 days.

#include <string>

namespace Ost {

// 0 Monday ... 6 Sunday.
int plan_weekday(int day, double start_date);
bool plan_is_sunday(int day, double start_date);
bool plan_is_month_end(int day, double start_date);
bool plan_is_quarter_end(int day, double start_date);
// Monday to Friday, when the owner does not say otherwise.
bool plan_default_working_day(int day);
// Whole months of 30.4375 days in the first `day` days.
int plan_months_between(int day);
// 1 for the first seven days of the year of start + day, and so on.
int plan_week_of_year(int day, double start_date);

// Scale texts, style 0 (shortest) to 3 (longest); any other style gives "".
std::u16string plan_day_label(int day, double start_date, int style);
std::u16string plan_day_number_text(int day);
std::u16string plan_week_label(int day, double start_date, bool relative, int style);
std::u16string plan_week_of_year_label(int day, double start_date);
std::u16string plan_month_label(int day, double start_date, bool relative, int style);
std::u16string plan_quarter_label(int day, double start_date, bool relative, int style);

}  // namespace Ost
