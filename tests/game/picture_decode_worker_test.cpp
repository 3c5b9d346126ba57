// A question's picture is decoded on the worker, so that no frame pays for a large one. A
// built-in picture does not hold the question up: it opens on time with its picture box
// empty until the worker is done (the box fades in from transparent). A downloaded
// picture is decoded and fitted to its box on the worker while the question waits for it,
// as it waits for its file.
#include <algorithm>
#include <functional>
#include <vector>

#include "core/lazy_pixels.h"
#include "online_fixture.h"

namespace trivium::testing_game {
namespace {

using BuiltinPicture = ListGame;

TEST_F(BuiltinPicture, TheShippedSceneDecodesNoPictureUntilOneIsDrawn) {
  Load();  // the scene and its first frame; the simulation's renderer draws no pixels
  EXPECT_EQ(sim.images.decodeCount, 0) << "avatars, category tiles and logo wait for their first draw";
  const SpritePtr avatar = controller->Avatars.empty() ? nullptr : controller->Avatars.front();
  ASSERT_NE(avatar, nullptr);
  ASSERT_NE(avatar->Pixels(), nullptr);
  EXPECT_EQ(sim.images.decodeCount, 1);
}

// The scene's pictures handed to the worker ahead, one a frame from the second frame on:
// a screen opened later finds its pictures decoded, and a frame that draws one before the
// worker is done waits for it instead of drawing without it.
TEST_F(BuiltinPicture, AskedAheadTheScenesPicturesGoToTheWorkerOneAFrameAndAFrameNeverDrawsThemEmpty) {
  Load();
  std::vector<SpritePtr> named;  // every file picture the scene shows anywhere, once
  std::vector<const Element*> walk{&sim.CurrentScene().Root()};
  while (!walk.empty()) {
    const Element* e = walk.back();
    walk.pop_back();
    if (const Picture* p = e->Get<Picture>();
        p && p->picture && p->picture->lazy && std::find(named.begin(), named.end(), p->picture) == named.end())
      named.push_back(p->picture);
    for (const auto& child : e->Children()) walk.push_back(child.get());
  }
  ASSERT_GT(named.size(), 3u) << "the shipped scene names its avatars, tiles and logo";

  sim.Loop().decodePicturesAhead = true;
  sim.worker.holdJobs = true;
  const int jobs = sim.worker.jobs;
  const int decodes = sim.images.decodeCount;
  sim.Step(3);
  EXPECT_EQ(sim.worker.jobs, jobs + 3) << "one picture a frame";
  EXPECT_EQ(sim.images.decodeCount, decodes) << "handed over, not decoded in the frame";
  auto queued = std::find_if(named.begin(), named.end(), [](const SpritePtr& p) { return p->Decoding(); });
  ASSERT_NE(queued, named.end());
  EXPECT_NE((*queued)->PixelsNow(), nullptr) << "a frame's look waits for a picture asked for ahead";
  EXPECT_EQ(sim.images.decodeCount, decodes + 1);

  sim.worker.holdJobs = false;
  sim.worker.RunHeld();
  sim.Step(static_cast<int>(named.size()) + 60);
  for (const SpritePtr& p : named) EXPECT_GT(p->lazy->Bytes(), 0u) << p->name << " decoded ahead";
  const int after = sim.images.decodeCount;
  sim.Step(30);
  EXPECT_EQ(sim.images.decodeCount, after) << "each picture once";
}

// Before the first frame, the pictures that the scene shows as it loads go ahead to a
// start-up thread, and only those: not the other pages' pictures, not an offscreen canvas's.
TEST_F(BuiltinPicture, BeforeTheFirstFrameOnlyThePicturesTheSceneShowsGoAheadToTheStartUpThread) {
  Load();
  std::vector<SpritePtr> shown, hidden;
  const std::function<void(const Element&, bool)> walk = [&](const Element& e, bool visible) {
    visible = visible && e.ActiveSelf() && !e.Offscreen();
    if (const Picture* p = e.Get<Picture>(); p && p->picture && p->picture->lazy) {
      (visible ? shown : hidden).push_back(p->picture);
    }
    for (const auto& child : e.Children()) walk(*child, visible);
  };
  walk(sim.CurrentScene().Root(), true);
  std::erase_if(hidden, [&](const SpritePtr& p) { return std::find(shown.begin(), shown.end(), p) != shown.end(); });
  ASSERT_FALSE(shown.empty()) << "the home page shows the logo";
  ASSERT_FALSE(hidden.empty()) << "the category tiles and avatars are on other pages";

  sim::SimWorker startup;
  startup.holdJobs = true;
  sim.Loop().DecodeShownPicturesAhead(startup);
  for (const SpritePtr& p : shown) EXPECT_TRUE(p->Decoding()) << p->name;
  for (const SpritePtr& p : hidden) EXPECT_FALSE(p->Decoding()) << p->name;
  const int decodes = sim.images.decodeCount;
  EXPECT_NE(shown.front()->PixelsNow(), nullptr) << "a frame that draws it first waits for it";
  EXPECT_EQ(sim.images.decodeCount, decodes + 1);
  startup.RunHeld();
  EXPECT_EQ(sim.images.decodeCount, decodes + static_cast<int>(shown.size())) << "each once";
}

TEST_F(BuiltinPicture, TheQuestionOpensOnTimeWhileTheWorkerDecodesItsPicture) {
  SetBank("general",
          {{"Whose flag?", {"Algeria", "Peru"}, "flags/algeria"}, {"Whose?", {"Peru", "Chad"}, "flags/peru"}});
  Load();
  PickCategory("General");
  sim.worker.holdJobs = true;  // the bank was decoded at the press; the picture waits
  const std::uint64_t press = sim.Frame();
  const int decodes = sim.images.decodeCount;
  WaitForOpenQuestion();
  EXPECT_EQ(sim.Frame() - press, 60u + 18u) << "a second of loading, then the buttons' 0.3 s, as for text";
  EXPECT_FALSE(controller->TextOnly);
  EXPECT_TRUE(Shown("ShortBarAnswers"));
  const SpritePtr shown = E("ImageDispay").Get<Picture>()->picture;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name, "Images/flags/algeria");
  EXPECT_EQ(E("ImageDispaySc").Get<Picture>()->picture, shown);
  EXPECT_TRUE(shown->Decoding());
  EXPECT_EQ(shown->PixelsNow(), nullptr) << "a frame draws the box empty meanwhile";
  EXPECT_EQ(sim.images.decodeCount, decodes) << "nothing decoded on the frame thread";

