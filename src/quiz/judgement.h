#pragma once
// What the feedback of the game screen needs to know about each judged question: how it was
// judged, which button was pressed and what it earned, and the running tally of the game.
// The controller publishes each judgement at the moment it is made, so an effect shows in
// the very frame of the press or the time-out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trivium {

enum class JudgementKind { Right, Wrong, TimeOut };

struct Judgement {
  JudgementKind kind = JudgementKind::Right;
  int button = -1;          // the pressed button (0 to 3), -1 at a time-out
  int rightButton = -1;     // the button of the right answer
  float points = 0;         // what the judgement added to the score
  std::string rightAnswer;  // the text of the right answer
  // The judged question as it was shown: its text, its choices in shown order and its
  // picture ("" for a text question), for whoever keeps the questions a player missed.
  std::string question;
  std::vector<std::string> choices;
  std::string picture;
  std::string explanation{};  // why it is right, from the question's <Explanation>; empty without one
  // Published a second time when the random game offers to go on after this judgement.
  bool offer = false;
};

// Right answers, judged questions and streaks of one game; a new game starts it afresh.
struct GameTally {
  int rights = 0;
  int judged = 0;
  int streak = 0;      // right answers in a row, up to the last judgement
  int bestStreak = 0;  // the longest streak of this game

  void Add(JudgementKind kind) {
    ++judged;
    if (kind == JudgementKind::Right) {
      ++rights;
      ++streak;
      if (streak > bestStreak) bestStreak = streak;
    } else {
      streak = 0;
    }
  }
};

// Listeners of the judgements; a listener whose owner is gone is skipped and dropped.
class JudgementFeed {
 public:
  using Listener = std::function<void(const Judgement&)>;
  void Listen(std::weak_ptr<bool> ownerAlive, Listener listener) {
    listeners_.push_back({std::move(ownerAlive), std::move(listener)});
  }
  void Publish(const Judgement& judgement) {
    std::erase_if(listeners_, [](const Entry& e) {
      auto alive = e.alive.lock();
      return !alive || !*alive;
    });
    // A copy: a listener may add another while it runs.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) entry.listener(judgement);
  }

 private:
  struct Entry {
    std::weak_ptr<bool> alive;
    Listener listener;
  };
  std::vector<Entry> listeners_;
};

}  // namespace trivium
