#include "input/pins_file.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/memory_file_system.h"

namespace brigades {
namespace {

using namespace std::string_literals;

constexpr int kFree = -1;
// Every case reads pins of 3 brigades and 5 tasks.
constexpr int kBrigades = 3;
constexpr int kTasks = 5;

PinsRead Parse(const std::string& text) {
  std::istringstream in(text);
  return ParsePins(in, kBrigades, kTasks, kPinsFileName);
}

struct GoodCase {
  const char* name;
  std::string text;
  std::vector<int> pins;
};

class GoodPinsTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodPinsTest, ReadsEveryPin) {
  const PinsRead read = Parse(GetParam().text);
  EXPECT_EQ(read.messages, std::vector<std::string>{});
  EXPECT_EQ(read.pins, GetParam().pins);
  EXPECT_TRUE(read.Fits());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodPinsTest,
    ::testing::Values(GoodCase{"Empty", "", {kFree, kFree, kFree, kFree, kFree}},
                      GoodCase{"AsWritten", "1 - 2\r\n4 - 3\r\n", {1, kFree, kFree, 2, kFree}},
                      GoodCase{
                          "LineFeedsAndNoLastEnd", "5 - 1\n2 - 2", {kFree, 1, kFree, kFree, 0}},
                      GoodCase{"BlanksAroundAndEmptyLines",
                               "\n  3-1\t\n\r\n\t2 -  3  \n   \n",
                               {kFree, 2, 0, kFree, kFree}},
                      GoodCase{"LeadingZeros", "005 - 03\n", {kFree, kFree, kFree, kFree, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string text;
  std::string message;
  std::vector<int> pins;  // those of the lines that fit
};

class BadPinsTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPinsTest, RefusesTheLineWithItsMessageAndKeepsTheOthers) {
  const PinsRead read = Parse(GetParam().text);
  EXPECT_EQ(read.messages, std::vector<std::string>{GetParam().message});
  EXPECT_EQ(read.pins, GetParam().pins);
  EXPECT_FALSE(read.Fits());
}

const std::string kFormat = "ожидается «задание - бригада», например «3 - 2».";
const std::string kCharacter =
    "недопустимый символ; в строке пишутся номер задания, «-» и номер бригады, например «3 - 2».";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPinsTest,
    ::testing::Values(BadCase{"TaskBeyondTheLast",
                              "1 - 1\n6 - 1\n",
                              "«pins.txt», строка 2: номер задания 6 вне пределов 1 … 5.",
                              {0, kFree, kFree, kFree, kFree}},
                      BadCase{"TaskZero",
                              "0 - 1\n2 - 1\n",
                              "«pins.txt», строка 1: номер задания 0 вне пределов 1 … 5.",
                              {kFree, 0, kFree, kFree, kFree}},
                      BadCase{"BrigadeBeyondTheLast",
                              "2 - 4\n",
                              "«pins.txt», строка 1: номер бригады 4 вне пределов 1 … 3.",
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"HugeNumberQuotedCut",
                              "1 - " + std::string(60, '9') + "\n",
                              "«pins.txt», строка 1: номер бригады " + std::string(40, '9') +
                                  "… вне пределов 1 … 3.",
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"TaskPinnedTwice",
                              "3 - 1\n1 - 1\n3 - 2\n",
                              "«pins.txt», строка 3: задание 3 уже закреплено в строке 1.",
                              {0, kFree, 0, kFree, kFree}},
                      BadCase{"TaskPinnedTwiceToTheSameBrigade",
                              "3 - 1\n3 - 1\n",
                              "«pins.txt», строка 2: задание 3 уже закреплено в строке 1.",
                              {kFree, kFree, 0, kFree, kFree}},
                      BadCase{"NoDash",
                              "1 2\n",
                              "«pins.txt», строка 1: " + kFormat,
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"NoBrigade",
                              "4 -\n",
                              "«pins.txt», строка 1: " + kFormat,
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"ThreeNumbers",
                              "1 - 2 - 3\n",
                              "«pins.txt», строка 1: " + kFormat,
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"NegativeNumber",
                              "-1 - 2\n",
                              "«pins.txt», строка 1: " + kFormat,
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"Letter",
                              "1 - 2\n2 - x\n",
                              "«pins.txt», строка 2: " + kCharacter,
                              {1, kFree, kFree, kFree, kFree}},
                      BadCase{"BadBytes",
                              "1 - 1\n\xC0\xFF\x00 - 1\n"s,
                              "«pins.txt», строка 2: " + kCharacter,
                              {0, kFree, kFree, kFree, kFree}},
                      BadCase{"LoneCarriageReturn",
                              "1 - 1\r2 - 2\n",
                              "«pins.txt», строка 1: " + kCharacter,
                              {kFree, kFree, kFree, kFree, kFree}},
                      BadCase{"LineTooLong",
                              "1 - 1\n" + std::string(300, ' ') + "2 - 2\n",
                              "«pins.txt», строка 2: строка длиннее 200 символов.",
                              {0, kFree, kFree, kFree, kFree}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PinsFileTest, KeepsTwentyMessagesAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "9 - 1\n";
  const PinsRead read = Parse(text);
  ASSERT_EQ(read.messages.size(), kMostPinMessages + 1);
  EXPECT_EQ(read.messages.front(), "«pins.txt», строка 1: номер задания 9 вне пределов 1 … 5.");
  EXPECT_EQ(read.messages.back(), "«pins.txt»: ещё строк с ошибками: 5.");
}

TEST(PinsFileTest, NoFileMeansNoPins) {
  MemoryFileSystem files;
  const PinsRead read = ReadPinsFile(files, kPinsFileName, kBrigades, kTasks);
  EXPECT_FALSE(read.found);
  EXPECT_TRUE(read.Fits());
  EXPECT_EQ(read.pins, std::vector<int>(kTasks, kFree));
}

TEST(PinsFileTest, AFolderInItsPlaceCannotBeOpened) {
  MemoryFileSystem files;
  files.folders.insert(kPinsFileName);
  const PinsRead read = ReadPinsFile(files, kPinsFileName, kBrigades, kTasks);
  EXPECT_EQ(read.messages, std::vector<std::string>{"«pins.txt»: ошибка открытия файла."});
}

TEST(PinsFileTest, WritesTheLinesItReadsBack) {
  MemoryFileSystem files;
  const std::vector<int> pins{kFree, 2, kFree, 0, 1};
  ASSERT_TRUE(WritePinsFile(files, kPinsFileName, pins).Replaced());
  EXPECT_EQ(files.files[kPinsFileName], "2 - 3\r\n4 - 1\r\n5 - 2\r\n");
  const PinsRead read = ReadPinsFile(files, kPinsFileName, kBrigades, kTasks);
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.pins, pins);
  EXPECT_EQ(read.pinned, 3u);
}

TEST(PinsFileTest, AFailedWriteKeepsTheOldFile) {
  MemoryFileSystem files;
  files.files[kPinsFileName] = "1 - 1\r\n";
  files.free_bytes = 3;
  EXPECT_FALSE(WritePinsFile(files, kPinsFileName, {kFree, 2, kFree, 0, 1}).Replaced());
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{kPinsFileName, "1 - 1\r\n"}}));
}

}  // namespace
}  // namespace brigades
