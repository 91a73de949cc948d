// The command line run in the test's own process, on files in memory.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "model/random.h"
#include "support/memory_file_system.h"

namespace brigades::cli {
namespace {

const std::string kInterrupted =
    "Поиск прерван (Ctrl+C): решение не выведено, отчёт «result.txt» не записан.\n";

struct Console {
  int status = -1;
  std::string out;
  std::string err;
};

class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.files["workers.txt"] = "3\n100 200 300\n";
    files_.files["jobs.txt"] = "6\n90 80 70 60 50 40\n";
  }
  Console Run(const std::vector<std::string>& args, const Session& session = {}) {
    std::ostringstream out;
    std::ostringstream err;
    Random random;
    const int status = cli::Run(args, out, err, files_, random, session);
    return {status, out.str(), err.str()};
  }
  MemoryFileSystem files_;
};

// The number of threads changes how the search runs, never what it finds.
TEST_F(CliRunTest, ThreadsDoNotChangeTheResult) {
  const Console all = Run({"solve"});
  ASSERT_EQ(all.status, kExitDone) << all.err;
  const std::string report = files_.files.at("result.txt");
  for (const char* threads : {"1", "2", "7"}) {
    files_.files.erase("result.txt");
    const Console run = Run({"solve", "--threads", threads});
    EXPECT_EQ(run.status, kExitDone) << threads;
    EXPECT_EQ(run.out, all.out) << threads;
    EXPECT_EQ(files_.files.at("result.txt"), report) << threads;
  }
}

// Ctrl+C before or during the search: the search stops at its first report,
// nothing is printed but the message, and no report is written.
TEST_F(CliRunTest, InterruptedSolveWritesNoReport) {
  const std::atomic<bool> interrupted{true};
  Session session;
  session.interrupted = &interrupted;
  const Console run = Run({"solve"}, session);
  EXPECT_EQ(run.status, kExitInterrupted);
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kInterrupted);
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

// improve stops in its solve as solve does: no plan to improve, no report.
TEST_F(CliRunTest, InterruptedImproveStopsInItsSolve) {
  const std::atomic<bool> interrupted{true};
  Session session;
  session.interrupted = &interrupted;
  const Console run = Run({"improve"}, session);
  EXPECT_EQ(run.status, kExitInterrupted);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kInterrupted);
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

// The handler sets the flag the solve reads, and leaves the default action
// in place for a second Ctrl+C.
TEST_F(CliRunTest, FirstSigintSetsTheFlagAndRestoresTheDefault) {
  const std::atomic<bool>& interrupted = CatchInterrupt();
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(interrupted.load());
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);

  Session session;
  session.interrupted = &interrupted;
  const Console run = Run({"solve", "--threads", "2"}, session);
  EXPECT_EQ(run.status, kExitInterrupted);
  EXPECT_EQ(run.err, kInterrupted);
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

// Only an interrupted search counts: a rejected input is told as before.
TEST_F(CliRunTest, InterruptDoesNotHideARejectedInput) {
  files_.files.erase("workers.txt");
  const std::atomic<bool> interrupted{true};
  Session session;
  session.interrupted = &interrupted;
  const Console run = Run({"solve"}, session);
  EXPECT_EQ(run.status, kExitRejected);
  EXPECT_EQ(run.err, "«workers.txt»: Ошибка открытия файла!\n");
}

}  // namespace
}  // namespace brigades::cli
