#pragma once
// Everything a component may ask of the host, handed in once. The desktop host fills it
// with the real backends, the simulation host with deterministic ones.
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
class AndroidBridge;
class AdSdk;
class Worker;
class JobSystem;

struct Host {
  Log& log;
  GameClock& clock;
  Scheduler& scheduler;
  Tweener& tweens;
  Input& input;
  PreferenceStore& prefs;
  Resources& resources;
  FileSystem& files;
  Downloader& downloads;
  ImageCodec& images;
  Renderer& renderer;
  Audio& audio;
  Device& device;
  Random& random;
  AndroidBridge& bridge;
  AdSdk& ads;
  Worker& worker;  // the game's jobs that frames poll, one after another
  JobSystem& jobs;  // every other thread of the game
};

}  // namespace trivium
