#include "cli/interrupt.h"

#include <signal.h>

#include <csignal>

namespace brigades::cli {
namespace {

// Setting it from a signal handler is safe only without a lock inside.
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<bool> interrupted{false};

void OnInterrupt(int) { interrupted.store(true); }

}  // namespace

const std::atomic<bool>& CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the default action returns for the second Ctrl+C.
  // SA_RESTART: reads of the input files go on undisturbed.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return interrupted;
}

}  // namespace brigades::cli
