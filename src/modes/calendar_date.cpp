/*
 * Checks, prints and numbers calendar days. Parse takes only real dates from 1970 on, while
 * DayNumber and FromDayNumber turn a date into a day count and back by integer arithmetic. Both
 * count years from March, which puts the leap day last.
 */
#include "modes/calendar_date.h"

#include <cstdio>
#include <ctime>

namespace trivium {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // The -1 for a non-digit fails each of the range checks below.
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (year < 1970 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > DaysInMonth(year, month)) return std::nullopt;
  return CalendarDate{year, month, day};
}

// The civil-from-days and days-from-civil conversions of the proleptic Gregorian calendar.
long CalendarDate::DayNumber() const {
  // January and February count to the year before: 2024-02-29 falls in y = 2023.
  const int y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  // March is month 0, so 1 January, month 10, gives 1532 / 5 = 306.
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::FromDayNumber(long dayNumber) {
  const long z = dayNumber + 719468;
  // Division rounds toward zero, so a negative z is moved down first: -1 becomes -146097 and lands
  // in era -1.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long dayOfEra = z - era * 146097;
  // Leap days come out before the division; otherwise the last day of a leap year would open the
  // next: day 1460 gives 1459 / 365 = 3, not 4.
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return CalendarDate{year, month, day};
}

CalendarDate CalendarDate::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string CalendarDate::ToString() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

int CalendarDate::Weekday() const {
  // 1970-01-01 was a Thursday.
  const long n = (DayNumber() + 3) % 7;
  // The remainder keeps the sign of a day before 1970: 1969-12-28 is day -4, n is -1, and the
  // result 6, a Sunday.
  return static_cast<int>(n < 0 ? n + 7 : n);
}

}  // namespace trivium
