/*
 * Gives the UI component kinds their behaviour: field reflection, button clicks, text editing and
 * sound playback. The Reflect methods hand fields by name to a visitor, with a range or a role
 * where one applies. Clicks and finished edits run through the scene, which finds the operation
 * that a binding names. A text field measures its caret in code points from the end of the text,
 * and CaretByte turns that into the byte offset that the edits work on. A sound player holds a
 * handle from the host's audio service between its first use and OnDestroy.
 */
#include "core/scene/ui.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/services/audio.h"
#include "core/services/host.h"
#include "core/utf8.h"

namespace trivium {
namespace {

// The position in each table is the enum's value, so the order must match TextAlign and
// FillMethod.
constexpr std::array<const char*, 3> kAlignNames = {"Left", "Center", "Right"};
constexpr std::array<const char*, 2> kFillMethodNames = {"None", "Horizontal"};

// to_chars writes the shortest text that reads back as the same float, so 0.5f gives "0.5" where
// to_string would give "0.500000".
std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

// Covers the C0 range with tab and newline, DEL with the C1 range, and the Unicode line and
// paragraph separators, so typing can't add a line break.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

}  // namespace

std::string ButtonBinding::Describe() const {
  std::string out = component.empty() ? operation : component + "." + operation;
  // An argument left at std::monostate matches none of these and adds no parentheses.
  if (const int* i = std::get_if<int>(&arg)) out += "(" + std::to_string(*i) + ")";
  else if (const float* f = std::get_if<float>(&arg)) out += "(" + FloatText(*f) + ")";
  else if (const std::string* s = std::get_if<std::string>(&arg)) out += "(" + *s + ")";
  return out;
}

void Label::Reflect(FieldVisitor& v) {
  v.String("text", text);
  v.ColorValue("color", color);
  v.Float("fontSize", fontSize, FieldRole::Editor, {1, 1000});
  v.Bool("bold", bold);
  v.Enum("align", align, kAlignNames);
  v.Bool("wrap", wrap);
  v.Int("maxLines", maxLines, FieldRole::Editor, {0, 1000});
  v.Bool("shrinkToFit", shrinkToFit);
  v.Bool("raycastTarget", raycastTarget);
}

void Picture::Reflect(FieldVisitor& v) {
  v.PictureRef("picture", picture);
  v.ColorValue("color", color);
  v.Float("fillAmount", fillAmount, FieldRole::Editor, {0, 1});
  v.Enum("fillMethod", fillMethod, kFillMethodNames);
  v.Float("cornerRadius", cornerRadius, FieldRole::Editor, {0, 10000});
  v.Float("shadow", shadow, FieldRole::Editor, {0, 1000});
  v.Bool("preserveAspect", preserveAspect);
  v.Bool("drawWithoutPicture", drawWithoutPicture);
  v.Bool("raycastTarget", raycastTarget);
}

// onClick is read and dumped as bindings by the scene file code itself: a binding's
// argument can only be typed once the operation it reaches is known.
void Button::Reflect(FieldVisitor& v) {
  v.Bool("interactable", interactable);
  v.Bool("pressed", pressed, FieldRole::State);
}

void Button::Click() {
  Scene& scene = GetScene();
  // Copies: an operation may rebind the button or remove a listener while it runs.
  const std::vector<ButtonBinding> bindings = onClick;
  for (const auto& binding : bindings) scene.Invoke(binding);
  // Copied only after the bindings have run, so listeners they add or remove already count for
  // this click. A change made by a listener waits for the next click.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) fn();
}

int Button::AddListener(std::function<void()> fn) {
  // Ids count up and are not reused, so a stale id can't remove a later listener.
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void TextInput::Reflect(FieldVisitor& v) {
  v.String("text", text);
  v.String("placeholder", placeholder);
  v.Int("maxLength", maxLength, FieldRole::Editor, {0, 100000});
  v.Bool("focused", focused, FieldRole::State);
  v.Bool("selectOnFocus", selectOnFocus);
  v.Bool("selected", selected, FieldRole::State);
}

void TextInput::Focus() { GetScene().SetFocus(this); }

// Called on a focused field, it only gives up the focus; the bindings fire in the nested call, and
// the return keeps them from firing twice.
void TextInput::EndEdit() {
  if (focused) {
    GetScene().SetFocus(nullptr);  // comes back here unfocused, and fires below
    return;
  }
  Scene& scene = GetScene();
  const std::vector<ButtonBinding> bindings = onEndEdit;
  // By value, so the text filled in below stays out of onEndEdit and the next edit sends its own
  // text.
  for (ButtonBinding binding : bindings) {
    // A binding without an argument to an operation that takes text gets the field's text,
    // as the toolkit's end-edit event passes it.
    if (std::holds_alternative<std::monostate>(binding.arg)) {
      const Operation* op = scene.FindOperation(binding);
      if (op && op->arg == OpArgKind::String) binding.arg = text;
    }
    scene.Invoke(binding);
  }
}

void TextInput::Type(std::string_view utf8) {
  // The selection is dropped even when nothing is typed, but the text is cleared only when there
  // is input.
  if (std::exchange(selected, false) && !utf8.empty()) {
    text.clear();
    caretBack = 0;
  }
  std::size_t count = CountCodePoints(text);
  caretBack = std::min(caretBack, count);  // the text may have been set anew since
  std::string typed;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    // The loop doesn't advance i itself: it relies on DecodeUtf8 to move past the bytes, also when
    // it fails.
    if (!DecodeUtf8(utf8, i, cp) || IsControl(cp)) continue;
    // count includes the text already there, so with maxLength 5 and "abc" in the field, typing
    // "xyz" adds only "xy".
    if (maxLength > 0 && count >= static_cast<std::size_t>(maxLength)) break;
    AppendUtf8(typed, cp);
    ++count;
  }
  text.insert(CaretByte(), typed);  // the characters after the caret stay after it
}

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Steps back one whole character per count, skipping continuation bytes. In "aé" (3 bytes) with
// caretBack 1 it goes from 3 over 2 to 1, the start of "é".
std::size_t TextInput::CaretByte() const {
  std::size_t at = text.size();
  for (std::size_t back = 0; back < caretBack && at > 0; ++back) {
    --at;
    while (at > 0 && IsContinuationByte(text[at])) --at;
  }
  return at;
}

void TextInput::Backspace() {
  if (std::exchange(selected, false)) {
    text.clear();
    caretBack = 0;
    return;
  }
  caretBack = std::min(caretBack, CountCodePoints(text));
  const std::size_t caret = CaretByte();
  if (caret == 0) return;
  std::size_t start = caret - 1;
  while (start > 0 && IsContinuationByte(text[start])) --start;
  // caretBack stays as it is, since the characters after the caret are untouched.
  text.erase(start, caret - start);
}

void TextInput::MoveCaret(int codePoints) {
  const std::size_t length = CountCodePoints(text);
  if (std::exchange(selected, false)) {
    // The whole length puts the caret at the start, 0 at the end; the size of the move doesn't
    // matter here.
    caretBack = codePoints < 0 ? length : 0;
    return;
  }
  // Moving right lowers the count: with 2 characters after the caret, a move of -1 gives 3. Signed
  // arithmetic lets a move past the end go below zero, for the clamp to catch.
  const long long back = static_cast<long long>(std::min(caretBack, length)) - codePoints;
  caretBack = static_cast<std::size_t>(std::clamp<long long>(back, 0, static_cast<long long>(length)));
}

void Slider::Reflect(FieldVisitor& v) {
  v.Float("minValue", minValue);
  v.Float("maxValue", maxValue);
  v.Float("value", value);
  v.ColorValue("fillColor", fillColor);
  v.ColorValue("trackColor", trackColor);
}

void Animation::Reflect(FieldVisitor& v) {
  v.Bool("playing", playing);
  v.ColorValue("color", color);
}

void FadeGroup::Reflect(FieldVisitor& v) {
  v.Float("alpha", alpha, FieldRole::Editor, {0, 1});
  v.Bool("interactable", interactable);
  v.Bool("blocksRaycasts", blocksRaycasts);
}

void SoundPlayer::Awake() {
  if (player_ < 0) player_ = GetHost().audio.CreatePlayer();
}

void SoundPlayer::OnDestroy() {
  if (player_ < 0) return;
  GetHost().audio.DestroyPlayer(player_);
  // Marks the handle as gone, so Stop does nothing and IsPlaying answers false from here on.
  player_ = -1;
}

void SoundPlayer::Reflect(FieldVisitor& v) {
  v.Float("volume", volume, FieldRole::Editor, {0, 1});
  v.String("lastClip", lastClip, FieldRole::State);
}

void SoundPlayer::PlayOneShot(const SoundClipPtr& clip) {
  // Without the Destroyed check, a late call would create a new player after OnDestroy had already
  // released the old one.
  if (!clip || Destroyed()) return;
  if (player_ < 0) player_ = GetHost().audio.CreatePlayer();  // used before its scene began
  GetHost().audio.PlayOneShot(player_, clip, volume);
  lastClip = clip->name;
}

void SoundPlayer::Stop() {
  if (player_ >= 0) GetHost().audio.Stop(player_);
}

bool SoundPlayer::IsPlaying() const { return player_ >= 0 && GetHost().audio.IsPlaying(player_); }

void Camera::Reflect(FieldVisitor& v) { v.String("canvas", canvas); }

}  // namespace trivium