  sim.worker.RunHeld();
  EXPECT_FALSE(shown->Decoding());
  ASSERT_NE(shown->PixelsNow(), nullptr);
  EXPECT_EQ(sim.images.decodeCount, decodes + 1);
}

TEST_F(BuiltinPicture, TheCaptureAfterTheAnswerHasThePictureEvenIfTheWorkerHasNotBegun) {
  SetBank("general",
          {{"Whose flag?", {"Algeria", "Peru"}, "flags/algeria"}, {"Whose?", {"Peru", "Chad"}, "flags/peru"}});
  Load();
  PickCategory("General");
  sim.worker.holdJobs = true;
  WaitForOpenQuestion();
  WaitUntilPressable();
  const SpritePtr shown = E("ImageDispaySc").Get<Picture>()->picture;
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->Decoding());
  // What a capture asks of the copy's picture (the renderer waits for it): it is decoded
  // there and then, ahead of the worker's queue.
  ASSERT_NE(shown->Pixels(), nullptr);
  EXPECT_FALSE(shown->Decoding());
  const int decodes = sim.images.decodeCount;
  sim.worker.RunHeld();
  EXPECT_EQ(sim.images.decodeCount, decodes) << "the worker finds it done";
}

class DownloadedPicture : public OnlineListGame {};

TEST_F(DownloadedPicture, ThePreCacheAndTheQuestionDecodeOnTheWorkerAndThePictureIsFittedToItsBox) {
  sim.downloads.ScriptBytes(PictureLink(1), sim::MakePng(3000, 500));
  sim.downloads.Script(kBankUrl, Body(BankXml(PictureQuestions(1))));
  Load();
  MakeGeneral(DownloadMode::Online);
  PressGeneral();
  clock.StepTo(kSecond);  // the game is prepared; the pre-cache's download is seen a second later
  sim.worker.holdJobs = true;
  const int jobs = sim.worker.jobs;
  sim.StepUntil([&] { return sim.worker.jobs > jobs; }, 3);
  sim.Step(90);
  EXPECT_FALSE(sim.files->Exists(CacheFileOf(sim, PictureLink(1)))) << "written once the worker says it is a picture";
  EXPECT_EQ(sim.images.decodeCount, 0) << "nothing decoded on the frame thread";

  sim.worker.RunHeld();
  sim.Step();
  ASSERT_TRUE(sim.files->Exists(CacheFileOf(sim, PictureLink(1))));
  sim.StepUntil([&] { return sim.worker.jobs > jobs + 1; }, 3);  // the question found the file
  sim.Step(30);
  EXPECT_FALSE(Shown("QuestionDisplay")) << "the question waits for its picture";
  EXPECT_EQ(controller->curTex, nullptr);
  EXPECT_EQ(sim.images.decodeCount, 1);

  sim.worker.RunHeld();
  sim.Step();
  EXPECT_EQ(sim.images.decodeCount, 2);
  EXPECT_TRUE(Shown("QuestionDisplay"));
  ASSERT_NE(controller->curTex, nullptr);
  const ScreenRect box = E("ImageDispay").UnscaledWorldRect();
  EXPECT_LE(controller->curTex->width, static_cast<int>(std::ceil(box.w)));
  EXPECT_LE(controller->curTex->height, static_cast<int>(std::ceil(box.h)));
  EXPECT_NEAR(controller->curTex->width / 6.0, controller->curTex->height, 1.0) << "its aspect kept";
  EXPECT_EQ(E("ImageDispay").Get<Picture>()->picture, controller->curSprite);
}

}  // namespace
}  // namespace trivium::testing_game
