/*
 * Prepares messages for the log and writes them out. LogLineOf masks credentials first and
 * shortens the line afterwards, so a cut cannot split an address before its password is found. The
 * two logs write what they are given, since Info, Warning and Error of Log have already passed it
 * through LogLineOf.
 */
#include "core/log.h"

#include <cstdio>

namespace trivium {

namespace {

// Where the authority of an address that starts at `from` ends inside running text.
std::size_t AuthorityEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Control characters and the blank (0x20 and below) end it too; the unsigned cast keeps UTF-8
    // bytes from counting as such.
    if (c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || c <= 0x20) break;
    ++i;
  }
  return i;
}

// Backs off from `at` to the start of the UTF-8 sequence it falls in.
std::size_t SequenceStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string MaskCredentials(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos; scheme = text.find("://", scheme + 3)) {
    const std::size_t hostStart = scheme + 3;
    const std::size_t hostEnd = AuthorityEnd(text, hostStart);
    // The last '@' counts, so a password that holds one itself is masked whole.
    const std::size_t at = text.substr(hostStart, hostEnd - hostStart).rfind('@');
    if (at == std::string_view::npos) continue;
    out.append(text.substr(copied, hostStart - copied));
    out += "***";
    copied = hostStart + at;  // from the '@' on
    scheme = copied;
  }
  out.append(text.substr(copied));
  return out;
}

std::string LogLineOf(std::string_view message) {
  std::string line = MaskCredentials(message);
  if (line.size() <= kMaxLogLine) return line;
  constexpr std::size_t kTail = 200;
  const std::string_view text = line;
  // The 40 bytes leave room for the note: a 2000-byte ASCII line keeps bytes 0 to 783 and the last
  // 200, and with the note comes to 1010 bytes.
  const std::size_t headEnd = SequenceStart(text, kMaxLogLine - kTail - 40);
  const std::size_t tailStart = SequenceStart(text, text.size() - kTail);
  std::string out(text.substr(0, headEnd));
  out += " [... " + std::to_string(tailStart - headEnd) + " bytes cut ...] ";
  out.append(text.substr(tailStart));
  return out;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void StderrLog::Write(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

void CaptureLog::Write(LogLevel level, std::string_view message) {
  lines_.push_back({level, std::string(message)});
  if (forward_) forward_->Write(level, message);
}

bool CaptureLog::Contains(std::string_view message) const { return Count(message) > 0; }

int CaptureLog::Count(std::string_view message) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.message == message) ++n;
  }
  return n;
}

}  // namespace trivium
