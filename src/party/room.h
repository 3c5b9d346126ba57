#pragma once
// One party room: the host's screen and every phone in it. The room is the only judge:
// it deals the questions, times them on its own clock and scores every answer, so a phone
// only ever says "my choice for the question I was shown". It knows no network: the
// server feeds it what clients said, with the time, and sends what it puts in its outbox.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/services/prefs.h"
#include "quiz/quiz_round.h"

namespace trivium::party {

using Millis = std::int64_t;  // the server's steady clock

struct PartyQuestion {
  std::string text;
  std::vector<std::string> choices;  // two or four, in the order every screen shows them
  int correct = 0;                   // index into choices
  std::string category;
};

struct RoomSettings {
  int questionSeconds = 20;  // the countdown of one question
  int revealSeconds = 8;     // the right answer and the top five stay up this long
  std::size_t maxPlayers = 500;
  Millis reconnectGrace = 60'000;  // a dropped phone keeps its place this long
  Millis maxLatencyAllowance = 250;
};

// Who a message is for.
struct Outgoing {
  enum class To { Host, Player, AllPlayers } to = To::Host;
  int player = 0;  // with To::Player
  nlohmann::json message;
};

enum class Phase { Lobby, Question, Reveal, Podium, Closed };

class Room {
 public:
  Room(std::string code, std::vector<PartyQuestion> questions, RoomSettings settings);

  const std::string& Code() const { return code_; }
  Phase CurrentPhase() const { return phase_; }
  bool Paused() const { return pausedAt_.has_value(); }
  int QuestionIndex() const { return question_; }
  std::size_t PlayerCount() const { return players_.size(); }

  struct JoinResult {
    int player = 0;
    std::string token;  // the phone's proof that it is this player, for answers and rejoins
    std::string name;   // as the room shows it (cleaned, made unique)
    std::string error;  // non-empty when refused
  };
  // `token` is made by the caller from a secure source; the room only compares it.
  JoinResult Join(std::string_view typedName, std::string token, Millis now);
  // A phone that lost its connection and comes back with its token.
  JoinResult Rejoin(std::string_view token, Millis now);
  void Disconnected(int player, Millis now);
  // The player whose token this is, if any.
  std::optional<int> PlayerOf(std::string_view token) const;

  // An answer for question `index`: empty when taken, else why not. `roundTrip` is the
  // phone's last measured round trip; half of it, at most the allowance, is taken off its
  // time, since the question reached the phone that much after the room sent it.
  std::string Answer(int player, int index, int choice, Millis now);
  void MeasuredRoundTrip(int player, Millis roundTrip);

  // The host's controls. Each returns why not, or empty.
  std::string Start(Millis now);
  std::string Skip(Millis now);  // ends the open question now, or moves on from the reveal
  std::string Pause(Millis now);
  std::string Resume(Millis now);
  std::string Remove(int player, Millis now);
  void Close(const std::string& reason);

  // Moves the room on when a deadline has passed, and tells the lobby who is in.
  void Tick(Millis now);
  // The moment Tick next has something to do, if any.
  std::optional<Millis> NextDeadline() const;

  std::vector<Outgoing> TakeOutbox();

  // The standings, best first: name, score, right answers.
  struct Standing {
    int player = 0;
    std::string name;
    int score = 0;
    int right = 0;
    bool connected = true;
  };
  std::vector<Standing> Table() const;
  int ScoreOf(int player) const;

 private:
  // Each player plays the single-player game's round: its countdown bonus and its
  // judgement, with the player's own time on the room's clock as the seconds left.
  struct Player {
    std::string token;
    std::string name;
    QuizRound round;
    int score = 0;  // as the table shows it: what the round earned up to the last reveal
    bool connected = true;
    Millis disconnectedAt = 0;
    Millis roundTrip = 0;
    std::map<int, int> choices;  // question -> choice, for the questions answered
    int lastPoints = 0;          // what the open question earned, told at its reveal
  };

  void OpenFor(QuizRound& round) const;
  void OpenQuestion(Millis now);
  void Reveal(Millis now);
  void Podium();
  void DropLapsed(Millis now);
  int SecondsLeft(const Player& player, Millis now) const;
  int PlaceOf(int player) const;
  std::map<int, int> Places() const;  // every player's place, from one sort
  nlohmann::json LobbyMessage() const;
  nlohmann::json QuestionMessage(Millis now) const;
  void SendLobby();
  void TellLobby(Millis now);
  void Send(Outgoing::To to, int player, nlohmann::json message);

  std::string code_;
  std::vector<PartyQuestion> questions_;
  std::vector<Velmora> records_;  // the same questions as the rounds read them
  RoomSettings settings_;
  // The rounds keep their level and right-answer counts here; a party stores nothing.
  MemoryPreferenceStore prefs_;
  Phase phase_ = Phase::Lobby;
  int question_ = -1;
  Millis phaseStart_ = 0;  // when the open question or reveal began, pauses excluded
  std::optional<Millis> pausedAt_;
  int nextPlayer_ = 1;
  std::map<int, Player> players_;
  std::set<std::string> removedTokens_;
  std::vector<Outgoing> outbox_;
  bool lobbyChanged_ = false;  // someone came or went since the lobby was last told
  Millis lobbyToldAt_ = -1'000'000;
};

}  // namespace trivium::party
