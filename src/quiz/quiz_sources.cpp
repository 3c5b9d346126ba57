// Question banks that come from the web, and the pictures of such banks. Downloads are
// only polled, once a second of game time, so a bank or picture that is slow to come
// costs the frame loop nothing; what the player sees of a failure is the error panel,
// the built-in copy, or the picture error panel with its retry button.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/clock.h"
#include "core/log.h"
#include "core/routine.h"
#include "core/services/download.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/image.h"
#include "core/services/worker.h"
#include "questions/picture_cache.h"
#include "questions/web_link.h"
#include "quiz/bank_job.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

using namespace views;

namespace {

// Polls of one picture attempt; fixed, unlike the bank's TimeOut.
constexpr int kPicturePolls = 10;

// What a link that is not http or https gets instead of a transfer: a download that has
// already failed, so every rule for a failed download applies to it unchanged.
class RefusedDownload final : public Download {
 public:
  explicit RefusedDownload(std::string reason) : error_(std::move(reason)) {}
  bool IsDone() const override { return false; }
  std::optional<std::string> Error() const override { return error_; }
  std::string Text() const override { return {}; }
  const std::vector<std::uint8_t>& Bytes() const override { return none_; }
  void Discard() override {}

 private:
  std::string error_;
  std::vector<std::uint8_t> none_;
};

// Banks and pictures of a downloaded bank are fetched over the web only: the downloader
// also reads "file:///" addresses, and a bank from a server must not make the game read
// (and copy into its cache) a file of the player's disk.
// `waitSeconds` is how long the caller polls before it gives up: the transport must not
// end the transfer sooner.
std::shared_ptr<Download> FetchWebLink(Host& host, const std::string& link, const char* what, int waitSeconds) {
  if (IsWebLink(link)) return host.downloads.Get(link, waitSeconds);
  const std::string reason = "refused: only http and https links are downloaded";
  host.log.Error(std::string("cannot download ") + what + " \"" + LinkForLog(link) + "\": " + reason);
  return std::make_shared<RefusedDownload>(reason);
}

std::string FailureOf(const Download& download) {
  if (auto error = download.Error()) return *error;
  return "no answer in time";
}

// A bank download whose body is decoded on the worker from the frame it arrives in, so the
// once-a-second poll that sees the download done finds its questions decoded (or waits
// for what is left of the decode). The poll still looks at the download itself: its
// budget, its retry on a reported error and its "late" rule see the download as before.
struct BankDownload {
  BankDownload(Host& h, std::shared_ptr<Download> d, std::string a)
      : host(h), download(std::move(d)), address(std::move(a)) {}

  // Starts the decode of a body that has arrived; once only, whoever sees it first.
  void DecodeIfArrived() {
    if (!decode && download->IsDone()) decode = BankJob::Downloaded(host, download, address);
  }

  Host& host;
  std::shared_ptr<Download> download;
  std::string address;
  std::shared_ptr<BankJob> decode;
};

// Watches the download every frame until it ends and starts the decode then. It holds the
// download only weakly: a download its routine dropped is abandoned as before.
Routine DecodeOnArrival(std::weak_ptr<BankDownload> watched) {
  const WaitUntil ended{[watched] {
    auto bank = watched.lock();
    return !bank || bank->download->Finished();
  }};
  co_await ended;
  if (auto bank = watched.lock()) bank->DecodeIfArrived();
}

std::shared_ptr<BankDownload> FetchBank(Host& host, const Component* owner, const std::string& address,
                                        int waitSeconds) {
  auto bank =
      std::make_shared<BankDownload>(host, FetchWebLink(host, address, "the question bank", waitSeconds), address);
  host.scheduler.Start(owner, DecodeOnArrival(bank));
  return bank;
}

// A picture download whose body is checked on the worker from the frame it arrives in (is
// it a picture the game can show?), so the once-a-second poll that sees it done finds the
// check made, and the chain moves on to the next link in that same frame.
struct PictureDownload {
  PictureDownload(Host& h, std::shared_ptr<Download> d) : host(h), download(std::move(d)) {}

  // Once only, whoever sees the body first.
  void CheckIfArrived() {
    if (check || !download->IsDone()) return;
    check = host.worker.Run([isPicture = isPicture, bytes = download->Bytes(), &images = host.images] {
      *isPicture = images.Decode(bytes).Ok();
    });
  }

