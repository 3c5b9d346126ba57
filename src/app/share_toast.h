#pragma once
// A short message over the scene, for about three seconds or until the player's next press
// or key: the desktop's share tells the player where the picture went. The app adds it as a
// top-level element of its own; it takes no touches, so nothing beneath it stops working
// while it shows.
#include <cstdint>
#include <string>

#include "core/scene/component.h"

namespace trivium {

class Label;

class ShareToast final : public ComponentKind<"ShareToast"> {
 public:
  void Update() override;
  void Reflect(FieldVisitor& v) override;

  // Builds the toast's element at the top of the scene, hidden until the first message.
  static ShareToast& AddTo(Scene& scene);

  void Show(const std::string& message);

  float Seconds = 3;  // how long a message stays, in real (unscaled) time

 private:
  Label* text_ = nullptr;
  double hideAt_ = 0;
  std::uint64_t shownIn_ = 0;  // the frame of the last message
};

}  // namespace trivium
