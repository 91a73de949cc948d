// Ctrl+C during a solve: the first one asks the search to stop, a second one
// ends the program at once.
#pragma once

#include <atomic>

namespace brigades::cli {

// Installs the handler of SIGINT and returns the flag it sets. The handler
// does nothing but set the flag (all a signal handler may safely do); the
// search reads it between its steps. The system puts the default action back
// as it delivers the first SIGINT, so a second one ends the program.
const std::atomic<bool>& CatchInterrupt();

}  // namespace brigades::cli
