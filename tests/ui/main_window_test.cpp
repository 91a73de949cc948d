// The real form driven as a user drives it: controls found by name, clicked,
// typed into; the modal boxes answered by ModalAnswerer. Each test runs in a
// fresh temporary working directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QLegend>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "form_fixture.h"
#include "input/input_files.h"
#include "modal_answerer.h"
#include "model/problem.h"
#include "output/results.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "solver/find_solution.h"
#include "support/fake_window.h"
#include "support/memory_file_system.h"
#include "ui/bar_chart.h"
#include "ui/main_form.h"
#include "ui/spin_edit.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

using ui::BarChart;
using ui::SpinEdit;
using ui::StringGridWidget;
using Rows = std::vector<std::vector<std::string>>;

// Collects the text of every cell, header row 0 included, as rows of strings. Row count comes from
// the widget and column count from its grid, and Cell takes the column first. A fresh two-column
// grid with 11 rows gives 11 vectors of two empty strings.
Rows GridRows(const StringGridWidget& grid) {
  Rows rows;
  for (int row = 0; row < grid.RowCount(); ++row) {
    std::vector<std::string> texts;
    for (int col = 0; col < grid.Grid().ColCount(); ++col)
      texts.push_back(grid.Grid().Cell(col, row));
    rows.push_back(texts);
  }
  return rows;
}

// Adds helpers that look up the form's controls by object name and drive them; a missing name
// throws from Control.
class MainWindowTest : public FormFixture {
 protected:
  StringGridWidget& Grid(const char* name) { return Control<StringGridWidget>(name); }
  SpinEdit& Spin() { return Control<SpinEdit>("CSpinEdit1"); }
  BarChart& Chart() { return Control<BarChart>("Chart1"); }
  // The enabled state of Button1 is what these tests read as "a solve is allowed now".
  bool SolveEnabled() { return Control<QPushButton>("Button1").isEnabled(); }

  // A cancelled solve says so, shows no plan, writes nothing and leaves
  // "Найти решение" enabled, with no dialog left open.
  void ExpectCancelledSolve() {
    // Because this is an ASSERT inside a helper, a wrong box count returns from this helper only;
    // the calling test goes on unless it checks for fatal failures itself.
    ASSERT_EQ(answerer_.boxes.size(), 1u);
    EXPECT_EQ(answerer_.boxes[0].text,
              "Поиск прерван: решение не найдено, файл «result.txt» не изменён");
    EXPECT_EQ(answerer_.boxes[0].caption, "Информация");
    // One row means only the header is left, and the placeholder text is drawn in it.
    EXPECT_EQ(Grid("StringGrid3").RowCount(), 1);
    EXPECT_EQ(Grid("StringGrid3").ShownPlaceholder().toStdString(), "Решения нет");
    // Set(1) holds the bars that are compared with column 3 of the result table; after a cancel it
    // must have none.
    EXPECT_EQ(Chart().Set(1)->count(), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("result.txt")));
    EXPECT_TRUE(SolveEnabled());
    // A leftover modal widget here would mean the progress dialog was not closed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }

  // Opens a page the way the user does; no command ever does it.
  void ShowPage(const char* name) {
    // Switches the tab widget's current page directly, the same call the fixture's Click uses.
    Control<QTabWidget>("PageControl1").setCurrentWidget(&Control<QWidget>(name));
  }

  // "Найти решение" is on the second page, the other two buttons on the first.
  void Click(const char* button) {
    // This one-argument Click hides the fixture's two-argument overload in this class. The page is
    // picked from the button name: "Button1" goes to TabSheet2, and any other name goes to
    // TabSheet1.
    ShowPage(std::string(button) == "Button1" ? "TabSheet2" : "TabSheet1");
    QTest::mouseClick(&Control<QPushButton>(button), Qt::LeftButton);
  }

