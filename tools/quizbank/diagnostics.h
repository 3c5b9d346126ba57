#pragma once
// Messages in the form editors and build logs understand: FILE:LINE:COLUMN: error: ...
#include <cstddef>
#include <string_view>

namespace trivium::quizbank {

class Diagnostics {
 public:
  // A line or column of 0 is left out of the location.
  void Error(std::string_view file, std::size_t line, std::size_t column, std::string_view message);
  void Warning(std::string_view file, std::size_t line, std::size_t column, std::string_view message);
  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }

 private:
  void Print(std::string_view file, std::size_t line, std::size_t column, std::string_view kind,
             std::string_view message);
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace trivium::quizbank
