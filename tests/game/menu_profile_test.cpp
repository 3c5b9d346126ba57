// The profile page of the category-list scene: the level of each category, the player's
// name and the avatar, with what each of them writes to the store and whether it saves.
#include "list_game_fixture.h"
#include "menus/player_name.h"

namespace trivium::testing_game {
namespace {

// A page fade lasts this many frames and ends after the input of its last one. A click on a page
// button followed by this many steps therefore leaves the menu ready for the very next click; one
// step fewer and that click is lost.
constexpr int kFadeFrames = 30;

// Nothing is loaded in a SetUp here, so that each test can first put values in the store or trim
// the scene. A test must call Load() itself before it uses any of the helpers below.
class Profile : public ListGame {
 protected:
  // Works only from the home page with no fade running, since the profile button is hidden on the
  // other pages and a fading menu takes no touches.
  void OpenProfile() {
    sim.Click("ProfileButton");
    sim.Step(kFadeFrames);
  }
  TextInput& NameField() { return *E("Username").Get<TextInput>(); }
  // Into the name field as a player does: tap it, clear it, type, confirm with Enter.
  void Rename(const std::string& typed) {
    sim.Click("Username");
    EXPECT_TRUE(NameField().focused);
    // The length is in bytes, so it is never less than the number of characters to delete. The tap
    // has selected the whole text, so the first Backspace already clears it and the others find an
    // empty field: for "Username" that is one that counts and seven that do nothing.
    const std::size_t length = NameField().text.size();
    for (std::size_t i = 0; i < length; ++i) sim.PressKey(Key::Backspace);
    if (!typed.empty()) sim.TypeText(typed);
    sim.PressKey(Key::Enter);
  }
  SpritePtr AvatarShown() { return E("ProfileAvatar").Get<Picture>()->picture; }
};

// ---- Category levels ----------------------------------------------------------------

TEST_F(Profile, ShowsTheStoredLevelOfEachCategoryAndLevel1ForOneNeverPlayed) {
  // Set before Load(), as a returning player's store would be. General gets no entry and must fall
  // back to level 1.
  sim.prefs.SetInt("ScienceLevel", 3);
  sim.prefs.SetInt("FlagsLevel", 12);
  Load();
  // Whatever the scene's labels said before, the profile page reads the store.
  E("PerfGeneral").Get<Label>()->text = "stale";
  OpenProfile();
  EXPECT_EQ(Text("PerfGeneral"), "Level 1");
  EXPECT_EQ(Text("PerfScience"), "Level 3");
  EXPECT_EQ(Text("PerfFlags"), "Level 12");
}

TEST_F(Profile, ReadsTheLevelsAfreshEachTimeThePageOpens) {
  Load();
  OpenProfile();
  sim.Click("BackButton");
  sim.Step(kFadeFrames);
  // Written after the scene has loaded and the page has been shown once, so a level remembered
  // from either moment would still read "Level 1".
  sim.prefs.SetInt("HistoryLevel", 4);  // as a game of History would have stored it
  OpenProfile();
  EXPECT_EQ(Text("PerfHistory"), "Level 4");
}

TEST_F(Profile, SkipsACategoryButtonWithoutAPerformanceLabel) {
  Demo1Controller& c = Load();
  Demo1XmlDownloader& sport = Category("Sport");
  // The pointer is kept because the label stays in the scene; only the category's link to it is
  // cut. Its text can then still be checked.
  Element* label = sport.PerformanceText;
  sport.PerformanceText = nullptr;
  label->Get<Label>()->text = "untouched";
  // If the label were still reached it would read "Level 5" instead of "untouched".
  sim.prefs.SetInt("SportLevel", 5);
  sim.prefs.SetInt("GeneralLevel", 2);
  OpenProfile();
  EXPECT_EQ(Text("PerfSport"), "untouched");
  EXPECT_EQ(Text("PerfGeneral"), "Level 2");
  EXPECT_EQ(c.GameCategories.size(), 16u);
}

// ---- The name -----------------------------------------------------------------------

struct NameCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  std::string typed;
  std::string stored;
};

class Naming : public Profile, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Naming, StoresAndShowsTheCleanedNameAndSavesAtOnce) {
  Load();
  OpenProfile();
  // Counted after the page has opened, so only saves made during the renaming are measured. Typing
  // runs over many frames, yet the whole edit may add just one save.
  const int saves = sim.prefs.SaveCount();
  Rename(GetParam().typed);
  EXPECT_FALSE(NameField().focused);
  // An emptied field shows the default name as its text again.
  EXPECT_EQ(NameField().text, GetParam().stored);
  // The "?" is returned if the key is missing, so an unwritten name cannot pass for the default
  // "Username".
  EXPECT_EQ(sim.prefs.GetString("Username", "?"), GetParam().stored);
  EXPECT_EQ(sim.prefs.SaveCount(), saves + 1);
  // GetString also sees values not yet saved; Saved() holds what the last save wrote out.
  EXPECT_EQ(std::get<std::string>(sim.prefs.Saved().at("Username")), GetParam().stored);
}

