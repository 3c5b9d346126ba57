#pragma once
// A scene holding one ad manager on the simulation host, with the scripted SDK in place
// of the ad network, so a test sees every call the manager makes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/admob_manager.h"
#include "ads/register.h"
#include "core/scene/registry.h"
#include "support/sim/scripted_ads.h"
#include "support/sim/sim_host.h"

namespace trivium::testing_ads {

inline ComponentRegistry AdRegistry() {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  RegisterAdComponents(registry);
  return registry;
}

inline constexpr const char* kOneManagerScene = R"({
  "scene": "ads",
  "elements": [ { "name": "AdmobManager", "components": [ { "type": "AdmobManager" } ] } ]
})";

class AdsOnScriptedSdk : public ::testing::Test {
 protected:
  AdsOnScriptedSdk() {
    auto scripted = std::make_unique<sim::ScriptedAds>(sim.clock);
    sdk = scripted.get();
    sim.UseAds(std::move(scripted));
  }

  // Loads the one-manager scene and runs its first frame.
  AdmobManager& Manager() {
    if (!manager) {
      sim.LoadSceneText(kOneManagerScene, AdRegistry());
      manager = AdmobManager::instance.Get();
      sim.Step();
      sdk->ClearCalls();
    }
    return *manager;
  }

  sim::SimHost sim;
  sim::ScriptedAds* sdk = nullptr;
  AdmobManager* manager = nullptr;
};

}  // namespace trivium::testing_ads
