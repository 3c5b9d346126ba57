#include "app/share_toast.h"

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/input.h"

namespace trivium {

ShareToast& ShareToast::AddTo(Scene& scene) {
  Element& root = scene.Root().AddChild("ShareToast");
  root.layout = BoxLayout(48, 1544, 984, 168);  // above the continue and review buttons
  auto& group = root.Add<FadeGroup>();
  group.interactable = false;
  group.blocksRaycasts = false;
  auto& card = root.Add<Picture>();
  card.color = Color{0.067f, 0.063f, 0.165f, 0.94f};  // the background, darker, nearly opaque
  card.cornerRadius = 28;
  card.raycastTarget = false;

  Element& text = root.AddChild("Message");
  text.layout = BoxLayout(32, 16, 984 - 64, 168 - 32);
  auto& label = text.Add<Label>();
  label.fontSize = 30;
  label.maxLines = 3;
  label.shrinkToFit = true;
  label.wrap = true;

  auto& toast = root.Add<ShareToast>();
  toast.text_ = &label;
  root.SetActive(false);
  return toast;
}

void ShareToast::Reflect(FieldVisitor& v) { v.Float("Seconds", Seconds, FieldRole::Editor, {0, 60}); }

void ShareToast::Show(const std::string& message) {
  if (text_) text_->text = message;
  hideAt_ = GetHost().clock.UnscaledTime() + Seconds;
  shownIn_ = GetHost().clock.Frame();
  GetElement().SetActive(true);
}

void ShareToast::Update() {
  const Host& host = GetHost();
  // What it says is about the screen it came up on: the player's next press or key, which
  // reaches what lies beneath, ends it too, so it never stays over the next question.
  const bool wentOn = host.input.PlayerActed() && host.clock.Frame() > shownIn_;
  if (wentOn || host.clock.UnscaledTime() >= hideAt_) GetElement().SetActive(false);
}

}  // namespace trivium
