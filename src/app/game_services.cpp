/*
 * Makes the services both hosts share and joins them with the backends a host owns. The
 * constructor creates them, Build passes both sets to the HostBuilder, and ShowSharesOn later
 * connects share messages to a scene.
 */
#include "app/game_services.h"

#include "mobile/ad_sdk.h"
#include "mobile/mobile_services.h"
#include "platform/desktop/simulated_ads.h"

namespace trivium {

// Members are built in the header's order, whatever the order here. The bridge's callback reads
// toast_, which is built after the bridge, so it must not run during construction.
GameServices::GameServices(const GameServicesSetup& setup, Log& log, ImageCodec& images)
    : resources(setup.assets, images, log),
      files(setup.cacheDir),
      random(setup.seed),
      bridge(
          setup.sharedDir, log,
          [this](const std::string& message) {
            // Until ShowSharesOn has run toast_ refers to nothing, and the message is dropped.
            if (ShareToast* shown = toast_.Get()) shown->Show(message);
          },
          setup.openViewer),
      ads(setup.simulatedAds ? MakeSimulatedAdNetwork(parts.clock, setup.seed) : std::make_unique<NoFillAdSdk>()),
      log_(log) {
  AddMobileServices(parts.extras, bridge, *ads);
}

Host& GameServices::Build(const OwnBackends& own) {
  return parts.Build({.log = log_,
                      .prefs = own.prefs,
                      .resources = resources,
                      .files = files,
                      .downloads = own.downloads,
                      .images = own.images,
                      .renderer = own.renderer,
                      .audio = own.audio,
                      .device = own.device,
                      .random = random,
                      .worker = own.worker,
                      .jobs = own.jobs});
}

void GameServices::ShowSharesOn(Scene& scene) { toast_ = ComponentRef<ShareToast>(&ShareToast::AddTo(scene)); }

}  // namespace trivium