  // A click on the inner QLineEdit gives it the focus. Ctrl+A and Backspace then clear the old
  // value, so the typed text replaces it rather than being added to it.
  void TypeIntoSpin(const QString& text) {
    QTest::mouseClick(Spin().findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(&Spin(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Spin(), Qt::Key_Backspace);
    QTest::keyClicks(&Spin(), text);
  }
};

TEST_F(MainWindowTest, OpensOnTheInputPageWithEmptyTablesAndSolveDisabled) {
  EXPECT_EQ(form_->windowTitle().toStdString(),
            "Поиск оптимального распределения рабочего времени");
  // Minimum size equal to maximum size means the window cannot be resized. The title bar offers no
  // minimise or maximise button either.
  EXPECT_EQ(form_->size(), QSize(524, 334));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  EXPECT_FALSE(form_->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(Control<QTabWidget>("PageControl1").currentWidget(), &Control<QWidget>("TabSheet1"));
  EXPECT_FALSE(SolveEnabled());
  EXPECT_EQ(Spin().Text().toStdString(), "10");
  const struct {
    const char* name;
    int cols;
  } kGrids[] = {{"StringGrid1", 2}, {"StringGrid2", 2}, {"StringGrid3", 4}};
  for (const auto& grid : kGrids) {
    SCOPED_TRACE(grid.name);
    // Every grid starts with a header row and ten empty rows, with the header cells empty as well.
    EXPECT_EQ(GridRows(Grid(grid.name)), Rows(11, std::vector<std::string>(grid.cols)));
    EXPECT_EQ(Grid(grid.name).Grid().FixedRows(), 1);
  }
  EXPECT_EQ(Chart().Chart()->title().toStdString(), "Распределение заданий по бригадам");
  EXPECT_EQ(Chart().LeftAxis()->titleText().toStdString(), "Время");
  EXPECT_EQ(Chart().Set(0)->label().toStdString(), "Время работы бригады");
  EXPECT_EQ(Chart().Set(0)->color(), QColor(Qt::red));
  EXPECT_EQ(Chart().Set(1)->label().toStdString(), "Суммарное время работ");
  EXPECT_EQ(Chart().Set(1)->color(), QColor(0, 128, 0));
  EXPECT_TRUE(Chart().Chart()->legend()->isVisible());
  EXPECT_EQ(Chart().Set(0)->count(), 0);
  EXPECT_EQ(Chart().Set(1)->count(), 0);

  // QTest::mouseClick on a disabled button triggers nothing. So no box appears and the result
  // table keeps its 11 rows.
  Click("Button1");
  EXPECT_TRUE(answerer_.boxes.empty());
  EXPECT_EQ(Grid("StringGrid3").RowCount(), 11);
}

TEST_F(MainWindowTest, GenerateThenSolveShowsResultsWritesReportAndDisablesSolve) {
  Click("Button2");
  ASSERT_TRUE(SolveEnabled());
  ASSERT_EQ(Grid("StringGrid1").RowCount(), 11);
  // The count excludes the header row.
  const int tasks = Grid("StringGrid2").RowCount() - 1;

  Click("Button1");

  ASSERT_EQ(answerer_.boxes.size(), 1u);
  const SeenBox& summary = answerer_.boxes[0];
  EXPECT_EQ(summary.caption, "Информация");
  // rfind(prefix, 0) can only match at position 0, so comparing the result with 0 is a starts-with
  // test.
  EXPECT_EQ(summary.text.rfind("Сумма штрафов = ", 0), 0u) << summary.text;
  EXPECT_EQ(summary.icon, QMessageBox::NoIcon);
  EXPECT_EQ(summary.buttons, 1);

  StringGridWidget& results = Grid("StringGrid3");
  ASSERT_EQ(results.RowCount(), 11);
  EXPECT_EQ(results.Grid().FixedRows(), 1);
  EXPECT_TRUE(results.isRowHidden(0));  // drawn in the still header instead
  EXPECT_FALSE(results.isRowHidden(1));
  // The chart shows what the table shows, one pair of bars per brigade.
  ASSERT_EQ(Chart().Set(0)->count(), 10);
  ASSERT_EQ(Chart().Set(1)->count(), 10);
  int placed = 0;
  // Table row b + 1 belongs to bar b, since row 0 is the header. Column 1 feeds set 0 and column 3
  // feeds set 1.
  for (int b = 0; b < 10; ++b) {
    EXPECT_EQ(Chart().Set(0)->at(b), StrToInt(results.Grid().Cell(1, b + 1)));
    EXPECT_EQ(Chart().Set(1)->at(b), StrToInt(results.Grid().Cell(3, b + 1)));
    const std::string& list = results.Grid().Cell(2, b + 1);
    // A list of n numbers holds n − 1 commas, so "3,7,12" counts as 3. An empty cell adds nothing,
    // and the sum must equal the number of tasks.
    if (!list.empty()) placed += 1 + static_cast<int>(std::count(list.begin(), list.end(), ','));
  }
  EXPECT_EQ(placed, tasks);
  EXPECT_TRUE(QFile::exists(QStringLiteral("result.txt")));
  EXPECT_FALSE(SolveEnabled());
  // After the solve the second page is still the one shown.
  EXPECT_EQ(Control<QTabWidget>("PageControl1").currentWidget(), &Control<QWidget>("TabSheet2"));
}

TEST_F(MainWindowTest, GenerateKeepsSolveEnabledAndEnablesItAfterASolve) {
  // A second generate in a row still leaves solving allowed.
  Click("Button2");
  Click("Button2");
  EXPECT_TRUE(SolveEnabled());
  Click("Button1");
  ASSERT_FALSE(SolveEnabled());
  Click("Button2");
  EXPECT_TRUE(SolveEnabled());
  // A generate after a solve cuts the result table back to its header, but the chart keeps the
  // previous bars.
  EXPECT_EQ(Grid("StringGrid3").RowCount(), 1);
  EXPECT_EQ(Chart().Set(0)->count(), 10);  // the chart waits for the next solve
}

TEST_F(MainWindowTest, ReadWithoutBrigadeFileReportsItReadsTasksAndDisablesSolve) {
  // Only jobs.txt exists, so reading workers.txt fails while the task file is still read.
  WriteFile("jobs.txt", "3\n50 60 70\n");
  Click("Button3");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text, "Ошибка открытия файла!");
  EXPECT_EQ(answerer_.boxes[0].caption, "Информация");
  EXPECT_EQ(answerer_.boxes[0].icon, QMessageBox::NoIcon);
  // The box text stays short and the file and reason go into the box details.
  EXPECT_EQ(answerer_.boxes[0].details, "Файл: «workers.txt»\nПричина: нет такого файла");
  EXPECT_EQ(GridRows(Grid("StringGrid2")),
            (Rows{{"№", "Время"}, {"1", "50"}, {"2", "60"}, {"3", "70"}}));
  // The brigade grid is left exactly as it was at start.
  EXPECT_EQ(GridRows(Grid("StringGrid1")), Rows(11, std::vector<std::string>(2)));
  EXPECT_FALSE(SolveEnabled());
}

// The box keeps the text the planner knows; where and why wait behind its
// details.
TEST_F(MainWindowTest, BadTaskFileTellsWhereAndWhyInTheBoxDetails) {
  WriteFile("workers.txt", "3\n100 200 300\n");
  WriteFile("jobs.txt", "4\n120 45\n8a 60\n");
  Click("Button3");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text, "Файл с исходными данными содержит ошибки!");
  EXPECT_EQ(answerer_.boxes[0].details,
            "Файл: «jobs.txt»\nСтрока 3, позиция 2\nЗначение: «a»\n"
            "Причина: в файле допустимы только цифры, пробелы и переводы строк");
  EXPECT_FALSE(SolveEnabled());
}

TEST_F(MainWindowTest, NumberTooLargeIsShownInTheErrorBoxWithWhereAndWhy) {
  WriteFile("workers.txt", "2\n100 2147483648\n");
  Click("Button3");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  // Unlike the file-error boxes, this one carries the conversion message and a Critical icon.
  EXPECT_EQ(answerer_.boxes[0].text, "\"2147483648\" не является допустимым целым числом");
  EXPECT_EQ(answerer_.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer_.boxes[0].details,
            "Файл: «workers.txt»\nСтрока 2, позиция 5\nЗначение: «2147483648»\n"
            "Причина: число больше 2147483647");
}

TEST_F(MainWindowTest, GenerateAfterReadTakesTheBrigadeCountTheReadWrote) {
  // Reading three brigades sets the spin edit to 3. A later generate keeps that count: 4 rows,
  // which is the header plus 3.
  WriteFile("workers.txt", "3\n100 200 300\n");
  WriteFile("jobs.txt", "2\n50 60\n");
  Click("Button3");
  ASSERT_TRUE(answerer_.boxes.empty());
  EXPECT_EQ(Spin().Text().toStdString(), "3");
  Click("Button2");
  EXPECT_EQ(Grid("StringGrid1").RowCount(), 4);
  EXPECT_EQ(Spin().Text().toStdString(), "3");
}

TEST_F(MainWindowTest, TypedCountIsClampedWhenTheGenerateButtonTakesTheFocus) {
  // The typed text is held as it is until the focus moves. Clicking Button2 clamps it to 100,
  // giving 101 rows (the header plus 100).
  TypeIntoSpin(QStringLiteral("150"));
  ASSERT_EQ(Spin().Text().toStdString(), "150");
  Click("Button2");
  EXPECT_EQ(Spin().Text().toStdString(), "100");
  EXPECT_EQ(Grid("StringGrid1").RowCount(), 101);
}

TEST_F(MainWindowTest, ErrorEndingACommandIsShownInTheErrorBox) {
  // The message is taken from StrToInt itself, so the test does not hard-code the conversion error
  // text.
  form_->SetSpinEditText("abc");  // only a program can leave such a text there
  std::string expected;
  try {
    StrToInt("abc");
  } catch (const EConvertError& error) {
    expected = error.what();
  }
  Click("Button2");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text, expected);
  EXPECT_EQ(answerer_.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(answerer_.boxes[0].buttons, 1);
  // An empty details string shows that no file location was attached.
  EXPECT_EQ(answerer_.boxes[0].details, "");  // no file concerned
  EXPECT_TRUE(SolveEnabled());                // enabled before the command failed
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(MainWindowTest, UnsolvableInstanceClosesTheWindow) {
  // One brigade with time 10 and one job of 50; the test expects this pair to be reported
  // unsolvable, the window hidden and no report written.
  WriteFile("workers.txt", "1\n10\n");
  WriteFile("jobs.txt", "1\n50\n");
  Click("Button3");
  Click("Button1");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text, "Невозможно решить такую задачу!");
  EXPECT_EQ(answerer_.boxes[0].caption, "Информация");
  EXPECT_FALSE(form_->isVisible());
  EXPECT_FALSE(SolveEnabled());
  EXPECT_FALSE(QFile::exists(QStringLiteral("result.txt")));
}

TEST_F(MainWindowTest, CancellingTheProgressDialogStopsTheSolveWithoutResults) {
  Click("Button2");
  form_->SetProgressDelay(std::chrono::milliseconds(0));
  Click("Button1");
  ASSERT_EQ(answerer_.progress_dialogs.size(), 1u);
  // Under the label, once the search has reported, how far it has come.
  const std::string& label = answerer_.progress_dialogs[0].label;
  // Only the first line of the label is compared. If the label has no newline, find gives npos and
  // substr keeps the whole string.
  EXPECT_EQ(label.substr(0, label.find('\n')), "Поиск решения…");
  EXPECT_EQ(answerer_.progress_dialogs[0].cancel_text, "Отмена");
  ExpectCancelledSolve();
}

TEST_F(MainWindowTest, SolveFinishesUnderTheProgressDialogWhenNotCancelled) {
  Click("Button2");
  form_->SetProgressDelay(std::chrono::milliseconds(0));
  answerer_.cancel_progress = false;
  Click("Button1");
  EXPECT_EQ(answerer_.progress_dialogs.size(), 1u);
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text.rfind("Сумма штрафов = ", 0), 0u);
  EXPECT_EQ(Grid("StringGrid3").RowCount(), 11);
  EXPECT_TRUE(QFile::exists(QStringLiteral("result.txt")));
  EXPECT_FALSE(SolveEnabled());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---- The search on its own thread ----

constexpr char kWorkers[] = "5\n120 90 150 60 200\n";
// The leading 18 is the count of the eighteen job times that follow, matching kWorkers' leading 5
// for five brigade times.
constexpr char kJobs[] = "18\n17 23 41 8 35 29 12 44 19 27 31 9 38 22 15 26 33 11\n";

// Waits on the search's thread until `ready` holds. Gives up after a long
// while, so that a window that never answers fails the test instead of hanging it.
bool WaitOnSearchThread(const std::function<bool()>& ready) {
  // The loop makes 30000 tries with a 1 ms sleep each, so it gives up after at least 30 seconds,
  // and returns true as soon as `ready` holds.
  for (int i = 0; i < 30000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A missing or unreadable file gives an empty array, so a comparison fails rather than throwing.
QByteArray FileBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MainWindowSearchTest : public MainWindowTest {
 protected:
  void ReadFiles(const char* workers = kWorkers, const char* jobs = kJobs) {
    WriteFile("workers.txt", workers);
    WriteFile("jobs.txt", jobs);
    // The box count is taken before the click, so boxes left over from an earlier round are not
    // mistaken for a read error.
    const std::size_t boxes = answerer_.boxes.size();
    Click("Button3");
    ASSERT_EQ(answerer_.boxes.size(), boxes);
    ASSERT_TRUE(SolveEnabled());
  }

  // FindSolution with `before` run first on the search's thread.
  void SearchAfter(std::function<void(const SearchProgress&)> before) {
    // The installed search runs `before` and then the real FindSolution, on whatever thread the
    // form calls it from. `before` is moved into the lambda so it outlives this call.
    form_->SetSearch(
        [before = std::move(before)](TProblem& p, Random& random, const SearchProgress& progress) {
          before(progress);
          return FindSolution(p, random, progress);
        });
  }

  // Maps the control's centre into the form's coordinates, for input sent to the window handle
  // instead of to the control.
  QPoint CentreInWindow(const char* control) {
    QWidget& widget = Control<QWidget>(control);
    return widget.mapTo(form_.get(), widget.rect().center());
  }
};

TEST_F(MainWindowSearchTest, ReportsOfTheSearchComeFromAThreadOtherThanTheWindows) {
  // The progress callback runs on the search thread, so the recorded thread ids and the flag are
  // written under this mutex.
  std::mutex mutex;
  std::set<std::thread::id> threads;
  bool on_window_thread = false;
  form_->SetSearch([&](TProblem& p, Random& random, const SearchProgress& progress) {
    return FindSolution(p, random, [&](int done, int total) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
        on_window_thread |= QThread::currentThread() == QApplication::instance()->thread();
      }
      // Forwarding to the form's progress keeps its answer (whether to go on) in force.
      return progress(done, total);
    });
  });
  Click("Button2");
  Click("Button1");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text.rfind("Сумма штрафов = ", 0), 0u);
  // A single id that differs from the test's own thread shows that every progress report came from
  // one other thread.
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
  EXPECT_FALSE(on_window_thread);
}

