#pragma once
// The services the window and the browser's page make alike, and the Host made of them and
// of what each brings of its own (preferences, downloads, the device, SDL's backends, the
// worker): the engine's parts, the assets as resources, the cache folder, the seeded random
// choices, the share bridge with the toast that tells the player where a share went, and
// the ad network (simulated, or one that never fills). One builder, which both hosts call with their backends.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/share_toast.h"
#include "core/host_builder.h"
#include "core/scene/component.h"
#include "core/services/random.h"
#include "mobile/ad_sdk.h"
#include "platform/desktop/desktop_share_bridge.h"
#include "platform/posix/directory_resources.h"
#include "platform/posix/disk_file_system.h"

namespace trivium {

struct GameServicesSetup {
  std::filesystem::path assets;
  std::filesystem::path cacheDir;
  std::filesystem::path sharedDir;  // where a share's picture lands (the desktop's pictures folder)
  std::uint64_t seed = 0;           // of the random choices and the simulated ad network
  bool openViewer = false;          // a share opens the picture in the desktop's viewer
  bool simulatedAds = false;        // adverts from the simulated network; else every request goes unfilled
};

// What each host brings of its own.
struct OwnBackends {
  PreferenceStore& prefs;
  Downloader& downloads;
  ImageCodec& images;
  Renderer& renderer;
  Audio& audio;
  Device& device;
  Worker& worker;
  JobSystem& jobs;
};

class GameServices {
 public:
  GameServices(const GameServicesSetup& setup, Log& log, ImageCodec& images);
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  Host& Build(const OwnBackends& own);
  // Puts the toast that says where a share went on the scene, once it exists.
  void ShowSharesOn(Scene& scene);

  HostBuilder parts;  // first: the ad network runs on its clock
  DirectoryResources resources;
  DiskFileSystem files;
  SeededRandom random;
  DesktopShareBridge bridge;
  std::unique_ptr<AdSdk> ads;

 private:
  Log& log_;
  ComponentRef<ShareToast> toast_;
};

}  // namespace trivium
