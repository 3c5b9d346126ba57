// std::from_chars and std::to_chars for float and double, which the libc++ of emscripten
// 3.1.6 does not have yet. The browser build includes this before every source. They
// keep the contract the game relies on: from_chars takes no leading blank or '+', reads
// the C locale and no hexadecimal in the general format, and ends just past the number;
// to_chars writes the shortest text that reads back as the same value, fixed or
// scientific, whichever is shorter (fixed on a tie).
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

template <class Float>
from_chars_result __trivium_from_chars_float(const char* first, const char* last, Float& value, chars_format format) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // strtod would also take blanks, a '+' and "0x"; from_chars takes none of them.
  if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' || *p == '+') {
    return {first, errc::invalid_argument};
  }
  if (format != chars_format::hex && p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x1" reads as 0 followed by text, as from_chars does.
    value = *first == '-' ? -Float(0) : Float(0);
    return {p + 1, errc{}};
  }
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE ||
      (sizeof(Float) < sizeof(double) && std::isfinite(parsed) && std::fabs(parsed) > 3.4028235e38)) {
    return {stop, errc::result_out_of_range};
  }
  value = static_cast<Float>(parsed);
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return __trivium_from_chars_float(first, last, value, format);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  return __trivium_from_chars_float(first, last, value, format);
}

template <class Float>
to_chars_result __trivium_to_chars_float(char* first, char* last, Float value) {
  char text[64];
  if (std::isnan(value)) {
    std::strcpy(text, std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::strcpy(text, value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    std::strcpy(text, std::signbit(value) ? "-0" : "0");
  } else {
    // The fewest significant digits that read back as the very same value.
    const int most = sizeof(Float) == sizeof(float) ? 9 : 17;
    char scientific[64];
    for (int digits = 1; digits <= most; ++digits) {
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
      if (static_cast<Float>(std::strtod(scientific, nullptr)) == value) break;
    }
    // scientific is "-d.ddde+XX": split it into sign, digits and exponent.
    const bool negative = scientific[0] == '-';
    std::string mantissa;
    const char* p = scientific + (negative ? 1 : 0);
    for (; *p && *p != 'e'; ++p) {
      if (*p != '.') mantissa += *p;
    }
    const int exponent = std::atoi(p + 1);
    std::string sci = mantissa.substr(0, 1);
    if (mantissa.size() > 1) sci += "." + mantissa.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    sci += expText;
    std::string fixed;
    const int point = exponent + 1;  // digits before the decimal point
    if (point <= 0) {
      fixed = "0." + std::string(static_cast<std::size_t>(-point), '0') + mantissa;
    } else if (static_cast<std::size_t>(point) >= mantissa.size()) {
      fixed = mantissa + std::string(static_cast<std::size_t>(point) - mantissa.size(), '0');
    } else {
      fixed =
          mantissa.substr(0, static_cast<std::size_t>(point)) + "." + mantissa.substr(static_cast<std::size_t>(point));
    }
    const std::string& best = fixed.size() <= sci.size() ? fixed : sci;
    std::snprintf(text, sizeof text, "%s%s", negative ? "-" : "", best.c_str());
  }
  const std::size_t size = std::strlen(text);
  if (static_cast<std::size_t>(last - first) < size) return {last, errc::value_too_large};
  std::memcpy(first, text, size);
  return {first + size, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  return __trivium_to_chars_float(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  return __trivium_to_chars_float(first, last, value);
}

}  // namespace std
#endif
