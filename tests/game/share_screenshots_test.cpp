// The two pictures the random-category game keeps of every judged question: "Screenshot"
// with the marks (for the review) and "OriginalImg" without them (for sharing), compared
// by their pixels as the simulation renderer drew them.
#include "demo2_fixture.h"
#include "demo2_stored_png.h"

namespace trivium::testing_game {
namespace {

class TwoScreenshots : public RandomGame {
 protected:
  void SetUp() override {
    SetAllBanks(TextQuestions(2));
    Load();
    StartGame();
  }

  Bitmap Read(const std::string& name) {
    CamScreenshot::Instance()->FinishWrites();
    auto bytes = sim.files->ReadAllBytes(ScreenshotFile(name));
    EXPECT_TRUE(bytes.Ok()) << name;
    return bytes.Ok() ? ReadSimPng(bytes.Value()) : Bitmap{};
  }
  // Where button k of the text-only set lies on the screenshot canvas.
  ScreenRect CopyOf(int k) { return CopyButton(k)->WorldRect(); }
  Element* CopyButton(int k) {
    const std::array pairs{&controller->AnswervA, &controller->AnswervB, &controller->AnswervC, &controller->AnswervD};
    return (*pairs[static_cast<std::size_t>(k)])[0]->GetElement().Parent();
  }
  int AnotherWrong(int wrong) const {
    for (int k = 0; k < 4; ++k) {
      if (k != Right() && k != wrong) return k;
    }
    return -1;
  }
};

TEST_F(TwoScreenshots, TheReviewPictureShowsTheMarksAndTheSharedOneTheSameQuestionUnmarked) {
  const int right = Right();
  const int wrong = AnyWrong();
  const int untouched = AnotherWrong(wrong);
  Press(wrong);
  sim.StepSeconds(0.5);
  const Bitmap marked = Read("Screenshot");
  EXPECT_FALSE(sim.files->Exists(ScreenshotFile("OriginalImg")));
  WaitForOffer();
  const Bitmap unmarked = Read("OriginalImg");

  for (const Bitmap* b : {&marked, &unmarked}) {
    EXPECT_EQ(b->width, 1080);
    EXPECT_EQ(b->height, 1920);
  }
  EXPECT_EQ(PixelAt(marked, CopyOf(right)), Bytes(controller->CorrectColor));
  EXPECT_EQ(PixelAt(marked, CopyOf(wrong)), Bytes(controller->FailColor));
  EXPECT_EQ(PixelAt(marked, CopyOf(untouched)), Bytes(Color::White()));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(PixelAt(unmarked, CopyOf(k)), Bytes(Color::White())) << "button " << k;

  // Everything but the marks is the same picture.
  ASSERT_EQ(marked.rgba.size(), unmarked.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < marked.rgba.size(); i += 4) {
    differing += !std::equal(&marked.rgba[i], &marked.rgba[i] + 4, &unmarked.rgba[i]);
  }
  const ScreenRect bar = CopyOf(right);
  EXPECT_GT(differing, 0u);
  EXPECT_LE(differing, static_cast<std::size_t>(2 * (bar.w + 2) * (bar.h + 8)));  // two bars and their edges
}

TEST_F(TwoScreenshots, AQuestionTimedOutIsSharedUnmarkedToo) {
  const int right = Right();
  sim.StepSeconds(15);
  ASSERT_TRUE(controller->Answered);
  WaitForOffer();
  EXPECT_EQ(PixelAt(Read("Screenshot"), CopyOf(right)), Bytes(controller->CorrectColor));
  EXPECT_EQ(PixelAt(Read("OriginalImg"), CopyOf(right)), Bytes(Color::White()));
}

TEST_F(TwoScreenshots, TheSharedPictureCarriesNoStaleCheckMarkOrLightCaption) {
  // The marks beside the colours (for colour-blind players) follow the reset at once, so the
  // unmarked capture of the same frame shows none.
  const int right = Right();
  Press(right);
  WaitForOffer();
  Element* marked = CopyButton(right);
  Element* plain = CopyButton(right == 0 ? 1 : 0);
  EXPECT_FALSE(marked->FindChild("Mark")->ActiveSelf());
  EXPECT_EQ(marked->Child(0)->Get<Label>()->color, plain->Child(0)->Get<Label>()->color);
}

}  // namespace
}  // namespace trivium::testing_game
