#pragma once
// The pixels of a picture read from a file, decoded when they are first needed rather than
// when the picture is loaded: a scene names dozens of pictures and shows a few of them at
// first. The frame that first draws a picture decodes it, unless the game asked the worker
// for it ahead (a question's picture can be as large as the size cap allows, which costs
// more than a frame): then the frames draw nothing of it until the worker is done, and only
// a capture of the screen waits for it.
//
// The pixels are asked for on the frame thread; only the decode itself runs on the worker.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/result.h"
#include "core/types.h"

namespace trivium {

class Worker;

class LazyPixels : public std::enable_shared_from_this<LazyPixels> {
 public:
  // `decode` reads and decodes the picture; it may run on the worker and must touch nothing
  // of the game's. `failed` is told the reason once, on the frame thread, when it fails.
  using Decode = std::function<Result<Bitmap>()>;
  using Failed = std::function<void(const std::string& reason)>;
  LazyPixels(Decode decode, Failed failed);

  // Hands the decode to the worker unless it has begun. Nothing is decoded here. With a
  // box (both sides above 0) the pixels are kept shrunk to fit it, as FitWithin does: the
  // size the picture is drawn at, so that neither the memory nor the frame's resampling
  // pays for a picture larger than the screen shows.
  void DecodeOn(Worker& worker, int fitWidth = 0, int fitHeight = 0);
  // Hands the decode to the worker ahead of any need (a screen the player has not opened
  // yet), unless it has begun. Unlike DecodeOn, a frame that draws the picture before the
  // worker is done waits for it, so asking ahead changes when the work is done, never what
  // a frame shows.
  void DecodeAheadOn(Worker& worker);
  // The pixels: decoded here when the worker has not begun them (taken off its queue), or
  // waited for while the worker decodes them. Null when the picture cannot be decoded.
  std::shared_ptr<const Bitmap> Wait();
  // The pixels without waiting for the worker: decoded here when nobody has asked for them,
  // null while the worker has them (queued or decoding) and when they cannot be decoded.
  std::shared_ptr<const Bitmap> Now();
  // Now, for work that runs beside the frame thread: the same decode or wait, but a failure
  // is left for the frame thread's Wait or Now to tell.
  std::shared_ptr<const Bitmap> NowQuietly();
  // Whether Now would decode here or wait for the worker (nobody has begun, or the worker
  // has it from DecodeAheadOn), and the pixels once they are done (null before, and after
  // a failure). Neither decodes nor waits.
  bool NowWouldDecodeOrWait() const;
  std::shared_ptr<const Bitmap> Decoded() const;
  // True while the worker has the decode, queued or running.
  bool OnWorker() const;
  // The decoded bytes, 0 before the decode and after a failure.
  std::size_t Bytes() const;

 private:
  enum class Stage { Idle, Queued, Decoding, Done };
  void Queue(Worker& worker, int fitWidth, int fitHeight, bool ahead);
  // Decodes on the calling thread when the stage is still `from`; true if it did.
  bool DecodeIfStill(Stage from);
  // What Now does before it tells: decodes here, or waits for an ahead decode; true when
  // the decode is done after it.
  bool Settle();
  std::shared_ptr<const Bitmap> Finished();

  mutable std::mutex mutex_;
  std::condition_variable done_;
  Stage stage_ = Stage::Idle;
  Decode decode_;
  Failed failed_;
  int fitWidth_ = 0, fitHeight_ = 0;
  bool ahead_ = false;  // queued by DecodeAheadOn: a frame waits rather than draws without it
  std::shared_ptr<const Bitmap> pixels_;
  std::string error_;
  bool told_ = false;
};

}  // namespace trivium
