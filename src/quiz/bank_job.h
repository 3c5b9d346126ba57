#pragma once
// A question bank decoded on the worker, so that reading 100,000 questions holds up no
// frame. The job touches nothing of the game's: it gets the text (or the finished download
// that holds it) and keeps what the reader logged; the game takes the bank on the frame
// thread once the job is done, and the reader's lines go into the game's log then.
#include <memory>
#include <optional>
#include <string>

#include "core/log.h"
#include "questions/velmora_container.h"

namespace trivium {

class Download;
struct Host;
class WorkerJob;

class BankJob {
 public:
  // A built-in bank: the resources find its file here, on the frame thread (they and their
  // log are the frame thread's); the worker reads and decodes it. A text that cannot be
  // read ends the job with its error line and no bank.
  static std::shared_ptr<BankJob> Builtin(Host& host, const std::string& path);
  // The body of a finished download, read and decoded on the worker. `address` names it
  // in the reader's lines.
  static std::shared_ptr<BankJob> Downloaded(Host& host, std::shared_ptr<const Download> download,
                                             const std::string& address);

  bool Done() const;
  // Done, after the frame has waited for what is left of the job (a frame whose rule says
  // what it shows does not move for it).
  bool DoneWaitingInFrame() const;
  // The bank's path or address, as the reader's lines name it.
  const std::string& Name() const { return name_; }
  // Frame thread, once Done(): writes the reader's lines into `log` (once) and hands over
  // the bank, or nothing when it could not be read.
  std::optional<VelmoraContainer> Take(Log& log);

 private:
  struct Result {
    std::optional<VelmoraContainer> bank;
    CaptureLog log;  // written on the worker, read on the frame thread once the job is done
  };
  std::shared_ptr<Result> result_ = std::make_shared<Result>();
  std::shared_ptr<const WorkerJob> job_;
  std::string name_;
  bool taken_ = false;
};

}  // namespace trivium
