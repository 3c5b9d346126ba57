#pragma once
// The UI kinds of the engine: label, picture element, button, text input field, slider,
// looping animation, fade group, sound player, capture camera.
#include <functional>
#include <string>
#include <vector>

#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

enum class TextAlign { Left, Center, Right };

class Label final : public ComponentKind<"Label"> {
 public:
  void Reflect(FieldVisitor& v) override;

  std::string text;
  Color color{0.973f, 0.980f, 0.988f, 1};  // text on dark
  float fontSize = 36;
  bool bold = false;
  int align = static_cast<int>(TextAlign::Center);
  bool wrap = true;
  int maxLines = 0;          // 0: no limit
  bool shrinkToFit = false;  // shrink the font until the text fits its rectangle
  bool raycastTarget = false;
};

enum class FillMethod { None, Horizontal };

// The picture element: shows a sprite (or a plain rounded rectangle of its colour when it
// has none).
class Picture final : public ComponentKind<"Picture"> {
 public:
  void Reflect(FieldVisitor& v) override;

  SpritePtr picture;
  Color color = Color::White();  // tint; its alpha is the element's alpha
  float fillAmount = 1;
  int fillMethod = static_cast<int>(FillMethod::None);
  float cornerRadius = 0;
  float shadow = 0;                // height of the darker edge under a raised button
  bool preserveAspect = true;      // letterbox the picture, never stretch it
  bool drawWithoutPicture = true;  // false: nothing is drawn while there is no picture
  bool raycastTarget = true;
};

struct ButtonBinding {
  std::string component;  // a component type name, or empty for the first one offering the op
  std::string operation;
  OpArg arg;
  std::string Describe() const;  // "Answers(2)"
};

class Button final : public ComponentKind<"Button"> {
 public:
  void Reflect(FieldVisitor& v) override;

  // Runs the scene bindings, then the listeners added in code.
  void Click();
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  std::size_t ListenerCount() const { return listeners_.size(); }

  std::vector<ButtonBinding> onClick;
  bool interactable = true;
  bool pressed = false;  // held down right now (drawn a shade darker)

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
};

class TextInput final : public ComponentKind<"TextInput"> {
 public:
  void Reflect(FieldVisitor& v) override;

  void Focus();
  // Ends editing: fires onEndEdit (as the toolkit does when focus leaves or Enter is hit).
  void EndEdit();
  // Typing goes in at the caret, Backspace takes the character before it, and the arrow keys
  // move it, as in any text field.
  void Type(std::string_view utf8);  // drops control characters, honours maxLength (in code points)
  void Backspace();
  void MoveCaret(int codePoints);  // negative: towards the start
  // Where the caret stands in `text`, in bytes (always at the start of a character).
  std::size_t CaretByte() const;

  std::string text;
  std::string placeholder;
  int maxLength = 0;  // code points; 0: no limit
  bool focused = false;
  std::vector<ButtonBinding> onEndEdit;
  // Characters after the caret; 0 keeps it at the end, also when the text is set anew.
  std::size_t caretBack = 0;
  // Taking the field selects its whole text (a field that holds a default to be replaced).
  bool selectOnFocus = false;
  // The whole text is selected: the first character typed replaces it and Backspace clears
  // it; an arrow key puts the caret at its start or end instead.
  bool selected = false;
};

class Slider final : public ComponentKind<"Slider"> {
 public:
  void Reflect(FieldVisitor& v) override;
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  Color fillColor{0.961f, 0.620f, 0.043f, 1};
  Color trackColor{1, 1, 1, 0.2f};
};

// A looping animation (the loading spinner): played, stopped, drawn by the renderer.
class Animation final : public ComponentKind<"Animation"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Play() { playing = true; }
  void Stop() { playing = false; }
  bool playing = false;
  Color color{0.973f, 0.980f, 0.988f, 1};
};

// Alpha multiplied into the subtree; whether its buttons take input; whether the
// subtree catches touches at all.
class FadeGroup final : public ComponentKind<"FadeGroup"> {
 public:
  void Reflect(FieldVisitor& v) override;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class SoundPlayer final : public ComponentKind<"SoundPlayer"> {
 public:
  void Awake() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;
  void PlayOneShot(const SoundClipPtr& clip);
  void Stop();
  bool IsPlaying() const;
  float volume = 1;
  std::string lastClip;  // for dumps

 private:
  int player_ = -1;
};

// The camera of a capture: renders the named canvas only, off-screen.
class Camera final : public ComponentKind<"Camera"> {
 public:
  void Reflect(FieldVisitor& v) override;
  std::string canvas;  // name or path of the canvas it sees
};

}  // namespace trivium