  Host& host;
  std::shared_ptr<Download> download;
  std::shared_ptr<bool> isPicture = std::make_shared<bool>(false);
  std::shared_ptr<const WorkerJob> check;
};

Routine CheckOnArrival(std::weak_ptr<PictureDownload> watched) {
  const WaitUntil ended{[watched] {
    auto picture = watched.lock();
    return !picture || picture->download->Finished();
  }};
  co_await ended;
  if (auto picture = watched.lock()) picture->CheckIfArrived();
}

std::shared_ptr<PictureDownload> FetchPicture(Host& host, const Component* owner, const std::string& link) {
  auto picture = std::make_shared<PictureDownload>(host, FetchWebLink(host, link, "the picture", kPicturePolls));
  host.scheduler.Start(owner, CheckOnArrival(picture));
  return picture;
}

// Several chains may share the list; each takes out the one entry it handled, which
// need not be the front any more when it is done.
void RemoveFirst(std::vector<std::string>& links, const std::string& link) {
  auto it = std::find(links.begin(), links.end(), link);
  if (it != links.end()) links.erase(it);
}

}  // namespace

Routine QuizController::DownlaodXML(std::string OnlineXML) {
  Host& host = GetHost();
  bool retried = false;
  std::shared_ptr<BankDownload> bank = FetchBank(host, this, OnlineXML, TimeOut);
  int timeout = TimeOut;
  for (;;) {
    const std::shared_ptr<Download>& download = bank->download;
    if (download->Finished()) {
      if (download->IsDone()) {
        bank->DecodeIfArrived();
        // The game opens in the frame of this poll: the frame waits for what is left of the decode.
        const WaitUntil decoded{[raw = bank->decode.get()] { return raw->DoneWaitingInFrame(); }};
        co_await decoded;
        if (auto read = bank->decode->Take(host.log)) {
          TakeQuestions(std::move(read->Quizes));
          OnlineMode = true;
          host.scheduler.Start(this, OpenLoadedGame());
          co_return;
        }
      }
      if (retried) {
        host.log.Error("the question bank \"" + LinkForLog(OnlineXML) + "\" could not be downloaded: " +
                       (download->IsDone() ? std::string("not a bank the game can play") : FailureOf(*download)));
        ShowBankError();
        co_return;
      }
      download->Discard();
      co_await WaitSeconds{2};
      retried = true;
      bank = FetchBank(host, this, OnlineXML, TimeOut);
      timeout = TimeOut;
      continue;
    }
    co_await WaitSeconds{1};
    if (--timeout <= 0) {
      // Given up without a look at the download: a body that came in the last second is late.
      download->Discard();
      host.log.Error("the question bank \"" + LinkForLog(OnlineXML) + "\" did not arrive within " +
                     std::to_string(TimeOut) + " seconds");
      ShowBankError();
      co_return;
    }
  }
}

Routine QuizController::HybridMode(std::string OnlinePath, std::string OfflinePath) {
  Host& host = GetHost();
  std::shared_ptr<BankDownload> bank = FetchBank(host, this, OnlinePath, TimeOut);
  const std::shared_ptr<Download>& download = bank->download;
  int loadtimeout = TimeOut;
  bool timedOut = false;
  for (;;) {
    if (download->Finished()) {
      if (download->IsDone()) {
        bank->DecodeIfArrived();
        // The game opens in the frame of this poll: the frame waits for what is left of the decode.
        const WaitUntil decoded{[raw = bank->decode.get()] { return raw->DoneWaitingInFrame(); }};
        co_await decoded;
        if (auto read = bank->decode->Take(host.log)) {
          TakeQuestions(std::move(read->Quizes));
          OnlineMode = true;
          host.scheduler.Start(this, OpenLoadedGame());
          co_return;
        }
      }
      break;
    }
    co_await WaitSeconds{1};
    if (--loadtimeout <= 0) {
      StopAndHide(Loading);
      download->Discard();
      timedOut = true;
      break;
    }
  }

  // A discarded download reports its discard as its error; the reason it was given up is the time-out.
  const std::string why = timedOut             ? "did not answer within " + std::to_string(TimeOut) + " seconds"
                          : download->IsDone() ? std::string("not a bank the game can play")
                                               : FailureOf(*download);
  host.log.Info("the question bank \"" + LinkForLog(OnlinePath) + "\" could not be downloaded (" + why +
                "); playing the built-in copy \"" + OfflinePath + "\"");
  // The game opens one second after this poll. The built-in copy is decoded on the worker
  // meanwhile, and the frame at the end of the second waits for what is left of it; a copy
  // that cannot be played says so as soon as its decode is done.
  const double polled = host.clock.Time();
  std::shared_ptr<BankJob> builtin = BankJob::Builtin(host, OfflinePath);
  const WaitUntil decodedOrDue{
      [raw = builtin.get(), &clock = host.clock, polled] { return raw->Done() || clock.Reached(polled + 1); }};
  co_await decodedOrDue;
  const WaitUntil decoded{[raw = builtin.get()] { return raw->DoneWaitingInFrame(); }};
  co_await decoded;
  if (!FillFromBuiltinBank(*builtin)) {
    ShowBankError();
    co_return;
  }
  OnlineMode = false;
  if (const double left = 1.0 - (host.clock.Time() - polled); left > GameClock::kEpsilon) co_await WaitSeconds{left};
  host.scheduler.Start(this, OpenLoadedGame());
}

