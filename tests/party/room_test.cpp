// The party room on a hand-stepped clock: what each screen is told, and the scoring rule of
// the single-player game (ten points a whole second left) judged on the room's own clock.
#include "party/room.h"

#include <gtest/gtest.h>

namespace trivium::party {
namespace {

// Plays a room directly, with no sockets or timers: every step that depends on time is handed its
// own moment, and what the screens would see is read from the outbox. A test joins players, starts
// the room, then moves it on by answers, ticks or skips through question and reveal to the podium.
// The right choices are fixed at 2, 0 and 3, so scores can be worked out by hand.
std::vector<PartyQuestion> ThreeQuestions() {
  return {{"Q1", {"a", "b", "c", "d"}, 2, "General"},
          {"Q2", {"True", "False"}, 0, "General"},
          {"Q3", {"a", "b", "c", "d"}, 3, "Science"}};
}

// Every test gets a fresh room. The tests count on the default settings for their numbers: a
// countdown of 20 seconds and a reveal of 8.
struct RoomTest : ::testing::Test {
  Room room{"ACDEFG", ThreeQuestions(), RoomSettings{}};
  Millis now = 1'000'000;

  // The token is made from the name, so a test can rejoin as "token-Bob" without keeping it.
  // Errors are dropped here; tests about refusals call room.Join themselves.
  int Join(const std::string& name) { return room.Join(name, "token-" + name, now).player; }

