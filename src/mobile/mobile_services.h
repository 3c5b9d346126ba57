#pragma once
// The phone's services on a host: its platform bridge and its advertising SDK, which no
// other game on this engine needs. A host adds them once as it is built; the components
// that use them find them here (null on a host built without them).
namespace trivium {

class AdSdk;
class AndroidBridge;
class HostExtras;
struct Host;

// Adds both, and has the frame loop poll the SDK once each frame's input is in (a shown
// full-screen advert takes the Back key, as on a phone).
void AddMobileServices(HostExtras& extras, AndroidBridge& bridge, AdSdk& ads);
AndroidBridge* BridgeOf(const Host& host);
AdSdk* AdsOf(const Host& host);

}  // namespace trivium
