#pragma once
// The controller of the demo scene, a small scene that exercises the engine without the
// game: one operation fades a panel out over FadeSeconds and back in, another quits.
#include "core/scene/component.h"
#include "core/tween.h"

namespace trivium {

class DemoController final : public ComponentKind<"DemoController"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;
  void Start() override;

  void FadePanel();
  void Quit();

  Element* Panel = nullptr;       // carries the fade group that FadePanel fades
  Element* StatusText = nullptr;  // optional label that says what the panel does
  float FadeSeconds = 0.5f;

  bool PanelShown = true;  // where the last fade goes: true while fading in or shown
  int FadeCount = 0;

 private:
  void ShowStatus();
  TweenHandle fade_;
};

}  // namespace trivium
