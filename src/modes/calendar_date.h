#pragma once
// A day of the calendar, as the player's clock names it: the daily game, its streak and the
// record's calendar count in these. Days are numbered from 1970-01-01 so that a streak is a
// run of consecutive numbers, whatever the months in between.
#include <optional>
#include <string>
#include <string_view>

namespace trivium {

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length

  bool operator==(const CalendarDate&) const = default;
  auto operator<=>(const CalendarDate&) const = default;

  // "2027-01-04"; nothing for anything else (a 13th month, a 30th of February, "2027-1-4").
  static std::optional<CalendarDate> Parse(std::string_view text);
  static CalendarDate FromDayNumber(long dayNumber);
  // The local date of the machine's clock now.
  static CalendarDate Today();

  std::string ToString() const;  // "2027-01-04"
  long DayNumber() const;        // days since 1970-01-01
  int Weekday() const;           // 0 Monday to 6 Sunday
};

}  // namespace trivium
