#include "quiz/cam_screenshot.h"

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
  std::string path = "{0}/Screenshots/" + name + ".png";
  path.replace(0, 3, cacheDir);
  return path;
}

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
}

void CamScreenshot::Reflect(FieldVisitor& v) {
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
  auto pixels = host.renderer.RenderCanvas(*canvas, host.renderer.ScreenWidth(), host.renderer.ScreenHeight());
  if (!pixels) {
    host.log.Error("screenshot " + ScreenshotName + ": cannot render: " + pixels.ErrorText());
    co_return;
  }
  if (!writer_) co_return;
  writer_->Enqueue(std::move(pixels.Value()), ScreenShotName(ScreenshotName),
                   host.files.TemporaryCachePath() + "/Screenshots");
}

void CamScreenshot::FinishWrites() {
  if (!writer_) return;
  writer_->Finish();
  LogWriteErrors();
}

void CamScreenshot::LogWriteErrors() {
  if (!writer_) return;
  for (const auto& message : writer_->TakeErrors()) GetHost().log.Error(message);
}

}  // namespace trivium
