// A press in the very first frame of a scene meets components that have started: a
// controller's start-up hides and shows its screens before any press is judged, as a
// player would see it.
#include <gtest/gtest.h>

#include "core/scene/ui.h"
#include "lifecycle_probe.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using sim::SimHost;
using testing::LifecycleProbe;

TEST(FirstFrame, componentsStartBeforeTheFirstPressAndThoseItShowsStartBeforeUpdate) {
  SimHost sim;
  auto scene = std::make_unique<Scene>(sim.GetHost());
  Element& controller = scene->Root().AddChild("Controller");
  auto& probe = controller.Add<LifecycleProbe>();
  Element& panel = scene->Root().AddChild("Panel");
  auto& panelProbe = panel.Add<LifecycleProbe>();
  Element& buttonElement = scene->Root().AddChild("Open");
  buttonElement.layout = RectLayout{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}};
  buttonElement.Add<Picture>();
  auto& button = buttonElement.Add<Button>();

  // The controller's start-up hides the panel; the button shows it again.
  probe.onStart = [&] { panel.SetActive(false); };
  button.AddListener([&] { panel.SetActive(true); });
  int panelUpdatesWhenShown = -1;
  bool panelStartedBeforeUpdate = false;
  panelProbe.onUpdate = [&] {
    if (panelUpdatesWhenShown < 0) {
      panelUpdatesWhenShown = panelProbe.updates;
      panelStartedBeforeUpdate = panelProbe.Started();
    }
  };
  sim.Adopt(std::move(scene));

  sim.Click("Open");  // the scene's first frame

  EXPECT_TRUE(probe.Started());
  EXPECT_TRUE(panel.ActiveSelf()) << "the press came after the start-up that hid the panel";
  EXPECT_TRUE(panelStartedBeforeUpdate);
}

}  // namespace
}  // namespace trivium
