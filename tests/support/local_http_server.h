#pragma once
// A real HTTP server for tests (cpp-httplib on 127.0.0.1 and a free port, on a thread of
// its own). A test's server derives from it, adds its handlers in its constructor, then
// calls Listen(). Handlers that hold a request open wait on one gate (WaitFor), which
// Stop() opens before it stops the server, so no test ends waiting on a stalled handler.
// The derived destructor calls Stop(): its handlers use its own members, which must not
// go before the server thread has ended.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace trivium::testing {

class LocalHttpServer {
 public:
  LocalHttpServer() { server_.set_keep_alive_timeout(1); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  virtual ~LocalHttpServer() { Stop(); }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Port() const { return port_; }

 protected:
  // Once every handler is added.
  void Listen() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket listens from here on, so a request made before the thread runs waits.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() before the listen loop runs is lost and the join waits forever, so the
    // server is not handed out before it runs (a test that fails or skips in its first
    // lines stops it at once).
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Lets every waiting handler go, then stops the server and waits for its thread.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }

  // Waits, in a handler, until ready() (checked under the lock) or the server stops.
  template <class Ready>
  void WaitFor(Ready ready) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return released_ || ready(); });
  }
  bool IsReleased() {
    std::lock_guard lock(mutex_);
    return released_;
  }
  // Sets a condition the handlers wait for and wakes them.
  void Open(bool& condition) {
    {
      std::lock_guard lock(mutex_);
      condition = true;
    }
    wake_.notify_all();
  }

  httplib::Server server_;
  std::mutex mutex_;  // guards released_ and the derived server's conditions
  std::condition_variable wake_;

 private:
  std::thread thread_;
  int port_ = 0;
  bool released_ = false;
};

}  // namespace trivium::testing