// Two read-and-solve rounds: the second solve draws from where the first left
// the window's generator, as the commands draw from one generator.
TEST_F(MainWindowSearchTest, TwoSolvesMatchTheCommandsRunOnOneGenerator) {
  // The same commands run without a window, on in-memory files and one Random kept across both
  // rounds. This gives the summary, table and report each of the form's two solves must match.
  MemoryFileSystem files;
  files.files["workers.txt"] = kWorkers;
  files.files["jobs.txt"] = kJobs;
  FakeWindow window;
  TProblem p;
  Random random;
  std::vector<SolveResult> expected;
  std::vector<std::string> expected_reports;
  for (int round = 0; round < 2; ++round) {
    ReadInputFiles(p, window, files);
    expected.push_back(SolveAndPresent(p, window, files, random));
    expected_reports.push_back(files.files[kReportFileName]);
  }
  // Different reports from the same inputs show that the second round draws further along the
  // generator rather than restarting it.
  ASSERT_NE(expected_reports[0], expected_reports[1]);  // the generator's state shows

  // A slow machine (or a sanitizer) may let the progress dialog come up:
  // the solves must run to their end all the same.
  answerer_.cancel_progress = false;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ReadFiles();
    Click("Button1");
    // Each round adds exactly one box, so after round r there are r + 1.
    ASSERT_EQ(answerer_.boxes.size(), static_cast<std::size_t>(round) + 1);
    EXPECT_EQ(answerer_.boxes.back().text, expected[round].summary);
    EXPECT_EQ(GridRows(Grid("StringGrid3")), expected[round].table);
    EXPECT_EQ(FileBytes(QStringLiteral("result.txt")).toStdString(), expected_reports[round]);
  }
}

