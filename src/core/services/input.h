#pragma once
// Input of one frame. The host gathers it; the frame loop feeds pointer events through
// the scene's hit test and answers "went down this frame" queries for keys.
#include <string>
#include <vector>

namespace trivium {

// New keys go at the end: scripts and scene files name keys, never their numbers.
enum class Key { Back, Enter, Num1, Num2, Num3, Num4, A, B, C, D, Tab, Backspace, Up, Down, Left, Right };

struct PointerEvent {
  // Move: the pointer moved while held down (a drag of a finger or of the held mouse button).
  enum class Type { Down, Up, Move } type;
  float x = 0, y = 0;  // logical screen pixels
};

struct FrameInput {
  std::vector<PointerEvent> pointer;
  std::vector<Key> keysDown;
  std::string text;  // UTF-8 typed this frame
  // The mouse wheel's turn this frame, in notches: positive away from the player (to see
  // what is above), negative towards them.
  float wheel = 0;
  // The window was minimised, hidden or lost the focus (the page was hidden) since the last
  // frame, even when it is back already: a hidden page gets no frames until it returns.
  bool putAway = false;
};

class Input {
 public:
  bool GetKeyDown(Key key) const {
    for (Key k : current_.keysDown) {
      if (k == key) return true;
    }
    return false;
  }
  const FrameInput& Current() const { return current_; }
  // A key the scene has acted on (a key binding, the keyboard focus) is gone for the rest
  // of the frame, so no per-frame handler acts on the same press a second time.
  void Consume(Key key) { std::erase(current_.keysDown, key); }
  void SetFrame(FrameInput input) {
    acted_ = !input.pointer.empty() || !input.keysDown.empty() || !input.text.empty();
    current_ = std::move(input);
  }
  // The frame carried a press, a key or typed text of the player's, whatever the scene took.
  bool PlayerActed() const { return acted_; }

 private:
  FrameInput current_;
  bool acted_ = false;
};

}  // namespace trivium
