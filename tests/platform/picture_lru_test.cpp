// The loader's decoded pictures: a byte budget, least recently used out first, and what
// the screen shows never let go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/picture_lru.h"

namespace trivium {
namespace {

// A picture of `kib` KiB of pixels.
SpritePtr Picture(const std::string& name, int kib) {
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = kib * 256;
  bitmap->height = 1;
  bitmap->rgba.resize(static_cast<std::size_t>(kib) * 1024);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->bitmap = bitmap;
  return sprite;
}

void Load(PictureLru& lru, const std::string& name, int kib) { lru.Keep(name, Picture(name, kib)); }

TEST(PictureLru, OverTheBudgetTheLeastRecentlyUsedPictureGoesFirst) {
  PictureLru lru(300 * 1024);
  Load(lru, "a", 100);
  Load(lru, "b", 100);
  Load(lru, "c", 100);
  EXPECT_EQ(lru.Bytes(), 300u * 1024);
  ASSERT_NE(lru.Find("a"), nullptr);  // now the most recently used
  Load(lru, "d", 100);
  EXPECT_EQ(lru.Find("b"), nullptr) << "the least recently used";
  EXPECT_NE(lru.Find("a"), nullptr);
  EXPECT_NE(lru.Find("c"), nullptr);
  EXPECT_NE(lru.Find("d"), nullptr);
  EXPECT_EQ(lru.Bytes(), 300u * 1024);
  EXPECT_EQ(lru.Count(), 3u);
}

TEST(PictureLru, APictureThatIsShownStaysWhateverTheBudgetAndGoesOnceLetGo) {
  PictureLru lru(150 * 1024);
  Load(lru, "logo", 100);
  SpritePtr shown = lru.Find("logo");  // a picture element holds it
  for (int i = 0; i < 20; ++i) Load(lru, "q" + std::to_string(i), 100);
  EXPECT_EQ(lru.Find("logo"), shown) << "still the same decoded picture";
  EXPECT_EQ(lru.Count(), 2u) << "the shown logo and the newest question";
  EXPECT_NE(lru.Find("q19"), nullptr);

  shown.reset();
  Load(lru, "q20", 100);
  Load(lru, "q21", 100);
  EXPECT_EQ(lru.Find("logo"), nullptr);
  EXPECT_LE(lru.Bytes(), 150u * 1024);
}

TEST(PictureLru, AFreshPictureLargerThanTheBudgetIsStillKeptWhileItsCallerHoldsIt) {
  PictureLru lru(10 * 1024);
  SpritePtr big = Picture("big", 100);
  lru.Keep("big", big);
  EXPECT_EQ(lru.Find("big"), big);
  big.reset();
  Load(lru, "small", 1);
  EXPECT_EQ(lru.Find("big"), nullptr);
  EXPECT_EQ(lru.Bytes(), 1024u);
}

}  // namespace
}  // namespace trivium
