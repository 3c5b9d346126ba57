/*
 * Plays a text script against the game, one command to a line, and prints its answers as JSON, one
 * object to a line. Run reads the lines and Execute picks a command method by the first word; the
 * method checks its arguments, acts through the driver and returns whether to go on. Commands that
 * play input fill a FrameInput and pass it to Frame, which also keeps the frame count used in
 * reports. Click, dump and expect share ResolveTarget to find their element, and expect compares
 * values with LookupDumpKey and DumpValuesMatch. The first failure ends the script with exit code
 * 1.
 */
#include "app/runner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ads/admob_manager.h"
#include "core/clock.h"
#include "core/frame_timer.h"
#include "core/scene/binding_text.h"
#include "core/scene/dump.h"
#include "core/scene/key_names.h"
#include "core/scene/scene.h"
#include "core/services/device.h"
#include "core/services/host.h"
#include "core/services/image.h"
#include "core/services/prefs.h"
#include "core/services/renderer.h"
#include "modes/modes_controller.h"

namespace trivium {
namespace {

using nlohmann::json;

// An absolute difference, whatever the size of the numbers: 0.5 matches 0.5004 but not 0.502. It
// absorbs the noise of floats widened to double, such as 0.6f against 0.6.
constexpr double kNumberTolerance = 1e-3;

// Returns a view into the same text, so that text must outlive the result. The cast is needed
// because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits off the first word; the rest keeps its inner spacing.
std::string_view NextWord(std::string_view& s) {
  // On blank input the word is empty and s ends empty, so callers can take several words in a row
  // and test them afterwards.
  s = Trim(s);
  std::size_t end = 0;
  while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
  std::string_view word = s.substr(0, end);
  s = Trim(s.substr(end));
  return word;
}

// A target may contain spaces inside its parentheses (@URL(a b)); it ends at the first
// space outside them.
std::string_view NextTarget(std::string_view& s) {
  // "@URL(a b) key" gives "@URL(a b)" and leaves "key". A parenthesis that is not closed takes the
  // rest of the line.
  s = Trim(s);
  std::size_t end = 0;
  int depth = 0;
  while (end < s.size()) {
    char c = s[end];
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (depth == 0 && std::isspace(static_cast<unsigned char>(c))) break;
    ++end;
  }
  std::string_view target = s.substr(0, end);
  s = Trim(s.substr(end));
  return target;
}

// "#" at the start of a line, or after a blank, begins a comment.
std::string_view StripComment(std::string_view line) {
  // "frames 3 # settle" is cut before the "#", while "shot#1.png" stays whole because no blank
  // stands before it.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
  }
  return line;
}

// Accepts the text only when the number uses all of it: "12x", an empty text and a value out of
// range all fail. Floating types also read "nan" and "inf", so callers must check the range
// themselves.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc{} && ptr == end;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Bytes that are not valid UTF-8 are replaced; the strict default would throw in the middle of a
// report.
std::string JsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

// Gives the first component in walk order whose kind ends in "Controller", or null.
Component* FindController(const Scene& scene) {
  Component* found = nullptr;
  scene.Walk([&](Element& e) {
    // Returning from the callback does not end the walk, so later elements are skipped here to
    // keep the first match.
    if (found) return;
    for (const auto& c : e.Components()) {
      std::string_view kind = c->TypeName();
      if (kind.size() >= 10 && kind.substr(kind.size() - 10) == "Controller") {
        found = c.get();
        return;
      }
    }
  });
  return found;
}

// The whole key is tried first, then each dot as a split, recursing into the part found. In
// {"a.b": {"c": 1}} the key "a.b.c" fails at "a" and succeeds at "a.b" with "c". The result points
// into dump, which must outlive it.
const json* LookupDumpKey(const json& dump, std::string_view key) {
  if (dump.is_object()) {
    if (auto it = dump.find(std::string(key)); it != dump.end()) return &*it;
  }
  // Keys such as "Picture.alpha" hold a dot themselves, so every split point is tried.
  for (std::size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.', dot + 1)) {
    std::string head(key.substr(0, dot));
    std::string_view rest = key.substr(dot + 1);
    const json* inner = nullptr;
    if (dump.is_object()) {
      if (auto it = dump.find(head); it != dump.end()) inner = &*it;
    } else if (dump.is_array()) {
      std::size_t index = 0;
      // The index is unsigned, so "-1" does not parse and counts as not found.
      if (ParseNumber(std::string_view(head), index) && index < dump.size()) inner = &dump[index];
    }
    // A head that exists but does not lead to the rest is no failure yet: the next dot may still
    // fit.
    if (inner) {
      if (const json* found = LookupDumpKey(*inner, rest)) return found;
    }
  }
  // The last part of a key may be an array index too, as in "items.2".
  if (dump.is_array()) {
    std::size_t index = 0;
    if (ParseNumber(key, index) && index < dump.size()) return &dump[index];
  }
  return nullptr;
}

// Compares two values part by part, so the tolerance also holds for numbers deep inside arrays and
// objects. An integer 1 matches 1.0.
bool DumpValuesMatch(const json& actual, const json& expected) {
  if (actual.is_number() && expected.is_number()) {
    return std::fabs(actual.get<double>() - expected.get<double>()) <= kNumberTolerance;
  }
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      if (!DumpValuesMatch(actual[i], expected[i])) return false;
    }
    return true;
  }
  if (actual.is_object() && expected.is_object()) {
    // With equal sizes, finding each expected key is enough to show that actual has no extra ones.
    if (actual.size() != expected.size()) return false;
    for (const auto& [key, value] : expected.items()) {
      auto it = actual.find(key);
      if (it == actual.end() || !DumpValuesMatch(*it, value)) return false;
    }
    return true;
  }
  // Reached by strings, booleans, nulls and mixed types; true does not match 1.
  return actual == expected;
}

