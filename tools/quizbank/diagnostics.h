#pragma once
// Messages in the form editors and build logs understand: FILE:LINE:COLUMN: error: ...
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace trivium::quizbank {

// The most warnings of one kind that are printed; the rest are counted and summed up.
inline constexpr int kMaxWarningsOfAKind = 20;

class Diagnostics {
 public:
  // A line or column of 0 is left out of the location.
  void Error(std::string_view file, std::size_t line, std::size_t column, std::string_view message);
  void Warning(std::string_view file, std::size_t line, std::size_t column, std::string_view message);
  // A warning that a hostile input can repeat millions of times: past kMaxWarningsOfAKind
  // of the same kind, it is only counted, and SumUp says how many more there were.
  void Warning(std::string_view file, std::size_t line, std::size_t column, std::string_view message,
               std::string_view kind);
  // "FILE: warning: ... and N more like this (KIND)" for each kind that went over the cap.
  void SumUp();
  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }

 private:
  void Print(std::string_view file, std::size_t line, std::size_t column, std::string_view kind,
             std::string_view message);
  struct Repeats {
    std::string file;
    int printed = 0;
    long long unprinted = 0;
  };
  int errors_ = 0;
  int warnings_ = 0;
  std::map<std::string, Repeats, std::less<>> repeats_;
};

}  // namespace trivium::quizbank