TEST_F(MainWindowSearchTest, FirstSolveOfARunWritesTheReportTheCommandLineWrites) {
  ReadFiles();
  Click("Button1");
  ASSERT_EQ(answerer_.boxes.size(), 1u);

  // The command-line program runs in its own directory on copies of the same two inputs, so its
  // result.txt cannot overwrite the form's.
  QTemporaryDir cli_dir;
  ASSERT_TRUE(cli_dir.isValid());
  for (const char* name : {"workers.txt", "jobs.txt"}) {
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(name), cli_dir.filePath(QString::fromUtf8(name))));
  }
  QProcess cli;
  cli.setWorkingDirectory(cli_dir.path());
  cli.start(QStringLiteral(BRIGADES_CLI_PATH), {QStringLiteral("solve")});
  // The run gets up to 60 seconds, and its standard error is printed if it exits non-zero.
  ASSERT_TRUE(cli.waitForFinished(60000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_EQ(FileBytes(cli_dir.filePath(QStringLiteral("result.txt"))),
            FileBytes(QStringLiteral("result.txt")));
}

TEST_F(MainWindowSearchTest, CancelDuringTheSearchLeavesNoResultAndSolveEnabled) {
  ReadFiles();
  bool stopped = false;
  // The search waits until the user has pressed "Отмена", so the cancel
  // reaches a running search whatever the speed of the machine.
  SearchAfter([&](const SearchProgress& progress) {
    // progress(0, 1) returning false is read as the cancel having arrived. The search thread keeps
    // asking until then, and `stopped` stays false if the wait times out.
    stopped = WaitOnSearchThread([&] { return !progress(0, 1); });
  });
  form_->SetProgressDelay(std::chrono::milliseconds(0));
  Click("Button1");
  EXPECT_TRUE(stopped);
  ASSERT_EQ(answerer_.progress_dialogs.size(), 1u);
  ExpectCancelledSolve();

  // "Найти решение" works again at once.
  answerer_.boxes.clear();
  SearchAfter([](const SearchProgress&) {});
  answerer_.cancel_progress = false;
  Click("Button1");
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text.rfind("Сумма штрафов = ", 0), 0u);
  EXPECT_TRUE(QFile::exists(QStringLiteral("result.txt")));
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  // The count is atomic because it is incremented on the window's thread and read from the search
  // thread.
  std::atomic<int> paints{0};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // The event is passed on unchanged; the counter only watches.
    return QObject::eventFilter(watched, event);
  }
};

