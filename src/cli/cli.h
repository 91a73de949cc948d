// The command-line front end: the window's commands run on a console window;
// results go to standard output, message boxes and errors to standard error.
#pragma once

#include <atomic>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/random.h"
#include "platform/files.h"

namespace brigades::cli {

enum ExitStatus : int {
  kExitDone = 0,           // solved and reported, files generated, or help shown
  kExitRejected = 1,       // input rejected, or the command line was not understood
  kExitUnsolvable = 2,     // the tasks take more time than all brigades together
  kExitFailed = 3,         // anything else: report or files not written, errors of the search
  kExitInterrupted = 130,  // the solve was stopped by Ctrl+C: no result, no report
};

// What the terminal around the program offers a solve.
struct Session {
  // Set once the user asks the solve to stop (Ctrl+C); nullptr: nobody can.
  const std::atomic<bool>* interrupted = nullptr;
  // Standard error is a terminal: a search of more than a second shows its
  // progress line there.
  bool err_is_terminal = false;
};

// Runs the command named by `args` (the arguments after the program name) on
// the files of `files`, drawing from `random`, and returns the exit status.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        FileSystem& files, Random& random, const Session& session = {});

}  // namespace brigades::cli
