#include "platform/posix/desktop_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace trivium {

bool OpenWithDesktop(const std::string& target) {
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};  // built before the fork: the child only execs
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The intermediate child exits at once, so nobody has to wait for the opener.
    setsid();
    const pid_t opener = fork();
    if (opener == 0) {
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      }
      execvp(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    _exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace trivium
