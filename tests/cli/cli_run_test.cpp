// The command line run in the test's own process, on files in memory.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <csignal>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "model/random.h"
#include "support/case_names.h"
#include "support/memory_file_system.h"
#include "support/zip_reader.h"

namespace brigades::cli {
namespace {

// The whole of standard error after an interrupted search.
const std::string kInterrupted =
    "Поиск прерван (Ctrl+C): решение не выведено, отчёт «result.txt» не записан.\n";

// What one in-process run leaves: its exit status (-1 until the run sets it) and both outputs.
struct Console {
  int status = -1;
  std::string out;
  std::string err;
};

// Each test starts from three brigades of 100, 200 and 300 and six tasks adding up to 390 of the
// 600 units of working time.
class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.files["workers.txt"] = "3\n100 200 300\n";
    files_.files["jobs.txt"] = "6\n90 80 70 60 50 40\n";
  }
  // A fresh Random is made for every call, so runs in one test start from the same generator state
  // and their results can be compared.
  Console Run(const std::vector<std::string>& args, const Session& session = {}) {
    std::ostringstream out;
    std::ostringstream err;
    Random random;
    const int status = cli::Run(args, out, err, files_, random, session);
    return {status, out.str(), err.str()};
  }
  // Kept across the runs of one test, so a "result.txt" written by one run stays until a test
  // erases it.
  MemoryFileSystem files_;
};