TEST_F(MainWindowSearchTest, WindowRepaintsWhileTheSearchRuns) {
  ReadFiles();
  PaintCounter counter;
  form_->installEventFilter(&counter);
  bool repainted = false;
  SearchAfter([&](const SearchProgress&) {
    // The count is taken before the update is queued, so only a paint that comes after it counts.
    const int before = counter.paints.load();
    // By name, so that Qt alone makes and frees what carries the call
    // across the threads.
    QMetaObject::invokeMethod(form_.get(), "update", Qt::QueuedConnection);
    // The paint can only happen if the window's thread keeps handling events while the search
    // thread waits here.
    repainted = WaitOnSearchThread([&] { return counter.paints.load() > before; });
  });
  Click("Button1");
  // The filter comes off before `counter` goes out of scope, while the form lives on until
  // TearDown.
  form_->removeEventFilter(&counter);
  EXPECT_TRUE(repainted);
  ASSERT_EQ(answerer_.boxes.size(), 1u);
}

// A click on "Найти решение" and Enter, each of which would start a second
// solve over the running one, reach the window while the dialog is up.
TEST_F(MainWindowSearchTest, WindowTakesNoInputUnderTheProgressDialog) {
  ReadFiles();
  std::atomic<int> searches{0};
  std::atomic<bool> searching{false};
  std::atomic<bool> input_sent{false};
  // The input comes from the window's thread once the search runs.
  QTimer send_input;
  // The timer fires on the window's thread about every millisecond. It sends the click and Enter
  // once, and only after the search has started.
  QObject::connect(&send_input, &QTimer::timeout, [&] {
    if (!searching.load() || input_sent.load()) return;
    // Input goes to the window handle, so it is delivered the way a user's input is rather than
    // straight to the button.
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, CentreInWindow("Button1"));
    QTest::keyClick(form_->windowHandle(), Qt::Key_Return);
    input_sent = true;
  });
  send_input.start(1);
  bool input_done = false;
  SearchAfter([&](const SearchProgress&) {
    // Any search after the first returns at once. A count above 1 would mean the sent input
    // started a second solve.
    if (++searches > 1) return;
    searching = true;
    // The search thread holds the search open until the input has been sent, so the input lands
    // while the dialog is up.
    input_done = WaitOnSearchThread([&] { return input_sent.load(); });
  });
  answerer_.cancel_progress = false;
  form_->SetProgressDelay(std::chrono::milliseconds(0));
  Click("Button1");
  EXPECT_TRUE(input_done);
  EXPECT_EQ(searches.load(), 1);
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text.rfind("Сумма штрафов = ", 0), 0u);
  EXPECT_FALSE(SolveEnabled());
}

