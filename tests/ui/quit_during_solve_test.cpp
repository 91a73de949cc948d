// The application quitting while a solve searches: every event loop ends at
// once, so the window stops the search, waits for its thread and shows
// nothing. A program of its own, since a quit ends every later event loop of
// the process too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "model/problem.h"
#include "solver/find_solution.h"
#include "ui/main_form.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

void WriteFile(const char* name, const QByteArray& bytes) {
  QFile file{QString::fromUtf8(name)};
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(QuitDuringSolveTest, StopsTheSearchAndShowsNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old_dir = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  WriteFile("workers.txt", "3\n100 200 300\n");
  WriteFile("jobs.txt", "4\n50 60 70 80\n");
  ResetProblem(Problem());
  Tfr form;
  form.show();
  form.Button3Click();
  ASSERT_TRUE(form.SolveEnabled());

  // The quit comes from the window's thread once the search runs. Nothing
  // crosses from the search's thread to the window's but through the window's
  // own code: a call posted from there would be made on one thread and freed
  // on the other behind Qt's locks, which ThreadSanitizer cannot see.
  std::atomic<bool> searching{false};
  QTimer quit;
  QObject::connect(&quit, &QTimer::timeout, [&] {
    if (!searching.load()) return;
    quit.stop();
    QCoreApplication::exit(0);
  });
  quit.start(1);
  bool stopped = false;
  form.SetSearch([&](TProblem& p, Random& random, const SearchProgress& progress) {
    searching = true;
    // The search goes on until the window asks it to stop; a window that
    // never does fails the test after a long while instead of hanging it.
    for (int i = 0; i < 30000 && !stopped; ++i) {
      stopped = !progress(0, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return FindSolution(p, random, progress);
  });
  form.Button1Click();

  EXPECT_TRUE(stopped);
  EXPECT_EQ(form.findChild<ui::StringGridWidget*>(QStringLiteral("StringGrid3"))->RowCount(), 1);
  EXPECT_FALSE(QFile::exists(QStringLiteral("result.txt")));
  EXPECT_TRUE(form.SolveEnabled());
  QDir::setCurrent(old_dir);
}

}  // namespace
}  // namespace brigades::testing
