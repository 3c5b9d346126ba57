#include <algorithm>

#include "platform/posix/regular_file.h"
#include "support/sim/sim_host.h"

// Scripted transfers finish on the unscaled clock, in the Poll of the first frame whose
// time has reached the request plus the scripted delay, never inside Get(): the game
// must cope with a download that is not done in the frame it asked for it.

namespace trivium::sim {

struct SimDownloader::Pending final : Download {
  SimDownloader* owner = nullptr;
  Response response;
  double due = 0;
  double transportGivesUp = 0;  // 0: a local file, no transport
  long transportSeconds = 0;
  bool finished = false;
  bool discarded = false;
  std::optional<std::string> error;
  std::string body;
  std::vector<std::uint8_t> bytes;

  bool IsDone() const override { return finished && !error; }
  std::optional<std::string> Error() const override { return error; }
  std::string Text() const override { return IsDone() ? body : std::string(); }
  const std::vector<std::uint8_t>& Bytes() const override { return bytes; }
  void Discard() override {
    if (discarded) return;
    discarded = true;
    ++owner->discards_;
    if (!finished) {
      finished = true;
      error = "aborted";
    }
  }
  bool Waiting() const { return !finished && !discarded && !response.never; }
  bool SilentPast(double now) const {
    if (finished || discarded || transportGivesUp <= 0) return false;
    const bool answered = !response.never && now + GameClock::kEpsilon >= due;
    return !answered && now + GameClock::kEpsilon >= transportGivesUp;
  }
  void Finish() {
    finished = true;
    if (response.error) {
      error = response.error;
      return;
    }
    body = response.body.value_or("");
    bytes.assign(body.begin(), body.end());
  }
};

void SimDownloader::Script(const std::string& address, Response response) {
  scripts_[address].push_back(std::move(response));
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
    pending->response = script->second[std::min(used, script->second.size() - 1)];
    ++used;
  } else if (address.rfind("file:///", 0) == 0) {
    // Local files load as the real downloader loads them: regular files only, capped.
    auto bytes = ReadRegularFile(address.substr(7), DownloadLimits{}.maxBytes);
    if (bytes) {
      pending->response.body = std::string(bytes->begin(), bytes->end());
    } else {
      pending->response.error = "cannot read " + address.substr(7) + ": " + bytes.ErrorText();
    }
  } else {
    pending->response.error = "no scripted response for " + address;
  }
  pending->due = clock_.UnscaledTime() + pending->response.delaySeconds;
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
