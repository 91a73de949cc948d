// "assess --plan", "improve --from" and "compare" on files in memory.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "input/input_files.h"
#include "model/random.h"
#include "output/report.h"
#include "support/case_names.h"
#include "support/memory_file_system.h"

namespace brigades::cli {
namespace {

// Status starts at -1, so a run that never set it cannot pass as any exit code.
struct PlanConsole {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the CLI in-process on the given in-memory files, with string streams for console output and
// a newly constructed Random each call.
PlanConsole RunOn(MemoryFileSystem& files, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Random random;
  const int status = cli::Run(args, out, err, files, random);
  return {status, out.str(), err.str()};
}

// The JSON of a plan without its "summary" member: what the search tracked
// is known to a solve only, every other figure belongs to the plan.
std::string WithoutSummary(const std::string& json) {
  // Cuts from the comma before "summary" through the first '}' after it.
  // {"a":1,"summary":{"x":2},"b":3} becomes {"a":1,"b":3}, so the summary object must hold no
  // nested object for the cut to be exact.
  const std::size_t at = json.find(",\"summary\":");
  if (at == std::string::npos) return json;
  const std::size_t end = json.find('}', at);
  return json.substr(0, at) + json.substr(end + 1);
}

// solve --assess --json, then assess --plan result.txt --json on the report
// it wrote: the same plan, figures, bound and verdict, and no file written.
void ExpectAssessOfReportMatchesSolve(MemoryFileSystem& files) {
  const PlanConsole solved = RunOn(files, {"solve", "--assess", "--json"});
  ASSERT_EQ(solved.status, kExitDone) << solved.err;
  // Snapshot taken after solve has written result.txt, so only assess is checked for writing
  // nothing.
  const std::map<std::string, std::string> before = files.files;
  const PlanConsole assessed = RunOn(files, {"assess", "--plan", "result.txt", "--json"});
  ASSERT_EQ(assessed.status, kExitDone) << assessed.err;
  EXPECT_EQ(assessed.err, "");
  // The plan, figures, bound and verdict must match between solve and assess once the summary is
  // removed.
  EXPECT_EQ(WithoutSummary(assessed.out), WithoutSummary(solved.out));
  EXPECT_EQ(files.files, before);
}

std::string KnownAnswerFile(const std::string& name, const std::string& file) {
  // Read in binary so the stored bytes, CR LF included, reach the in-memory files unchanged.
  std::ifstream in(std::string(BRIGADES_KNOWN_ANSWERS_DIR) + "/" + name + "/" + file,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class KnownAnswerAssessTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KnownAnswerAssessTest, AssessOfTheReportGivesTheFiguresOfTheSolve) {
  MemoryFileSystem files;
  for (const char* file : {"workers.txt", "jobs.txt"}) {
    files.files[file] = KnownAnswerFile(GetParam(), file);
  }
  ExpectAssessOfReportMatchesSolve(files);
  // Besides matching assess, the report solve wrote must equal the stored known answer byte for
  // byte.
  EXPECT_EQ(files.files["result.txt"], KnownAnswerFile(GetParam(), "result.txt"));
}

INSTANTIATE_TEST_SUITE_P(KnownAnswers, KnownAnswerAssessTest,
                         ::testing::Values("n5_seed1", "n8_seed42", "n12_seed2026", "ties"));

// Renders values with WriteInstanceFile into a string for the in-memory workers.txt or jobs.txt.
std::string InstanceFile(const std::vector<int>& values) {
  std::ostringstream out;
  WriteInstanceFile(out, values);
  return out.str();
}

TEST(AssessPlanTest, AssessOfTheReportGivesTheFiguresOfTheSolveOnRandomInstances) {
  std::mt19937 draws(25);
  // Fixed seed 25 over 200 rounds: 1 to 12 brigades with times 20 to 300, and 1 to 3 tasks per
  // brigade (draws() % 3 is 0 to 2) with durations 0 to 119, zero included.
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<int> brigades(1, 12);
    std::uniform_int_distribution<int> time(20, 300);
    std::vector<int> times(static_cast<std::size_t>(brigades(draws)));
    for (int& t : times) t = time(draws);
    std::vector<int> tasks(times.size() * (1 + draws() % 3));
    for (int& t : tasks) t = static_cast<int>(draws() % 120);
    MemoryFileSystem files;
    files.files["workers.txt"] = InstanceFile(times);
    files.files["jobs.txt"] = InstanceFile(tasks);
    // SCOPED_TRACE adds the round number to any failure inside the check below.
    SCOPED_TRACE(round);
    const PlanConsole solved = RunOn(files, {"solve", "--assess", "--json"});
    // Unsolvable draws have no report to assess, so they are skipped.
    if (solved.status == kExitUnsolvable) continue;
    ExpectAssessOfReportMatchesSolve(files);
  }
}

// ---------------------------------------------------------------------------

class PlanCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three brigades and four tasks; with 80 % targets of 200, 240 and 280 the plans below give
    // the penalties the compare test expects.
    files_.files["workers.txt"] = "3\n250 300 350\n";
    files_.files["jobs.txt"] = "4\n100 120 200 90\n";
    files_.files["a.txt"] = Report({1, 0, 2, 0});
    files_.files["b.txt"] = Report({1, 2, 2, 0});
    // Task 5 is beyond the four tasks, so this pin file is refused on its second line.
    files_.files["bad pins.txt"] = "1 - 1\n5 - 1\n";
  }
  // assign gives each task's zero-based brigade index. For a.txt, {1, 0, 2, 0} puts task 1 on
  // brigade 2, tasks 2 and 4 on brigade 1, and task 3 on brigade 3.
  static std::string Report(const std::vector<int>& assign) {
    std::ostringstream out;
    WriteReport(ReportDataOf(PlanOf(Instance{{250, 300, 350}, {100, 120, 200, 90}}, assign)), out);
    return out.str();
  }
  PlanConsole Run(const std::vector<std::string>& args) { return RunOn(files_, args); }
  MemoryFileSystem files_;
};

// Only task 2 differs: index 0 in a and 2 in b, printed 1-based as brigades 1 and 3. For a, loads
// 210, 100 and 200 give shortages 0, 140 and 80, total 220. For b, loads 90, 100 and 320 give 110,
// 140 and 0, total 250.
TEST_F(PlanCommandTest, CompareListsTheMovedTasksAndBothPenalties) {
  const PlanConsole run = Run({"compare", "a.txt", "b.txt"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")),
            "Задание\tБригада в «a.txt»\tБригада в «b.txt»\n2\t1\t3");
  EXPECT_NE(run.out.find("\n«a.txt»: штраф 220, дисперсия "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n«b.txt»: штраф 250, дисперсия "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nПеремещено заданий: 1, изменено бригад: 2.\n"), std::string::npos);
}

TEST_F(PlanCommandTest, CompareOfAPlanWithItselfSaysSo) {
  const PlanConsole run = Run({"compare", "a.txt", "a.txt"});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Решения совпадают: ни одно задание не перемещено.");
}

// assess prints the same table header as solve, and b's penalty of 220 for a.txt, but never
// creates result.txt.
TEST_F(PlanCommandTest, AssessPrintsTableSummaryAndVerdictAndWritesNothing) {
  const PlanConsole run = Run({"assess", "--plan", "a.txt"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "№ бригады\tВремя работы\tЗадания\tОбщее время");
  EXPECT_NE(run.out.find("\nШтраф решения (сумма штрафов бригад) = 220."), std::string::npos);
  EXPECT_NE(run.out.find("\nНижняя оценка штрафа = "), std::string::npos);
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

TEST_F(PlanCommandTest, ImproveFromAFileSearchesFromItAndReportsTheResult) {
  const PlanConsole run = Run({"improve", "--from", "b.txt", "--time-limit", "5", "--json"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  // The start penalty is that of b.txt, 250, and improve writes its result to result.txt.
  EXPECT_NE(run.out.find("\"start_penalty\":250"), std::string::npos) << run.out;
  EXPECT_EQ(files_.files.count("result.txt"), 1u);
}

// A pins.txt in the data folder is applied without --pins, and the count is reported on stderr.
TEST_F(PlanCommandTest, AssessJudgesAmongThePlansThatKeepThePinsOfTheDataFolder) {
  files_.files["pins.txt"] = "2 - 1\n";
  const PlanConsole run = Run({"assess", "--plan", "a.txt", "--json"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.err, "Закреплено заданий: 1 (файл «pins.txt»).\n");
  EXPECT_NE(run.out.find(R"("pins":[{"task":2,"brigade":1}],"pinned":true)"), std::string::npos)
      << run.out;
  EXPECT_EQ(files_.files.count("result.txt"), 0u);
}

// --pins takes a file name with a space; the pinned task 1 on brigade 3 must survive the search
// into the written report.
TEST_F(PlanCommandTest, ImproveFromAFileKeepsTheNamedPins) {
  files_.files["my pins.txt"] = "1 - 3\n";
  const PlanConsole run =
      Run({"improve", "--from", "a.txt", "--pins", "my pins.txt", "--time-limit", "5", "--json"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_NE(run.out.find(R"("pins":[{"task":1,"brigade":3}])"), std::string::npos) << run.out;
  ASSERT_EQ(files_.files.count("result.txt"), 1u);
  EXPECT_NE(files_.files["result.txt"].find("1 - 3"), std::string::npos);
}

// A command that must be refused, with its exact stderr.
struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const std::string kBadPlan =
    "Файл «bad.txt», строка 3: бригады 7 нет: номера бригад в данных от 1 до 3.\n";
const std::string kBadPins =
    "«bad pins.txt», строка 2: номер задания 5 вне пределов 1 … 4.\n"
    "Закрепления не применены: исправьте файл «bad pins.txt».\n";
const std::string kAssessUsage =
    "Использование: brigades-cli assess --plan FILE [--json] [--xlsx FILE] [--dir DIR]\n";
const std::string kCompareUsage = "Использование: brigades-cli compare A B [--dir DIR]\n";

// Argument errors are followed by the command's own usage line; AssessWithoutData points --dir at
// a folder that exists but holds no data.
const RefusedCase kRefused[] = {
    {"AssessOfAPlanThatDoesNotFit", {"assess", "--plan", "bad.txt"}, kBadPlan},
    {"AssessJsonOfAPlanThatDoesNotFit", {"assess", "--plan", "bad.txt", "--json"}, kBadPlan},
    {"ImproveFromAPlanThatDoesNotFit", {"improve", "--from", "bad.txt"}, kBadPlan},
    {"AssessWithPinsThatDoNotFit",
     {"assess", "--plan", "a.txt", "--pins", "bad pins.txt"},
     kBadPins},
    {"ImproveFromAFileWithPinsThatDoNotFit",
     {"improve", "--from", "a.txt", "--pins", "bad pins.txt"},
     kBadPins},
    {"CompareWithAPlanThatDoesNotFit", {"compare", "a.txt", "bad.txt"}, kBadPlan},
    {"AssessOfAMissingFile",
     {"assess", "--plan", "none.txt"},
     "Не удалось открыть файл «none.txt». Причина: нет такого файла.\n"},
    {"AssessWithoutData",
     {"assess", "--plan", "a.txt", "--dir", "empty"},
     "«workers.txt»: Ошибка открытия файла! Причина: нет такого файла.\n"
     "«jobs.txt»: Ошибка открытия файла! Причина: нет такого файла.\n"},
    {"AssessWithoutPlan",
     {"assess"},
     "Неверные аргументы: не указан файл решения (--plan FILE).\n" + kAssessUsage},
    {"AssessWithPlanTwice",
     {"assess", "--plan", "a.txt", "--plan", "b.txt"},
     "Неверные аргументы: --plan указан дважды.\n" + kAssessUsage},
    {"AssessWithAnUnknownArgument",
     {"assess", "--plan", "a.txt", "--fast"},
     "Неверные аргументы: у команды assess нет аргумента «--fast».\n" + kAssessUsage},
    {"CompareOfOneFile",
     {"compare", "a.txt"},
     "Неверные аргументы: нужны два файла решений A и B.\n" + kCompareUsage},
    {"CompareOfThreeFiles",
     {"compare", "a.txt", "b.txt", "c.txt"},
     "Неверные аргументы: лишний аргумент «c.txt».\n" + kCompareUsage},
};

// Gets the fixture's files and Run together with a RefusedCase parameter.
class RefusedPlanCommandTest : public PlanCommandTest,
                               public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPlanCommandTest, ExitsWithOneAndTheMessageAndWritesNothing) {
  // bad.txt is a.txt with task 1 moved from brigade 2 to brigade 7, a brigade that does not exist.
  files_.files["bad.txt"] =
      Report({1, 0, 2, 0}).replace(Report({1, 0, 2, 0}).find("1 - 2"), 5, "1 - 7");
  // Registers "empty" as a folder with no files for the AssessWithoutData row.
  files_.folders.insert("empty");
  // Snapshot taken after bad.txt is added, so any file the command creates or changes shows up as
  // a difference.
  const std::map<std::string, std::string> before = files_.files;
  const PlanConsole run = Run(GetParam().args);
  EXPECT_EQ(run.status, kExitRejected);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(files_.files, before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedPlanCommandTest, ::testing::ValuesIn(kRefused),
                         testing::PrintedName());

}  // namespace
}  // namespace brigades::cli
