// The browser opened through xdg-open.
#include "platform/browser.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Waits for xdg-open on a thread of its own, so that it leaves no zombie
// and the caller never waits for it.
void reap_when_ended(pid_t child) {
  std::thread([child] {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

// The signals a caller has blocked (a program taking them with sigwait)
// are unblocked for the child: a shell script unblocks them itself, but
// another program would leave the browser deaf to Ctrl-C.
Result<Done> open_in_browser(const std::string& url) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child;
  const int failed = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0)
    return Result<Done>::failure("cannot start xdg-open to open " + url + ": " +
                                 std::strerror(failed));
  reap_when_ended(child);
  return Done{};
}
