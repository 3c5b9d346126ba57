/*
 * Runs one party as a state machine: lobby, then question and reveal in turn, then the podium,
 * with closing possible from any phase. It reads no clock and sends nothing itself: callers pass
 * the time in, and messages gather in an outbox until TakeOutbox. Tick has to be called regularly,
 * since it ends phases on time, drops lapsed players and sends lobby news. Each player owns a
 * QuizRound that does the scoring, while the room holds the shared question index and phase start.
 * Requests return an empty string on success, or a reason code.
 */
#include "party/room.h"

#include <algorithm>

#include "party/player_name.h"

namespace trivium::party {

using nlohmann::json;

namespace {
Room::JoinResult Refused(std::string why) { return {0, {}, {}, std::move(why)}; }
}  // namespace

Room::Room(std::string code, std::vector<PartyQuestion> questions, RoomSettings settings)
    : code_(std::move(code)), questions_(std::move(questions)), settings_(settings) {
  // The rounds judge Velmora records, so each question is converted once here. The choices keep
  // their order, which lets the index a phone sends be used directly as the index the round
  // judges.
  for (const PartyQuestion& q : questions_) {
    Velmora record{q.text, {}, std::string()};
    for (std::size_t i = 0; i < q.choices.size(); ++i)
      record.Answer.push_back({q.choices[i], static_cast<int>(i) == q.correct});
    records_.push_back(std::move(record));
  }
}

Room::JoinResult Room::Join(std::string_view typedName, std::string token, Millis now) {
  // Lapsed players go first, so that their seats and names are free before the room is checked for
  // space and the new name for duplicates.
  DropLapsed(now);
  JoinResult result;
  if (phase_ == Phase::Closed) return Refused("room-closed");
  if (phase_ == Phase::Podium) return Refused("game-over");
  if (players_.size() >= settings_.maxPlayers) return Refused("room-full");
  const auto clean = CleanPlayerName(typedName);
  if (!clean) return Refused("bad-name");
  std::set<std::string> taken;
  for (const auto& [id, p] : players_) taken.insert(NameKey(p.name));
  Player player;
  player.token = std::move(token);
  player.name = UniqueName(*clean, taken);
  // A party has no lives: every player plays every question.
  player.round.TimerAmount = static_cast<float>(settings_.questionSeconds);
  // One life more than there are questions: with 10 questions a player has 11, so missing all ten
  // still leaves one.
  player.round.LivesCount = static_cast<int>(questions_.size()) + 1;
  player.round.Questions = records_;
  player.round.AvailableLives = player.round.LivesCount;
  player.round.EnterScreen(Screen::Question);
  // A player who joins during a question can answer it, on the clock that is already running. One
  // who joins during a reveal waits for the next OpenQuestion.
  if (phase_ == Phase::Question) OpenFor(player.round);
  result.player = nextPlayer_++;
  result.token = player.token;
  result.name = player.name;
  players_.emplace(result.player, std::move(player));
  Send(
      Outgoing::To::Player, result.player,
      {{"type", "joined"}, {"player", result.player}, {"token", result.token}, {"name", result.name}, {"room", code_}});
  SendLobby();
  if (phase_ == Phase::Question) Send(Outgoing::To::Player, result.player, QuestionMessage(now));
  return result;
}

Room::JoinResult Room::Rejoin(std::string_view token, Millis now) {
  DropLapsed(now);
  const auto id = PlayerOf(token);
  // DropLapsed notes the tokens it drops, so a player who returns after the grace time is told
  // "removed", not "unknown-player".
  if (!id) return Refused(removedTokens_.count(std::string(token)) ? "removed" : "unknown-player");
  Player& player = players_.at(*id);
  player.connected = true;
  Send(Outgoing::To::Player, *id,
       {{"type", "joined"},
        {"player", *id},
        {"token", player.token},
        {"name", player.name},
        {"room", code_},
        {"score", player.score},
        {"place", PlaceOf(*id)}});
  SendLobby();
  if (phase_ == Phase::Question) {
    json question = QuestionMessage(now);
    // Tells a returning phone which choice it already sent, since Answer will refuse a second one.
    if (player.choices.count(question_)) question["locked"] = player.choices.at(question_);
    Send(Outgoing::To::Player, *id, std::move(question));
  }
  return {*id, player.token, player.name, {}};
}

void Room::Disconnected(int player, Millis now) {
  auto it = players_.find(player);
  // A repeated report for a player already marked as gone is ignored, so it cannot restart the
  // grace time.
  if (it == players_.end() || !it->second.connected) return;
  it->second.connected = false;
  it->second.disconnectedAt = now;
  SendLobby();
}

std::optional<int> Room::PlayerOf(std::string_view token) const {
  for (const auto& [id, p] : players_) {
    if (p.token == token) return id;
  }
  return std::nullopt;
}

// Gives back half the measured round trip, up to the cap, then counts whole seconds gone. With 20
// seconds, a round trip of 300 ms and an answer after 5100 ms, 4950 ms count as 4 seconds and 16
// are left; without the allowance it would be 15.
int Room::SecondsLeft(const Player& player, Millis now) const {
  const Millis allowance = std::min(player.roundTrip / 2, settings_.maxLatencyAllowance);
  const Millis elapsed = std::max<Millis>(0, now - phaseStart_ - allowance);
  const int left = settings_.questionSeconds - static_cast<int>(elapsed / 1000);
  return std::clamp(left, 0, settings_.questionSeconds);
}

std::string Room::Answer(int player, int index, int choice, Millis now) {
  auto it = players_.find(player);
  if (it == players_.end()) return "unknown-player";
  // The index check turns away an answer to an earlier question that arrives after the next one
  // has opened.
  if (phase_ != Phase::Question || index != question_) return "not-open";
  if (Paused()) return "paused";
  // The deadline itself has no latency allowance and is the same instant at which Tick reveals;
  // the allowance affects only the points.
  if (now >= phaseStart_ + settings_.questionSeconds * 1000LL) return "too-late";
  Player& p = it->second;
  if (p.choices.count(index)) return "already-answered";
  const PartyQuestion& q = questions_[static_cast<std::size_t>(question_)];
  if (choice < 0 || choice >= static_cast<int>(q.choices.size())) return "bad-choice";
  p.choices[index] = choice;
  // The single-player rule, judged by the round: ten points for every whole second still
  // on the clock, as this player's time has it.
  p.round.TimeLeft = static_cast<float>(SecondsLeft(p, now));
  // The points wait in lastPoints and the visible score stays as it was until Reveal, so a
  // standing sent meanwhile does not give away whether the answer was right. The reply below
  // confirms only the choice.
  p.lastPoints = p.round.CanJudge() ? static_cast<int>(p.round.JudgePress(choice, prefs_).points) : 0;
  Send(Outgoing::To::Player, player, {{"type", "locked"}, {"question", index}, {"choice", choice}});
  Send(Outgoing::To::Host, 0,
       {{"type", "answered"},
        {"question", index},
        {"count", std::count_if(players_.begin(), players_.end(),
                                [&](const auto& e) { return e.second.choices.count(index) > 0; })}});
  // Disconnected players are not waited for; the question closes early once all the connected ones
  // have answered.
  const bool everyoneIn = std::all_of(players_.begin(), players_.end(), [&](const auto& e) {
    return !e.second.connected || e.second.choices.count(index) > 0;
  });
  if (everyoneIn) Reveal(now);
  return {};
}

void Room::MeasuredRoundTrip(int player, Millis roundTrip) {
  // A negative measurement becomes zero, as a negative allowance would take time away from the
  // player.
  auto it = players_.find(player);
  if (it != players_.end()) it->second.roundTrip = std::max<Millis>(0, roundTrip);
}

std::string Room::Start(Millis now) {
  if (phase_ != Phase::Lobby) return "already-started";
  if (players_.empty()) return "no-players";
  if (questions_.empty()) return "no-questions";
  OpenQuestion(now);
  return {};
}

std::string Room::Skip(Millis now) {
  if (Paused()) return "paused";
  if (phase_ == Phase::Question) {
    Reveal(now);
  } else if (phase_ == Phase::Reveal) {
    if (question_ + 1 < static_cast<int>(questions_.size())) OpenQuestion(now);
    else Podium();
  } else {
    return "nothing-to-skip";
  }
  return {};
}

std::string Room::Pause(Millis now) {
  if (phase_ != Phase::Question && phase_ != Phase::Reveal) return "not-running";
  if (Paused()) return "paused";
  pausedAt_ = now;
  Send(Outgoing::To::AllPlayers, 0, {{"type", "paused"}});
  Send(Outgoing::To::Host, 0, {{"type", "paused"}});
  return {};
}

std::string Room::Resume(Millis now) {
  if (!Paused()) return "not-paused";
  // Moves the phase start forward by the length of the pause. A phase begun at 1000, paused at
  // 6000 and resumed at 16000 now starts at 11000, so 5 seconds have still gone by.
  phaseStart_ += now - *pausedAt_;
  pausedAt_.reset();
  if (phase_ == Phase::Question) {
    for (const auto& [id, p] : players_) {
      // The question is sent again because its remaining time lets each screen set its countdown
      // afresh; a reveal needs only the word to go on.
      json question = QuestionMessage(now);
      if (p.choices.count(question_)) question["locked"] = p.choices.at(question_);
      Send(Outgoing::To::Player, id, std::move(question));
    }
    Send(Outgoing::To::Host, 0, QuestionMessage(now));
  } else {
    Send(Outgoing::To::AllPlayers, 0, {{"type", "resumed"}});
    Send(Outgoing::To::Host, 0, {{"type", "resumed"}});
  }
  return {};
}

std::string Room::Remove(int player, Millis now) {
  auto it = players_.find(player);
  if (it == players_.end()) return "unknown-player";
  Send(Outgoing::To::Player, player, {{"type", "closed"}, {"reason", "removed"}});
  // Remembered so that Rejoin with this token answers "removed".
  removedTokens_.insert(it->second.token);
  players_.erase(it);
  SendLobby();
  // The player removed may have been the last one awaited. The check for an empty room matters
  // because all_of is true for no players and would reveal to nobody.
  if (phase_ == Phase::Question && !players_.empty()) {
    const bool everyoneIn = std::all_of(players_.begin(), players_.end(), [&](const auto& e) {
      return !e.second.connected || e.second.choices.count(question_) > 0;
    });
    if (everyoneIn) Reveal(now);
  }
  return {};
}

void Room::Close(const std::string& reason) {
  if (phase_ == Phase::Closed) return;
  phase_ = Phase::Closed;
  Send(Outgoing::To::AllPlayers, 0, {{"type", "closed"}, {"reason", reason}});
}

void Room::Tick(Millis now) {
  // Dropping comes before the lobby news, so that the list can already show who left. Both run
  // even while paused; only the phase deadlines below stand still.
  DropLapsed(now);
  TellLobby(now);
  if (Paused()) return;
  if (phase_ == Phase::Question && now >= phaseStart_ + settings_.questionSeconds * 1000LL) {
    Reveal(now);
  } else if (phase_ == Phase::Reveal && now >= phaseStart_ + settings_.revealSeconds * 1000LL) {
    if (question_ + 1 < static_cast<int>(questions_.size())) OpenQuestion(now);
    else Podium();
  }
}

// The next moment at which Tick has a phase to end or a player to drop, or nothing if neither is
// pending. Grace times count during a pause too, just as DropLapsed applies them.
std::optional<Millis> Room::NextDeadline() const {
  std::optional<Millis> next;
  auto consider = [&](Millis t) { next = next ? std::min(*next, t) : t; };
  if (!Paused()) {
    if (phase_ == Phase::Question) consider(phaseStart_ + settings_.questionSeconds * 1000LL);
    if (phase_ == Phase::Reveal) consider(phaseStart_ + settings_.revealSeconds * 1000LL);
  }
  for (const auto& [id, p] : players_) {
    if (!p.connected) consider(p.disconnectedAt + settings_.reconnectGrace);
  }
  return next;
}

void Room::TellLobby(Millis now) {
  // However many joined since it was last told, the lobby is told at most every tenth of a
  // second: the host gets the names, the phones only how many (a room of 500 filling up
  // would otherwise send 500 lists of 500 names).
  if (lobbyChanged_ && now - lobbyToldAt_ >= 100) {
    lobbyChanged_ = false;
    lobbyToldAt_ = now;
    outbox_.push_back({Outgoing::To::Host, 0, LobbyMessage()});
    outbox_.back().message["v"] = 1;
    if (phase_ == Phase::Lobby) {
      Send(Outgoing::To::AllPlayers, 0, {{"type", "lobby"}, {"room", code_}, {"count", players_.size()}});
    }
  }
}

// Hands over the waiting messages in the order they were queued and leaves the outbox empty, so
// each is taken once.
std::vector<Outgoing> Room::TakeOutbox() {
  std::vector<Outgoing> out;
  out.swap(outbox_);
  return out;
}

std::vector<Room::Standing> Room::Table() const {
  std::vector<Standing> table;
  for (const auto& [id, p] : players_) table.push_back({id, p.name, p.score, p.round.tally.rights, p.connected});
  // Ties keep the order of joining, so places never swap between two equal scores.
  std::stable_sort(table.begin(), table.end(), [](const Standing& a, const Standing& b) { return a.score > b.score; });
  return table;
}

int Room::ScoreOf(int player) const {
  auto it = players_.find(player);
  return it == players_.end() ? 0 : it->second.score;
}

// Scores of 300, 200, 200 and 100 give places 1, 2, 2 and 4. An unknown player is ranked as having
// 0 points.
int Room::PlaceOf(int player) const {
  const int score = ScoreOf(player);
  // Equal scores share a place: one more than the number of players strictly ahead.
  return 1 + static_cast<int>(std::count_if(players_.begin(), players_.end(),
                                            [&](const auto& e) { return e.second.score > score; }));
}

// Ranks as PlaceOf does, but for everyone from a single sorted table, which spares a count over
// all players for each one. Starting last at -1 lets a leading score of 0 still take place 1.
std::map<int, int> Room::Places() const {
  std::map<int, int> places;
  int place = 0, seen = 0, last = -1;
  for (const Standing& s : Table()) {
    ++seen;
    if (s.score != last) place = seen;
    last = s.score;
    places[s.player] = place;
  }
  return places;
}

void Room::OpenFor(QuizRound& round) const {
  round.CurrentQuestion = question_;
  round.AnswersAvailable = records_[static_cast<std::size_t>(question_)].Answer;  // every screen's order
  round.Open();
  round.ResetCountdown();
}

// Callers must make sure that another question exists, since the index moves on unchecked. The
// phase start is set before the messages are built, because their remaining time is worked out
// from it.
void Room::OpenQuestion(Millis now) {
  ++question_;
  phase_ = Phase::Question;
  phaseStart_ = now;
  for (auto& [id, p] : players_) OpenFor(p.round);
  Send(Outgoing::To::AllPlayers, 0, QuestionMessage(now));
  Send(Outgoing::To::Host, 0, QuestionMessage(now));
}

void Room::Reveal(Millis now) {
  const PartyQuestion& q = questions_[static_cast<std::size_t>(question_)];
  std::vector<int> counts(q.choices.size(), 0);
  std::map<int, int> earned;
  // This loop settles every player's score before any table is built, since places depend on all
  // the scores. Only then can the second loop tell each phone its place.
  for (auto& [id, p] : players_) {
    const auto chosen = p.choices.find(question_);
    const bool answered = chosen != p.choices.end();
    if (answered) ++counts[static_cast<std::size_t>(chosen->second)];
    if (!answered && p.round.CanJudge()) {
      p.round.TimeLeft = 0;
      p.round.JudgeTimeOut(prefs_);  // no answer: judged as the countdown's end
    }
    // Taken out and reset here, so that a player who does not answer the next question does not
    // carry these points into it.
    const int points = p.lastPoints;
    p.score = static_cast<int>(p.round.scoreCount);
    p.lastPoints = 0;
    earned[id] = points;
  }
  phase_ = Phase::Reveal;
  // Restarts the phase clock, so revealSeconds counts from here whether the question ran out, was
  // skipped or closed early.
  phaseStart_ = now;
  json top = json::array();
  const auto table = Table();
  for (std::size_t i = 0; i < table.size() && i < 5; ++i) {
    top.push_back({{"name", table[i].name}, {"score", table[i].score}});
  }
  Send(Outgoing::To::Host, 0,
       {{"type", "reveal"},
        {"question", question_},
        {"correct", q.correct},
        {"counts", counts},
        {"top", top},
        {"last", question_ + 1 == static_cast<int>(questions_.size())}});
  const auto places = Places();
  for (const auto& [id, p] : players_) {
    const auto chosen = p.choices.find(question_);
    json result = {{"type", "result"}, {"question", question_},  {"correct", q.correct},
                   {"score", p.score}, {"place", places.at(id)}, {"players", players_.size()}};
    // A player who did not answer gets neither field, which sets a missed question apart from an
    // answer worth 0 points.
    if (chosen != p.choices.end()) {
      result["choice"] = chosen->second;
      result["points"] = earned[id];
    }
    Send(Outgoing::To::Player, id, std::move(result));
  }
}

// Ends the game: the host gets the full table, each phone only its own line. After this, Join
// refuses newcomers, and Tick and Skip no longer move the phase.
void Room::Podium() {
  phase_ = Phase::Podium;
  json table = json::array();
  int place = 0, lastScore = -1, seen = 0;
  for (const Standing& s : Table()) {
    ++seen;
    if (s.score != lastScore) place = seen;
    lastScore = s.score;
    table.push_back({{"place", place}, {"name", s.name}, {"score", s.score}, {"right", s.right}});
  }
  Send(Outgoing::To::Host, 0, {{"type", "podium"}, {"table", table}, {"questions", questions_.size()}});
  const auto places = Places();
  for (const auto& [id, p] : players_) {
    Send(Outgoing::To::Player, id,
         {{"type", "podium"},
          {"place", places.at(id)},
          {"score", p.score},
          {"right", p.round.tally.rights},
          {"questions", questions_.size()},
          {"players", players_.size()}});
  }
}

void Room::DropLapsed(Millis now) {
  bool dropped = false;
  for (auto it = players_.begin(); it != players_.end();) {
    // Includes the exact end of the grace time, so a Tick at the moment NextDeadline names does
    // drop the player.
    if (!it->second.connected && now - it->second.disconnectedAt >= settings_.reconnectGrace) {
      removedTokens_.insert(it->second.token);
      it = players_.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  if (dropped) SendLobby();
}

json Room::LobbyMessage() const {
  json names = json::array();
  for (const auto& [id, p] : players_) names.push_back({{"player", id}, {"name", p.name}, {"connected", p.connected}});
  return {{"type", "lobby"}, {"room", code_}, {"players", names}};
}

// Needs an open question, as the index is used unchecked. The right answer is left out, and during
// a pause the time left is measured from when the pause began, so it does not shrink.
json Room::QuestionMessage(Millis now) const {
  const PartyQuestion& q = questions_[static_cast<std::size_t>(question_)];
  const Millis left =
      std::max<Millis>(0, phaseStart_ + settings_.questionSeconds * 1000LL - (Paused() ? *pausedAt_ : now));
  return {
      {"type", "question"},   {"question", question_},  {"count", questions_.size()},           {"text", q.text},
      {"choices", q.choices}, {"category", q.category}, {"seconds", settings_.questionSeconds}, {"remainingMs", left}};
}

// Only marks the change; TellLobby sends it from a later Tick, so many joins end up in one
// message.
void Room::SendLobby() { lobbyChanged_ = true; }

void Room::Send(Outgoing::To to, int player, json message) {
  message["v"] = 1;
  outbox_.push_back({to, player, std::move(message)});
}

}  // namespace trivium::party
