/*
 * Decodes a picture at most once, on whichever thread claims it first. The stage, guarded by the
 * mutex, moves from Idle through Queued (skipped when a caller decodes directly) and Decoding to
 * Done, and DecodeIfStill is the step that claims it. Queue only records the request and passes it
 * to the worker; Wait and Settle claim the decode themselves or sleep until it is Done. Finished
 * then hands out the shared pixels or reports the failure.
 */
#include "core/lazy_pixels.h"

#include <utility>

#include "core/bitmap_fit.h"
#include "core/services/worker.h"

namespace trivium {

LazyPixels::LazyPixels(Decode decode, Failed failed) : decode_(std::move(decode)), failed_(std::move(failed)) {}

void LazyPixels::DecodeOn(Worker& worker, int fitWidth, int fitHeight) { Queue(worker, fitWidth, fitHeight, false); }

void LazyPixels::DecodeAheadOn(Worker& worker) { Queue(worker, 0, 0, true); }

void LazyPixels::Queue(Worker& worker, int fitWidth, int fitHeight, bool ahead) {
  {
    // The lock ends before Run is called: a worker such as InlineWorker runs the job inside Run,
    // and DecodeIfStill takes the same mutex, which would deadlock.
    std::lock_guard lock(mutex_);
    // The first request wins: a later one changes neither the box nor ahead_.
    if (stage_ != Stage::Idle) return;
    stage_ = Stage::Queued;
    fitWidth_ = fitWidth;
    fitHeight_ = fitHeight;
    ahead_ = ahead;
  }
  // A picture let go before the worker reaches it is not decoded at all.
  worker.Run([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->DecodeIfStill(Stage::Queued);
  });
}

bool LazyPixels::DecodeIfStill(Stage from) {
  Decode decode;
  int fitWidth = 0, fitHeight = 0;
  {
    std::lock_guard lock(mutex_);
    // Two threads may both try to take a queued decode; the stage changes under the lock, so the
    // loser sees Decoding or Done and gets false.
    if (stage_ != from) return false;
    stage_ = Stage::Decoding;
    decode = std::move(decode_);  // what it holds goes with this decode
    fitWidth = fitWidth_;
    fitHeight = fitHeight_;
  }
  // The mutex is free during the decode, so the frame thread can still ask for the stage without
  // stalling.
  Result<Bitmap> result = decode ? decode() : Result<Bitmap>(MakeError("the picture has nothing to decode"));
  if (result && fitWidth > 0 && fitHeight > 0) result = FitWithin(std::move(result).Value(), fitWidth, fitHeight);
  {
    std::lock_guard lock(mutex_);
    if (result) pixels_ = std::make_shared<const Bitmap>(std::move(result).Value());
    else error_ = result.ErrorText();
    // A failure ends in Done as well, or the waiters would sleep for good.
    stage_ = Stage::Done;
  }
  done_.notify_all();
  return true;
}

std::shared_ptr<const Bitmap> LazyPixels::Finished() {
  std::string reason;
  std::shared_ptr<const Bitmap> pixels;
  {
    std::lock_guard lock(mutex_);
    pixels = pixels_;
    if (!pixels && !told_) {
      told_ = true;
      reason = error_;
    }
  }
  // Called after the lock is released, so the callback may ask this object for its state.
  if (!reason.empty() && failed_) failed_(reason);
  return pixels;
}

std::shared_ptr<const Bitmap> LazyPixels::Wait() {
  // One still in the worker's queue is taken from it: decoding it here is never slower
  // than waiting behind whatever the worker does first.
  if (!DecodeIfStill(Stage::Idle)) DecodeIfStill(Stage::Queued);
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return stage_ == Stage::Done; });
  }
  return Finished();
}

bool LazyPixels::Settle() {
  DecodeIfStill(Stage::Idle);
  {
    std::lock_guard lock(mutex_);
    if (stage_ == Stage::Done) return true;
    // Taken by DecodeOn and not finished: the caller gets false at once and draws without the
    // picture.
    if (!ahead_) return false;
  }
  // Asked for ahead: the frame takes it now rather than draw without it, decoding it here
  // when the worker has not begun it.
  if (!DecodeIfStill(Stage::Queued)) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return stage_ == Stage::Done; });
  }
  return true;
}

std::shared_ptr<const Bitmap> LazyPixels::Now() { return Settle() ? Finished() : nullptr; }

std::shared_ptr<const Bitmap> LazyPixels::NowQuietly() {
  if (!Settle()) return nullptr;
  std::lock_guard lock(mutex_);
  return pixels_;
}

bool LazyPixels::NowWouldDecodeOrWait() const {
  std::lock_guard lock(mutex_);
  return stage_ == Stage::Idle || (ahead_ && stage_ != Stage::Done);
}

std::shared_ptr<const Bitmap> LazyPixels::Decoded() const {
  std::lock_guard lock(mutex_);
  return stage_ == Stage::Done ? pixels_ : nullptr;
}

bool LazyPixels::OnWorker() const {
  std::lock_guard lock(mutex_);
  return stage_ == Stage::Queued || stage_ == Stage::Decoding;
}

std::size_t LazyPixels::Bytes() const {
  std::lock_guard lock(mutex_);
  return pixels_ ? pixels_->rgba.size() : 0;
}

std::shared_ptr<const Bitmap> Sprite::Pixels() const {
  if (bitmap || !lazy) return bitmap;
  return lazy->Wait();
}

std::shared_ptr<const Bitmap> Sprite::PixelsNow() const {
  if (bitmap || !lazy) return bitmap;
  return lazy->Now();
}

void Sprite::DecodeOn(Worker& worker, int fitWidth, int fitHeight) const {
  if (!bitmap && lazy) lazy->DecodeOn(worker, fitWidth, fitHeight);
}

void Sprite::DecodeAheadOn(Worker& worker) const {
  if (!bitmap && lazy) lazy->DecodeAheadOn(worker);
}

bool Sprite::Decoding() const { return !bitmap && lazy && lazy->OnWorker(); }

}  // namespace trivium
