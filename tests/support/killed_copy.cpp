/*
 * Forks the test process, lets the child play and kill itself, and has the parent judge the child
 * by how it ended: only death by SIGKILL is a success.
 */
#include "tests/support/killed_copy.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>

#include "tools/journey/player.h"

namespace Tidewell {

testing::AssertionResult PlayInACopyAndKillIt(const std::function<void()>& play) {
  const pid_t copy = fork();
  if (copy < 0) return testing::AssertionFailure() << "no copy of the test process";
  if (copy == 0) {
    // The copy never returns into the test: a failure there shows as its own end.
    try {
      play();
    } catch (...) {
      // `_Exit` runs no destructors or exit handlers, so the copy cannot clean up folders the
      // parent still uses.
      std::_Exit(2);
    }
    // SIGKILL cannot be caught, so nothing gets flushed or saved on the way out.
    std::raise(SIGKILL);
    std::abort();
  }
  int status = 0;
  if (waitpid(copy, &status, 0) != copy) return testing::AssertionFailure() << "the copy was lost";
  if (!WIFSIGNALED(status)) return testing::AssertionFailure() << "the copy ended by itself";
  if (WTERMSIG(status) != SIGKILL) return testing::AssertionFailure() << "the copy died of signal " << WTERMSIG(status);
  return testing::AssertionSuccess();
}

void TapIfShown(const std::string& target) {
  try {
    Player::Click(target);
  } catch (const std::exception&) {
  }
}

}  // namespace Tidewell