// The limit is 20 code points. The last case types 22 two-byte letters, 44 bytes, and keeps 20 of
// them, 40 bytes; a limit in bytes would keep only ten. Literals are split after a hex escape
// where the next letter is itself a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Names, Naming,
    ::testing::Values(NameCase{"Plain", "Ada", "Ada"}, NameCase{"EmptiedBecomesUsername", "", "Username"},
                      NameCase{"OnlyBlanksBecomeUsername", "   ", "Username"},
                      NameCase{"BlanksAtTheEndsGo", "  Zo\xC3\xAB  ", "Zo\xC3\xAB"},
                      NameCase{"InnerBlanksStay", "Ada Lovelace", "Ada Lovelace"},
                      NameCase{"Utf8", "\xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\xA6\x89",
                               "\xE5\xB1\xB1\xE7\x94\xB0 \xF0\x9F\xA6\x89"},
                      NameCase{"ControlCharactersDropped",
                               "A\tB\nC\x7F"
                               "D",
                               "ABCD"},
                      NameCase{"TwentyCodePointsAtMost", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
                      NameCase{"TheLimitCountsCodePointsNotBytes",
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9",
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Profile, AFirstTimePlayerTypesOverTheSelectedDefaultAndBackspaceMendsATypo) {
  Load();
  OpenProfile();
  EXPECT_EQ(NameField().text, "Username");
  EXPECT_FALSE(NameField().selected);
  sim.Click("Username");
  EXPECT_TRUE(NameField().selected) << "taking the field selects its text";
  // The first character replaces the selection, so the field holds "Adx", not "UsernameAdx".
  // Backspace then takes only the "x", because typed text is not selected.
  sim.TypeText("Adx");
  sim.PressKey(Key::Backspace);
  sim.TypeText("a");
  EXPECT_EQ(NameField().text, "Ada");
  sim.PressKey(Key::Backspace);
  sim.PressKey(Key::Backspace);
  sim.PressKey(Key::Backspace);
  sim.PressKey(Key::Backspace);  // one more than there is: nothing happens
  EXPECT_EQ(NameField().text, "");
  sim.TypeText("Ada");
  sim.PressKey(Key::Enter);
  EXPECT_EQ(sim.prefs.GetString("Username", "?"), "Ada");
  EXPECT_EQ(NameField().text, "Ada");
}

TEST_F(Profile, TappingAwayFromTheFieldAlsoStoresTheName) {
  Load();
  OpenProfile();
  sim.Click("Username");
  sim.TypeText("X");
  // The name is checked straight after this click, without waiting for the fade home: losing the
  // focus is what stores it.
  sim.Click("BackButton");
  EXPECT_EQ(sim.prefs.GetString("Username", "?"), "X");
}

TEST_F(Profile, ANameEditedInTheFieldByCodeIsCleanedWhenStored) {
  // The field refuses such text from the keyboard; the store must not take it either way.
  Load();
  NameField().text = std::string(
      "\x01"
      "Bad\xFF\xFE name\x1B");
  // Called directly, so neither the keyboard's filter nor Enter has a part in the result. The
  // field is rewritten with the cleaned name as well.
  controller->SaveUsername();
  EXPECT_EQ(sim.prefs.GetString("Username", "?"), "Bad name");
  EXPECT_EQ(NameField().text, "Bad name");
}

TEST_F(Profile, AStoredNameTheFieldWouldRefuseIsShownCleanedAndLeftInTheStore) {
  // The tab and the newline vanish without leaving a blank, and the space at the end is trimmed,
  // which joins the two words.
  sim.prefs.SetString("Username", "\tAda\nLovelace ");
  Load();
  EXPECT_EQ(NameField().text, "AdaLovelace");
  EXPECT_EQ(sim.prefs.GetString("Username", "?"), "\tAda\nLovelace ") << "nothing is written until the player saves";
}

TEST_F(Profile, TakingTheFieldSelectsTheNameSoBackspaceClearsItAndAnArrowKeepsIt) {
  sim.prefs.SetString("Username", "Ada");
  Load();
  OpenProfile();
  sim.Click("Username");
  sim.PressKey(Key::Backspace);
  EXPECT_EQ(NameField().text, "") << "the selection goes as one";
  sim.PressKey(Key::Enter);
  EXPECT_EQ(NameField().text, "Username");
  sim.Click("Username");
  sim.PressKey(Key::Right);  // the caret to the end, nothing replaced
  sim.TypeText("!");
  EXPECT_EQ(NameField().text, "Username!");
}

TEST_F(Profile, AnEmptyStoredNameShowsUsername) {
  // The key exists but is empty, which is not the same as a missing key.
  sim.prefs.SetString("Username", "");
  Load();
  EXPECT_EQ(NameField().text, "Username");
  EXPECT_EQ(NameField().placeholder, "Username");
}

struct CleanCase {
  std::string in;
  std::string out;
};

// Calls the cleaning function without a scene. In the last case the first 20 code points are 19
// letters and a blank, so the blank at the cut has to go too and 19 remain.
TEST(PlayerName, CleaningKeepsValidTextAndDropsTheRest) {
  const CleanCase cases[] = {
      {"", ""},
      {"Ada", "Ada"},
      {"\xC0\xAF"
       "a",
       "a"},  // an overlong slash
      {"\xED\xA0\x80"
       "b",
       "b"},  // a surrogate
      {"\xE2\x80\xA8"
       "c\xE2\x80\xA9",
       "c"},  // line and paragraph separators
      {"\xEF\xBB\xBF"
       "d",
       "d"},  // a byte-order mark
      {"\xC2\xA0"
       "e\xE3\x80\x80",
       "e"},                                                // no-break and ideographic spaces at the ends
      {"\xC3", ""},                                         // a sequence cut short
      {"abcdefghijklmnopqrs tuvw", "abcdefghijklmnopqrs"},  // no blank left at the cut
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPlayerName(c.in), c.out) << "from \"" << c.in << "\"";
}

// ---- The avatar ---------------------------------------------------------------------

TEST_F(Profile, PressingTheAvatarCyclesThroughThreeAndStoresEachIndexSavedInItsFrame) {
  // Cuts the scene's avatars to three, so that the wrap back to the first comes within a few
  // presses.
  Demo1Controller& c = Load([](Demo1Controller& setup) { setup.Avatars.resize(3); });
  const std::vector<SpritePtr> avatars = c.Avatars;
  OpenProfile();
  EXPECT_EQ(AvatarShown(), avatars[0]);
  // From index 0, three presses give 1, 2 and back to 0; the fourth shows that the cycle goes on
  // after the wrap.
  for (int expected : {1, 2, 0, 1}) {
    sim.Click("ProfileAvatar");
    EXPECT_EQ(c.ActiveAvatar, expected);
    EXPECT_EQ(AvatarShown(), avatars[static_cast<std::size_t>(expected)]);
    EXPECT_EQ(sim.prefs.GetInt("Avatar", -1), expected);
    // The store keeps whole numbers as 64-bit values, so the expected index is widened to compare
    // equal to the saved one.
    EXPECT_EQ(sim.prefs.Saved().at("Avatar"), PrefValue{std::int64_t{expected}});
  }
}

TEST_F(Profile, WithASingleAvatarPressingKeepsShowingIt) {
  Demo1Controller& c = Load([](Demo1Controller& setup) { setup.Avatars.resize(1); });
  OpenProfile();
  sim.Click("ProfileAvatar");
  sim.Click("ProfileAvatar");
  EXPECT_EQ(c.ActiveAvatar, 0);
  EXPECT_EQ(AvatarShown(), c.Avatars[0]);
  // The index never leaves 0, but the default of -1 shows that the press still wrote it.
  EXPECT_EQ(sim.prefs.GetInt("Avatar", -1), 0);
}

TEST_F(Profile, TheShippedSceneOffersTenAvatarsOfItsOwn) {
  Demo1Controller& c = Load();
  ASSERT_EQ(c.Avatars.size(), 10u);
  for (std::size_t i = 0; i < c.Avatars.size(); ++i) {
    ASSERT_NE(c.Avatars[i], nullptr);
    // The names count from 1 and the indices from 0, so one press, to index 1, shows avatar_2.
    EXPECT_EQ(c.Avatars[i]->name, "avatars/avatar_" + std::to_string(i + 1));
  }
  OpenProfile();
  sim.Click("ProfileAvatar");
  EXPECT_EQ(AvatarShown()->name, "avatars/avatar_2");
}

TEST_F(Profile, TheAvatarTakesNoPressWhileThePageFadesIn) {
  Demo1Controller& c = Load();
  sim.Click("ProfileButton");
  sim.Step(kFadeFrames - 1);
  // This click falls in the 30th frame, whose input comes before the fade ends, so it is lost. The
  // next one lands, and the index of 1 shows that the lost press was not made up for later.
  sim.Click("ProfileAvatar");
  EXPECT_EQ(c.ActiveAvatar, 0);
  sim.Click("ProfileAvatar");
  EXPECT_EQ(c.ActiveAvatar, 1);
}

}  // namespace
}  // namespace trivium::testing_game
