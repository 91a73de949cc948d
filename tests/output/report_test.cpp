/*
 * Checks WriteReport, which writes the shortage line, the excess line, one "task - brigade" line
 * per task and the dispersion line. The text is in Windows-1251, lines are joined by CRLF and the
 * last line has no break. Output goes either to an ostream or, through the file interface, to
 * kReportFileName on a MemoryFileSystem whose faults are set per case. A failed file write must
 * leave the old report and nothing else. A failing stream must keep exactly the bytes it accepted.
 * Utf8ToCp1251 is checked on its own, character by character.
 */
#include "output/report.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "output/report_texts.h"
#include "platform/files.h"
#include "support/case_names.h"
#include "support/memory_file_system.h"

namespace brigades {
namespace {

using testing::kDispersionText;
using testing::kExcessText;
using testing::kShortageText;

// Three brigades of 250, 300 and 350 with four tasks on brigades 2, 1, 3, 1.
ReportData SolvedExample(double dispersion) {
  // Zero-based brigade per task; the report prints them 1-based, as "1 - 2" for task 1.
  static const std::vector<int> kAssign = {1, 0, 2, 0};
  // The 1 and 900 come out after kShortageText and kExcessText respectively.
  return ReportData{1, 900, kAssign, dispersion};
}

using Code = Status::Code;

// 0.00123456789 is written with six significant digits as 0.00123457.
const std::string kExampleBytes = kShortageText + "1\r\n" + kExcessText + "900\r\n" +
                                  "1 - 2\r\n2 - 1\r\n3 - 3\r\n4 - 1\r\n" + kDispersionText +
                                  "0.00123457";

TEST(WriteReportTest, WritesTheSevenLineExampleByteForByte) {
  MemoryFileSystem files;
  EXPECT_EQ(WriteReport(SolvedExample(0.00123456789), files).code(), Code::kOk);
  EXPECT_EQ(files.files[kReportFileName], kExampleBytes);
}

TEST(WriteReportTest, ZeroDispersionEndsInAThirteenByteLine) {
  std::ostringstream out;
  ASSERT_EQ(WriteReport(SolvedExample(0), out).code(), Code::kOk);
  const std::string bytes = out.str();
  // The text after the last CRLF is the last line: 12 bytes of kDispersionText plus "0" make 13.
  const std::string last_line = bytes.substr(bytes.rfind("\r\n") + 2);
  EXPECT_EQ(last_line, kDispersionText + "0");
  EXPECT_EQ(last_line.size(), 13u);
}

struct DispersionCase {
  double value;
  const char* written;
};

void PrintTo(const DispersionCase& c, std::ostream* os) { *os << c.written; }

class DispersionFormTest : public ::testing::TestWithParam<DispersionCase> {};

TEST_P(DispersionFormTest, LastLineCarriesTheGeneralForm) {
  std::ostringstream out;
  ASSERT_EQ(WriteReport(SolvedExample(GetParam().value), out).code(), Code::kOk);
  const std::string bytes = out.str();
  EXPECT_EQ(bytes.substr(bytes.rfind("\r\n") + 2), kDispersionText + GetParam().written);
}

// Six significant digits with trailing zeros dropped. 0.0001 stays in fixed form, while anything
// smaller switches to an exponent: 0.000012345678 becomes 1.23457e-05.
INSTANTIATE_TEST_SUITE_P(Table, DispersionFormTest,
                         ::testing::Values(DispersionCase{0, "0"}, DispersionCase{0.5, "0.5"},
                                           DispersionCase{0.02, "0.02"},
                                           DispersionCase{0.0001, "0.0001"},
                                           DispersionCase{0.00123456789, "0.00123457"},
                                           DispersionCase{0.000012345678, "1.23457e-05"},
                                           DispersionCase{0.0000123456, "1.23456e-05"},
                                           DispersionCase{0.140625, "0.140625"}),
                         testing::PrintedName());

TEST(WriteReportTest, ReadOnlyFileIsLeftAsItWas) {
  MemoryFileSystem files;
  files.files[kReportFileName] = "old report";
  files.read_only[kReportFileName] = true;
  // A read-only report is refused before any write, so the old bytes stay.
  EXPECT_EQ(WriteReport(SolvedExample(0.5), files).code(), Code::kNotCreated);
  EXPECT_EQ(files.files[kReportFileName], "old report");
}

// The report replaces the old file whole or not at all: a disk that fills up
// anywhere in the report, or a report that cannot take the old file's place,
// leaves the old bytes and nothing beside them.
struct ReplaceCase {
  const char* name;
  // Changes the file system before the write, to set up one failure.
  void (*fault)(MemoryFileSystem& files);
  Status::Code status;
  // The text Status::Reason must return.
  const char* reason;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

constexpr char kDiskFull[] = "нет места на диске";

// A free_bytes value of 52 runs out inside a task line, and size − 1 runs out on the final byte.
// Both must still leave only the old report.
const ReplaceCase kReplaceFaults[] = {
    {"DiskFullAtOnce", [](MemoryFileSystem& f) { f.free_bytes = 0; }, Code::kWriteFailed,
     kDiskFull},
    {"DiskFullInATaskLine", [](MemoryFileSystem& f) { f.free_bytes = 52; }, Code::kWriteFailed,
     kDiskFull},
    {"DiskFullAtTheLastByte", [](MemoryFileSystem& f) { f.free_bytes = kExampleBytes.size() - 1; },
     Code::kWriteFailed, kDiskFull},
    {"NotReplaced", [](MemoryFileSystem& f) { f.failing_renames.insert(kReportFileName); },
     Code::kNotRenamed, "файл занят"},
    {"ReadOnly", [](MemoryFileSystem& f) { f.read_only[kReportFileName] = true; },
     Code::kNotCreated, "нет прав на запись"},
    {"FolderOfThatName",
     [](MemoryFileSystem& f) {
       f.files.erase(kReportFileName);
       f.folders.insert(kReportFileName);
     },
     Code::kNotCreated, "это папка"},
};

class ReportReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReportReplaceTest, OldReportStaysByteForByteAndTheStatusSaysWhy) {
  MemoryFileSystem files;
  files.files[kReportFileName] = "old report";
  GetParam().fault(files);
  // The snapshot is taken after the fault is set up. Comparing the whole map afterwards also
  // catches any partial file left next to the old report.
  const auto before = files.files;
  const Status status = WriteReport(SolvedExample(0.00123456789), files);
  EXPECT_EQ(status.code(), GetParam().status);
  EXPECT_EQ(status.File(), kReportFileName);
  EXPECT_EQ(status.Reason(), GetParam().reason);
  EXPECT_EQ(files.files, before);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReportReplaceTest, ::testing::ValuesIn(kReplaceFaults),
                         testing::PrintedName());

TEST(WriteReportTest, ReportThatJustFitsReplacesTheOldOne) {
  MemoryFileSystem files;
  files.files[kReportFileName] = "old report";
  // Free space equal to the report's size is enough: the old report is replaced and no other file
  // remains.
  files.free_bytes = kExampleBytes.size();
  EXPECT_EQ(WriteReport(SolvedExample(0.00123456789), files).code(), Code::kOk);
  EXPECT_EQ(files.files, (std::map<std::string, std::string>{{kReportFileName, kExampleBytes}}));
}

// A file that takes `limit` bytes and then fails, like a full disk.
class LimitedBuffer : public std::streambuf {
 public:
  // No put area is ever set, so each character goes through overflow. After `limit` characters
  // overflow returns eof, which makes the ostream fail.
  explicit LimitedBuffer(std::size_t limit) : limit_(limit) {}
  const std::string& data() const { return data_; }

