#pragma once
// Everything a component may ask of the host, handed in once. Every host builds it with a
// HostBuilder (core/host_builder.h): the window and the page with the real backends, the
// simulation host with deterministic ones.
namespace trivium {

class Log;
class GameClock;
class Scheduler;
class Tweener;
class Input;
class PreferenceStore;
class Resources;
class FileSystem;
class Downloader;
class ImageCodec;
class Renderer;
class Audio;
class Device;
class Random;
class HostExtras;
class Worker;
class JobSystem;

// What differs from host to host: every backend, named, so that none is left out or swapped.
struct HostBackends {
  Log& log;
  PreferenceStore& prefs;
  Resources& resources;
  FileSystem& files;
  Downloader& downloads;
  ImageCodec& images;
  Renderer& renderer;
  Audio& audio;
  Device& device;
  Random& random;
  Worker& worker;   // the game's jobs that frames poll, one after another
  JobSystem& jobs;  // every other thread of the game
};

// The backends and the engine's own parts, the same on every host.
struct Host : HostBackends {
  GameClock& clock;
  Scheduler& scheduler;
  Tweener& tweens;
  Input& input;
  HostExtras& extras;  // what the game adds: found by type, polled through a hook
};

}  // namespace trivium
