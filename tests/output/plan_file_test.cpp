/*
 * Checks ReadPlanFile and WritePlanFile, which store a plan in the report's text format. The
 * format is a shortage-coefficient line, an excess-coefficient line equal to the total brigade
 * time, one "task - brigade" line per task in order, and a dispersion line. Helpers build the
 * example file in Windows-1251 with a chosen line end, with one line replaced or with the file cut
 * short, and AtLine builds the expected refusal naming the file and a 1-based line. Tables list
 * the accepted variants and the refused ones with exact messages. Further tests cover a missing
 * file, a read-only target, a seeded write-and-read round trip, and seeded mutations that must
 * give either a plan within the data or a message naming a line.
 */
#include "output/plan_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/convert.h"
#include "support/case_names.h"
#include "support/memory_file_system.h"

namespace brigades {
namespace {

// Every refusal names this file, so AtLine builds messages with it.
constexpr char kName[] = "plan.txt";

// Three brigades of 250, 300 and 350 with four tasks on brigades 2, 1, 3, 1.
const Instance kExample{{250, 300, 350}, {100, 120, 200, 90}};
// Zero-based brigades; the file writes them 1-based as "1 - 2", "2 - 1", "3 - 3", "4 - 1".
const std::vector<int> kExampleAssign = {1, 0, 2, 0};

// WriteReport's status is not checked here; the bytes written are what matter.
std::string ReportBytes(const Plan& plan) {
  std::ostringstream out;
  WriteReport(ReportDataOf(plan), out);
  return out.str();
}

// Formatted as the report formats it, so the expected lines and messages hold the same digits the
// writer prints.
const std::string kExampleDispersion = FormatGeneral6(PlanOf(kExample, kExampleAssign).dispersion);

// The example's lines in UTF-8, without line ends.
std::vector<std::string> ExampleLines() {
  // 900 is the total brigade time, 250 + 300 + 350.
  return {"Штраф за недостаток - 1",   "Штраф за избыток - 900", "1 - 2", "2 - 1", "3 - 3", "4 - 1",
          "Дисперсия = " + kExampleDispersion};
}

// The lines in Windows-1251 joined by `end`, as the report joins them.
std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += Utf8ToCp1251(lines[i]);
    // A line end goes only between lines, none after the last, as the report writes it.
    if (i + 1 < lines.size()) text += end;
  }
  return text;
}

// The example with line `index` (from 0) replaced.
std::string WithLine(std::size_t index, const std::string& line) {
  std::vector<std::string> lines = ExampleLines();
  lines[index] = line;
  return Joined(lines);
}

// The example's first `count` lines, each with its line end.
std::string FirstLines(std::size_t count) {
  std::string text;
  const std::vector<std::string> lines = ExampleLines();
  // Every line, the last included, ends in CRLF, so FirstLines(n) is a file cut just after its
  // n-th line.
  for (std::size_t i = 0; i < count; ++i) text += Utf8ToCp1251(lines[i]) + "\r\n";
  return text;
}

std::string AtLine(int line, const std::string& reason) {
  return std::string("Файл «plan.txt», строка ") + std::to_string(line) + ": " + reason + ".";
}

PlanFileRead Read(const std::string& text, const Instance& instance = kExample) {
  std::istringstream in(text);
  return ReadPlanFile(in, kName, instance);
}

// ---------------------------------------------------------------------------

struct AcceptedCase {
  const char* name;
  std::string text;
};
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }

// Accepted: LF or CRLF ends, a line end or empty lines after the last line, UTF-8 text with or
// without its byte order mark, and a dispersion whose extra trailing zeros leave its value
// unchanged.
const AcceptedCase kAccepted[] = {
    {"ReportBytes", Joined(ExampleLines())},
    {"LineFeeds", Joined(ExampleLines(), "\n")},
    {"LineEndAfterLastLine", Joined(ExampleLines()) + "\r\n"},
    {"EmptyLinesAtTheEnd", Joined(ExampleLines()) + "\n\n\r\n"},
    {"Utf8Texts",
     [] {
       std::string text;
       for (const std::string& line : ExampleLines()) text += line + "\n";
       return text;
     }()},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF" + Joined(ExampleLines())},
    {"DispersionWithTrailingZeros", WithLine(6, "Дисперсия = " + kExampleDispersion + "000")},
};

class AcceptedPlanFileTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedPlanFileTest, ReadsTheExamplePlan) {
  const PlanFileRead read = Read(GetParam().text);
  ASSERT_TRUE(read.Read()) << read.message;
  EXPECT_EQ(read.message, "");
  EXPECT_EQ(read.plan->assign, kExampleAssign);
  EXPECT_EQ(read.plan->origin, PlanOrigin::kFile);
  // The excess coefficient read from the file matches the data's total brigade time.
  EXPECT_EQ(read.plan->excess_coef, 900);
  // A plan read from a file carries no judgement until JudgePlan runs.
  EXPECT_FALSE(read.plan->judgement.has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedPlanFileTest, ::testing::ValuesIn(kAccepted),
                         testing::PrintedName());

// ---------------------------------------------------------------------------

struct RejectedCase {
  const char* name;
  std::string text;
  std::string message;
};
void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.name; }

// Suffix used when the file's task count or excess coefficient does not fit the loaded data.
const std::string kOtherData = "; решение составлено для других данных";

// Byte positions are 1-based: the NUL in "2 -\0 1" is character 4, and the tab after the five
// letters of "Штраф" is character 6. A CR inside a line is refused even though CRLF ends are
// accepted. A task number too large to parse is refused as a wrong line shape, not as a wrong
// number. A duplicate task and a skipped task get different messages.
const RejectedCase kRejected[] = {
    // Bytes that no plan file holds.
    {"EmptyFile", "", AtLine(1, "файл пуст")},
    {"NulByte", WithLine(3, std::string("2 -\0 1", 6)),
     AtLine(4, "недопустимый байт 0x00 (символ 4)")},
    {"TabInFirstLine", WithLine(0, "Штраф\tза недостаток - 1"),
     AtLine(1, "недопустимый байт 0x09 (символ 6)")},
    {"LoneCarriageReturn", WithLine(4, "3 - 3\r4 - 1"),
     AtLine(5, "недопустимый байт 0x0D (символ 6)")},
    {"LetterInTaskLine", WithLine(4, "3 - 3ы"), AtLine(5, "ожидалась строка «3 - номер бригады»")},
    {"LongLine", WithLine(2, std::string(300, '1')), AtLine(3, "строка длиннее 200 байт")},
    {"BinaryFile", std::string("\x89PNG\r\n\x1a\n", 8),
     AtLine(1, "ожидалась строка «Штраф за недостаток - 1»")},
    // The two coefficients.
    {"NoShortageLine", WithLine(0, "Штраф - 1"),
     AtLine(1, "ожидалась строка «Штраф за недостаток - 1»")},
    {"ShortageCoefficient", WithLine(0, "Штраф за недостаток - 2"),
     AtLine(1, "штраф за недостаток 2, а решения считаются со штрафом 1")},
    {"NoExcessLine", WithLine(1, "1 - 2"), AtLine(2, "ожидалась строка «Штраф за избыток - 900»")},
    {"ExcessOfOtherData", WithLine(1, "Штраф за избыток - 1000"),
     AtLine(2, "штраф за избыток 1000, а у загруженных данных он равен общему времени бригад, 900" +
                   kOtherData)},
    // Every task once, in order, on a brigade that exists.
    {"TaskLineWithoutBlanks", WithLine(4, "3-3"),
     AtLine(5, "ожидалась строка «3 - номер бригады»")},
    {"HugeTaskNumber", WithLine(4, "99999999999999999999 - 3"),
     AtLine(5, "ожидалась строка «3 - номер бригады»")},
    {"TaskTwice", WithLine(4, "2 - 3"), AtLine(5, "задание 2 указано второй раз")},
    {"TaskLeftOut", WithLine(4, "4 - 3"), AtLine(5, "ожидалось задание 3, а не 4")},
    {"TaskZero", WithLine(2, "0 - 3"), AtLine(3, "ожидалось задание 1, а не 0")},
    {"BrigadeBeyondData", WithLine(4, "3 - 4"),
     AtLine(5, "бригады 4 нет: номера бригад в данных от 1 до 3")},
    {"BrigadeZero", WithLine(2, "1 - 0"),
     AtLine(3, "бригады 0 нет: номера бригад в данных от 1 до 3")},
    {"FewerTasksThanData", FirstLines(5) + Utf8ToCp1251("Дисперсия = " + kExampleDispersion),
     AtLine(6, "заданий в файле: 3, в загруженных данных: 4" + kOtherData)},
    {"MoreTasksThanData", FirstLines(6) + "5 - 1\r\n" + Utf8ToCp1251("Дисперсия = " + kExampleDispersion),
     AtLine(7, "в файле больше заданий, чем в загруженных данных (4)" + kOtherData)},
    // A file cut short.
    {"CutAfterFirstLine", FirstLines(1),
     AtLine(2, "файл обрывается: нет строки «Штраф за избыток - 900»")},
    {"CutAmidTasks", FirstLines(4),
     AtLine(5, "файл обрывается: нет строки задания 3 (заданий в данных: 4)")},
    {"CutInsideTaskLine", FirstLines(4) + "3 -", AtLine(5, "ожидалась строка «3 - номер бригады»")},
    {"CutBeforeDispersion", FirstLines(6),
     AtLine(7, "файл обрывается: нет строки «Дисперсия = …»")},
    // The totals line.
    {"DispersionOfAnotherPlan", WithLine(6, "Дисперсия = 0.5"),
     AtLine(7, "дисперсия 0.5, а у этого распределения " + kExampleDispersion)},
    {"DispersionNotANumber", WithLine(6, "Дисперсия = много"),
     AtLine(7, "ожидалась строка «Дисперсия = число»")},
    {"DispersionWithComma", WithLine(6, "Дисперсия = 0,1"),
     AtLine(7, "ожидалась строка «Дисперсия = число»")},
    {"DispersionCut", WithLine(6, "Дисперсия = "),
     AtLine(7, "ожидалась строка «Дисперсия = число»")},
    {"TextAfterDispersion", Joined(ExampleLines()) + "\r\nещё",
     AtLine(8, "лишний текст после строки «Дисперсия = …»")},
};

class RejectedPlanFileTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedPlanFileTest, NamesFileLineAndFault) {
  const PlanFileRead read = Read(GetParam().text);
  EXPECT_FALSE(read.Read());
  EXPECT_EQ(read.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, RejectedPlanFileTest, ::testing::ValuesIn(kRejected),
                         testing::PrintedName());

TEST(PlanFileTest, DataBeyondAssessmentIsToldAsTheChecksTellIt) {
  // A brigade with zero time makes the data unfit for assessment, so the refusal is
  // CheckInstance's message rather than one naming a line of the file.
  const Instance no_time{{0, 300}, {10}};
  const PlanFileRead read = Read(Joined(ExampleLines()), no_time);
  EXPECT_FALSE(read.Read());
  EXPECT_EQ(read.message, assess::CheckInstance(no_time));
}

TEST(PlanFileTest, MissingFileIsNamed) {
  MemoryFileSystem files;
  // The memory file system starts empty, so the file cannot be opened.
  const PlanFileRead read = ReadPlanFile(files, kName, kExample);
  EXPECT_FALSE(read.Read());
  EXPECT_EQ(read.message, "Не удалось открыть файл «plan.txt». Причина: нет такого файла.");
}

// ---------------------------------------------------------------------------
// Saved under another name and read back: the same assignment, figures and
// bytes.

Instance RandomInstance(std::mt19937& draws) {
  // Ranges for the round trip and the mutations: 1–12 brigades of 1–400 units and 1–30 tasks of
  // 0–150 units.
  std::uniform_int_distribution<int> brigades(1, 12);
  std::uniform_int_distribution<int> tasks(1, 30);
  std::uniform_int_distribution<int> time(1, 400);
  std::uniform_int_distribution<int> duration(0, 150);
  Instance instance;
  instance.brigade_times.resize(static_cast<std::size_t>(brigades(draws)));
  for (int& t : instance.brigade_times) t = time(draws);
  instance.task_times.resize(static_cast<std::size_t>(tasks(draws)));
  for (int& t : instance.task_times) t = duration(draws);
  return instance;
}

std::vector<int> RandomAssign(const Instance& instance, std::mt19937& draws) {
  std::uniform_int_distribution<int> brigade(0,
                                             static_cast<int>(instance.brigade_times.size()) - 1);
  std::vector<int> assign(instance.task_times.size());
  for (int& b : assign) b = brigade(draws);
  return assign;
}

// Doubles are compared with ==, so reading a file must reproduce the written plan's shares and
// dispersion exactly.
void ExpectSameFigures(const Plan& read, const Plan& written) {
  EXPECT_EQ(read.assign, written.assign);
  EXPECT_EQ(read.penalty, written.penalty);
  EXPECT_EQ(read.dispersion, written.dispersion);
  EXPECT_EQ(read.excess_coef, written.excess_coef);
  ASSERT_EQ(read.brigades.size(), written.brigades.size());
  for (std::size_t b = 0; b < read.brigades.size(); ++b) {
    EXPECT_EQ(read.brigades[b].load, written.brigades[b].load);
    EXPECT_EQ(read.brigades[b].penalty, written.brigades[b].penalty);
    EXPECT_EQ(read.brigades[b].share, written.brigades[b].share);
  }
}

TEST(PlanFileTest, SavedAndOpenedAgainIsTheSamePlanAndBytes) {
  std::mt19937 draws(2026);
  for (int round = 0; round < 200; ++round) {
    const Instance instance = RandomInstance(draws);
    const Plan written = PlanOf(instance, RandomAssign(instance, draws));
    MemoryFileSystem files;
    // The name with a space is used as given. The saved bytes equal the report's, and the read
    // plan, reported again, gives the same bytes.
    ASSERT_TRUE(WritePlanFile(written, files, "week 12.txt").Ok());
    EXPECT_EQ(files.files["week 12.txt"], ReportBytes(written));
    const PlanFileRead read = ReadPlanFile(files, "week 12.txt", instance);
    ASSERT_TRUE(read.Read()) << read.message;
    ExpectSameFigures(*read.plan, written);
    EXPECT_EQ(ReportBytes(*read.plan), files.files["week 12.txt"]);
  }
}

TEST(PlanFileTest, SavingOverAReadOnlyFileKeepsItsBytes) {
  MemoryFileSystem files;
  files.files[kName] = "old";
  // The memory file system refuses to open this file for writing.
  files.read_only[kName] = true;
  const Plan plan = PlanOf(kExample, kExampleAssign);
  const Status status = WritePlanFile(plan, files, kName);
  EXPECT_EQ(status.code(), Status::Code::kNotCreated);
  // A refused save leaves the earlier bytes untouched.
  EXPECT_EQ(files.files[kName], "old");
  EXPECT_EQ(PlanFileFailureText(status, kName),
            "Решение не сохранено: не удалось открыть файл «plan.txt» для записи.");
}

// ---------------------------------------------------------------------------
// Mutations of good files: a reader that never crashes, hangs or accepts a
// plan that breaks the data's rules, and names a line of the file whenever
// it refuses one.

std::string Mutated(std::string text, std::mt19937& draws) {
  std::uniform_int_distribution<int> kinds(0, 4);
  std::uniform_int_distribution<int> byte(0, 255);
  const int edits = 1 + static_cast<int>(draws() % 4);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = text.empty() ? 0 : draws() % text.size();
    switch (kinds(draws)) {
      case 0:  // flip a byte
        if (!text.empty()) text[at] = static_cast<char>(byte(draws));
        break;
      case 1:  // insert a byte
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(byte(draws)));
        break;
      case 2:  // delete a run
        text.erase(at, draws() % 8);
        break;
      case 3:  // cut the file
        text.resize(at);
        break;
      default:  // repeat a run
        text.insert(at, text.substr(at, draws() % 12));
        break;
    }
  }
  return text;
}

TEST(PlanFileTest, MutatedFilesGiveAPlanOfTheDataOrAMessageNamingALine) {
  // Fixed seed over 3000 rounds, so any failing mutation repeats.
  std::mt19937 draws(7);
  for (int round = 0; round < 3000; ++round) {
    const Instance instance = RandomInstance(draws);
    const std::string good = ReportBytes(PlanOf(instance, RandomAssign(instance, draws)));
    const std::string text = Mutated(good, draws);
    const PlanFileRead read = Read(text, instance);
    // An accepted file must still give one brigade per task, each within the data's brigades.
    if (read.Read()) {
      EXPECT_EQ(read.message, "");
      ASSERT_EQ(read.plan->assign.size(), instance.task_times.size());
      for (int b : read.plan->assign) {
        ASSERT_GE(b, 0);
        ASSERT_LT(b, static_cast<int>(instance.brigade_times.size()));
      }
    } else {
      // rfind with position 0 checks that the message starts with the file-and-line prefix.
      EXPECT_EQ(read.message.rfind("Файл «plan.txt», строка ", 0), 0u) << read.message;
    }
  }
}

}  // namespace
}  // namespace brigades