// Both quit and the end of the input give 0. Blank and comment lines are counted as well, so the
// numbers in error messages fit the script file. With flushEach, a reader at the other end sees
// each answer before the next line is read.
int ScriptRunner::Run(std::istream& in, bool flushEach) {
  std::string line;
  int number = 0;
  RunnerStatus status = RunnerStatus::Continue;
  while (status == RunnerStatus::Continue && std::getline(in, line)) {
    ++number;
    status = Execute(line, number);
    if (flushEach) out_.flush();
  }
  out_.flush();
  return status == RunnerStatus::Failed ? 1 : 0;
}

RunnerStatus ScriptRunner::Execute(std::string_view rawLine, int line) {
  // Lines from a file with Windows line ends keep a carriage return after getline, and `type`
  // would otherwise send it to the game.
  if (!rawLine.empty() && rawLine.back() == '\r') rawLine.remove_suffix(1);
  std::string_view rest = rawLine;
  std::string_view command = NextWord(rest);
  if (command.empty() || command[0] == '#') return RunnerStatus::Continue;
  // `type` keeps its whole text, "#" included; other commands may end in a comment.
  if (command == "type") {
    std::string_view text = rawLine;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    // Only one blank is dropped, so "type  hi" with two blanks types " hi".
    text = text.substr(4);  // after "type", one blank, then the text to its last byte
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
    return Type(text, line);
  }
  rest = Trim(StripComment(rest));

  RunnerStatus status;
  if (command == "frames") status = Frames(rest, line);
  else if (command == "wait") status = Wait(rest, line);
  else if (command == "click") status = Click(rest, line);
  else if (command == "tap") status = Tap(rest, line);
  else if (command == "wheel") status = Wheel(rest, line);
  else if (command == "drag") status = Drag(rest, line);
  else if (command == "key") status = KeyCommand(rest, line);
  else if (command == "hide") status = Hide(rest, line);
  else if (command == "screenshot") status = Screenshot(rest, line);
  else if (command == "dump") status = Dump(rest, line);
  else if (command == "state") status = State(rest, line);
  else if (command == "prefs") status = Prefs(rest, line);
  else if (command == "expect") status = Expect(rest, line);
  else if (command == "timing") status = Timing(rest, line);
  else if (command == "memory") status = Memory(rest, line);
  else if (command == "quit") {
    if (!rest.empty()) return Fail(line, "quit takes no arguments");
    return RunnerStatus::Quit;
  } else {
    return Fail(line, "unknown command " + Quote(command));
  }
  // A command during which the game asked to quit ends the script normally, while a failure stays
  // a failure.
  if (status == RunnerStatus::Continue && GameQuit()) return RunnerStatus::Quit;
  return status;
}