TEST_F(MainWindowSearchTest, ErrorOfTheSearchOnItsThreadIsShownInTheErrorBox) {
  // Brigade 1's time is 0, so the search raises the division-by-zero error on its own thread. The
  // box appears afterwards, solving stays enabled and no report is written.
  ReadFiles("2\n0 100\n", "1\n50\n");
  std::thread::id search_thread;
  SearchAfter([&](const SearchProgress&) { search_thread = std::this_thread::get_id(); });
  Click("Button1");
  EXPECT_NE(search_thread, std::this_thread::get_id());
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text, "Деление на ноль: время работы бригады 1 равно 0");
  EXPECT_EQ(answerer_.boxes[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(SolveEnabled());
  EXPECT_EQ(Grid("StringGrid3").RowCount(), 1);
  EXPECT_FALSE(QFile::exists(QStringLiteral("result.txt")));
}

// The keyboard path of a user who never touches the mouse.
class MainWindowKeyboardTest : public MainWindowTest {
 protected:
  // The offscreen platform does not hand the activation back to the form
  // when a message box closes, as a window manager does.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // With no focused widget a key would have no target, so the form is activated again first.
    if (QApplication::focusWidget() == nullptr) {
      form_->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    // The key goes straight to the focused widget, not through the window.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  }

  // The control that has the focus, the spin edit for its inner edit box.
  QWidget* Focused() {
    QWidget* focus = QApplication::focusWidget();
    // The spin edit's inner line edit is reported as the spin edit itself, so tests can compare
    // against the named control.
    if (focus != nullptr && focus->parentWidget() == &Spin()) return &Spin();
    return focus;
  }

  QWidget* CurrentPage() { return Control<QTabWidget>("PageControl1").currentWidget(); }
};

TEST_F(MainWindowKeyboardTest, TabLeavesEachGridForTheNextControlInOrder) {
  // Generating first fills the grids with rows, so a Tab that walked cells would stay inside
  // StringGrid1.
  Click("Button2");  // grids full of rows that Tab must not walk through
  Grid("StringGrid1").setFocus(Qt::OtherFocusReason);
  const char* const kFirstPage[] = {"StringGrid2", "CSpinEdit1", "Button2", "Button3"};
  for (const char* name : kFirstPage) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), &Control<QWidget>(name)) << name;
  }
  Press(Qt::Key_Backtab);
  EXPECT_EQ(Focused(), &Control<QWidget>("Button2"));

  ShowPage("TabSheet2");
  Control<QWidget>("Button1").setFocus(Qt::OtherFocusReason);
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), &Control<QWidget>("StringGrid3"));
  // With only the header row left, the next Tab must still leave the grid.
  ASSERT_EQ(Grid("StringGrid3").RowCount(), 1);  // only the header row left
  Press(Qt::Key_Tab);
  EXPECT_NE(Focused(), &Control<QWidget>("StringGrid3"));
}

