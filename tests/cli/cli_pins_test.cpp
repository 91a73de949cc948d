// "--pins FILE" and "pins.txt" on the command line, run as the built program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;

using brigades::testing::CliRun;
using brigades::testing::ReadFile;
using brigades::testing::RunCli;
using brigades::testing::WriteFile;

// Two brigades of 100 and tasks of 60, 60 and 50 in the folder "data" of a
// fresh working directory. Pinning tasks 1 and 2 to brigade 1 costs 20
// units of excess: the least penalty of the plans that keep them is 4030.
class PinsSandbox {
 public:
  // mkdtemp fills in the six X's inside the pattern's own buffer and creates that directory, so
  // each sandbox starts empty and apart from the others. The two input files then go into its
  // "data" folder with "\n" line ends.
  PinsSandbox() {
    std::string pattern = (fs::temp_directory_path() / "brigades-pins-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(Data());
    WriteFile(Data() / "workers.txt", "2\n100 100\n");
    WriteFile(Data() / "jobs.txt", "3\n60 60 50\n");
  }
  // Removes the whole tree, including the captured "out" and "err" files and any "result.txt" the
  // program wrote.
  ~PinsSandbox() { fs::remove_all(root_); }
  fs::path Dir() const { return root_; }
  fs::path Data() const { return root_ / "data"; }

  // Runs the program with the sandbox root as its working directory, so relative arguments such as
  // "data" or "my pins.txt" resolve there. Its two outputs are captured in that same root, and
  // "LC_ALL=C" gives the run the C locale whatever the caller's environment holds.
  CliRun Run(const std::vector<std::string>& args) const {
    return RunCli(Dir(), root_, args, "LC_ALL=C");
  }

 private:
  // The sandbox directory: the program's working directory and the folder of its captured outputs.
  fs::path root_;
};

// The pins file has a space in its name, CRLF line ends and is given by --pins relative to the
// working directory. Tasks 1 and 2 (60 + 60) load brigade 1 to 120 of its 100, hence 20 units of
// excess. Task 3 (50) goes to brigade 2, as the CRLF report lines show.
TEST(CliPinsTest, ImproveKeepsThePinsOfTheNamedFileAndListsThemInTheJson) {
  PinsSandbox box;
  WriteFile(box.Dir() / "my pins.txt", "1 - 1\r\n2 - 1\r\n");
  const CliRun run = box.Run({"improve", "--dir", "data", "--pins", "my pins.txt", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Закреплено заданий: 2 (файл «my pins.txt»).\n");
  EXPECT_NE(run.out.find(R"({"number":1,"time":100,"tasks":[1,2],"load":120,)"), std::string::npos)
      << run.out;
  EXPECT_NE(
      run.out.find(R"("pins":[{"task":1,"brigade":1},{"task":2,"brigade":1}],)"
                   R"("pinned":true,"verdict":"Решение оптимально при закреплённых заданиях")"),
      std::string::npos)
      << run.out;
  const std::optional<std::string> report = ReadFile(box.Data() / "result.txt");
  ASSERT_TRUE(report);
  EXPECT_NE(report->find("1 - 1\r\n2 - 1\r\n3 - 2\r\n"), std::string::npos);
}

// Without --pins the file "pins.txt" of the data folder is read. Its lines come in any order, yet
// the pins are listed by task number.
TEST(CliPinsTest, ImproveReadsThePinsFileOfTheDataFolder) {
  PinsSandbox box;
  WriteFile(box.Data() / "pins.txt", "2 - 1\n1 - 1\n");
  const CliRun run = box.Run({"improve", "--dir", "data"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Закреплено заданий: 2 (файл «pins.txt»).\n");
  EXPECT_NE(run.out.find("Нижняя оценка штрафа при закреплённых заданиях = 4030: задания нельзя "
                         "разместить без переработки: не менее 20 единиц.\n"
                         "Решение оптимально при закреплённых заданиях\n"
                         "Закреплённые задания (задание - бригада): 1 - 1, 2 - 1.\n"),
            std::string::npos)
      << run.out;
}

// Pinning tasks 3 and 2 to brigade 1 (50 + 60 = 110 of 100) gives a pin set the solve's plan does
// not keep. The assessment lists the pins sorted by task and says so.
TEST(CliPinsTest, SolveAssessSaysWhenItsPlanBreaksThePins) {
  PinsSandbox box;
  WriteFile(box.Dir() / "pins.txt", "3 - 1\n2 - 1\n");
  const CliRun run = box.Run({"solve", "--dir", "data", "--assess", "--pins", "pins.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Закреплённые задания (задание - бригада): 2 - 1, 3 - 1. Решение их не "
                         "сохраняет"),
            std::string::npos)
      << run.out;
}

// One refused command line: its arguments, the data folder's "pins.txt" and the exact beginning
// expected on standard error.
struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string pins_txt;  // in the data folder, when not empty
  std::string err;
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CliPinsRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Every refusal must exit with 1, print nothing on standard output and leave no "result.txt",
// showing it stops before any search or write.
TEST_P(CliPinsRefusedTest, ExitsWithStatusOneBeforeTheSearchAndWritesNothing) {
  PinsSandbox box;
  if (!GetParam().pins_txt.empty()) WriteFile(box.Data() / "pins.txt", GetParam().pins_txt);
  const CliRun run = box.Run(GetParam().args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // A usage message goes on with the usage line.
  EXPECT_EQ(run.err.substr(0, GetParam().err.size()), GetParam().err);
  // Text past the expected message is accepted only for a usage error, whose message begins with
  // "Неверные аргументы".
  EXPECT_TRUE(run.err.size() == GetParam().err.size() || run.err.find("Неверные аргументы") == 0)
      << run.err;
  EXPECT_FALSE(fs::exists(box.Data() / "result.txt"));
}

// Closes each message about a bad line of "pins.txt". A missing named file or a usage error ends
// without it.
const std::string kNotApplied = "Закрепления не применены: исправьте файл «pins.txt».\n";

INSTANTIATE_TEST_SUITE_P(
    Table, CliPinsRefusedTest,
    ::testing::Values(
        RefusedCase{"TaskOutOfRange",
                    {"improve", "--dir", "data"},
                    "1 - 1\n4 - 2\n",
                    "«pins.txt», строка 2: номер задания 4 вне пределов 1 … 3.\n" + kNotApplied},
        RefusedCase{"BrigadeOutOfRange",
                    {"improve", "--dir", "data", "--json"},
                    "1 - 3\n",
                    "«pins.txt», строка 1: номер бригады 3 вне пределов 1 … 2.\n" + kNotApplied},
        RefusedCase{"TaskPinnedTwice",
                    {"improve", "--dir", "data"},
                    "1 - 1\n\n1 - 2\n",
                    "«pins.txt», строка 3: задание 1 уже закреплено в строке 1.\n" + kNotApplied},
        RefusedCase{"Malformed",
                    {"improve", "--dir", "data"},
                    "1 : 1\n",
                    "«pins.txt», строка 1: недопустимый символ; в строке пишутся номер задания, "
                    "«-» и номер бригады, например «3 - 2».\n" +
                        kNotApplied},
        RefusedCase{"NamedFileMissing",
                    {"improve", "--dir", "data", "--pins", "nothing.txt"},
                    "",
                    "Файл «nothing.txt» не найден.\n"},
        RefusedCase{"PinsWithoutAFile",
                    {"improve", "--pins"},
                    "",
                    "Неверные аргументы: после --pins нужен файл FILE.\n"},
        RefusedCase{"PlainSolve",
                    {"solve", "--dir", "data", "--pins", "data/pins.txt"},
                    "1 - 1\n",
                    "Неверные аргументы: у solve --pins действует только вместе с --assess или "
                    "--json.\n"}),
    brigades::testing::PrintedName());

}  // namespace
