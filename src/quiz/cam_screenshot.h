#pragma once
// Takes the pictures of answered questions: renders the canvas its camera sees (the
// screenshot copy of the game screen) once, at the screen's size, and keeps it as a PNG
// file in the cache directory. It also owns the naming of those files. The render and
// the read-back happen at the end of the frame; the encoding and the write happen on a
// worker, and FinishWrites() lets a reader wait for them.
#include <memory>
#include <string>
#include <vector>

#include "core/routine.h"
#include "core/scene/component.h"

namespace trivium {

class Camera;
class ScreenshotWriter;

// "{0}/Screenshots/" + name + ".png" with {0} the cache directory.
std::string ScreenshotFilePath(const std::string& cacheDir, const std::string& name);

class CamScreenshot final : public ComponentKind<"CamScreenshot"> {
 public:
  CamScreenshot();
  ~CamScreenshot() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;

  // The screenshot component of the scene: the first live one registered.
  static ComponentRef<CamScreenshot> instance;
  static CamScreenshot* Instance() { return instance.Get(); }

  void CaptureScreenshot(const std::string& SSName);
  Routine Capture(std::string ScreenshotName);
  std::string ScreenShotName(const std::string& Name) const;

  // Blocks until every screenshot captured so far is on disk (or has failed, logged).
  void FinishWrites();
  // The pixels of the screenshot of that name as its file holds them (the last capture
  // whose write reached the disk), null when there is none: a reader of the file can show
  // these rather than decode it. Call FinishWrites first.
  std::shared_ptr<const Bitmap> WrittenPixels(const std::string& Name) const;
  // Capture buffers made so far (each 8 MB at the screen's size): reused once nothing holds
  // one, so a run of questions makes two or three.
  int BuffersMade() const { return buffersMade_; }

  Camera* thisCamera = nullptr;

 private:
  void LogWriteErrors();
  std::shared_ptr<Bitmap> FreeBuffer();

  std::unique_ptr<ScreenshotWriter> writer_;
  std::vector<std::shared_ptr<Bitmap>> buffers_;  // the captures' memory, for reuse
  int buffersMade_ = 0;
};

}  // namespace trivium
