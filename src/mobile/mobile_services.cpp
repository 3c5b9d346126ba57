/*
 * Registers the bridge and the advert SDK under their types and finds them again. The frame
 * callback holds the SDK by reference, so it must outlive the callback.
 */
#include "mobile/mobile_services.h"

#include "core/services/host.h"
#include "core/services/host_extras.h"
#include "mobile/ad_sdk.h"
#include "mobile/android_bridge.h"

namespace trivium {

void AddMobileServices(HostExtras& extras, AndroidBridge& bridge, AdSdk& ads) {
  extras.Add<AndroidBridge>(bridge);
  extras.Add<AdSdk>(ads);
  extras.AfterFrameInput([&ads] { ads.Poll(); });
}

AndroidBridge* BridgeOf(const Host& host) { return host.extras.Find<AndroidBridge>(); }

AdSdk* AdsOf(const Host& host) { return host.extras.Find<AdSdk>(); }

}  // namespace trivium
