#include "core/log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace trivium {

namespace {

// Where an address ends in running text: curl takes no blank or control character, and a
// line of the log holds nothing else that could end one.
bool EndsAddress(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

// Where curl's reading of the authority that starts at `from` ends: at the path, the query
// or the fragment. Quotes and angle brackets are no end: curl sends them as part of a
// password.
std::size_t AuthorityEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && !EndsAddress(text[i]) && text[i] != '/' && text[i] != '?' && text[i] != '#') ++i;
  return i;
}

std::size_t TokenEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && !EndsAddress(text[from])) ++from;
  return from;
}

// The last '@' in [from, to), or npos.
std::size_t LastAt(std::string_view text, std::size_t from, std::size_t to) {
  const std::size_t at = text.substr(from, to - from).rfind('@');
  return at == std::string_view::npos ? at : from + at;
}

struct Span {
  std::size_t begin, end;
};

// The user-info of the address whose authority starts at `hostStart`, or an empty span.
// A password holding '/', '?' or '#' ends curl's authority early (it then refuses the
// address or reads a wrong host), yet it is still a password: an '@' further on in the
// same address (before `limit`: the end of the word, or the next address), with a ':'
// before it, marks user-info all the same.
Span UserInfoOf(std::string_view text, std::size_t hostStart, std::size_t limit) {
  const std::size_t authorityEnd = AuthorityEnd(text, hostStart);
  if (std::size_t at = LastAt(text, hostStart, authorityEnd); at != std::string_view::npos) return {hostStart, at};
  if (authorityEnd >= limit) return {0, 0};
  const std::size_t firstAt = text.substr(0, limit).find('@', authorityEnd);
  if (firstAt == std::string_view::npos) return {0, 0};
  if (text.substr(hostStart, firstAt - hostStart).find(':') == std::string_view::npos) return {0, 0};
  // The host it was meant for begins after the last '@' before the next path, query or fragment.
  return {hostStart, LastAt(text, hostStart, AuthorityEnd(text, firstAt + 1))};
}

bool IsSecretName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* word : {"key", "token", "secret", "password", "passwd", "auth"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '[' || c == ']';
}

// Backs off from `at` to the start of the UTF-8 sequence it falls in.
std::size_t SequenceStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

// Every scan below looks at each byte a bounded number of times, so a hostile line of 100 KB
// made of nothing but '@', "://" or "?token=" costs no more than a plain one.
std::string MaskCredentials(std::string_view text) {
  std::vector<Span> hidden;
  // Addresses with a scheme: everything before the '@' of their user-info.
  std::size_t wordEnd = 0;
  for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos;) {
    const std::size_t hostStart = scheme + 3;
    const std::size_t next = text.find("://", hostStart);
    if (hostStart >= wordEnd) wordEnd = TokenEnd(text, hostStart);
    const Span user = UserInfoOf(text, hostStart, std::min(wordEnd, next));
    if (user.end > user.begin) hidden.push_back(user);
    scheme = next;
  }
  // Addresses without one, "user:password@host", which curl reads as http: a word with a
  // ':' before its '@' and no scheme.
  std::size_t wordStart = 0;
  bool colon = false, withScheme = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (EndsAddress(c)) {
      wordStart = i + 1;
      colon = withScheme = false;
    } else if (c == ':') {
      colon = true;
      if (text.substr(i, 3) == "://") withScheme = true;
    } else if (c == '@' && colon && !withScheme) {
      std::size_t start = wordStart;
      while (start < i && (text[start] == '"' || text[start] == '\'' || text[start] == '<' || text[start] == '(' ||
                           text[start] == '[' || text[start] == '{')) {
        ++start;
      }
      const std::size_t hostEnd = AuthorityEnd(text, i + 1);
      const std::size_t at = LastAt(text, i, hostEnd);
      hidden.push_back({start, at});
      // What follows is the address's path: a new word as far as user-info goes.
      wordStart = at + 1;
      colon = false;
      i = hostEnd > i ? hostEnd - 1 : i;
    }
  }
  // Query and fragment values whose names say they are secret: ?token=..., &api_key=...
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '?' && text[i] != '&' && text[i] != '#') continue;
    std::size_t nameEnd = i + 1;
    while (nameEnd < text.size() && IsNameChar(text[nameEnd])) ++nameEnd;
    if (nameEnd == i + 1 || nameEnd >= text.size() || text[nameEnd] != '=') continue;
    if (!IsSecretName(text.substr(i + 1, nameEnd - i - 1))) continue;
    std::size_t valueEnd = nameEnd + 1;
    while (valueEnd < text.size() && !EndsAddress(text[valueEnd]) && text[valueEnd] != '&' && text[valueEnd] != '#') {
      ++valueEnd;
    }
    if (valueEnd > nameEnd + 1) hidden.push_back({nameEnd + 1, valueEnd});
    i = valueEnd - 1;
  }
  if (hidden.empty()) return std::string(text);

  std::sort(hidden.begin(), hidden.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t k = 0; k < hidden.size();) {
    Span span = hidden[k++];
    while (k < hidden.size() && hidden[k].begin <= span.end) span.end = std::max(span.end, hidden[k++].end);
    if (span.begin < copied) span.begin = copied;
    if (span.end <= span.begin) continue;
    out.append(text.substr(copied, span.begin - copied));
    out += "***";
    copied = span.end;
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
  if (static_cast<int>(level) < static_cast<int>(least_)) return;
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
