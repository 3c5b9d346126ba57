// RFC 4180: fields split by commas, records by CR LF (a bare LF is accepted too), a field
// in double quotes may hold commas, line breaks and doubled quotes.
#include <array>
#include <optional>

#include "bank_writer.h"
#include "convert.h"

namespace trivium::quizbank {
namespace {

// One row of cells. The line is the one the row starts on, which a quoted cell with line breaks
// can leave well behind the parser's own count.
struct Record {
  std::vector<std::string> fields;
  std::size_t line = 0;
};

// A forward-only reader: Next collects fields until a record ends, and Field reads one cell and
// stops on the separator. The text, the file name and the diagnostics are held by view or
// reference, so they must outlive the parser.
class CsvParser {
 public:
  CsvParser(std::string_view text, const std::string& file, Diagnostics& diagnostics)
      : text_(text), file_(file), diagnostics_(diagnostics) {}

  // The next record, or nothing at the end or after a syntax error (reported).
  std::optional<Record> Next() {
    // A syntax error is final: after it there is no reliable place to resume, so later calls
    // return nothing as well.
    if (pos_ >= text_.size() || failed_) return std::nullopt;
    Record record;
    record.line = line_;
    while (true) {
      std::string field;
      if (!Field(field)) {
        failed_ = true;
        return std::nullopt;
      }
      record.fields.push_back(std::move(field));
      // Text that ends without a line break still yields its last record. For "a," the comma leads
      // to one more pass, where Field finds the end and gives an empty cell, so the record is "a"
      // and "".
      if (pos_ >= text_.size()) return record;
      const char c = text_[pos_++];
      if (c == ',') continue;
      // A record ends at CR LF, LF or a lone CR.
      if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      ++line_;
      return record;
    }
  }

  // Tells a syntax error from a plain end of text, since Next returns nothing for both.
  bool Failed() const { return failed_; }

 private:
  // On success pos_ is at the end or on a comma, CR or LF. Next relies on this and consumes that
  // character without checking for anything else.
  bool Field(std::string& field) {
    if (pos_ < text_.size() && text_[pos_] == '"') {
      // Line breaks inside the cell advance line_, so the opening line is kept for the message
      // about a missing closing quote.
      const std::size_t openLine = line_;
      ++pos_;
      while (true) {
        if (pos_ >= text_.size()) {
          diagnostics_.Error(file_, openLine, 0, "a quoted field is not closed");
          return false;
        }
        const char c = text_[pos_++];
        if (c == '"') {
          // Two quotes in a row stand for one, so the cell "a""b" is read as a"b.
          if (pos_ < text_.size() && text_[pos_] == '"') {
            field += '"';
            ++pos_;
            continue;
          }
          if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n') {
            diagnostics_.Error(file_, line_, 0,
                               "text after the closing quote of a field; double a quote inside a quoted field");
            return false;
          }
          return true;
        }
        if (c == '\r' || c == '\n') {
          // A line break inside a cell is kept as one line feed.
          if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
          ++line_;
          field += '\n';
          continue;
        }
        field += c;
      }
    }
    // Spaces are kept as part of an unquoted cell. A space before an opening quote therefore makes
    // the cell unquoted, and the quote is then an error.
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ',' || c == '\r' || c == '\n') break;
      if (c == '"') {
        diagnostics_.Error(file_, line_, 0,
                           "a quote inside an unquoted field; quote the whole field and double the quote");
        return false;
      }
      field += c;
      ++pos_;
    }
    return true;
  }

  std::string_view text_;
  const std::string& file_;
  Diagnostics& diagnostics_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  bool failed_ = false;
};

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The position here is the number used for columnOf and cell below: 0 is the question, 5 the
// image. Reordering the names means changing those numbers too.
constexpr std::array<const char*, 6> kColumns = {"question", "correct", "wrong1", "wrong2", "wrong3", "image"};

}  // namespace

std::vector<Velmora> FromCsv(std::string_view csv, const std::string& file, Diagnostics& diagnostics) {
  // A byte order mark would otherwise stick to the first header name and make it an unknown
  // column.
  if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
  // Depends on the exact wording UnwritableText returns. Its other findings are passed over here,
  // because MakeQuestion checks each text again and can name the row.
  if (auto problem = UnwritableText(csv); problem && *problem == "invalid UTF-8") {
    diagnostics.Error(file, 0, 0, "the file is not UTF-8; save it as UTF-8 CSV");
    return {};
  }
  CsvParser parser(csv, file, diagnostics);
  std::optional<Record> header = parser.Next();
  if (!header) {
    if (!parser.Failed())
      diagnostics.Error(file, 0, 0,
                        "the file is empty; it needs the header question,correct,wrong1,wrong2,wrong3,image");
    return {};
  }
  // Where each known column is in this file.
  std::array<std::optional<std::size_t>, kColumns.size()> columnOf;
  // Columns may come in any order: with the header "Image, Question,correct,wrong1", columnOf[5]
  // is 0 and columnOf[0] is 1.
  for (std::size_t i = 0; i < header->fields.size(); ++i) {
    const std::string name = Lowered(Trimmed(header->fields[i]));
    std::size_t known = 0;
    while (known < kColumns.size() && name != kColumns[known]) ++known;
    if (known == kColumns.size()) {
      diagnostics.Error(file, header->line, 0,
                        std::string("unknown column \"") + header->fields[i] +
                            "\"; the header is question,correct,wrong1,wrong2,wrong3,image");
      return {};
    }
    if (columnOf[known]) {
      diagnostics.Error(file, header->line, 0, std::string("the column \"") + name + "\" appears twice");
      return {};
    }
    columnOf[known] = i;
  }
  if (!columnOf[0] || !columnOf[1] || !columnOf[2]) {
    diagnostics.Error(file, header->line, 0, "the header needs at least question, correct and wrong1");
    return {};
  }

  std::vector<Velmora> questions;
  // Also ends at a syntax error; the rows read so far are still returned, along with the reported
  // error.
  while (std::optional<Record> row = parser.Next()) {
    // An empty line parses as one empty cell. No real row looks like that, since the header has at
    // least three columns.
    if (row->fields.size() == 1 && row->fields[0].empty()) continue;  // a blank line
    if (row->fields.size() != header->fields.size()) {
      diagnostics.Error(file, row->line, 0,
                        std::string("the row has ") + std::to_string(row->fields.size()) + " fields, the header " +
                            std::to_string(header->fields.size()));
      // Carries on with the next row, so one run reports every row of the wrong width up to a
      // syntax error.
      continue;
    }
    // A column missing from the header reads as empty text. The index is in range because the row
    // is as wide as the header.
    const auto cell = [&](std::size_t column) {
      return columnOf[column] ? row->fields[*columnOf[column]] : std::string();
    };
    questions.push_back(
        MakeQuestion(cell(0), cell(1), {cell(2), cell(3), cell(4)}, cell(5), file, row->line, "", diagnostics));
  }
  return questions;
}

}  // namespace trivium::quizbank
