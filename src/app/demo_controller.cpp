#include "app/demo_controller.h"

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "core/services/device.h"
#include "core/services/host.h"
#include "core/services/prefs.h"

namespace trivium {

void DemoController::Reflect(FieldVisitor& v) {
  v.View(
      "Panel", Panel, ViewNeed::Required, [](const Element& e) { return e.Get<FadeGroup>() != nullptr; }, "fade group");
  v.View(
      "StatusText", StatusText, ViewNeed::Optional, [](const Element& e) { return e.Get<Label>() != nullptr; },
      "label");
  v.Float("FadeSeconds", FadeSeconds, FieldRole::Editor, {0, 10});
  v.Bool("PanelShown", PanelShown, FieldRole::State);
  v.Int("FadeCount", FadeCount, FieldRole::State);
}

void DemoController::Operations(OperationTable& ops) {
  ops.Add("FadePanel", [this] { FadePanel(); });
  ops.Add("Quit", [this] { Quit(); });
}

void DemoController::Start() { ShowStatus(); }

void DemoController::FadePanel() {
  FadeGroup* group = Panel->Get<FadeGroup>();
  PanelShown = !PanelShown;
  ++FadeCount;
  // Counted across runs without an explicit save: the store writes it out at the end of the frame.
  Host& host = GetHost();
  host.prefs.SetInt("DemoFades", host.prefs.GetInt("DemoFades", 0) + 1);
  fade_.Kill();
  // A hidden panel lets presses through to what lies under it; a shown one takes them.
  group->interactable = PanelShown;
  group->blocksRaycasts = PanelShown;
  fade_ = host.tweens.FadeAlpha(*group, PanelShown ? 1.0f : 0.0f, FadeSeconds, [this] { ShowStatus(); });
}

void DemoController::Quit() { GetHost().device.Quit(); }

void DemoController::ShowStatus() {
  if (!StatusText) return;
  StatusText->Get<Label>()->text = PanelShown ? "The panel is shown" : "The panel is hidden";
}

}  // namespace trivium
