#include "input/input_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/fake_window.h"
#include "support/instances.h"
#include "support/memory_file_system.h"

namespace brigades {
namespace {

using namespace std::string_literals;
using testing::FakeWindow;
using testing::ShownMessage;

constexpr char kCaption[] = "Информация";
constexpr char kOpenFailed[] = "Ошибка открытия файла!";
constexpr char kEmptyFile[] = "Файл пустой! Введите исходные данные!";
constexpr char kBadCharacter[] = "Файл с исходными данными содержит ошибки!";
constexpr char kCountMismatch[] = "Ошибки в исходных данных!";

const std::string kNoInteger = "\"\" не является допустимым целым числом";
const std::string kNoFloat = "\"\" не является допустимым числом с плавающей точкой";
// Sixteen digits come back from the double in exponent form.
const std::string k1E15 = "\"1E15\" не является допустимым целым числом";
const std::string kAboveInt = "\"2147483648\" не является допустимым целым числом";

// A file of 200 values "123": far beyond 510 characters.
std::string LongFile() {
  std::string text = "200\n";
  for (int i = 0; i < 200; ++i) text += i == 0 ? "123" : " 123";
  return text + "\n";
}

// Tokens longer than the reader keeps of any token (1024 characters): their
// value comes from their digits, their quote from their first 40 characters.
const std::string kZeros = std::string(2000, '0');
const std::string kCut40Zeros = "\"" + std::string(40, '0') + "…\"";
const std::string kCut40Nines = "\"" + std::string(40, '9') + "…\"";
const std::string kNotFloat = " не является допустимым числом с плавающей точкой";
const std::string kNotInteger = " не является допустимым целым числом";

// ---------------------------------------------------------------------------
// One file through either reader.

enum class Outcome { kAccepted, kMessage, kConvertError };

struct FileCase {
  const char* name;
  std::string text;
  Outcome outcome;
  std::vector<int> values;  // kAccepted
  std::string message;      // kMessage: the box text; kConvertError: what()
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

const std::vector<int> kThree = {100, 200, 300};

const FileCase kFileCases[] = {
    {"FinalLineBreak", "3\n100 200 300\n", Outcome::kAccepted, kThree, ""},
    {"NoFinalLineBreak", "3\n100 200 300", Outcome::kAccepted, kThree, ""},
    {"OneLine", "3 100 200 300", Outcome::kAccepted, kThree, ""},
    {"OneNumberToALine", "3\n100\n200\n300\n", Outcome::kAccepted, kThree, ""},
    {"CrLf", "3\r\n100\r\n200 300\r\n", Outcome::kAccepted, kThree, ""},
    {"SpaceAfterLastValue", "3\n100 200 300 ", Outcome::kAccepted, kThree, ""},
    {"SpacesOnlyFirstLine", "   \n3\n100 200 300\n", Outcome::kAccepted, kThree, ""},
    {"LeadingZeros", "003\n007 7 0\n", Outcome::kAccepted, {7, 7, 0}, ""},
    {"LargestValue", "1\n2147483647", Outcome::kAccepted, {2147483647}, ""},
    {"ManyLeadingZeros", "1\n0000000000000000000042", Outcome::kAccepted, {42}, ""},
    {"LongFile", LongFile(), Outcome::kAccepted, std::vector<int>(200, 123), ""},
    {"CtrlZEndsData", "2\n5 6\x1a junk\t-", Outcome::kAccepted, {5, 6}, ""},
    {"CtrlZAfterLineBreak", "2\n5 6\n\x1a", Outcome::kAccepted, {5, 6}, ""},

    {"EmptyFile", "", Outcome::kMessage, {}, kEmptyFile},
    {"LeadingLineBreak", "\n3\n100 200 300\n", Outcome::kMessage, {}, kEmptyFile},
    {"LeadingCrLf", "\r\n3 100 200 300", Outcome::kMessage, {}, kEmptyFile},
    {"CtrlZFirst", "\x1a"s + "3 100 200 300", Outcome::kMessage, {}, kEmptyFile},
    {"Tab", "3\n100\t200 300", Outcome::kMessage, {}, kBadCharacter},
    {"Minus", "3\n-100 200 300", Outcome::kMessage, {}, kBadCharacter},
    {"DecimalComma", "3\n100,5 200 300", Outcome::kMessage, {}, kBadCharacter},
    {"DecimalPoint", "3\n100.5 200 300", Outcome::kMessage, {}, kBadCharacter},
    {"LoneCr", "3\n100\r200 300", Outcome::kMessage, {}, kBadCharacter},
    {"CrCrLf", "3\r\r\n100 200 300", Outcome::kMessage, {}, kBadCharacter},
    {"Nul", "3\n100 200\0 300"s, Outcome::kMessage, {}, kBadCharacter},
    {"Letter", "3\n100 2OO 300", Outcome::kMessage, {}, kBadCharacter},
    {"MoreValuesThanCount", "3\n100 200 300 400", Outcome::kMessage, {}, kCountMismatch},
    {"FewerValuesThanCount", "4\n100 200 300", Outcome::kMessage, {}, kCountMismatch},
    {"CountZeroWithValues", "0\n100", Outcome::kMessage, {}, kCountMismatch},

    {"BlanksOnly", "   ", Outcome::kConvertError, {}, kNoInteger},
    {"CountAlone", "3", Outcome::kConvertError, {}, kNoInteger},
    {"CountZeroAlone", "0", Outcome::kConvertError, {}, kNoInteger},
    {"CountAndLineBreak", "3\n", Outcome::kConvertError, {}, kNoFloat},
    {"CountAndSpace", "3 ", Outcome::kConvertError, {}, kNoFloat},
    {"SpaceBeforeFinalLineBreak", "3\n100 200 300 \n", Outcome::kConvertError, {}, kNoFloat},
    {"EmptyLineAtEnd", "3\n100 200 300\n\n", Outcome::kConvertError, {}, kNoFloat},
    {"EmptyLineBetween", "3\n100\n\n200 300", Outcome::kConvertError, {}, kNoFloat},
    {"TwoSpaces", "3\n100  200 300", Outcome::kConvertError, {}, kNoFloat},
    {"ValueAboveInt", "1\n2147483648", Outcome::kConvertError, {}, kAboveInt},
    {"ValueOf16Digits", "1\n1000000000000001", Outcome::kConvertError, {}, k1E15},
    {"CountAboveInt", "2147483648 1", Outcome::kConvertError, {}, kAboveInt},

    {"LongValueOfLeadingZeros", "2\n" + kZeros + "42 7", Outcome::kAccepted, {42, 7}, ""},
    {"LongCountOfLeadingZeros", kZeros + "1\n5", Outcome::kAccepted, {5}, ""},
    {"LongValueAboveInt", "1\n" + kZeros + "2147483648", Outcome::kConvertError, {}, kAboveInt},
    {"LongValueBeyondDouble",
     "1\n" + std::string(1500, '9'),
     Outcome::kConvertError,
     {},
     kCut40Nines + kNotFloat},
    {"ZerosThenValueBeyondDouble",
     "1\n" + kZeros + std::string(400, '9'),
     Outcome::kConvertError,
     {},
     kCut40Zeros + kNotFloat},
    {"LongCountAboveInt",
     "1" + kZeros + " 5",
     Outcome::kConvertError,
     {},
     "\"1" + std::string(39, '0') + "…\"" + kNotInteger},
    {"ZerosThenCountAboveInt",
     kZeros + "2147483648 5",
     Outcome::kConvertError,
     {},
     kCut40Zeros + kNotInteger},
    // The character test covers the whole text before anything is parsed.
    {"BadCharacterAfterConvertError", "2\n99999999999 5 -", Outcome::kMessage, {}, kBadCharacter},
    {"BadCharacterAfterCountMismatch", "1\n5 6 7\t", Outcome::kMessage, {}, kBadCharacter},
    // The empty first line is told before any character is tested.
    {"LeadingLineBreakThenBadCharacter", "\n-", Outcome::kMessage, {}, kEmptyFile},
};

enum class Reader { kBrigades, kTasks };

void PrintTo(Reader r, std::ostream* os) { *os << (r == Reader::kBrigades ? "workers" : "jobs"); }

class ReadFileTest : public ::testing::TestWithParam<std::tuple<FileCase, Reader>> {
 protected:
  void Read() {
    if (reader() == Reader::kBrigades) {
      files.files[kBrigadeFileName] = file().text;
      ReadBrigades(p, window, files);
    } else {
      files.files[kTaskFileName] = file().text;
      ReadTasks(p, window, files);
    }
  }
  const FileCase& file() const { return std::get<0>(GetParam()); }
  Reader reader() const { return std::get<1>(GetParam()); }
  const std::vector<int>& ReadValues() const {
    return reader() == Reader::kBrigades ? p.BrigadeTime : p.TaskTime;
  }
  int ReadCount() const { return reader() == Reader::kBrigades ? p.BrigadeCount : p.TaskCount; }