TEST_F(MainWindowKeyboardTest, ReadSolveAndGenerateAgainWithTheKeyboardOnly) {
  WriteFile("workers.txt", "3\n100 200 300\n");
  WriteFile("jobs.txt", "4\n50 60 70 80\n");
  Grid("StringGrid1").setFocus(Qt::OtherFocusReason);
  // Four Tabs from StringGrid1 follow the order checked above: StringGrid2, CSpinEdit1, Button2,
  // Button3.
  for (int i = 0; i < 4; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), &Control<QWidget>("Button3"));
  Press(Qt::Key_Return);
  ASSERT_TRUE(SolveEnabled());
  // Ctrl+Tab opens the second page with the focus on Button1.
  Press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(Focused(), &Control<QWidget>("Button1"));
  Press(Qt::Key_Return);
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_TRUE(QFile::exists(QStringLiteral("result.txt")));

  // The solve left the focus in the result table; a page opened anew starts
  // at its first control. Past the chart and the assessment, back to the first page.
  for (int i = 0; i < 3; ++i) Press(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(CurrentPage(), &Control<QWidget>("TabSheet1"));
  EXPECT_EQ(Focused(), &Control<QWidget>("StringGrid1"));
  // Three Tabs from StringGrid1 reach Button2.
  for (int i = 0; i < 3; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), &Control<QWidget>("Button2"));
  Press(Qt::Key_Return);
  // After the generate, Ctrl+PgDn opens the second page and puts the focus on Button1.
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(Focused(), &Control<QWidget>("Button1"));
}