  std::vector<nlohmann::json> For(const std::vector<Outgoing>& out, Outgoing::To to, int player = 0) {
    std::vector<nlohmann::json> found;
    for (const auto& o : out) {
      // The player number matters only for messages to a single player; for the host or all
      // players it is ignored.
      if (o.to == to && (to != Outgoing::To::Player || o.player == player)) found.push_back(o.message);
    }
    return found;
  }
  nlohmann::json LastOfType(const std::vector<Outgoing>& out, const std::string& type, Outgoing::To to,
                            int player = 0) {
    // Stays null when no message of the type was sent, so a comparison with an expected value
    // fails.
    nlohmann::json last;
    for (const auto& m : For(out, to, player)) {
      if (m["type"] == type) last = m;
    }
    return last;
  }
};

TEST_F(RoomTest, AnAnswerScoresTenPointsForEveryWholeSecondLeftOnTheRoomsClock) {
  const int ann = Join("Ann"), bob = Join("Bob"), cy = Join("Cy");
  ASSERT_EQ(room.Start(now), "");
  // 0.9 s in: 20 whole seconds still shown; 7.5 s in: 13; the wrong answer earns nothing.
  EXPECT_EQ(room.Answer(ann, 0, 2, now + 900), "");
  // 12.5 s are left, and a second that has begun counts whole: 13, so 130 points.
  EXPECT_EQ(room.Answer(bob, 0, 2, now + 7'500), "");
  EXPECT_EQ(room.Answer(cy, 0, 1, now + 8'000), "");
  // All three are in, so the reveal comes at once.
  EXPECT_EQ(room.CurrentPhase(), Phase::Reveal);
  EXPECT_EQ(room.ScoreOf(ann), 200);
  EXPECT_EQ(room.ScoreOf(bob), 130);
  EXPECT_EQ(room.ScoreOf(cy), 0);
  const auto out = room.TakeOutbox();
  const auto reveal = LastOfType(out, "reveal", Outgoing::To::Host);
  EXPECT_EQ(reveal["correct"], 2);
  // One count per choice: Cy on 1, Ann and Bob on 2.
  EXPECT_EQ(reveal["counts"], nlohmann::json({0, 1, 2, 0}));
  EXPECT_EQ(reveal["top"][0]["name"], "Ann");
  const auto bobResult = LastOfType(out, "result", Outgoing::To::Player, bob);
  EXPECT_EQ(bobResult["points"], 130);
  EXPECT_EQ(bobResult["place"], 2);
  EXPECT_EQ(LastOfType(out, "result", Outgoing::To::Player, cy)["points"], 0);
}

TEST_F(RoomTest, AnswersAfterTheCountdownTwiceOrForAnotherQuestionAreRefused) {
  const int ann = Join("Ann");
  Join("Bob");
  ASSERT_EQ(room.Start(now), "");
  EXPECT_EQ(room.Answer(ann, 1, 0, now + 100), "not-open");
  // Four choices run from 0 to 3, so 4 is the first one past the end. Neither refusal uses up
  // Ann's answer, which is accepted just below.
  EXPECT_EQ(room.Answer(ann, 0, 4, now + 100), "bad-choice");
  EXPECT_EQ(room.Answer(ann, 0, -1, now + 100), "bad-choice");
  EXPECT_EQ(room.Answer(ann, 0, 1, now + 200), "");
  EXPECT_EQ(room.Answer(ann, 0, 2, now + 300), "already-answered");
  EXPECT_EQ(room.Answer(99, 0, 2, now + 300), "unknown-player");
  // Bob never answers: the deadline is the room's, and the tick at it reveals.
  EXPECT_EQ(room.Answer(2, 0, 2, now + 20'000), "too-late");
  // One millisecond before the deadline the question is still open, though an answer at the
  // deadline itself is already too late.
  room.Tick(now + 19'999);
  EXPECT_EQ(room.CurrentPhase(), Phase::Question);
  room.Tick(now + 20'000);
  EXPECT_EQ(room.CurrentPhase(), Phase::Reveal);
  EXPECT_EQ(room.ScoreOf(ann), 0);  // answered b, the right one was c
}

TEST_F(RoomTest, HalfTheRoundTripAtMostAQuarterSecondIsTakenOffAPlayersTime) {
  const int near = Join("Near"), far = Join("Far"), laggy = Join("Laggy");
  room.MeasuredRoundTrip(far, 400);     // 200 ms allowance
  room.MeasuredRoundTrip(laggy, 3000);  // capped at 250 ms
  ASSERT_EQ(room.Start(now), "");
  // All three answer 5.1 s in by the room's clock: only the near phone's time counts whole.
  EXPECT_EQ(room.Answer(near, 0, 2, now + 5'100), "");
  EXPECT_EQ(room.Answer(far, 0, 2, now + 5'100), "");
  EXPECT_EQ(room.Answer(laggy, 0, 2, now + 5'100), "");
  // 5.1 s lies just past a whole second, so a small allowance changes the score. Without the cap,
  // half of 3000 ms would leave the laggy phone 3.6 s elapsed and 170 points instead of 160.
  EXPECT_EQ(room.ScoreOf(near), 150);   // 5.1 s elapsed: 15 left
  EXPECT_EQ(room.ScoreOf(far), 160);    // 4.9 s elapsed: 16 left
  EXPECT_EQ(room.ScoreOf(laggy), 160);  // 4.85 s elapsed: 16 left
}

TEST_F(RoomTest, APhoneBackWithinAMinuteKeepsItsScoreAndAMissedQuestionCountsAsNoAnswer) {
  const int ann = Join("Ann"), bob = Join("Bob");
  ASSERT_EQ(room.Start(now), "");
  room.Answer(ann, 0, 2, now + 1'000);
  room.Answer(bob, 0, 2, now + 2'000);
  // Both have answered, so the reveal began at 2 s and this score is final.
  const int bobScore = room.ScoreOf(bob);
  ASSERT_GT(bobScore, 0);
  room.Tick(now + 2'000 + 8'000);  // the reveal ends: question 2 opens
  ASSERT_EQ(room.QuestionIndex(), 1);
  room.Disconnected(bob, now + 10'500);
  room.Answer(ann, 1, 0, now + 11'000);  // Bob is away: Ann alone closes the question
  EXPECT_EQ(room.CurrentPhase(), Phase::Reveal);
  // Empties the outbox so that the joined message looked up below can only come from the rejoin.
  room.TakeOutbox();
  const auto back = room.Rejoin("token-Bob", now + 10'500 + 59'000);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.player, bob);
  EXPECT_EQ(room.ScoreOf(bob), bobScore);
  const auto joined = LastOfType(room.TakeOutbox(), "joined", Outgoing::To::Player, bob);
  EXPECT_EQ(joined["score"], bobScore);
}

TEST_F(RoomTest, APhoneAwayForAMinuteLosesItsPlaceAndItsTokenNoLongerWorks) {
  const int ann = Join("Ann"), bob = Join("Bob");
  room.Disconnected(bob, now);
  // No question is running, so the next deadline is the end of Bob's minute away.
  ASSERT_EQ(room.NextDeadline(), now + 60'000);
  room.Tick(now + 60'000);
  EXPECT_EQ(room.PlayerCount(), 1u);
  // The room remembers the tokens of players it dropped and answers them differently from tokens
  // it never gave out.
  EXPECT_EQ(room.Rejoin("token-Bob", now + 60'001).error, "removed");
  EXPECT_EQ(room.Rejoin("forged", now + 60'001).error, "unknown-player");
  EXPECT_EQ(room.Table().front().player, ann);
}

TEST_F(RoomTest, PauseFreezesTheCountdownAndResumeGivesTheRestBack) {
  const int ann = Join("Ann");
  Join("Bob");
  ASSERT_EQ(room.Start(now), "");
  ASSERT_EQ(room.Pause(now + 3'000), "");
  EXPECT_EQ(room.Answer(ann, 0, 2, now + 4'000), "paused");
  // With no deadline the caller has nothing to wait for, and the late tick below leaves the
  // question open.
  EXPECT_FALSE(room.NextDeadline().has_value());
  room.Tick(now + 60'000);
  EXPECT_EQ(room.CurrentPhase(), Phase::Question);
  ASSERT_EQ(room.Resume(now + 60'000), "");
  room.TakeOutbox();
  // Three of the twenty seconds had run at the pause, so 17 remain from the moment of resuming.
  EXPECT_EQ(room.NextDeadline(), now + 60'000 + 17'000);
  EXPECT_EQ(room.Answer(ann, 0, 2, now + 60'500), "");
  EXPECT_EQ(room.ScoreOf(ann), 0);  // scored at the reveal
  room.Tick(now + 77'000);
  EXPECT_EQ(room.ScoreOf(ann), 170);  // 3.5 s of countdown had run: 17 whole seconds left
}

TEST_F(RoomTest, SkipMovesThroughQuestionsToThePodiumWithSharedPlacesForTies) {
  const int ann = Join("Ann"), bob = Join("Bob"), cy = Join("Cy");
  ASSERT_EQ(room.Start(now), "");
  room.Answer(ann, 0, 2, now + 500);
  room.Answer(bob, 0, 2, now + 500);
  room.Answer(cy, 0, 0, now + 500);
  // All three have answered, so the room is already in the reveal and this first skip leaves it.
  ASSERT_EQ(room.Skip(now + 1'000), "");  // reveal -> question 2
  ASSERT_EQ(room.Skip(now + 2'000), "");  // question 2 -> reveal, nobody answered
  // Opens question 3; the next skip closes it unanswered.
  ASSERT_EQ(room.Skip(now + 3'000), "");
  ASSERT_EQ(room.Skip(now + 4'000), "");
  ASSERT_EQ(room.Skip(now + 5'000), "");  // the last reveal -> podium
  EXPECT_EQ(room.CurrentPhase(), Phase::Podium);
  EXPECT_EQ(room.Skip(now + 6'000), "nothing-to-skip");
  const auto podium = LastOfType(room.TakeOutbox(), "podium", Outgoing::To::Host);
  ASSERT_EQ(podium["table"].size(), 3u);
  EXPECT_EQ(podium["table"][0]["place"], 1);
  EXPECT_EQ(podium["table"][1]["place"], 1);
  // Ann and Bob share first place, so second is left out and Cy is third.
  EXPECT_EQ(podium["table"][2]["place"], 3);
  EXPECT_EQ(podium["table"][2]["name"], "Cy");
}

TEST_F(RoomTest, TheHostCanRemoveAPlayerWhoseTokenThenStopsWorking) {
  const int ann = Join("Ann");
  Join("Bob");
  ASSERT_EQ(room.Start(now), "");
  ASSERT_EQ(room.Remove(ann, now + 100), "");
  const auto out = room.TakeOutbox();
  // The notice is addressed to Ann alone, and after it her player number is no longer known to the
  // room.
  EXPECT_EQ(LastOfType(out, "closed", Outgoing::To::Player, ann)["reason"], "removed");
  EXPECT_EQ(room.Answer(ann, 0, 2, now + 200), "unknown-player");
  EXPECT_EQ(room.Rejoin("token-Ann", now + 300).error, "removed");
}

TEST_F(RoomTest, NamesAreCleanedAndMadeUniqueAndAFullRoomRefuses) {
  Room small{"ACDEFG", ThreeQuestions(), RoomSettings{.maxPlayers = 3}};
  EXPECT_EQ(small.Join("Sam", "t1", now).name, "Sam");
  // Names are compared without regard to case, but each keeps its own spelling and gets the next
  // free number.
  EXPECT_EQ(small.Join("sam", "t2", now).name, "sam 2");
  // The invisible direction mark and zero-width space are stripped before the comparison, so they
  // cannot make a taken name look new.
  EXPECT_EQ(small.Join("\u202Esam\u200B", "t3", now).name, "sam 3");
  EXPECT_EQ(small.Join("Zed", "t4", now).error, "room-full");
  // Nothing visible is left once the zero-width space, blank and control character are gone.
  EXPECT_EQ(room.Join("\u200B \x07", "t5", now).error, "bad-name");
}

TEST_F(RoomTest, ClosingTheRoomTellsEveryPlayer) {
  Join("Ann");
  room.TakeOutbox();
  room.Close("host-left");
  const auto out = room.TakeOutbox();
  EXPECT_EQ(LastOfType(out, "closed", Outgoing::To::AllPlayers)["reason"], "host-left");
  // A closed room stays closed to newcomers, even with places free.
  EXPECT_EQ(room.Join("Late", "t", now).error, "room-closed");
}

}  // namespace
}  // namespace trivium::party