// Returns Failed so that a command can report and stop in one return statement.
RunnerStatus ScriptRunner::Fail(int lineNumber, const std::string& message) {
  Print(json{{"error", "line " + std::to_string(lineNumber) + ": " + message}});
  return RunnerStatus::Failed;
}

void ScriptRunner::Print(const json& value) { out_ << JsonText(value) << '\n'; }

// Runs exactly one frame. Input commands must come through here too, or the frame numbers in
// reports fall behind.
void ScriptRunner::Frame(FrameInput input) {
  driver_.RunFrame(std::move(input));
  ++frames_;
}

// When frames are deferred this only adds to the debt that RunPendingFrame pays off one by one.
// Click, type and the other input commands still run their frame at once, so the debt must be paid
// before the next line is executed to keep the script's order.
void ScriptRunner::Advance(long long count) {
  if (deferFrames_) {
    pending_ += static_cast<std::uint64_t>(count);
    return;
  }
  for (long long i = 0; i < count && !GameQuit(); ++i) Frame();
}

// The result says whether the game has quit, not whether frames are left. After a quit the
// remaining debt is dropped.
bool ScriptRunner::RunPendingFrame() {
  if (pending_ > 0 && !GameQuit()) {
    --pending_;
    Frame();
  }
  if (GameQuit()) pending_ = 0;
  return GameQuit();
}

bool ScriptRunner::GameQuit() const { return driver_.GetHost().device.QuitRequested(); }

// Takes three forms: "@" finds a button by the operation it calls, "/" an element by its path, and
// anything else an element by a name that must be unique.
Result<Element*> ScriptRunner::ResolveTarget(std::string_view target) const {
  Scene& scene = driver_.GetScene();
  if (target.empty()) return MakeError("missing target");
  if (target[0] == '@') {
    auto parsed = ParseBindingText(target.substr(1));
    if (!parsed || !parsed->kind.empty()) {
      return MakeError("target " + Quote(target) + " is not @Operation or @Operation(ARG)");
    }
    // The argument is read as the operation reads it, so @Answers(2) finds Answers(2).
    std::optional<OpArg> arg;
    // Without an argument no operation table is needed, and the search below gets an empty arg.
    if (parsed->arg) {
      std::optional<Operation> op;  // a copy: the table it comes from is gone after the walk
      scene.Walk([&](Element& e) {
        for (const auto& c : e.Components()) {
          // The first component that offers the operation decides how the argument is converted.
          if (op) return;
          OperationTable table;
          c->Operations(table);
          if (const Operation* found = table.Find(parsed->operation)) op = *found;
        }
      });
      if (!op) return MakeError("no component offers the operation of target " + Quote(target));
      auto converted = ConvertOpArg(*op, parsed->arg);
      if (!converted) return MakeError("target " + Quote(target) + ": " + converted.ErrorText());
      arg = std::move(*converted);
    }
    std::string error;
    Button* button = scene.FindOperationButton(parsed->operation, arg, &error);
    if (!button) {
      // Used only when the search gave no reason of its own.
      if (error.empty()) error = "no button on the player's screen calls " + std::string(target.substr(1));
      return MakeError(error);
    }
    return &button->GetElement();
  }
  if (target[0] == '/') {
    if (Element* e = scene.Find(target)) return e;
    return MakeError("no element at path " + Quote(target));
  }
  auto named = scene.FindAllNamed(target);
  if (named.empty()) return MakeError("no element named " + Quote(target));
  // Picking the first of several would make a script depend on the order of elements, so this
  // fails and names two of the paths to choose from.
  if (named.size() > 1) {
    return MakeError("target " + Quote(target) + " is ambiguous: " + std::to_string(named.size()) + " elements (" +
                     named[0]->Path() + ", " + named[1]->Path() + (named.size() > 2 ? ", ..." : "") + ")");
  }
  return named[0];
}

