#include "quiz/cam_screenshot.h"

#include <atomic>

#include "core/log.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/renderer.h"
#include "quiz/screenshot_writer.h"

namespace trivium {

ComponentRef<CamScreenshot> CamScreenshot::instance;

std::string ScreenshotFilePath(const std::string& cacheDir, const std::string& name) {
  // The first three characters are a placeholder for the directory: "/tmp" and "a" give
  // "/tmp/Screenshots/a.png". Replacing by position leaves a "{0}" inside name alone.
  std::string path = "{0}/Screenshots/" + name + ".png";
  path.replace(0, 3, cacheDir);
  return path;
}

// ScreenshotWriter is a complete type here, which deleting it through a unique_ptr requires.
CamScreenshot::CamScreenshot() = default;
CamScreenshot::~CamScreenshot() = default;

void CamScreenshot::Awake() {
  thisCamera = GetElement().Get<Camera>();
  if (!thisCamera) GetHost().log.Error("CamScreenshot on " + GetElement().Path() + " has no Camera beside it");
  if (!instance) instance = ComponentRef<CamScreenshot>(this);
  writer_ = std::make_unique<ScreenshotWriter>(GetHost().images, GetHost().files, GetHost().jobs);
}

void CamScreenshot::Update() { LogWriteErrors(); }

void CamScreenshot::OnDestroy() {
  if (!writer_) return;
  writer_->Finish();
  LogWriteErrors();
  writer_.reset();
  buffers_.clear();
}

void CamScreenshot::Reflect(FieldVisitor& v) {
  // Both fields are passed as local copies, so anything a visitor writes into them is discarded.
  std::string camera = thisCamera ? thisCamera->canvas : std::string();
  v.String("thisCamera", camera, FieldRole::State);
  bool registered = instance.Get() == this;
  v.Bool("instance", registered, FieldRole::State);
}

void CamScreenshot::Operations(OperationTable& ops) {
  ops.AddString("CaptureScreenshot", [this](const std::string& name) { CaptureScreenshot(name); });
}

void CamScreenshot::CaptureScreenshot(const std::string& SSName) { GetHost().scheduler.Start(this, Capture(SSName)); }

std::string CamScreenshot::ScreenShotName(const std::string& Name) const {
  return ScreenshotFilePath(GetHost().files.TemporaryCachePath(), Name);
}

Routine CamScreenshot::Capture(std::string ScreenshotName) {
  // After the frame is drawn, so every change made to the views this frame is in the picture.
  co_await WaitEndOfFrame{};

  Host& host = GetHost();
  Element* canvas = thisCamera ? GetScene().Find(thisCamera->canvas) : nullptr;
  if (!canvas) {
    host.log.Error("screenshot " + ScreenshotName + ": the capture camera sees no canvas");
    co_return;
  }
  std::shared_ptr<Bitmap> pixels = FreeBuffer();
  auto drawn =
      host.renderer.RenderCanvasInto(*canvas, host.renderer.ScreenWidth(), host.renderer.ScreenHeight(), *pixels);
  if (!drawn) {
    host.log.Error("screenshot " + ScreenshotName + ": cannot render: " + drawn.ErrorText());
    co_return;
  }
  if (!writer_) co_return;
  writer_->Enqueue(std::move(pixels), ScreenShotName(ScreenshotName), host.files.TemporaryCachePath() + "/Screenshots");
}

// A buffer that nothing but this list holds (its write is done and no review shows it),
// or a new one. The list keeps at most a few: two files and a review hold one each at most.
std::shared_ptr<Bitmap> CamScreenshot::FreeBuffer() {
  constexpr std::size_t kKept = 4;
  for (auto& buffer : buffers_) {
    if (buffer.use_count() == 1) {
      // The writer's last reads of these pixels happen before it let go of them.
      std::atomic_thread_fence(std::memory_order_acquire);
      return buffer;
    }
  }
  ++buffersMade_;
  auto made = std::make_shared<Bitmap>();
  if (buffers_.size() < kKept) buffers_.push_back(made);
  return made;
}

std::shared_ptr<const Bitmap> CamScreenshot::WrittenPixels(const std::string& Name) const {
  return writer_ ? writer_->Written(ScreenShotName(Name)) : nullptr;
}

void CamScreenshot::FinishWrites() {
  if (!writer_) return;
  writer_->Finish();
  LogWriteErrors();
}

void CamScreenshot::LogWriteErrors() {
  if (!writer_) return;
  // TakeErrors is called once per pass, and each message becomes its own error line.
  for (const auto& message : writer_->TakeErrors()) GetHost().log.Error(message);
}

}  // namespace trivium