TEST_F(MainWindowKeyboardTest, ArrowKeysMoveTheCellCursorInsideAGrid) {
  Click("Button2");
  StringGridWidget& grid = Grid("StringGrid1");
  grid.setFocus(Qt::OtherFocusReason);
  // index(1, 0) is row 1, column 0. Down then Right must end on row 2, column 1.
  grid.setCurrentIndex(grid.model()->index(1, 0));
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 1));
}

struct PageKeyCase {
  const char* name;
  const char* grid;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* page;
};

// Makes gtest print a failing case by its name and grid rather than as raw bytes.
void PrintTo(const PageKeyCase& c, std::ostream* out) { *out << c.name << " in " << c.grid; }

class MainWindowPageKeyTest : public MainWindowKeyboardTest,
                              public ::testing::WithParamInterface<PageKeyCase> {};

TEST_P(MainWindowPageKeyTest, ChangesThePageFromInsideAGrid) {
  Click("Button2");
  const PageKeyCase& c = GetParam();
  // StringGrid3 sits on TabSheet2 and the other two grids on TabSheet1.
  ShowPage(std::string(c.grid) == "StringGrid3" ? "TabSheet2" : "TabSheet1");
  StringGridWidget& grid = Grid(c.grid);
  grid.setFocus(Qt::OtherFocusReason);
  const QModelIndex cell = grid.model()->index(1, 0);
  grid.setCurrentIndex(cell);
  Press(c.key, c.modifiers);
  EXPECT_EQ(CurrentPage(), &Control<QWidget>(c.page));
  // An unchanged cell cursor shows the key changed the page without also moving inside the grid.
  EXPECT_EQ(grid.currentIndex(), cell);
}

const PageKeyCase kPageKeyCases[] = {
    {"CtrlTab", "StringGrid1", Qt::Key_Tab, Qt::ControlModifier, "TabSheet2"},
    {"CtrlPgDn", "StringGrid2", Qt::Key_PageDown, Qt::ControlModifier, "TabSheet2"},
    {"CtrlShiftTab", "StringGrid3", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
     "TabSheet1"},
    {"CtrlPgUp", "StringGrid3", Qt::Key_PageUp, Qt::ControlModifier, "TabSheet1"},
};
// Each case's name becomes its test name, so the names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Keys, MainWindowPageKeyTest, ::testing::ValuesIn(kPageKeyCases),
                         [](const ::testing::TestParamInfo<PageKeyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MainWindowKeyboardTest, CtrlPgDnInTheSpinEditChangesThePageNotTheValue) {
  Spin().setFocus(Qt::OtherFocusReason);
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(CurrentPage(), &Control<QWidget>("TabSheet2"));
  // The value staying at 10 shows Ctrl+PgDn was not taken as a spin step.
  EXPECT_EQ(Spin().Text().toStdString(), "10");
}

class MainWindowEnterTest : public MainWindowKeyboardTest,
                            public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(MainWindowEnterTest, PressesTheFocusedButton) {
  Control<QWidget>("Button2").setFocus(Qt::OtherFocusReason);
  Press(GetParam());
  EXPECT_TRUE(SolveEnabled());
  EXPECT_EQ(Grid("StringGrid2").Grid().Cell(0, 0), "№ задания");

  ShowPage("TabSheet2");
  Control<QWidget>("Button1").setFocus(Qt::OtherFocusReason);
  Press(GetParam());
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text.rfind("Сумма штрафов = ", 0), 0u);
  EXPECT_TRUE(QFile::exists(QStringLiteral("result.txt")));
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowEnterTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                           // Both Return and Enter are expected to press the focused button and
                           // run the same two commands.
                           return std::string(info.param == Qt::Key_Return ? "Return" : "Enter");
                         });

}  // namespace
}  // namespace brigades::testing