void QuizController::StartCacheImages() { GetHost().scheduler.Start(this, CacheImages()); }

// One chain caches the links one after another. Moving on to the next link is a turn of
// this loop, not a new routine started from inside this one: a run of links whose files
// are already there is dropped in one frame without growing the stack by a frame per link.
Routine QuizController::CacheImages() {
  Host& host = GetHost();
  for (;;) {
    CacheFailed = false;
    // A chain left over from a downloaded game also stops once a built-in game is on.
    if (ImageLinks.empty() || GameOver || !OnlineMode) co_return;

    const std::string cacheDir = host.files.TemporaryCachePath();
    // The run of links at the front whose files are there already goes in one erase:
    // nothing else runs in between, and dropping them one by one from the front of a
    // long list would cost its length each time.
    std::size_t cached = 0;
    while (cached < ImageLinks.size()) {
      if (!host.files.Exists(PictureCacheFile(cacheDir, ImageLinks[cached]))) break;
      ++cached;
    }
    if (cached > 0) {
      ImageLinks.erase(ImageLinks.begin(), ImageLinks.begin() + static_cast<std::ptrdiff_t>(cached));
      continue;
    }

    const std::string link = ImageLinks.front();
    const std::string filePath = PictureCacheFile(cacheDir, link);

    std::shared_ptr<PictureDownload> picture;
    for (int retried = 0;; ++retried) {
      picture = FetchPicture(host, this, link);
      const std::shared_ptr<Download>& download = picture->download;
      int timeout = kPicturePolls;
      while (!download->Finished()) {
        co_await WaitSeconds{1};
        if (--timeout <= 0) {
          host.log.Info("Caching Timed Out");
          break;
        }
      }
      // A download that completed at the last poll still counts.
      if (download->IsDone()) break;
      download->Discard();
      if (retried > 1) {
        host.log.Info("Caching stopped due to error.");
        CacheFailed = true;
        co_return;  // the link stays queued for the retry button
      }
      co_await WaitSeconds{1};
    }
    const std::shared_ptr<Download>& download = picture->download;

    // A body the decoder does not take (an error page, a truncated file, a format it does
    // not know) would fail again at every question that shows it: it leaves no file. The
    // decode runs on the worker from the frame the body arrived in (a picture near the size
    // cap takes longer than a frame), and this frame, the one the file is due in, waits for
    // what is left of it.
    picture->CheckIfArrived();
    const WaitUntil checked{[raw = picture.get()] { return WaitInFrame(*raw->check); }};
    co_await checked;
    const bool isPicture = *picture->isPicture;
    if (!isPicture) {
      host.log.Warning("Unsupported image was downloaded. Deleting file...");
      FaultyLinks.push_back(link);
      if (host.files.Exists(filePath)) {
        if (auto deleted = host.files.Delete(filePath); !deleted) {
          host.log.Error("cannot delete the cache file of the picture \"" + LinkForLog(link) +
                         "\": " + deleted.ErrorText());
          CacheFailed = true;
          co_return;
        }
      }
    } else {
      if (!host.files.DirectoryExists(cacheDir)) (void)host.files.CreateDirectory(cacheDir);
      if (auto written = host.files.WriteAllBytes(filePath, download->Bytes()); !written) {
        host.log.Error("cannot cache the picture \"" + LinkForLog(link) + "\": " + written.ErrorText());
        CacheFailed = true;
        co_return;
      }
    }
    RemoveFirst(ImageLinks, link);
  }
}

void QuizController::CloseError() {
  Hide(ErrorPanel);
  switch (rules_.errorPanelClose) {
    case ErrorPanelClose::ReopenCategoryScreen: StartGame(); break;
    case ErrorPanelClose::BackToThePick:
      // The category screen as it was: the pick stands and can be played again.
      Show(CategoryGroup);
      EnterScreen(Screen::CategoryPicked);
      break;
  }
}

void QuizController::RetryImageDownload() {
  const int at = QuestionOnScreen();
  if (at >= 0 && static_cast<std::size_t>(at) < Questions.size()) {
    const Velmora& question = Questions[static_cast<std::size_t>(at)];
    const bool faulty =
        HasPicture(question) && std::find(FaultyLinks.begin(), FaultyLinks.end(), *question.Image) != FaultyLinks.end();
    // A question that cannot show its picture is given up; none left ends the game.
    if (faulty && !SkipQuestion()) {
      checkLives();
      return;
    }
  }
  if (CacheFailed) StartCacheImages();
  Hide(ImageErrorPanel);
  StartNextQuestion();
}

}  // namespace trivium
