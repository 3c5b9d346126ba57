#pragma once
// The game shows numbers as whole numbers: rounded half away from zero (the "0" number
// format), or rounded up where a count must never show less than was earned.
#include <cmath>
#include <string>

namespace trivium {

inline std::string FormatWhole(double value) {
  double rounded = std::round(value);
  if (rounded == 0) rounded = 0;  // no "-0"
  return std::to_string(static_cast<long long>(rounded));
}

inline std::string FormatCeil(double value) {
  double up = std::ceil(value);
  if (up == 0) up = 0;
  return std::to_string(static_cast<long long>(up));
}

// Seconds left on the countdown: 7 seconds read 7''.
inline std::string FormatCountdown(double seconds) { return FormatWhole(seconds) + "''"; }

}  // namespace trivium
