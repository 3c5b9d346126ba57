// A file's picture is decoded once, when its pixels are first needed: by the caller when
// nobody asked ahead, on the worker when the game did. While the worker has it a frame
// draws without it, a capture takes it from the queue or waits for it, and a failure is
// told once on the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "core/jobs.h"
#include "core/lazy_pixels.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

struct Counted {
  std::atomic<int> decodes = 0;
  std::atomic<int> failures = 0;
  std::thread::id decodedOn;
  std::string told;

  SpritePtr Picture(bool good = true, std::function<void()> during = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Images/q1";
    sprite->lazy = std::make_shared<LazyPixels>(
        [this, good, during]() -> Result<Bitmap> {
          ++decodes;
          decodedOn = std::this_thread::get_id();
          if (during) during();
          if (!good) return MakeError("not a PNG picture");
          Bitmap b;
          b.width = 2;
          b.height = 1;
          b.rgba.assign(8, 7);
          return b;
        },
        [this](const std::string& reason) {
          ++failures;
          told = reason;
        });
    return sprite;
  }
};

TEST(LazyPixels, NobodyAskedAheadSoTheFirstLookDecodesOnTheCallersThreadOnce) {
  Counted c;
  SpritePtr picture = c.Picture();
  EXPECT_EQ(c.decodes, 0);
  EXPECT_FALSE(picture->Decoding());
  auto pixels = picture->PixelsNow();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 2);
  EXPECT_EQ(c.decodedOn, std::this_thread::get_id());
  EXPECT_EQ(picture->Pixels(), pixels);
  EXPECT_EQ(picture->lazy->Bytes(), 8u);
  EXPECT_EQ(c.decodes, 1);
}

TEST(LazyPixels, WhileTheWorkerHasItAFrameDrawsWithoutItAndACaptureTakesItFromTheQueue) {
  Counted c;
  sim::SimWorker worker;
  worker.holdJobs = true;
  SpritePtr picture = c.Picture();
  picture->DecodeOn(worker);
  picture->DecodeOn(worker);
  EXPECT_EQ(worker.jobs, 1) << "asked once";
  EXPECT_TRUE(picture->Decoding());
  EXPECT_EQ(picture->PixelsNow(), nullptr) << "a frame does not decode what the worker will";
  EXPECT_EQ(c.decodes, 0);
  ASSERT_TRUE(picture->Pixels()) << "a capture does not wait behind the worker's queue";
  EXPECT_EQ(c.decodes, 1);
  EXPECT_FALSE(picture->Decoding());
  worker.RunHeld();
  EXPECT_EQ(c.decodes, 1) << "the worker finds it done";
}

TEST(LazyPixels, AskedAheadWithABoxThePixelsAreKeptAtTheBoxsSizeWhoeverDecodesThem) {
  for (const bool takenByACapture : {false, true}) {
    Counted c;
    sim::SimWorker worker;
    worker.holdJobs = true;
    SpritePtr picture = c.Picture();  // 2 x 1
    picture->DecodeOn(worker, 1, 1);
    if (!takenByACapture) worker.RunHeld();
    auto pixels = picture->Pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 1) << takenByACapture;
    EXPECT_EQ(pixels->height, 1) << "its aspect kept, at least a pixel high";
    EXPECT_EQ(picture->lazy->Bytes(), 4u);
  }
}

TEST(LazyPixels, APictureLetGoBeforeTheWorkerReachesItIsNeverDecoded) {
  Counted c;
  sim::SimWorker worker;
  worker.holdJobs = true;
  SpritePtr picture = c.Picture();
  picture->DecodeOn(worker);
  picture.reset();
  worker.RunHeld();
  EXPECT_EQ(c.decodes, 0);
}

TEST(LazyPixels, OnARealWorkerTheDecodeRunsOffTheCallersThreadAndACaptureWaitsForIt) {
  Counted c;
  std::promise<void> started, release;
  std::shared_future<void> go = release.get_future().share();
  SpritePtr picture = c.Picture(true, [&] {
    started.set_value();
    go.wait();
  });
  ThreadWorker worker;
  picture->DecodeOn(worker);
  started.get_future().wait();
  EXPECT_TRUE(picture->Decoding());
  EXPECT_EQ(picture->PixelsNow(), nullptr);
  std::thread releaser([&] { release.set_value(); });
  auto pixels = picture->Pixels();  // waits until the worker is done
  releaser.join();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 2);
  EXPECT_NE(c.decodedOn, std::this_thread::get_id());
  EXPECT_EQ(c.decodes, 1);
}

TEST(LazyPixels, AFileThatCannotBeDecodedIsToldOnceOnTheCallersThreadAndDrawsAsNoPicture) {
  Counted c;
  sim::SimWorker worker;
  SpritePtr picture = c.Picture(/*good=*/false);
  picture->DecodeOn(worker);  // the inline worker decodes at once; telling waits for a look
  EXPECT_EQ(c.failures, 0);
  EXPECT_EQ(picture->PixelsNow(), nullptr);
  EXPECT_EQ(picture->Pixels(), nullptr);
  EXPECT_FALSE(picture->Decoding());
  EXPECT_EQ(c.failures, 1);
  EXPECT_EQ(c.told, "not a PNG picture");
  EXPECT_EQ(picture->lazy->Bytes(), 0u);
}

}  // namespace
}  // namespace trivium
