#pragma once
// Turning question lists from elsewhere into banks. Each reader reports its problems with
// the input's name (and line, where it has lines) and returns what it could read; the
// bank is written only when no error was reported.
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "questions/velmora.h"

namespace trivium::quizbank {

// An Open Trivia Database API response: {"response_code":0,"results":[...]}.
std::vector<Velmora> FromOpenTdb(std::string_view json, const std::string& file, Diagnostics& diagnostics);

// RFC 4180 CSV in UTF-8 with the header question,correct,wrong1,wrong2,wrong3,image.
std::vector<Velmora> FromCsv(std::string_view csv, const std::string& file, Diagnostics& diagnostics);

// A question with the right choice first; empty wrong choices are left out. Reports texts
// that XML cannot hold and questions the game could not play.
Velmora MakeQuestion(const std::string& question, const std::string& correct, const std::vector<std::string>& wrong,
                     const std::string& image, const std::string& file, std::size_t line, const std::string& where,
                     Diagnostics& diagnostics);

}  // namespace trivium::quizbank