  TProblem p = testing::MakeInstance({250, 300}, {100, 120, 140});
  FakeWindow window;
  MemoryFileSystem files;
};

TEST_P(ReadFileTest, AcceptsOrRejectsWithItsOutcome) {
  window.solve_enabled = true;
  switch (file().outcome) {
    case Outcome::kAccepted:
      Read();
      EXPECT_EQ(ReadValues(), file().values);
      EXPECT_EQ(ReadCount(), static_cast<int>(file().values.size()));
      EXPECT_TRUE(window.messages.empty());
      EXPECT_TRUE(window.solve_enabled);
      break;
    case Outcome::kMessage:
      Read();
      ASSERT_EQ(window.messages.size(), 1u);
      EXPECT_EQ(window.messages[0].text, file().message);
      EXPECT_EQ(window.messages[0].caption, kCaption);
      EXPECT_FALSE(window.solve_enabled);
      break;
    case Outcome::kConvertError:
      try {
        Read();
        ADD_FAILURE() << "no conversion error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.what(), file().message);
      }
      EXPECT_TRUE(window.messages.empty());
      EXPECT_TRUE(window.solve_enabled);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadFileTest,
                         ::testing::Combine(::testing::ValuesIn(kFileCases),
                                            ::testing::Values(Reader::kBrigades, Reader::kTasks)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Reader::kBrigades ? "_Workers"
                                                                                : "_Jobs");
                         });

// ---------------------------------------------------------------------------
// What a reader that stops leaves behind.

// A record as a solve leaves it, so that any reset shows.
TProblem SolvedInstance() {
  TProblem p = testing::MakeInstance({250, 300}, {100, 120, 140});
  p.Assign = {0, 1, 1};
  p.BestAssign = {0, 1, 1};
  p.Load = {100, 260};
  p.Penalty = {100, 0};
  p.BestPenalty = 100;
  p.ExcessCoef = 550;
  p.ShortageCoef = 1;
  return p;
}

void ExpectSolvedInstanceKept(const TProblem& p) {
  const TProblem before = SolvedInstance();
  EXPECT_EQ(p.BrigadeTime, before.BrigadeTime);
  EXPECT_EQ(p.TaskTime, before.TaskTime);
  EXPECT_EQ(p.BrigadeCount, before.BrigadeCount);
  EXPECT_EQ(p.TaskCount, before.TaskCount);
  EXPECT_EQ(p.BestAssign, before.BestAssign);
  EXPECT_EQ(p.Penalty, before.Penalty);
  EXPECT_EQ(p.BestPenalty, before.BestPenalty);
}

struct EarlyStop {
  const char* name;
  std::optional<std::string> text;  // nullopt: the file is missing
};

void PrintTo(const EarlyStop& c, std::ostream* os) { *os << c.name; }

const EarlyStop kEarlyStops[] = {
    {"Missing", std::nullopt},
    {"Empty", ""},
    {"BadCharacter", "2\n100 -5"},
};

class EarlyStopTest : public ::testing::TestWithParam<EarlyStop> {
 protected:
  void SetUp() override {
    if (GetParam().text) {
      files.files[kBrigadeFileName] = *GetParam().text;
      files.files[kTaskFileName] = *GetParam().text;
    }
  }
  TProblem p = SolvedInstance();
  FakeWindow window;
  MemoryFileSystem files;
};

TEST_P(EarlyStopTest, BrigadeReaderChangesNothingButTheButton) {
  window.solve_enabled = true;
  ReadBrigades(p, window, files);
  ExpectSolvedInstanceKept(p);
  EXPECT_EQ(window.spin_text, "10");
  EXPECT_EQ(window.brigades.RowCount(), 11);
  EXPECT_FALSE(window.solve_enabled);
}

TEST_P(EarlyStopTest, TaskReaderChangesNothingButTheButton) {
  window.solve_enabled = true;
  ReadTasks(p, window, files);
  ExpectSolvedInstanceKept(p);
  EXPECT_EQ(window.tasks.RowCount(), 11);
  EXPECT_EQ(window.results.RowCount(), 11);
  EXPECT_FALSE(window.solve_enabled);
}

INSTANTIATE_TEST_SUITE_P(Table, EarlyStopTest, ::testing::ValuesIn(kEarlyStops),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped after its reset: the values converted so far, the count still 0.
struct LateStop {
  const char* name;
  const char* text;
  bool throws;
  std::vector<int> values;
};

void PrintTo(const LateStop& c, std::ostream* os) { *os << c.name; }

const LateStop kLateStops[] = {
    {"CountMismatch", "3\n100 200 300 400", false, {100, 200, 300, 400}},
    {"ConvertError", "3\n100 200  300", true, {100, 200}},
};

class LateStopTest : public ::testing::TestWithParam<LateStop> {
 protected:
  TProblem p = SolvedInstance();
  FakeWindow window;
  MemoryFileSystem files;
};

TEST_P(LateStopTest, BrigadeReaderLeavesResetRecordWithValuesSoFar) {
  files.files[kBrigadeFileName] = GetParam().text;
  if (GetParam().throws) {
    EXPECT_THROW(ReadBrigades(p, window, files), EConvertError);
  } else {
    ReadBrigades(p, window, files);
  }
  const std::size_t n = GetParam().values.size();
  EXPECT_EQ(p.BrigadeTime, GetParam().values);
  EXPECT_EQ(p.Load, std::vector<std::int64_t>(n, 0));
  EXPECT_EQ(p.SqDev, std::vector<double>(n, 0.0));
  EXPECT_EQ(p.BrigadeCount, 0);
  EXPECT_EQ(p.TaskCount, 0);
  EXPECT_TRUE(p.TaskTime.empty());
  EXPECT_TRUE(p.Assign.empty());
  EXPECT_TRUE(p.BestAssign.empty());
  EXPECT_TRUE(p.Penalty.empty());
  EXPECT_EQ(p.BestPenalty, 0);
  EXPECT_EQ(p.ExcessCoef, 0);
  EXPECT_EQ(window.spin_text, "10");
  EXPECT_EQ(window.brigades.RowCount(), 11);
}

TEST_P(LateStopTest, TaskReaderReplacesOnlyTaskTime) {
  files.files[kTaskFileName] = GetParam().text;
  if (GetParam().throws) {
    EXPECT_THROW(ReadTasks(p, window, files), EConvertError);
  } else {
    ReadTasks(p, window, files);
  }
  EXPECT_EQ(p.TaskTime, GetParam().values);
  EXPECT_EQ(p.TaskCount, 3);  // the previous count
  EXPECT_EQ(p.BrigadeTime, SolvedInstance().BrigadeTime);
  EXPECT_EQ(p.BestAssign, SolvedInstance().BestAssign);
  EXPECT_EQ(window.tasks.RowCount(), 11);
}

INSTANTIATE_TEST_SUITE_P(Table, LateStopTest, ::testing::ValuesIn(kLateStops),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The read command: "Найти решение" after both readers.

constexpr char kGoodWorkers[] = "3\n100 200 300\n";
constexpr char kGoodJobs[] = "4\n120 45 80 60\n";

struct CommandCase {
  const char* name;
  std::optional<std::string> workers;  // nullopt: missing
  std::optional<std::string> jobs;
  bool throws;
  bool enabled_after;
  std::vector<std::string> messages;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommandCases[] = {
    {"BothRead", kGoodWorkers, kGoodJobs, false, true, {}},
    {"JobsStopped", kGoodWorkers, "2\n1 2 3", false, false, {kCountMismatch}},
    {"WorkersStoppedJobsRead", std::nullopt, kGoodJobs, false, false, {kOpenFailed}},
    {"BothStopped", "\n3 1 2 3", "3\n1\t2 3", false, false, {kEmptyFile, kBadCharacter}},
    {"BothMissing", std::nullopt, std::nullopt, false, false, {kOpenFailed, kOpenFailed}},
    {"WorkersConvertError", "3\n1 2 3 \n", kGoodJobs, true, true, {}},
    {"JobsConvertError", kGoodWorkers, "2", true, true, {}},
};

class ReadCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ReadCommandTest, SolveButtonAndMessages) {
  const CommandCase& c = GetParam();
  TProblem p;
  FakeWindow window;
  MemoryFileSystem files;
  if (c.workers) files.files[kBrigadeFileName] = *c.workers;
  if (c.jobs) files.files[kTaskFileName] = *c.jobs;
  window.solve_enabled = false;
  ReadResult result;
  if (c.throws) {
    try {
      ReadInputFiles(p, window, files);
      ADD_FAILURE() << "no conversion error";
    } catch (const EFileConvertError& error) {
      // The error names its file; the files before it were read.
      const bool in_workers = error.EarlierFiles().empty();
      EXPECT_EQ(error.Where().File(), in_workers ? kBrigadeFileName : kTaskFileName);
      result.files = error.EarlierFiles();
    }
  } else {
    result = ReadInputFiles(p, window, files);
    ASSERT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.Accepted(), c.enabled_after);
  }
  EXPECT_EQ(window.solve_enabled, c.enabled_after);
  // The result holds the box of every file that was stopped, in order, and
  // the box shows where and why as its details.
  std::vector<ShownMessage> told;
  for (const Status& file : result.files) {
    if (!file.Ok()) told.push_back({file.Message(), kCaption, file.Details()});
  }
  EXPECT_EQ(window.messages, told);
  std::vector<std::string> texts;
  for (const ShownMessage& message : told) texts.push_back(message.text);
  EXPECT_EQ(texts, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadCommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadCommandTest, ConversionErrorInWorkersSkipsTheTaskFile) {
  TProblem p = SolvedInstance();
  FakeWindow window;
  MemoryFileSystem files;
  files.files[kBrigadeFileName] = "3";
  files.files[kTaskFileName] = kGoodJobs;
  EXPECT_THROW(ReadInputFiles(p, window, files), EConvertError);
  EXPECT_TRUE(p.TaskTime.empty());
  EXPECT_EQ(window.tasks.RowCount(), 11);
}

TEST(ReadCommandTest, FillsGridsAndSpinEdit) {
  TProblem p = SolvedInstance();
  FakeWindow window;
  MemoryFileSystem files;
  files.files[kBrigadeFileName] = "3\n100 0200 300\n";
  files.files[kTaskFileName] = kGoodJobs;
  ReadInputFiles(p, window, files);

  EXPECT_EQ(p.BrigadeCount, 3);
  EXPECT_EQ(p.TaskCount, 4);
  EXPECT_EQ(p.Load, std::vector<std::int64_t>(3, 0));
  EXPECT_EQ(window.spin_text, "3");

  using Rows = std::vector<std::vector<std::string>>;
  Rows brigades;
  for (int r = 0; r < window.brigades.RowCount(); ++r) brigades.push_back(window.brigades.Row(r));
  EXPECT_EQ(brigades, (Rows{{"№ бригады", "Время"}, {"1", "100"}, {"2", "200"}, {"3", "300"}}));
  EXPECT_EQ(window.brigades.Model().FixedRows(), 1);

  Rows tasks;
  for (int r = 0; r < window.tasks.RowCount(); ++r) tasks.push_back(window.tasks.Row(r));
  EXPECT_EQ(tasks, (Rows{{"№", "Время"}, {"1", "120"}, {"2", "45"}, {"3", "80"}, {"4", "60"}}));
  EXPECT_EQ(window.tasks.Model().FixedRows(), 1);

  EXPECT_EQ(window.results.RowCount(), 1);
  EXPECT_EQ(window.results.Row(0),
            (std::vector<std::string>{"№ бригады", "Время работы", "Задания", "Общее время"}));
  EXPECT_EQ(window.results.Model().FixedRows(), 0);
}

// Previous brigades with the new tasks: shown, but the solve button is off.
TEST(ReadCommandTest, MissingWorkersKeepsBrigadesAndReadsTasks) {
  TProblem p = SolvedInstance();
  FakeWindow window;
  MemoryFileSystem files;
  files.files[kTaskFileName] = kGoodJobs;
  ReadInputFiles(p, window, files);
  EXPECT_EQ(p.BrigadeTime, SolvedInstance().BrigadeTime);
  EXPECT_EQ(p.TaskTime, (std::vector<int>{120, 45, 80, 60}));
  EXPECT_EQ(p.TaskCount, 4);
  EXPECT_EQ(p.Load, std::vector<std::int64_t>(2, 0));
  EXPECT_EQ(window.brigades.RowCount(), 11);
  EXPECT_EQ(window.tasks.RowCount(), 5);
  EXPECT_EQ(window.tasks.Row(0), (std::vector<std::string>{"№", "Время"}));
  EXPECT_FALSE(window.solve_enabled);
}

// ---------------------------------------------------------------------------
// Where and why a file was refused: the file, the line and position, the
// value and the reason, for every kind of bad input.

constexpr char kOnlyDigits[] = "в файле допустимы только цифры, пробелы и переводы строк";
constexpr char kTwoSeparators[] = "два разделителя подряд: лишний пробел или пустая строка";
constexpr char kTooLarge[] = "число больше 2147483647";
constexpr char kNoValues[] = "после количества нет ни одного значения";

struct WhereCase {
  const char* name;
  std::string text;
  void (*fault)(MemoryFileSystem& files);  // nullptr: "jobs.txt" holds `text`
  Status::Code code;
  int line;
  int position;
  std::string value;
  std::string reason;
};

void PrintTo(const WhereCase& c, std::ostream* os) { *os << c.name; }

using Code = Status::Code;

const WhereCase kWhereCases[] = {
    {"Missing", "", [](MemoryFileSystem&) {}, Code::kNotOpened, 0, 0, "", "нет такого файла"},
    {"Folder", "", [](MemoryFileSystem& f) { f.folders.insert(kTaskFileName); }, Code::kNotOpened,
     0, 0, "", "это папка"},
    {"NoPermission", "",
     [](MemoryFileSystem& f) {
       f.files[kTaskFileName] = "1 5";
       f.unreadable.insert(kTaskFileName);
     },
     Code::kNotOpened, 0, 0, "", "нет прав на чтение"},
    {"ReadFailsMidway", "",
     [](MemoryFileSystem& f) {
       f.files[kTaskFileName] = "3\n100 200 300\n";
       f.failing_reads[kTaskFileName] = 6;
     },
     Code::kNotOpened, 0, 0, "", "ошибка ввода-вывода"},
    {"Empty", "", nullptr, Code::kEmptyFile, 0, 0, "", "в файле нет данных"},
    {"LeadingLineBreak", "\n3 1 2 3", nullptr, Code::kEmptyFile, 1, 0, "",
     "файл начинается с пустой строки"},
    {"LetterOnLine3", "4\n120 45\n8a 60\n", nullptr, Code::kBadCharacter, 3, 2, "«a»", kOnlyDigits},
    {"TabAfterCrLf", "2\r\n1\t2", nullptr, Code::kBadCharacter, 2, 2, "табуляция", kOnlyDigits},
    {"LoneCr", "2\n1\r2", nullptr, Code::kBadCharacter, 2, 2,
     "возврат каретки (CR) не перед переводом строки", kOnlyDigits},
    {"Nul", "1\n5 \0"s, nullptr, Code::kBadCharacter, 2, 3, "управляющий символ с кодом 0",
     kOnlyDigits},
    {"LetterInUtf8", "1\n5 д", nullptr, Code::kBadCharacter, 2, 3, "«д»", kOnlyDigits},
    {"LetterInCp1251", "1\n5 \xE4", nullptr, Code::kBadCharacter, 2, 3, "«д»", kOnlyDigits},
    {"ByteOfNoLetter", "1\n\x98", nullptr, Code::kBadCharacter, 2, 1, "байт с кодом 152",
     kOnlyDigits},
    {"MoreValuesThanCount", "3\n1 2 3 4", nullptr, Code::kCountMismatch, 1, 1, "«3»",
     "количество не совпадает с числом значений после него: их 4"},
    {"CountAfterBlankLine", "  \n 05\n1", nullptr, Code::kCountMismatch, 2, 2, "«05»",
     "количество не совпадает с числом значений после него: их 1"},
    {"ValueAboveInt", "2\n1 2147483648", nullptr, Code::kNotANumber, 2, 3, "«2147483648»",
     kTooLarge},
    {"CountAboveInt", "2147483648 1", nullptr, Code::kNotANumber, 1, 1, "«2147483648»", kTooLarge},
    {"LongValueQuotedInPart", "1\n" + std::string(45, '9'), nullptr, Code::kNotANumber, 2, 1,
     "«" + std::string(40, '9') + "…»", kTooLarge},
    {"TwoSpaces", "2\n1  2", nullptr, Code::kNotANumber, 2, 3, "", kTwoSeparators},
    {"EmptyLineBetween", "2\n1\n\n2", nullptr, Code::kNotANumber, 3, 1, "", kTwoSeparators},
    {"SpaceBeforeFinalLineBreak", "1\n5 \n", nullptr, Code::kNotANumber, 2, 3, "", kTwoSeparators},
    {"CountAlone", "3", nullptr, Code::kNotANumber, 1, 2, "", kNoValues},
    {"CountAndLineBreak", "3\n", nullptr, Code::kNotANumber, 2, 1, "", kNoValues},
    {"BlanksOnly", "   ", nullptr, Code::kNotANumber, 1, 4, "", "в файле нет ни одного числа"},
};

class WhereAndWhyTest : public ::testing::TestWithParam<WhereCase> {
 protected:
  // The status the reader of "jobs.txt" told, in its box or in its error.
  Status ReadTasksStatus() {
    const WhereCase& c = GetParam();
    if (c.fault != nullptr) {
      c.fault(files);
    } else {
      files.files[kTaskFileName] = c.text;
    }
    try {
      const Status status = ReadTasks(p, window, files);
      // The box shows the status: its text the message, its details where and why.
      EXPECT_EQ(window.messages,
                (std::vector<ShownMessage>{{status.Message(), kCaption, status.Details()}}));
      return status;
    } catch (const EFileConvertError& error) {
      EXPECT_EQ(error.Where().Message(), error.what());
      EXPECT_TRUE(window.messages.empty());
      return error.Where();
    }
  }

  TProblem p = testing::MakeInstance({250, 300}, {100, 120, 140});
  FakeWindow window;
  MemoryFileSystem files;
};

TEST_P(WhereAndWhyTest, NamesTheFileThePlaceTheValueAndTheReason) {
  const WhereCase& c = GetParam();
  const Status status = ReadTasksStatus();
  EXPECT_EQ(status.code(), c.code);
  EXPECT_EQ(status.File(), kTaskFileName);
  EXPECT_EQ(status.Line(), c.line);
  EXPECT_EQ(status.Position(), c.position);
  EXPECT_EQ(status.Value(), c.value);
  EXPECT_EQ(status.Reason(), c.reason);
}

INSTANTIATE_TEST_SUITE_P(Table, WhereAndWhyTest, ::testing::ValuesIn(kWhereCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The box keeps its own text; the details say the rest, one item to a line.
TEST(WhereAndWhyTest, LetterOnLine3InTheBoxDetails) {
  TProblem p;
  FakeWindow window;
  MemoryFileSystem files;
  files.files[kTaskFileName] = "4\n120 45\n8a 60\n";
  ReadTasks(p, window, files);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, kBadCharacter);
  EXPECT_EQ(window.messages[0].details,
            "Файл: «jobs.txt»\n"
            "Строка 3, позиция 2\n"
            "Значение: «a»\n"
            "Причина: в файле допустимы только цифры, пробелы и переводы строк");
}

// ---------------------------------------------------------------------------
// ParseNumberList on joined texts.

struct ParseCase {
  const char* name;
  const char* joined;
  std::vector<int> handed;   // values handed over, also before an error
  std::optional<int> count;  // nullopt: a conversion error
  std::string error;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

const ParseCase kParseCases[] = {
    {"Plain", " 3 1 2 3", {1, 2, 3}, 3, ""},
    {"LeadingSpacesTrimmed", "    2 5 6", {5, 6}, 2, ""},
    {"TrailingSpaceAbsorbed", " 2 5 6 ", {5, 6}, 2, ""},
    {"CountNotChecked", " 9 5", {5}, 9, ""},
    {"NoSpaceAfterCount", " 5", {}, std::nullopt, kNoInteger},
    {"EmptyText", "", {}, std::nullopt, kNoInteger},
    {"EmptyRest", " 5 ", {}, std::nullopt, kNoFloat},
    {"DoubleSpaceAfterValues", " 3 5 6  ", {5, 6}, std::nullopt, kNoFloat},
    {"DoubleSpaceAfterCount", " 1  5", {}, std::nullopt, kNoFloat},
    {"HugeValue", " 1 1000000000000001", {}, std::nullopt, k1E15},
};

class ParseNumberListTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberListTest, TokensAndErrors) {
  const ParseCase& c = GetParam();
  std::vector<int> handed;
  const auto collect = [&handed](int value) { handed.push_back(value); };
  if (c.count) {
    const ParsedList parsed = ParseNumberList(c.joined, collect);
    EXPECT_EQ(parsed.count, *c.count);
    EXPECT_EQ(parsed.values, static_cast<int>(c.handed.size()));
  } else {
    try {
      ParseNumberList(c.joined, collect);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
  }
  EXPECT_EQ(handed, c.handed);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberListTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST(WriteInstanceFileTest, CountLineThenValuesLineAndReadsBack) {
  std::ostringstream out;
  WriteInstanceFile(out, {250, 0, 2147483647});
  EXPECT_EQ(out.str(), "3\n250 0 2147483647\n");

  TProblem p;
  FakeWindow window;
  MemoryFileSystem files;
  files.files[kBrigadeFileName] = out.str();
  ReadBrigades(p, window, files);
  EXPECT_EQ(p.BrigadeTime, (std::vector<int>{250, 0, 2147483647}));
}

}  // namespace
}  // namespace brigades