 protected:
  int_type overflow(int_type c) override {
    // An eof argument is a flush request. not_eof reports success without storing anything.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (data_.size() >= limit_) return traits_type::eof();
    data_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t limit_;
  std::string data_;
};

struct FailureCase {
  std::size_t limit;
  Status::Code status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << "limit " << c.limit; }

class FailingStreamTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingStreamTest, KeepsWhatReachedTheFileAndReportsTheFailure) {
  LimitedBuffer buffer(GetParam().limit);
  std::ostream out(&buffer);
  EXPECT_EQ(WriteReport(SolvedExample(0.00123456789), out).code(), GetParam().status);
  // Unlike the file system, a stream keeps what it accepted: the first `limit` bytes of the
  // report. Only a limit equal to the whole report gives kOk.
  EXPECT_EQ(buffer.data(), kExampleBytes.substr(0, GetParam().limit));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FailingStreamTest,
    ::testing::Values(FailureCase{0, Code::kWriteFailed},
                      FailureCase{10, Code::kWriteFailed},  // inside line 1
                      FailureCase{40, Code::kWriteFailed},  // inside line 2
                      FailureCase{52, Code::kWriteFailed},  // inside a task line
                      FailureCase{kExampleBytes.size() - 1, Code::kWriteFailed},
                      FailureCase{kExampleBytes.size(), Code::kOk}),
    testing::PrintedName());

struct Cp1251Case {
  const char* utf8;
  const char* cp1251;
};

void PrintTo(const Cp1251Case& c, std::ostream* os) { *os << ::testing::PrintToString(c.utf8); }

class Cp1251Test : public ::testing::TestWithParam<Cp1251Case> {};

TEST_P(Cp1251Test, ConvertsCharacterByCharacter) {
  EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
}

// Each character with no Windows-1251 byte becomes '?', and so does each malformed sequence. A
// lead byte at the end, or one followed by a byte that is no continuation, gives one '?' and keeps
// the following byte. Overlong forms give one '?' per byte: three for "\xE0\x80\xAF" and two for
// "\xC0\xAF".
INSTANTIATE_TEST_SUITE_P(Table, Cp1251Test,
                         ::testing::Values(Cp1251Case{"Disp = 0.5\r\n", "Disp = 0.5\r\n"},
                                           Cp1251Case{"АЯаяЁё№", "\xC0\xDF\xE0\xFF\xA8\xB8\xB9"},
                                           Cp1251Case{"€x", "?x"},  // no Windows-1251 byte of ours
                                           Cp1251Case{"\xFFz", "?z"},  // no UTF-8 lead byte
                                           Cp1251Case{"\xD0", "?"},  // sequence cut off at the end
                                           Cp1251Case{"\xD0z",
                                                      "?z"},  // lead byte without its continuation
                                           Cp1251Case{"\xE0\x80\xAF", "???"},  // overlong "/"
                                           Cp1251Case{"\xC0\xAF", "??"}),
                         testing::PrintedName());  // overlong "/" in two bytes

}  // namespace
}  // namespace brigades