// The number of threads changes how the search runs, never what it finds.
TEST_F(CliRunTest, ThreadsDoNotChangeTheResult) {
  const Console all = Run({"solve"});
  ASSERT_EQ(all.status, kExitDone) << all.err;
  const std::string report = files_.files.at("result.txt");
  for (const char* threads : {"1", "2", "7"}) {
    // Erased so that the check below reads the report of this run and not the one left by the
    // first.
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
  // Already set before the run begins, so the search meets the flag at its first check.
  const std::atomic<bool> interrupted{true};
  Session session;
  session.interrupted = &interrupted;
  const Console run = Run({"solve"}, session);
  EXPECT_EQ(run.status, kExitInterrupted);
  // Pins the number itself: 130 is 128 + 2, the status shells give a process ended by SIGINT.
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
  // std::raise runs the handler in this thread before it returns, so the flag is already set when
  // read. The second check shows the handler put SIG_DFL back, so a second SIGINT would end the
  // process. The test raises only once.
  const std::atomic<bool>& interrupted = CatchInterrupt();
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(interrupted.load());
  // A null new action makes sigaction only read the current one.
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);

  Session session;
  session.interrupted = &interrupted;
  // The flag is still set from the raise above, so this run with two threads must stop too.
  const Console run = Run({"solve", "--threads", "2"}, session);
  EXPECT_EQ(run.status, kExitInterrupted);
  EXPECT_EQ(run.err, kInterrupted);
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

// Only an interrupted search counts: a rejected input is told as before.
TEST_F(CliRunTest, InterruptDoesNotHideARejectedInput) {
  // The inputs are checked before any search, so the rejection is reported even though the flag is
  // set.
  files_.files.erase("workers.txt");
  const std::atomic<bool> interrupted{true};
  Session session;
  session.interrupted = &interrupted;
  const Console run = Run({"solve"}, session);
  EXPECT_EQ(run.status, kExitRejected);
  EXPECT_EQ(run.err, "«workers.txt»: Ошибка открытия файла! Причина: нет такого файла.\n");
}

// A rejected input is told on standard error, one line a file: the box's
// text with the file, the line and position, the value and the reason.
struct BadInputCase {
  const char* name;
  const char* workers;  // nullptr: missing
  const char* jobs;
  const char* err;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

constexpr char kGoodWorkers[] = "3\n100 200 300\n";
// The count 4 is followed by values on two lines: line breaks separate values as spaces do.
constexpr char kGoodJobs[] = "4\n120 45\n80 60\n";

// MissingWorkersThenEmptyJobs expects both files to be reported, one line each, so checking does
// not stop at the first bad file. NumberTooLarge is one past 2147483647. EmptyLineAtTheEnd reports
// the blank third line as two separators in a row.
const BadInputCase kBadInputs[] = {
    {"LetterOnLine3OfJobs", kGoodWorkers, "4\n120 45\n8a 60\n",
     "«jobs.txt», строка 3, позиция 2: Файл с исходными данными содержит ошибки! Значение: «a»; в "
     "файле допустимы только цифры, пробелы и переводы строк.\n"},
    {"MissingWorkersThenEmptyJobs", nullptr, "",
     "«workers.txt»: Ошибка открытия файла! Причина: нет такого файла.\n"
     "«jobs.txt»: Файл пустой! Введите исходные данные! Причина: в файле нет данных.\n"},
    {"CountMismatch", "2\n100 200 300", kGoodJobs,
     "«workers.txt», строка 1, позиция 1: Ошибки в исходных данных! Значение: «2»; количество не "
     "совпадает с числом значений после него: их 3.\n"},
    {"NumberTooLarge", kGoodWorkers, "2\n1 2147483648",
     "«jobs.txt», строка 2, позиция 3: \"2147483648\" не является допустимым целым числом. "
     "Значение: «2147483648»; число больше 2147483647.\n"},
    {"EmptyLineAtTheEnd", "3\n100 200 300\n\n", kGoodJobs,
     "«workers.txt», строка 3, позиция 1: \"\" не является допустимым числом с плавающей точкой. "
     "Причина: два разделителя подряд: лишний пробел или пустая строка.\n"},
};

class CliBadInputTest : public CliRunTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(CliBadInputTest, SaysWhereAndWhy) {
  // Clears the files from SetUp, so a null `workers` leaves "workers.txt" truly absent.
  files_.files.clear();
  if (GetParam().workers != nullptr) files_.files["workers.txt"] = GetParam().workers;
  files_.files["jobs.txt"] = GetParam().jobs;
  const Console run = Run({"solve"});
  EXPECT_EQ(run.status, kExitRejected);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Table, CliBadInputTest, ::testing::ValuesIn(kBadInputs),
                         testing::PrintedName());

// A write that fails anywhere (a full disk, a file that cannot be replaced)
// exits with 3 and a message naming the file, and every file is as before.
struct WriteFaultCase {
  // A failing write: `fault` changes the in-memory file system before the run, and `message` is
  // the whole of standard error expected.
  const char* name;
  std::vector<std::string> args;
  void (*fault)(MemoryFileSystem& files);
  const char* message;
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }

const char kReportWriteFailed[] =
    "Отчёт не записан: ошибка записи в файл «result.txt»; прежний файл не изменён. Причина: нет "
    "места на диске.\n";

// The full-disk cases lower free_bytes to 20, or 10 for generate, and the expected message tells
// of no space on the disk. The rename cases name the file whose replacement fails. The last case
// marks "jobs.txt" read-only, and only that file is named in its message.
const WriteFaultCase kWriteFaults[] = {
    {"SolveOnAFullDisk",
     {"solve"},
     [](MemoryFileSystem& f) { f.free_bytes = 20; },
     kReportWriteFailed},
    {"SolveJsonOnAFullDisk",
     {"solve", "--json"},
     [](MemoryFileSystem& f) { f.free_bytes = 20; },
     kReportWriteFailed},
    {"SolveAssessOnAFullDisk",
     {"solve", "--assess"},
     [](MemoryFileSystem& f) { f.free_bytes = 20; },
     kReportWriteFailed},
    {"ImproveOnAFullDisk",
     {"improve", "--time-limit", "1"},
     [](MemoryFileSystem& f) { f.free_bytes = 20; },
     kReportWriteFailed},
    {"SolveCannotReplaceTheReport",
     {"solve"},
     [](MemoryFileSystem& f) { f.failing_renames.insert("result.txt"); },
     "Отчёт не записан: не удалось заменить файл «result.txt»; прежний файл не изменён. Причина: "
     "файл занят.\n"},
    {"GenerateOnAFullDisk",
     {"generate", "5", "--seed", "1"},
     [](MemoryFileSystem& f) { f.free_bytes = 10; },
     "Ошибка записи в файл «workers.txt»; файлы «workers.txt» и «jobs.txt» остались "
     "прежними. Причина: нет места на диске.\n"},
    {"GenerateCannotReplaceTheTaskFile",
     {"generate", "5", "--seed", "1"},
     [](MemoryFileSystem& f) { f.failing_renames.insert("jobs.txt"); },
     "Не удалось заменить файл «jobs.txt»; файлы «workers.txt» и «jobs.txt» остались "
     "прежними. Причина: файл занят.\n"},
    {"GenerateMeetsAReadOnlyTaskFile",
     {"generate", "5", "--seed", "1"},
     [](MemoryFileSystem& f) { f.read_only["jobs.txt"] = true; },
     "Не удалось открыть файл «jobs.txt» для записи. Причина: нет прав на запись.\n"},
};

class CliWriteFaultTest : public CliRunTest,
                          public ::testing::WithParamInterface<WriteFaultCase> {};

TEST_P(CliWriteFaultTest, FailsNamingTheFileAndKeepsEveryOldFile) {
  // An old report is planted so that the test can show it survives. The snapshot is taken before
  // the fault, so the whole map of files must match afterwards.
  files_.files["result.txt"] = "old report";
  const std::map<std::string, std::string> before = files_.files;
  GetParam().fault(files_);
  const Console run = Run(GetParam().args);
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_EQ(run.err, GetParam().message);
  EXPECT_EQ(files_.files, before);
}

// The one failure that leaves the files out of step says so and where the
// old brigade file is kept.
TEST_F(CliRunTest, GenerateTellsWhereTheBrigadeFileItCouldNotPutBackIs) {
  const std::string old_workers = files_.files.at("workers.txt");
  // By the expected message, one rename succeeds: "workers.txt" is replaced, then "jobs.txt"
  // cannot be, and putting the old brigade file back also fails.
  files_.renames_left = 1;
  const Console run = Run({"generate", "5", "--seed", "1"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_EQ(run.err,
            "Не удалось заменить файл «jobs.txt», и файл «workers.txt» уже новый: вернуть "
            "прежний не удалось. Прежний сохранён в файле «workers.txt~3». Причина: файл "
            "занят.\n");
  EXPECT_EQ(files_.files.at("workers.txt~3"), old_workers);
  // Exactly three files remain: the two input files and the kept copy "workers.txt~3", with no
  // other leftovers.
  EXPECT_EQ(files_.files.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Faults, CliWriteFaultTest, ::testing::ValuesIn(kWriteFaults),
                         testing::PrintedName());

// "--xlsx FILE": the plan the command ends with, also as a workbook.
struct WorkbookCase {
  // One workbook check: the command, the sheet passed to SheetCells, a cell reference and the cell
  // expected there.
  const char* name;
  std::vector<std::string> args;
  int sheet;
  const char* ref;
  testing::WorkbookCell cell;  // a number cell's value is not compared
};

void PrintTo(const WorkbookCase& c, std::ostream* os) { *os << c.name; }

class CliWorkbookTest : public CliRunTest, public ::testing::WithParamInterface<WorkbookCase> {};

TEST_P(CliWorkbookTest, WritesThePlansWorkbookBesideTheReport) {
  const WorkbookCase& c = GetParam();
  const Console run = Run(c.args);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  ASSERT_EQ(files_.files.count("plan.xlsx"), 1u);
  EXPECT_EQ(files_.files.count("result.txt"), 1u);
  const auto cells = testing::SheetCells(testing::UnzipAll(files_.files.at("plan.xlsx")), c.sheet);
  ASSERT_EQ(cells.count(c.ref), 1u);
  EXPECT_EQ(cells.at(c.ref).text, c.cell.text);
  // Only text cells have their value compared; for a number cell, only that it is not a text cell
  // is checked.
  if (c.cell.text) {
    EXPECT_EQ(cells.at(c.ref).value, c.cell.value);
  }
}

// The improve case uses "--time-limit 5" and expects cell I1 of sheet 2 to hold the header
// "Изменена".
INSTANTIATE_TEST_SUITE_P(
    Commands, CliWorkbookTest,
    ::testing::Values(
        WorkbookCase{
            "solve task list", {"solve", "--xlsx", "plan.xlsx"}, 1, "C1", {true, "Задания"}},
        WorkbookCase{"solve load", {"solve", "--xlsx", "plan.xlsx"}, 1, "D2", {false, ""}},
        WorkbookCase{"solve judged",
                     {"solve", "--xlsx", "plan.xlsx", "--assess"},
                     3,
                     "A4",
                     {true, "Нижняя оценка штрафа"}},
        WorkbookCase{"improve marks changes",
                     {"improve", "--time-limit", "5", "--xlsx", "plan.xlsx"},
                     2,
                     "I1",
                     {true, "Изменена"}}),
    testing::PrintedName());

TEST_F(CliRunTest, AssessOfAPlanFileWritesItsWorkbookAndNothingElse) {
  // A plain solve first writes the "result.txt" that the assess command then reads as its plan.
  ASSERT_EQ(Run({"solve"}).status, kExitDone);
  const std::string report = files_.files.at("result.txt");
  const Console run = Run({"assess", "--plan", "result.txt", "--xlsx", "plan.xlsx"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  // The report must stay byte for byte as it was: assess writes only the workbook.
  EXPECT_EQ(files_.files.at("result.txt"), report);
  ASSERT_EQ(files_.files.count("plan.xlsx"), 1u);
  const auto cells = testing::SheetCells(testing::UnzipAll(files_.files.at("plan.xlsx")), 3);
  ASSERT_EQ(cells.count("A4"), 1u);
  EXPECT_EQ(cells.at("A4").value, "Нижняя оценка штрафа");
}

TEST_F(CliRunTest, AWorkbookThatCannotBeWrittenFailsAfterTheReport) {
  // With "plan.xlsx" read-only, the report is written first, then the workbook write fails with
  // kExitFailed and no partial workbook is left.
  files_.read_only["plan.xlsx"] = true;
  const Console run = Run({"solve", "--xlsx", "plan.xlsx"});
  EXPECT_EQ(run.status, kExitFailed);
  EXPECT_EQ(run.err,
            "Не удалось записать файл «plan.xlsx»: на этом месте нельзя создать файл (нет прав на "
            "запись).\n");
  EXPECT_EQ(files_.files.count("result.txt"), 1u);
  EXPECT_EQ(files_.files.count("plan.xlsx"), 0u);
}

TEST_F(CliRunTest, XlsxNeedsAFileName) {
  const Console run = Run({"solve", "--xlsx"});
  EXPECT_EQ(run.status, kExitRejected);
  // rfind with position 0 returns 0 only when standard error begins with the usage message. The
  // refusal comes before the search, so no report is written.
  EXPECT_EQ(run.err.rfind("Неверные аргументы: после --xlsx нужно имя файла FILE.\n", 0), 0u);
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

}  // namespace
}  // namespace brigades::cli
