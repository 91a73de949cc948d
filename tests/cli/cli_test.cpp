/*
 * Runs the brigades-cli program as a child process through RunCli and checks its exit status,
 * standard output, standard error and the files it leaves behind. Each test builds a Sandbox: a
 * fresh temporary root holding a "work" folder the program runs in, with the root passed to RunCli
 * beside it. Tests seed the work folder with workers.txt, jobs.txt or obstacles such as folders,
 * pipes and links, run one command, and compare against exact expected text. Table-driven suites
 * pair a case struct carrying a name with PrintTo and a name generator, so each row shows up under
 * its own name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;

// First line of the solve table; tests check for this line plus "\n" at the very start of stdout
// to tell whether the table was printed.
const std::string kHeader = "№ бригады\tВремя работы\tЗадания\tОбщее время";
// "Штраф за недостаток - 1" and its CR LF in Windows-1251.
const std::string kReportStart =
    "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xED\xE5\xE4\xEE\xF1\xF2\xE0\xF2\xEE\xEA - 1\r\n";

using brigades::testing::CliRun;
using brigades::testing::ReadFile;
using brigades::testing::RunCli;
using brigades::testing::WriteFile;

// Splits on '\n' with getline, so a final newline adds no empty element but an inner blank line
// does: "a\n\nb\n" gives {"a", "", "b"}. A '\r' before the '\n' stays at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh working directory; the program's output is captured beside it.
class Sandbox {
 public:
  // mkdtemp rewrites the XXXXXX in place, which is why it gets the string's writable buffer; root_
  // keeps the name it returns.
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "brigades-cli-XXXXXX").string();
    // Output is captured in root_, outside the work folder, so checks that Dir() is empty or holds
    // one entry see only what the program wrote.
    root_ = mkdtemp(pattern.data());
    fs::create_directory(Dir());
  }
  // Removes the whole tree, including any folder a test created beside "work" (such as "data" in
  // the JSON test).
  ~Sandbox() { fs::remove_all(root_); }
  fs::path Dir() const { return root_ / "work"; }

  // `environment`: assignments put before the program ("LC_ALL=C").
  CliRun Run(const std::vector<std::string>& args, const std::string& environment = "") const {
    // The work folder is the program's current folder, so relative names such as "nope" or "plain"
    // in --dir are resolved inside it.
    return RunCli(Dir(), root_, args, environment);
  }

 private:
  fs::path root_;
};

// generate 6 writes workers.txt as two lines, the count and then the six times; solve must print a
// header, one row per brigade, a blank line and a penalty line, 1 + 6 + 2 = 9 lines in all.
TEST(CliTest, GeneratedFilesSolveAndReport) {
  Sandbox box;
  const CliRun generated = box.Run({"generate", "6", "--seed", "11"});
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.err, "");
  const std::vector<std::string> workers = Lines(*ReadFile(box.Dir() / "workers.txt"));
  ASSERT_EQ(workers.size(), 2u);
  EXPECT_EQ(workers[0], "6");

  const CliRun solved = box.Run({"solve"});
  ASSERT_EQ(solved.status, 0) << solved.err;
  EXPECT_EQ(solved.err, "");
  const std::vector<std::string> lines = Lines(solved.out);
  ASSERT_EQ(lines.size(), 1u + 6u + 2u);
  EXPECT_EQ(lines[0], kHeader);
  std::istringstream times(workers[1]);
  // Each row must begin "b\t<time>". The search for a tab starts at index 2 to skip the tab after
  // the one-digit brigade number: for "3\t120\t..." the tab found is at 5, and substr(0, 5) is
  // "3\t120".
  for (int b = 1; b <= 6; ++b) {
    std::string time;
    times >> time;
    EXPECT_EQ(lines[b].substr(0, lines[b].find('\t', 2)), std::to_string(b) + "\t" + time);
  }
  EXPECT_EQ(lines[7], "");
  // rfind(x, 0) == 0 is a starts-with test: it can only match at position 0.
  EXPECT_EQ(lines[8].rfind("Сумма штрафов = ", 0), 0u) << lines[8];
  const std::optional<std::string> report = ReadFile(box.Dir() / "result.txt");
  ASSERT_TRUE(report);
  // The report must open with the shortage coefficient line, in its single-byte encoding and with
  // CR LF.
  EXPECT_EQ(report->rfind(kReportStart, 0), 0u);
}

// One failing solve: the text of each input file (nullopt leaves the file absent), whether
// result.txt is pre-made as a folder so writing fails, and the expected exit code, exact stderr
// text and whether the table still reaches stdout.
struct SolveCase {
  const char* name;
  std::optional<std::string> workers;  // none: no such file
  std::optional<std::string> jobs;
  bool report_is_directory;
  int status;
  const char* err;
  bool table_shown;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class CliSolveTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(CliSolveTest, ReportsOnStandardErrorWithItsStatus) {
  const SolveCase& c = GetParam();
  Sandbox box;
  // Files are written only when their case gives text, so an empty optional and an empty string
  // test different things: a missing file versus an empty one.
  if (c.workers) WriteFile(box.Dir() / "workers.txt", *c.workers);
  if (c.jobs) WriteFile(box.Dir() / "jobs.txt", *c.jobs);
  if (c.report_is_directory) fs::create_directory(box.Dir() / "result.txt");

  const CliRun run = box.Run({"solve"});

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.out.rfind(kHeader + "\n", 0) == 0, c.table_shown) << run.out;
  // Holds for every row: no regular result.txt is left after a failure, because either nothing was
  // written or a folder stands in its place.
  EXPECT_FALSE(fs::is_regular_file(box.Dir() / "result.txt"));
}

// Exit codes seen here: 2 for an unsolvable instance, 1 for unreadable or invalid input, 3 when
// the report cannot be written. Only code 3 still prints the table. When both inputs are faulty,
// both errors are printed, workers.txt first.
INSTANTIATE_TEST_SUITE_P(
    Failures, CliSolveTest,
    ::testing::Values(
        SolveCase{"Unsolvable", "1\n100\n", "2\n60 41\n", false, 2,
                  "Невозможно решить такую задачу!\n", false},
        SolveCase{"WorkersMissing", std::nullopt, "1\n50\n", false, 1,
                  "«workers.txt»: Ошибка открытия файла! Причина: нет такого файла.\n", false},
        SolveCase{"BothMissing", std::nullopt, std::nullopt, false, 1,
                  "«workers.txt»: Ошибка открытия файла! Причина: нет такого файла.\n"
                  "«jobs.txt»: Ошибка открытия файла! Причина: нет такого файла.\n",
                  false},
        SolveCase{"SignInWorkers", "2\n100 -5\n", "1\n50\n", false, 1,
                  "«workers.txt», строка 2, позиция 5: Файл с исходными данными содержит ошибки! "
                  "Значение: «-»; в файле допустимы только цифры, пробелы и переводы строк.\n",
                  false},
        SolveCase{"CountMismatchInJobs", "1\n100\n", "3\n10 20\n", false, 1,
                  "«jobs.txt», строка 1, позиция 1: Ошибки в исходных данных! Значение: «3»; "
                  "количество не совпадает с числом значений после него: их 2.\n",
                  false},
        SolveCase{"CountWithoutValues", "3", "1\n50\n", false, 1,
                  "«workers.txt», строка 1, позиция 2: \"\" не является допустимым целым числом. "
                  "Причина: после количества нет ни одного значения.\n",
                  false},
        SolveCase{"EmptyWorkersThenBadNumberInJobs", "", "1\n99999999999\n", false, 1,
                  "«workers.txt»: Файл пустой! Введите исходные данные! Причина: в файле нет "
                  "данных.\n"
                  "«jobs.txt», строка 2, позиция 1: \"99999999999\" не является допустимым целым "
                  "числом. Значение: «99999999999»; число больше 2147483647.\n",
                  false},
        SolveCase{"ZeroWorkingTime", "2\n0 100\n", "1\n50\n", false, 1,
                  "Деление на ноль: время работы бригады 1 равно 0\n", false},
        SolveCase{"TotalsTooLarge", "2\n2000000000 2000000000\n", "2\n1000000000 999999999\n",
                  false, 1,
                  "Исходные данные слишком велики: произведение суммарного времени бригад на "
                  "суммарное время заданий превышает допустимое значение\n",
                  false},
        SolveCase{"ReportNotWritable", "1\n100\n", "1\n90\n", true, 3,
                  "Отчёт не записан: не удалось открыть файл «result.txt» для записи. Причина: это "
                  "папка.\n",
                  true}),
    [](const auto& info) { return info.param.name; });

// One rejected command line and the exact first line of stderr it must produce.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* first_line;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

// Every bad argument list exits with 1 and prints nothing on stdout. Stderr holds exactly two
// lines, the reason and a usage line starting with the generate synopsis, and the work folder
// stays empty.
TEST_P(CliUsageTest, RejectsWithAUsageMessage) {
  Sandbox box;
  const CliRun run = box.Run(GetParam().args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0], GetParam().first_line);
  EXPECT_EQ(lines[1].rfind("Использование: brigades-cli generate N [--seed S]", 0), 0u);
  EXPECT_TRUE(fs::is_empty(box.Dir()));
}

// Ranges checked: time limit above 0 and at most 86400, threads 1 to 256, count N 1 to 100000,
// seed 0 to 4294967295. A repeated option is refused even with other options between the two
// copies, and values are echoed inside «» as typed, "1e3" and "86400.5" included.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, CliUsageTest,
    ::testing::Values(
        UsageCase{"UnknownCommand",
                  {"frobnicate"},
                  "Неверные аргументы: неизвестная команда «frobnicate»."},
        UsageCase{"SolveWithArgument",
                  {"solve", "now"},
                  "Неверные аргументы: у команды solve нет аргумента «now»."},
        UsageCase{"SolveAssessWithArgument",
                  {"solve", "--assess", "now"},
                  "Неверные аргументы: у команды solve нет аргумента «now»."},
        UsageCase{
            "ImproveWithArgument", {"improve", "10"}, "Неверные аргументы: лишний аргумент «10»."},
        UsageCase{"TimeLimitWithoutValue",
                  {"improve", "--time-limit"},
                  "Неверные аргументы: после --time-limit нужно число секунд S."},
        UsageCase{"TimeLimitZero",
                  {"improve", "--time-limit", "0"},
                  "Неверные аргументы: S должно быть числом секунд больше 0 и не больше 86400, "
                  "а не «0»."},
        UsageCase{"TimeLimitNegative",
                  {"improve", "--time-limit", "-5"},
                  "Неверные аргументы: S должно быть числом секунд больше 0 и не больше 86400, "
                  "а не «-5»."},
        UsageCase{"TimeLimitNotANumber",
                  {"improve", "--time-limit", "1e3"},
                  "Неверные аргументы: S должно быть числом секунд больше 0 и не больше 86400, "
                  "а не «1e3»."},
        UsageCase{"TimeLimitBeyondADay",
                  {"improve", "--time-limit", "86400.5"},
                  "Неверные аргументы: S должно быть числом секунд больше 0 и не больше 86400, "
                  "а не «86400.5»."},
        UsageCase{"DirWithoutValue",
                  {"solve", "--dir"},
                  "Неверные аргументы: после --dir нужна папка DIR."},
        UsageCase{"DirEmpty",
                  {"generate", "5", "--dir", ""},
                  "Неверные аргументы: после --dir нужна папка DIR."},
        UsageCase{"DirTwice",
                  {"improve", "--dir", ".", "--json", "--dir", "."},
                  "Неверные аргументы: --dir указан дважды."},
        UsageCase{"JsonTwice",
                  {"solve", "--json", "--dir", ".", "--json"},
                  "Неверные аргументы: --json указан дважды."},
        UsageCase{"ImproveJsonTwice",
                  {"improve", "--json", "--json"},
                  "Неверные аргументы: --json указан дважды."},
        UsageCase{"GenerateHasNoJson",
                  {"generate", "5", "--json"},
                  "Неверные аргументы: лишний аргумент «--json»."},
        UsageCase{"TimeLimitTwice",
                  {"improve", "--time-limit", "1", "--time-limit", "2"},
                  "Неверные аргументы: --time-limit указан дважды."},
        UsageCase{"ImproveThreadsTwice",
                  {"improve", "--threads", "1", "--time-limit", "5", "--threads", "2"},
                  "Неверные аргументы: --threads указан дважды."},
        UsageCase{"ImproveZeroThreads",
                  {"improve", "--threads", "0"},
                  "Неверные аргументы: число потоков N должно быть целым числом от 1 до 256, а "
                  "не «0»."},
        UsageCase{"ThreadsWithoutValue",
                  {"solve", "--threads"},
                  "Неверные аргументы: после --threads нужно число потоков N."},
        UsageCase{"ZeroThreads",
                  {"solve", "--threads", "0"},
                  "Неверные аргументы: число потоков N должно быть целым числом от 1 до 256, а "
                  "не «0»."},
        UsageCase{"TooManyThreads",
                  {"solve", "--threads", "257"},
                  "Неверные аргументы: число потоков N должно быть целым числом от 1 до 256, а "
                  "не «257»."},
        UsageCase{"ThreadsNotANumber",
                  {"solve", "--threads", "2.5"},
                  "Неверные аргументы: число потоков N должно быть целым числом от 1 до 256, а "
                  "не «2.5»."},
        UsageCase{"ThreadsTwice",
                  {"solve", "--threads", "1", "--threads", "1"},
                  "Неверные аргументы: --threads указан дважды."},
        UsageCase{"ArgumentAfterThreads",
                  {"solve", "--threads", "2", "now"},
                  "Неверные аргументы: у команды solve нет аргумента «now»."},
        UsageCase{"AssessTwice",
                  {"solve", "--assess", "--threads", "2", "--assess"},
                  "Неверные аргументы: --assess указан дважды."},
        UsageCase{"NoCount", {"generate"}, "Неверные аргументы: не указано число бригад N."},
        UsageCase{"ZeroCount",
                  {"generate", "0"},
                  "Неверные аргументы: N должно быть целым числом от 1 до 100000, а не «0»."},
        UsageCase{"CountNotANumber",
                  {"generate", "5.0"},
                  "Неверные аргументы: N должно быть целым числом от 1 до 100000, а не «5.0»."},
        UsageCase{"CountTooLarge",
                  {"generate", "100001"},
                  "Неверные аргументы: N должно быть целым числом от 1 до 100000, а не «100001»."},
        UsageCase{
            "SecondCount", {"generate", "5", "6"}, "Неверные аргументы: лишний аргумент «6»."},
        UsageCase{"SeedWithoutValue",
                  {"generate", "5", "--seed"},
                  "Неверные аргументы: после --seed нужно число S."},
        UsageCase{"NegativeSeed",
                  {"generate", "5", "--seed", "-1"},
                  "Неверные аргументы: S должно быть целым числом от 0 до 4294967295, а не «-1»."},
        UsageCase{"SeedBeyond32Bits",
                  {"generate", "5", "--seed", "4294967296"},
                  "Неверные аргументы: S должно быть целым числом от 0 до 4294967295, а не "
                  "«4294967296»."},
        UsageCase{"SeedTwice",
                  {"generate", "5", "--seed", "1", "--seed", "1"},
                  "Неверные аргументы: --seed указан дважды."}),
    [](const auto& info) { return info.param.name; });

// Options may come before the count (second run), and the same seed gives byte-identical files.
// 4294967295 is the largest seed the parser accepts; seed 0 must give a different jobs.txt.
TEST(CliTest, SameSeedGivesSameFiles) {
  Sandbox first, second, other;
  ASSERT_EQ(first.Run({"generate", "7", "--seed", "4294967295"}).status, 0);
  ASSERT_EQ(second.Run({"generate", "--seed", "4294967295", "7"}).status, 0);
  ASSERT_EQ(other.Run({"generate", "7", "--seed", "0"}).status, 0);
  for (const char* name : {"workers.txt", "jobs.txt"}) {
    EXPECT_EQ(ReadFile(first.Dir() / name), ReadFile(second.Dir() / name)) << name;
  }
  EXPECT_NE(ReadFile(first.Dir() / "jobs.txt"), ReadFile(other.Dir() / "jobs.txt"));
}

// With jobs.txt made a folder, generate exits with 3 and names that file and the reason.
TEST(CliTest, GenerateTellsWhenAFileCannotBeWritten) {
  Sandbox box;
  fs::create_directory(box.Dir() / "jobs.txt");
  const CliRun run = box.Run({"generate", "5"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "Не удалось открыть файл «jobs.txt» для записи. Причина: это папка.\n");
}

// Both files or neither: a brigade file written before the task file failed
// is put back as it was, or removed when there was none.
TEST(CliTest, GenerateLeavesNoNewBrigadeFileBesideAnOldTaskFile) {
  // With no earlier workers.txt, the failed run must not leave one behind.
  Sandbox fresh;
  fs::create_directory(fresh.Dir() / "jobs.txt");
  ASSERT_EQ(fresh.Run({"generate", "5", "--seed", "1"}).status, 3);
  EXPECT_FALSE(fs::exists(fresh.Dir() / "workers.txt"));

  // An existing workers.txt must come out with exactly its old bytes after the failed generate.
  Sandbox old;
  WriteFile(old.Dir() / "workers.txt", "2\n100 200\n");
  fs::create_directory(old.Dir() / "jobs.txt");
  ASSERT_EQ(old.Run({"generate", "5", "--seed", "1"}).status, 3);
  EXPECT_EQ(ReadFile(old.Dir() / "workers.txt"), "2\n100 200\n");
}

// A file that cannot be read is refused with the system's reason. A pipe
// without a writer and an endless device are refused at once, as a missing
// file is; neither is waited on nor read.
struct SpecialFileCase {
  // Builds the obstacle at the given path.
  const char* name;
  void (*make)(const fs::path& path);
  // Expected text after "Причина: " in the message, without the final period.
  const char* reason;
  // Set for cases that file permissions alone produce, which a root user does not feel.
  bool needs_non_root = false;
};

void PrintTo(const SpecialFileCase& c, std::ostream* os) { *os << c.name; }

// Shared reason for the pipe and the /dev/zero link: both are refused as not regular files rather
// than read.
constexpr char kNotRegular[] = "это не обычный файл (канал, устройство или сокет)";

// ASSERT_EQ is allowed inside the pipe lambda because the lambda returns void. NoPermission first
// writes valid data, so permission is the only thing that can make the open fail.
const SpecialFileCase kSpecialFiles[] = {
    {"NamedPipe", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     kNotRegular},
    {"LinkToDevZero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); },
     kNotRegular},
    {"Folder", [](const fs::path& path) { fs::create_directory(path); }, "это папка"},
    {"NoPermission",
     [](const fs::path& path) {
       WriteFile(path, "1\n100\n");
       fs::permissions(path, fs::perms::none);
     },
     "нет прав на чтение", true},
};

class CliSpecialFileTest : public ::testing::TestWithParam<SpecialFileCase> {};

TEST_P(CliSpecialFileTest, IsRefusedAsUnopenable) {
  // geteuid() == 0 means the test runs as root, and the NoPermission file could then be read, so
  // that row is skipped.
  if (GetParam().needs_non_root && ::geteuid() == 0) {
    GTEST_SKIP() << "root reads a file whatever its permissions say";
  }
  Sandbox box;
  GetParam().make(box.Dir() / "workers.txt");
  // jobs.txt is valid, so the only error on stderr is the one about workers.txt.
  WriteFile(box.Dir() / "jobs.txt", "1\n50\n");
  const CliRun run = box.Run({"solve"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, std::string("«workers.txt»: Ошибка открытия файла! Причина: ") +
                         GetParam().reason + ".\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CliSpecialFileTest, ::testing::ValuesIn(kSpecialFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the whole argument list: no arguments at all, or --help alone.
class CliHelpTest : public ::testing::TestWithParam<std::vector<std::string>> {};

// Help goes to stdout with exit 0, and each synopsis fragment must appear somewhere in it.
TEST_P(CliHelpTest, DescribesBothCommands) {
  Sandbox box;
  const CliRun run = box.Run(GetParam());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("brigades-cli generate N [--seed S]"), std::string::npos);
  EXPECT_NE(run.out.find("brigades-cli solve [--assess]"), std::string::npos);
  EXPECT_NE(run.out.find("brigades-cli improve [--time-limit S]"), std::string::npos);
  EXPECT_NE(run.out.find(
                "brigades-cli solve [--assess] [--json] [--xlsx FILE] [--threads N] [--dir DIR]"),
            std::string::npos);
  EXPECT_NE(
      run.out.find("brigades-cli improve [--time-limit S] [--threads N] [--json] [--xlsx FILE]"),
      std::string::npos);
  EXPECT_NE(run.out.find("--xlsx FILE  (у solve, improve и assess)"), std::string::npos);
  EXPECT_NE(run.out.find("brigades-cli improve --from FILE"), std::string::npos);
  EXPECT_NE(run.out.find("brigades-cli assess --plan FILE [--json] [--xlsx FILE] [--dir DIR]"),
            std::string::npos);
  EXPECT_NE(run.out.find("brigades-cli compare A B [--dir DIR]"), std::string::npos);
  EXPECT_NE(run.out.find("--dir DIR  (у всех команд)"), std::string::npos);
  EXPECT_NE(run.out.find("130 — поиск"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Forms, CliHelpTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--help"}),
                         brigades::testing::PrintedName());

// Two brigades of 100 and three tasks: two of them overload a brigade, so
// no plan is without excess.
const char kOverloadWorkers[] = "2\n100 100\n";
// Sums fit (170 of 200), but any split puts two tasks on one brigade: 60 + 60 = 120 or 60 + 50 =
// 110, both over 100.
const char kOverloadJobs[] = "3\n60 60 50\n";

// Both runs use LC_ALL=C, so the figures are printed in the C locale; "60.0" in the expected text
// uses a point.
TEST(CliAssessTest, SolveAssessPrintsTheAssessmentAfterTheUsualOutput) {
  Sandbox plain, assessed;
  for (const Sandbox* box : {&plain, &assessed}) {
    WriteFile(box->Dir() / "workers.txt", kOverloadWorkers);
    WriteFile(box->Dir() / "jobs.txt", kOverloadJobs);
  }
  const CliRun usual = plain.Run({"solve"}, "LC_ALL=C");
  const CliRun run = assessed.Run({"solve", "--assess"}, "LC_ALL=C");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // --assess must not change the report: result.txt is identical to the one a plain solve writes.
  EXPECT_EQ(ReadFile(assessed.Dir() / "result.txt"), ReadFile(plain.Dir() / "result.txt"));
  // The plain output must be an exact prefix, and the assessment is appended after it. Shortage is
  // measured against 80 % of the time: brigade 1 has 80 - 60 = 20.
  ASSERT_EQ(run.out.rfind(usual.out, 0), 0u) << run.out;
  EXPECT_EQ(run.out.substr(usual.out.size()),
            "\n"
            "№ бригады\tВремя работы\tЗагрузка\tЗагрузка, %\tНедостаток\tИзбыток\tШтраф\n"
            "1\t100\t60\t60.0\t20\t0\t20\n"
            "2\t100\t110\t110.0\t0\t10\t2000\n"
            "\n"
            "Штраф решения (сумма штрафов бригад) = 2020. Дисперсия = 0.0625\n"
            "Нижняя оценка штрафа = 2020: задания нельзя разместить без переработки: не менее 10 "
            "единиц, и при такой переработке не набрать 80 % времени некоторых бригад.\n"
            "Решение оптимально\n");
}

// Every plan within the working times has penalty 30, the bound; the solve
// finds one of them, the exact search the one of least dispersion.
TEST(CliAssessTest, ImprovePrintsAndReportsTheBestPlan) {
  // 80 % of the times is 80 and 120. Loads 61 and 109 give shortages 19 and 11, so the penalty is
  // 30 with no excess, matching the bound. The last column marks both brigades as changed compared
  // with the plan solve found.
  Sandbox box;
  WriteFile(box.Dir() / "workers.txt", "2\n100 150\n");
  WriteFile(box.Dir() / "jobs.txt", "3\n61 59 50\n");
  const CliRun run = box.Run({"improve", "--time-limit", "20"}, "LC_ALL=C");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            kHeader +
                "\n"
                "1\t100\t1\t61\n"
                "2\t150\t2,3\t109\n"
                "\n"
                "Сумма штрафов = 30. Дисперсия = 0.00340277777777778\n"
                "\n"
                "№ бригады\tВремя работы\tЗагрузка\tЗагрузка, %\tНедостаток\tИзбыток\tШтраф\t"
                "Изменена\n"
                "1\t100\t61\t61.0\t19\t0\t19\tда\n"
                "2\t150\t109\t72.7\t11\t0\t11\tда\n"
                "\n"
                "Штраф решения (сумма штрафов бригад) = 30. Дисперсия = 0.00340277777777778\n"
                "Нижняя оценка штрафа = 30: заданий в сумме меньше, чем нужно, чтобы загрузить "
                "каждую бригаду на 80 % её времени.\n"
                "Решение оптимально\n"
                "Штраф прежний (30), дисперсия снижена. Изменены бригады: 1, 2.\n");
  // "Штраф за избыток - 250", the plan and "Дисперсия = 0.00340278" in Windows-1251.
  EXPECT_EQ(ReadFile(box.Dir() / "result.txt"),
            kReportStart +
                "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xE8\xE7\xE1\xFB\xF2\xEE\xEA - 250\r\n"
                "1 - 1\r\n2 - 2\r\n3 - 2\r\n"
                "\xC4\xE8\xF1\xEF\xE5\xF0\xF1\xE8\xFF = 0.00340278");
}

// The solve inside improve runs on the threads it is given; its plan, and so
// everything improve prints and writes, does not depend on them.
TEST(CliAssessTest, ImproveTakesTheThreadsOfItsSolve) {
  // The default thread count and one thread must produce byte-identical stdout and reports.
  Sandbox all, one;
  for (const Sandbox* box : {&all, &one}) {
    WriteFile(box->Dir() / "workers.txt", kOverloadWorkers);
    WriteFile(box->Dir() / "jobs.txt", kOverloadJobs);
  }
  const CliRun usual = all.Run({"improve", "--time-limit", "20"}, "LC_ALL=C");
  const CliRun run = one.Run({"improve", "--threads", "1", "--time-limit", "20"}, "LC_ALL=C");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, usual.out);
  EXPECT_EQ(ReadFile(one.Dir() / "result.txt"), ReadFile(all.Dir() / "result.txt"));
}

// Same exit code and message as solve on this instance, but improve must print nothing at all to
// stdout and write no report.
TEST(CliAssessTest, ImproveEndsLikeSolveOnAnUnsolvableInstance) {
  Sandbox box;
  WriteFile(box.Dir() / "workers.txt", "1\n100\n");
  WriteFile(box.Dir() / "jobs.txt", "2\n60 41\n");
  const CliRun run = box.Run({"improve"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Невозможно решить такую задачу!\n");
  EXPECT_FALSE(fs::exists(box.Dir() / "result.txt"));
}

// The table is printed before the write fails, so stdout still starts with the header while the
// exit code is 3.
TEST(CliAssessTest, ImproveTellsWhenTheReportCannotBeWritten) {
  Sandbox box;
  WriteFile(box.Dir() / "workers.txt", kOverloadWorkers);
  WriteFile(box.Dir() / "jobs.txt", kOverloadJobs);
  fs::create_directory(box.Dir() / "result.txt");
  const CliRun run = box.Run({"improve", "--time-limit", "5"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "Отчёт не записан: не удалось открыть файл «result.txt» для записи. Причина: это "
            "папка.\n");
  EXPECT_EQ(run.out.rfind(kHeader + "\n", 0), 0u) << run.out;
}

// ---- another folder, and output for scripts ----

struct FolderCase {
  // A command line with a --dir that names no folder, and the exact stderr expected.
  const char* name;
  std::vector<std::string> args;
  const char* err;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class CliFolderTest : public ::testing::TestWithParam<FolderCase> {};

// A folder that is not there, or a file in its place: exit 1 at once, and
// nothing read or written anywhere.
TEST_P(CliFolderTest, RefusesWhatIsNoFolder) {
  Sandbox box;
  WriteFile(box.Dir() / "plain", "");
  const CliRun run = box.Run(GetParam().args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(std::distance(fs::directory_iterator(box.Dir()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(NoFolder, CliFolderTest,
                         ::testing::Values(FolderCase{"GenerateIntoMissing",
                                                      {"generate", "5", "--dir", "nope"},
                                                      "Папка «nope» не найдена.\n"},
                                           FolderCase{"SolveInMissing",
                                                      {"solve", "--dir", "nope/deeper"},
                                                      "Папка «nope/deeper» не найдена.\n"},
                                           FolderCase{"SolveInAFile",
                                                      {"solve", "--json", "--dir", "plain"},
                                                      "«plain» не является папкой.\n"},
                                           FolderCase{"ImproveInAFile",
                                                      {"improve", "--dir", "plain"},
                                                      "«plain» не является папкой.\n"}),
                         [](const auto& info) { return info.param.name; });

// One brigade object of the JSON: its number, tasks, load and penalty.
struct JsonBrigade {
  // Fields captured from one brigade object by BrigadesOf; time is matched but not kept.
  int number;
  std::vector<int> tasks;
  long long load;
  long long penalty;
};

// Splits a comma list such as "1,3,5" into {1, 3, 5}; an empty list gives an empty vector, because
// getline fails at once.
std::vector<int> NumbersIn(const std::string& list) {
  std::vector<int> numbers;
  std::istringstream in(list);
  for (std::string number; std::getline(in, number, ',');) numbers.push_back(std::stoi(number));
  return numbers;
}

// Matches only objects whose first members are number, time, tasks and load in that order and
// whose last member is penalty, with no braces between load and penalty. Anything of another shape
// is skipped silently, so callers check the count.
std::vector<JsonBrigade> BrigadesOf(const std::string& json) {
  static const std::regex kBrigade(
      R"re(\{"number":(\d+),"time":\d+,"tasks":\[([\d,]*)\],"load":(\d+),[^{}]*"penalty":(\d+)\})re");
  std::vector<JsonBrigade> brigades;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), kBrigade);
       it != std::sregex_iterator(); ++it) {
    brigades.push_back(
        {std::stoi((*it)[1]), NumbersIn((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])});
  }
  return brigades;
}

// Returns the first capture group of the first match, or "" when the pattern does not match; the
// pattern is compiled on every call.
std::string JsonField(const std::string& json, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(json, match, std::regex(pattern))) return "";
  return match[1];
}

// Run from one folder on the files of another: the report lands beside the
// input, the JSON tells the plan of that report, and the penalty is the one
// the assessment of the same solve gives.
TEST(CliJsonTest, SolveInAnotherFolderPrintsThePlanOfItsReport) {
  // The data folder sits beside "work" inside the sandbox root, and both commands run from the
  // work folder with --dir pointing at it.
  Sandbox box;
  const fs::path data = box.Dir().parent_path() / "data";
  fs::create_directory(data);
  ASSERT_EQ(box.Run({"generate", "8", "--seed", "5", "--dir", data.string()}).status, 0);
  const CliRun run = box.Run({"solve", "--dir", data.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The work folder must stay empty, so the report went to the data folder and not the current
  // one.
  EXPECT_TRUE(fs::is_empty(box.Dir()));
  // --json prints the whole result as a single line.
  ASSERT_EQ(Lines(run.out).size(), 1u);
  const std::optional<std::string> report = ReadFile(data / "result.txt");
  ASSERT_TRUE(report);

  // The report's task lines: "k - b"; the durations from jobs.txt.
  const std::vector<std::string> report_lines = Lines(*report);
  const std::vector<std::string> jobs = Lines(*ReadFile(data / "jobs.txt"));
  std::istringstream durations_text(jobs.at(1));
  std::vector<long long> durations;
  for (long long d; durations_text >> d;) durations.push_back(d);
  std::map<int, std::vector<int>> tasks_of;
  std::map<int, long long> load_of;
  // Task lines are read from the third line up to the one before last. The first two lines hold
  // the coefficients and the last one the dispersion. Each line still ends in '\r', which sscanf
  // ignores after the second number.
  for (std::size_t line = 2; line + 1 < report_lines.size(); ++line) {
    int task = 0, brigade = 0;
    ASSERT_EQ(std::sscanf(report_lines[line].c_str(), "%d - %d", &task, &brigade), 2);
    tasks_of[brigade].push_back(task);
    // Task numbers are 1-based, hence task - 1; at() throws for a task beyond the durations.
    load_of[brigade] += durations.at(static_cast<std::size_t>(task) - 1);
  }
  ASSERT_FALSE(tasks_of.empty());

  const std::vector<JsonBrigade> brigades = BrigadesOf(run.out);
  ASSERT_EQ(brigades.size(), 8u) << run.out;
  long long penalty_sum = 0;
  for (const JsonBrigade& brigade : brigades) {
    // tasks_of[] yields an empty list for a brigade with no report lines, which must then match
    // "tasks":[]. Order counts too: the JSON must list tasks in report order.
    EXPECT_EQ(brigade.tasks, tasks_of[brigade.number]) << brigade.number;
    EXPECT_EQ(brigade.load, load_of[brigade.number]) << brigade.number;
    penalty_sum += brigade.penalty;
  }
  // The penalty after the closing bracket of the brigades array must equal the sum of the brigade
  // penalties.
  EXPECT_EQ(JsonField(run.out, R"(\],"shortage_coef":1,"excess_coef":\d+,"penalty":(\d+),)"),
            std::to_string(penalty_sum));
  // The JSON dispersion is reprinted with %g (six significant digits) to match the report's form,
  // as 0.00340277777777778 becomes 0.00340278.
  char dispersion[32];
  std::snprintf(dispersion, sizeof dispersion, "%g",
                std::stod(JsonField(run.out, R"("penalty":\d+,"dispersion":([-+.eE\d]+),)")));
  EXPECT_EQ(report_lines.back(),
            "\xC4\xE8\xF1\xEF\xE5\xF0\xF1\xE8\xFF = " + std::string(dispersion));

  // A second solve with --assess must rewrite the same report and print the penalty found in the
  // JSON.
  const CliRun assessed = box.Run({"solve", "--assess", "--dir", data.string()});
  ASSERT_EQ(assessed.status, 0) << assessed.err;
  EXPECT_EQ(ReadFile(data / "result.txt"), report);
  EXPECT_NE(assessed.out.find(
                "Штраф решения (сумма штрафов бригад) = " + std::to_string(penalty_sum) + "."),
            std::string::npos)
      << assessed.out;
}

}  // namespace
