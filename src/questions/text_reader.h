#pragma once
// The downloaded text of a bank, handed to the reader once. It carries where the text
// came from so that a failed read can say which bank it was.
#include <string>
#include <utility>

namespace trivium {

class TextReader {
 public:
  explicit TextReader(std::string text, std::string sourceName = "downloaded question bank")
      : text_(std::move(text)), sourceName_(std::move(sourceName)) {}

  // Hands over everything not yet read; later calls give an empty text.
  std::string ReadToEnd() { return std::exchange(text_, std::string()); }
  // Releases the text; a closed reader reads as empty.
  void Close() {
    text_ = std::string();
    closed_ = true;
  }
  bool IsClosed() const { return closed_; }
  const std::string& SourceName() const { return sourceName_; }

 private:
  std::string text_;
  std::string sourceName_;
  bool closed_ = false;
};

}  // namespace trivium
