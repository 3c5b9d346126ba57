// The screenshot camera: its registration, the path rule, and captures that render at the
// end of the frame and reach the disk whole.
#include <gtest/gtest.h>

#include "core/scene/element.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/files.h"
#include "quiz/cam_screenshot.h"
#include "share/register.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

// The test scene mixes engine kinds (Picture, Camera) with CamScreenshot, so the registry needs
// both sets before the scene text can load.
ComponentRegistry ShareKinds() {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  RegisterShareComponents(registry);
  return registry;
}

// Both cameras draw the same offscreen canvas, so the tests can tell them apart only by component,
// never by picture.
constexpr const char* kCameraScene = R"({
  "scene": "camera",
  "elements": [
    { "name": "Shot", "offscreen": true,
      "components": [ { "type": "Picture", "color": "#16A34A" } ] },
    { "name": "FirstCamera",
      "components": [ { "type": "Camera", "canvas": "Shot" }, { "type": "CamScreenshot" } ] },
    { "name": "SecondCamera",
      "components": [ { "type": "Camera", "canvas": "Shot" }, { "type": "CamScreenshot" } ] }
  ]
})";

// Inside a test body the bare name Camera means this fixture, which is why the scene component is
// written trivium::Camera there.
class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.LoadSceneText(kCameraScene, ShareKinds());
    sim.Step();
  }
  // Looked up afresh on each call and dereferenced unchecked, so it must not be called once
  // FirstCamera is destroyed.
  CamScreenshot* First() { return sim.CurrentScene().Find("FirstCamera")->Get<CamScreenshot>(); }
  // Spells the path out by hand instead of asking the component, so a change to the component's
  // own rule fails the tests.
  std::string Path(const std::string& name) {
    return sim.files->TemporaryCachePath() + "/Screenshots/" + name + ".png";
  }

  sim::SimHost sim;
};

TEST(ScreenshotPath, IsTheNameWithPngInScreenshotsUnderTheCacheDirectory) {
  EXPECT_EQ(ScreenshotFilePath("/cache", "Screenshot"), "/cache/Screenshots/Screenshot.png");
  EXPECT_EQ(ScreenshotFilePath("/tmp/a b", "OriginalImg"), "/tmp/a b/Screenshots/OriginalImg.png");
}

TEST_F(Camera, TheFirstLiveCameraIsTheInstanceAndADestroyedOneCountsAsAbsent) {
  EXPECT_EQ(CamScreenshot::Instance(), First());
  EXPECT_EQ(First()->ScreenShotName("Screenshot"), Path("Screenshot"));
  EXPECT_EQ(First()->thisCamera, sim.CurrentScene().Find("FirstCamera")->Get<trivium::Camera>());

  sim.CurrentScene().Destroy(*sim.CurrentScene().Find("FirstCamera"));
  sim.Step();
  // SecondCamera is still alive here, yet it does not move up: the place stays empty until another
  // component registers.
  EXPECT_EQ(CamScreenshot::Instance(), nullptr);  // the second one registered too late

  Element& third = sim.CurrentScene().Root().AddChild("ThirdCamera");
  third.Add<trivium::Camera>().canvas = "Shot";
  auto& camera = third.Add<CamScreenshot>();
  // No frame is stepped between Add and this check, so a new component must take the empty place
  // as it is added.
  EXPECT_EQ(CamScreenshot::Instance(), &camera);
}

TEST_F(Camera, ACaptureRendersAtTheEndOfTheNextFrameAtTheScreenSize) {
  // The call only asks for the capture: until a frame is stepped there is neither a render nor a
  // directory.
  First()->CaptureScreenshot("Screenshot");
  EXPECT_EQ(sim.renderer.canvasRenders, 0);
  EXPECT_FALSE(sim.files->DirectoryExists(sim.files->TemporaryCachePath() + "/Screenshots"));
  sim.Step();
  EXPECT_EQ(sim.renderer.canvasRenders, 1);
  // The step does the render, but the file may still be on its way; waiting here keeps the disk
  // checks below from racing the write.
  First()->FinishWrites();
  EXPECT_TRUE(sim.files->DirectoryExists(sim.files->TemporaryCachePath() + "/Screenshots"));
  auto bytes = sim.files->ReadAllBytes(Path("Screenshot"));
  ASSERT_TRUE(bytes.Ok()) << bytes.ErrorText();
  auto decoded = sim.images.Decode(*bytes);
  ASSERT_TRUE(decoded.Ok());
  EXPECT_EQ(decoded->width, 1080);
  EXPECT_EQ(decoded->height, 1920);
  // Guards the index below. In a PNG, 8 signature bytes, 8 of chunk length and type, 8 of width
  // and height and 1 of bit depth put the colour type at offset 25.
  ASSERT_GT(bytes->size(), 26u);
  EXPECT_EQ((*bytes)[25], 6) << "colour type: 8-bit RGBA";
}

TEST_F(Camera, ALaterCaptureOfTheSameNameReplacesTheFile) {
  First()->CaptureScreenshot("Screenshot");
  sim.Step();
  First()->FinishWrites();
  sim.CurrentScene().Find("Shot")->Get<Picture>()->color = Color::Red();
  First()->CaptureScreenshot("Screenshot");
  First()->CaptureScreenshot("OriginalImg");
  sim.Step();
  First()->FinishWrites();
  // One render for the first frame and two for the second: captures asked for in the same frame
  // are not merged.
  EXPECT_EQ(sim.renderer.canvasRenders, 3);
  EXPECT_TRUE(sim.files->Exists(Path("Screenshot")));
  EXPECT_TRUE(sim.files->Exists(Path("OriginalImg")));
  // Written under another name and renamed: nothing half-written stays behind.
  int files = 0;
  // Entries are counted whatever their names, so a leftover temporary file would make the count 3.
  for (const auto& entry : std::filesystem::directory_iterator(sim.files->TemporaryCachePath() + "/Screenshots")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(Camera, AFailedRenderIsLoggedAndLeavesNoFile) {
  sim.renderer.failCanvasRenders = true;
  First()->CaptureScreenshot("Screenshot");
  sim.Step();
  First()->FinishWrites();
  EXPECT_FALSE(sim.files->Exists(Path("Screenshot")));
  bool logged = false;
  for (const auto& line : sim.log.Lines())
    logged |= line.level == LogLevel::Error && line.message.find("Screenshot") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(Camera, AWriteThatFailsIsLoggedOnTheFrameThread) {
  // A file where the directory should be: the directory cannot be made.
  ASSERT_TRUE(sim.files->WriteAllBytes(sim.files->TemporaryCachePath() + "/Screenshots", {1}).Ok());
  First()->CaptureScreenshot("Screenshot");
  sim.Step();
  // The log is read straight after this call, so a failed write must have been reported by the
  // time it returns.
  First()->FinishWrites();
  bool logged = false;
  for (const auto& line : sim.log.Lines())
    logged |= line.level == LogLevel::Error && line.message.find("Screenshot") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace trivium
