/*
 * Decodes a question bank on the worker and hands it over on the frame thread. Builtin and
 * Downloaded each start a job that writes bank and log lines into a shared Result, and Take
 * empties that Result once the job is done.
 */
#include "quiz/bank_job.h"

#include <utility>

#include "core/services/download.h"
#include "core/services/host.h"
#include "core/services/resources.h"
#include "core/services/worker.h"
#include "questions/playable_bank.h"
#include "questions/text_reader.h"
#include "questions/web_link.h"

namespace trivium {

std::shared_ptr<BankJob> BankJob::Builtin(Host& host, const std::string& path) {
  auto job = std::make_shared<BankJob>();
  job->name_ = path;
  // ReadTextLater runs here while the captures are built; only the read() it returned runs on the
  // worker. The job shares ownership of the Result and not of the BankJob, so dropping the BankJob
  // early still leaves it valid memory to write to.
  job->job_ = host.worker.Run([result = job->result_, read = host.resources.ReadTextLater(path), path] {
    std::optional<std::string> text = read();
    if (!text) {
      result->log.Error("Could not read question bank \"" + path + "\": there is no such text resource");
      return;
    }
    result->bank = ReadPlayableBank(std::move(*text), path, result->log);
  });
  return job;
}

std::shared_ptr<BankJob> BankJob::Downloaded(Host& host, std::shared_ptr<const Download> download,
                                             const std::string& address) {
  auto job = std::make_shared<BankJob>();
  job->name_ = address;
  // A finished download's body no longer changes, so the worker may read it while the
  // frame thread still asks the download whether it is done.
  job->job_ = host.worker.Run([result = job->result_, download = std::move(download),
                               name = "downloaded question bank " + LinkForLog(address)] {
    TextReader reader(download->Text(), name);
    result->bank = VelmoraContainer::DownloadedXML(reader, result->log);
  });
  return job;
}

// Without a job this counts as done, and Take then returns nothing.
bool BankJob::Done() const { return !job_ || job_->Done(); }

bool BankJob::DoneWaitingInFrame() const { return !job_ || WaitInFrame(*job_); }

std::optional<VelmoraContainer> BankJob::Take(Log& log) {
  if (taken_ || !Done()) return std::nullopt;
  // Set only past the Done check, so a call that came too early can be repeated. A moved-from
  // optional still holds a value, so without this flag a second Take would log the lines again and
  // return a hollow bank.
  taken_ = true;
  for (const auto& line : result_->log.Lines()) {
    if (line.level == LogLevel::Error) log.Error(line.message);
    else if (line.level == LogLevel::Warning) log.Warning(line.message);
    else log.Info(line.message);
  }
  return std::move(result_->bank);
}

}  // namespace trivium
