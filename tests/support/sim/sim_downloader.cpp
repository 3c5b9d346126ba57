#include <algorithm>

#include "platform/posix/regular_file.h"
#include "support/sim/sim_host.h"

// Scripted transfers finish on the unscaled clock, in the Poll of the first frame whose
// time has reached the request plus the scripted delay, never inside Get(): the game
// must cope with a download that is not done in the frame it asked for it.

namespace trivium::sim {

namespace {
const std::vector<std::uint8_t> kNoBytes;
}

// A scripted body is kept once, as bytes, and shared by every download that returns it: a
// test's large bank costs the frames that request and finish it no copy of its own.
std::shared_ptr<const std::vector<std::uint8_t>> SimDownloader::Scripted::BytesOf(const Response& r) {
  if (!r.body) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(r.body->begin(), r.body->end());
}

struct SimDownloader::Pending final : Download {
  SimDownloader* owner = nullptr;
  double delaySeconds = 0;
  std::optional<std::string> scriptedError;
  bool never = false;
  std::shared_ptr<const std::vector<std::uint8_t>> scriptedBytes;  // null: an empty body
  double due = 0;
  double transportGivesUp = 0;  // 0: a local file, no transport
  long transportSeconds = 0;
  bool finished = false;
  bool discarded = false;
  std::optional<std::string> error;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // set once done

  bool IsDone() const override { return finished && !error; }
  std::optional<std::string> Error() const override { return error; }
  std::string Text() const override {
    const auto& body = Bytes();
    return IsDone() ? std::string(body.begin(), body.end()) : std::string();
  }
  const std::vector<std::uint8_t>& Bytes() const override { return bytes ? *bytes : kNoBytes; }
  void Discard() override {
    if (discarded) return;
    discarded = true;
    ++owner->discards_;
    if (!finished) {
      finished = true;
      error = "aborted";
    }
  }
  bool Waiting() const { return !finished && !discarded && !never; }
  bool SilentPast(double now) const {
    if (finished || discarded || transportGivesUp <= 0) return false;
    const bool answered = !never && now + GameClock::kEpsilon >= due;
    return !answered && now + GameClock::kEpsilon >= transportGivesUp;
  }
  void Take(const Response& r, std::shared_ptr<const std::vector<std::uint8_t>> body) {
    delaySeconds = r.delaySeconds;
    scriptedError = r.error;
    never = r.never;
    scriptedBytes = std::move(body);
  }
  void Finish() {
    finished = true;
    if (scriptedError) {
      error = scriptedError;
      return;
    }
    bytes = scriptedBytes;
  }
};

void SimDownloader::Script(const std::string& address, Response response) {
  auto bytes = Scripted::BytesOf(response);
  response.body.reset();
  scripts_[address].push_back(Scripted{std::move(response), std::move(bytes)});
}

void SimDownloader::ScriptBytes(const std::string& address, std::vector<std::uint8_t> bytes, double delaySeconds) {
  Response r;
  r.delaySeconds = delaySeconds;
  r.body = std::string(bytes.begin(), bytes.end());
  Script(address, std::move(r));
}

std::shared_ptr<Download> SimDownloader::Get(const std::string& address, int waitSeconds) {
  requests_.push_back(address);
  waits_.push_back(waitSeconds);
  auto pending = std::make_shared<Pending>();
  pending->owner = this;

  auto script = scripts_.find(address);
  if (script != scripts_.end() && !script->second.empty()) {
    std::size_t& used = used_[address];
    const Scripted& scripted = script->second[std::min(used, script->second.size() - 1)];
    pending->Take(scripted.response, scripted.bytes);
    ++used;
  } else if (address.rfind("file:///", 0) == 0) {
    // Local files load as the real downloader loads them: regular files only, capped.
    auto bytes = ReadRegularFile(address.substr(7), DownloadLimits{}.maxBytes);
    if (bytes) {
      pending->scriptedBytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes.Value()));
    } else {
      pending->scriptedError = "cannot read " + address.substr(7) + ": " + bytes.ErrorText();
    }
  } else {
    pending->scriptedError = "no scripted response for " + address;
  }
  pending->due = clock_.UnscaledTime() + pending->delaySeconds;
  if (address.rfind("file:///", 0) != 0) {
    pending->transportSeconds = TransportTimeoutsFor(limits_, waitSeconds).lowSpeedSeconds;
    pending->transportGivesUp = clock_.UnscaledTime() + static_cast<double>(pending->transportSeconds);
  }
  live_.push_back(pending);
  return pending;
}

void SimDownloader::Poll() {
  const double now = clock_.UnscaledTime();
  for (auto& weak : live_) {
    auto pending = weak.lock();
    if (!pending) continue;
    if (pending->SilentPast(now)) {
      pending->finished = true;
      pending->error = "timed out: nothing received for " + std::to_string(pending->transportSeconds) + " seconds";
      ++transportTimeOuts_;
    } else if (pending->Waiting() && now + GameClock::kEpsilon >= pending->due) {
      pending->Finish();
    }
  }
  std::erase_if(live_, [](const std::weak_ptr<Pending>& weak) {
    auto pending = weak.lock();
    return !pending || pending->finished || pending->discarded;
  });
}

bool SimDownloader::HasPending() const {
  for (const auto& weak : live_) {
    auto pending = weak.lock();
    if (pending && pending->Waiting()) return true;
  }
  return false;
}

int SimDownloader::RequestCount(const std::string& address) const {
  return static_cast<int>(std::count(requests_.begin(), requests_.end(), address));
}

}  // namespace trivium::sim