RunnerStatus ScriptRunner::Frames(std::string_view args, int line) {
  std::string_view word = NextWord(args);
  long long count = 0;
  // Words left over in args are an error, so "frames 5 6" fails instead of running 5. Zero is
  // allowed and runs nothing.
  if (!ParseNumber(word, count) || count < 0 || !args.empty()) return Fail(line, "frames takes a whole number N >= 0");
  Advance(count);
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Wait(std::string_view args, int line) {
  std::string_view word = NextWord(args);
  double seconds = 0;
  // Written as !(seconds >= 0) so that "nan" is refused too. The upper limit keeps out "inf" and
  // values whose frame count would not fit the cast below.
  if (!ParseNumber(word, seconds) || !(seconds >= 0) || seconds > 1e6 || !args.empty()) {
    return Fail(line, "wait takes a number of seconds S >= 0");
  }
  // Rounds up, so the wait is not shorter than asked. The small subtraction absorbs division
  // noise: a quotient of 30.0000000001 gives 30 frames, not 31, while 30.2 gives 31.
  auto count = static_cast<long long>(std::ceil(seconds / GameClock::kFrameSeconds - 1e-6));
  Advance(count);
  return RunnerStatus::Continue;
}

// Sends a press and a release at the element's centre instead of calling a listener, so the game
// handles it as pointer input. Both events travel in the same frame.
RunnerStatus ScriptRunner::Click(std::string_view args, int line) {
  std::string_view target = NextTarget(args);
  if (target.empty() || !args.empty()) return Fail(line, "click takes one TARGET");
  auto element = ResolveTarget(target);
  if (!element) return Fail(line, element.ErrorText());
  ScreenRect r = (*element)->WorldRect();
  float x = r.x + r.w / 2, y = r.y + r.h / 2;
  FrameInput input;
  input.pointer.push_back({PointerEvent::Type::Down, x, y});
  input.pointer.push_back({PointerEvent::Type::Up, x, y});
  Frame(std::move(input));
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Tap(std::string_view args, int line) {
  float x = 0, y = 0;
  // The declarations are evaluated from left to right, so xs takes the first word and ys the
  // second.
  std::string_view xs = NextWord(args), ys = NextWord(args);
  if (!ParseNumber(xs, x) || !ParseNumber(ys, y) || !args.empty()) return Fail(line, "tap takes X Y in screen pixels");
  FrameInput input;
  input.pointer.push_back({PointerEvent::Type::Down, x, y});
  input.pointer.push_back({PointerEvent::Type::Up, x, y});
  Frame(std::move(input));
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Wheel(std::string_view args, int line) {
  float notches = 0;
  std::string_view word = NextWord(args);
  // The negated comparison refuses "nan" as well as anything beyond 1000 either way.
  if (!ParseNumber(word, notches) || !(std::abs(notches) <= 1000) || !args.empty()) {
    return Fail(line, "wheel takes a number of notches N (positive turns away, to see what is above)");
  }
  FrameInput input;
  input.wheel = notches;
  Frame(std::move(input));
  return RunnerStatus::Continue;
}

// Down at the first point, then one move per frame along the straight line, then up at the
// second point: FRAMES + 1 frames in all.
RunnerStatus ScriptRunner::Drag(std::string_view args, int line) {
  // frames is read as a float, so "4.0" is taken like "4" and "2.5" is refused by the floor test;
  // 10 holds when no count is given.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, frames = 10;
  std::string_view a = NextWord(args), b = NextWord(args), c = NextWord(args), d = NextWord(args);
  std::string_view f = NextWord(args);
  if (!ParseNumber(a, x0) || !ParseNumber(b, y0) || !ParseNumber(c, x1) || !ParseNumber(d, y1) ||
      (!f.empty() && (!ParseNumber(f, frames) || frames < 1 || frames > 600 || frames != std::floor(frames))) ||
      !args.empty()) {
    return Fail(line, "drag takes X0 Y0 X1 Y1 in screen pixels and, optionally, a whole number of FRAMES (1 to 600)");
  }
  const int n = static_cast<int>(frames);
  FrameInput down;
  down.pointer.push_back({PointerEvent::Type::Down, x0, y0});
  Frame(std::move(down));
  // With "drag 0 0 100 0 4" the moves land at x = 25, 50, 75 and 100, and the last frame carries
  // both the move to 100 and the release.
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    FrameInput move;
    move.pointer.push_back({PointerEvent::Type::Move, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
    if (i == n) move.pointer.push_back({PointerEvent::Type::Up, x1, y1});
    Frame(std::move(move));
  }
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::KeyCommand(std::string_view args, int line) {
  std::string_view name = NextWord(args);
  auto key = KeyFromName(name);
  // KeyFromName decides which names work; the list in the message is written by hand and must
  // follow it.
  if (!key || !args.empty()) {
    return Fail(line, "key takes one of back, enter, 1, 2, 3, 4, a, b, c, d, tab, backspace, up, down, left, right");
  }
  FrameInput input;
  input.keysDown.push_back(*key);
  Frame(std::move(input));
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Hide(std::string_view args, int line) {
  if (!args.empty()) return Fail(line, "hide takes no arguments");
  FrameInput input;
  // Set for this one frame only, since the next frame starts from a fresh FrameInput.
  input.putAway = true;
  Frame(std::move(input));
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Type(std::string_view text, int line) {
  if (text.empty()) return Fail(line, "type needs the text to type");
  FrameInput input;
  // The whole text arrives in a single frame, not one character per frame.
  input.text = std::string(text);
  Frame(std::move(input));
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Screenshot(std::string_view args, int line) {
  // The file name is the rest of the line, so it may contain blanks.
  std::string file(args);
  if (file.empty()) return Fail(line, "screenshot takes a FILE");
  Host& host = driver_.GetHost();
  // Drawn afresh so that a screenshot before the first frame shows the scene too.
  host.renderer.RenderScreen(driver_.GetScene());
  auto bitmap = host.renderer.ReadScreen();
  if (!bitmap) return Fail(line, "cannot read the screen: " + bitmap.ErrorText());
  auto png = host.images.EncodePng(*bitmap);
  if (!png) return Fail(line, "cannot encode the screenshot: " + png.ErrorText());
  std::ofstream outFile(file, std::ios::binary | std::ios::trunc);
  outFile.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  outFile.close();
  // Tested after close, because a full disk may show only when the buffered bytes are written out.
  if (!outFile) return Fail(line, "cannot write " + Quote(file));
  Print(json{{"screenshot", file}, {"width", bitmap->width}, {"height", bitmap->height}});
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Dump(std::string_view args, int line) {
  std::string_view target = NextTarget(args);
  if (!args.empty()) return Fail(line, "dump takes at most one TARGET");
  if (target.empty()) {
    Print(DumpElement(driver_.GetScene().Root()));
    return RunnerStatus::Continue;
  }
  auto element = ResolveTarget(target);
  if (!element) return Fail(line, element.ErrorText());
  // The first star opens the Result, the second follows the element pointer.
  Print(DumpElement(**element));
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::State(std::string_view args, int line) {
  if (!args.empty()) return Fail(line, "state takes no arguments");
  Component* controller = FindController(driver_.GetScene());
  if (!controller) return Fail(line, "the scene has no controller (no component whose kind ends in Controller)");
  // The controller's fields lie at the top level of the answer; what is added below goes under
  // names of its own.
  json state = DumpFields(*controller);
  state["timeScale"] = driver_.GetHost().clock.TimeScale();
  // The ad manager's side of the pacing (interstitial and banner state, the last units).
  if (AdmobManager* ads = AdmobManager::instance.Get()) state["AdmobManager"] = DumpFields(*ads);
  // The modes' side: the page on screen, the game they deal, the practice deck's size.
  if (auto* modes = driver_.GetScene().FindAny<ModesController>(); modes && modes != controller) {
    // Left out when the controller found above is this same component, whose fields are already at
    // the top level.
    state["ModesController"] = DumpFields(*modes);
  }
  Print(state);
  return RunnerStatus::Continue;
}

RunnerStatus ScriptRunner::Prefs(std::string_view args, int line) {
  if (!args.empty()) return Fail(line, "prefs takes no arguments");
  json all = json::object();
  // Each value keeps its stored type. A further type in the variant would need a branch here,
  // since the last one throws for anything but a string.
  for (const auto& [key, value] : driver_.GetHost().prefs.All()) {
    if (auto* i = std::get_if<std::int64_t>(&value)) all[key] = *i;
    else if (auto* d = std::get_if<double>(&value)) all[key] = *d;  // written with a fraction part: 1.0
    else all[key] = std::get<std::string>(value);
  }
  Print(all);
  return RunnerStatus::Continue;
}

// The value is all that follows the key, blanks included: "expect Title Label.text Host a party"
// compares with the text "Host a party".
RunnerStatus ScriptRunner::Expect(std::string_view args, int line) {
  std::string_view target = NextTarget(args);
  std::string_view key = NextWord(args);
  std::string_view valueText = args;
  if (target.empty() || key.empty() || valueText.empty()) return Fail(line, "expect takes TARGET KEY VALUE");
  auto element = ResolveTarget(target);
  if (!element) return Fail(line, element.ErrorText());

  // With exceptions off, text that is not JSON comes back as a discarded value instead of
  // throwing.
  json expected = json::parse(valueText, nullptr, false);
  if (expected.is_discarded()) expected = std::string(valueText);  // a bare word or sentence is text
  json dump = DumpElement(**element, false);
  const json* actual = LookupDumpKey(dump, key);
  // A label saying "42" is compared with the text 42, not the number.
  if (actual && actual->is_string() && !expected.is_string()) expected = std::string(valueText);
  if (actual && DumpValuesMatch(*actual, expected)) return RunnerStatus::Continue;

  // Printed for a missing key as well, with a null as the actual value; the error line after it
  // tells that case from a real null.
  Print(json{{"expect", "failed"},
             {"line", line},
             {"target", std::string(target)},
             {"path", (*element)->Path()},
             {"key", std::string(key)},
             {"expected", expected},
             {"actual", actual ? *actual : json(nullptr)},
             {"frame", frames_}});
  if (!actual)
    Print(json{{"error",
                "line " + std::to_string(line) + ": the dump of " + (*element)->Path() + " has no key " + Quote(key)}});
  return RunnerStatus::Failed;
}

namespace {

// The process's resident memory in KiB: what the system has given it and it still holds,
// heap, mapped blocks, libraries and the screen alike (0 where it cannot be read). In a
// browser, the WebAssembly memory, which only grows.
std::size_t ResidentKiB() {
#ifdef __EMSCRIPTEN__
  // WebAssembly memory is counted in pages of 64 KiB, so 256 pages give 16384.
  return __builtin_wasm_memory_size(0) * 64;
#else
  std::ifstream statm("/proc/self/statm");
  // The file gives the total size first and the resident part second, both in pages; the first is
  // read only to reach the second.
  std::size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  // With pages of 4096 bytes, 1000 resident pages give 4000 KiB.
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024;
#endif
}

}  // namespace

// Runs no frame, so asking for the numbers does not move the game on.
RunnerStatus ScriptRunner::Memory(std::string_view args, int line) {
  if (!args.empty()) return Fail(line, "memory takes no arguments");
  const RendererCounts counts = driver_.GetHost().renderer.Counts();
  Print(json{{"memory",
              {{"residentKiB", ResidentKiB()},
               {"frame", frames_},
               {"renderer",
                {{"texts", counts.texts},
                 {"textBytes", counts.textBytes},
                 {"pictures", counts.pictures},
                 {"pictureBytes", counts.pictureBytes},
                 {"screenBytes", counts.screenBytes}}}}}});
  return RunnerStatus::Continue;
}

// Only steers the timer; the frames it measures come from the commands between start and stop.
RunnerStatus ScriptRunner::Timing(std::string_view args, int line) {
  FrameTimer* timer = driver_.Timer();
  if (!timer) return Fail(line, "this game's frames are not timed");
  // Extra words after stop or report do not match their branches and end in the usage error.
  std::string_view what = NextWord(args);
  if (what == "start") {
    std::string_view label = NextWord(args);
    if (label.empty() || !args.empty()) return Fail(line, "timing start takes one LABEL (a word)");
    timer->Start(std::string(label));
  } else if (what == "stop" && args.empty()) {
    timer->Stop();
  } else if (what == "report" && args.empty()) {
    Print(json{{"timing", timer->Report()}});
  } else {
    return Fail(line, "timing takes start LABEL, stop or report");
  }
  return RunnerStatus::Continue;
}

}  // namespace trivium
