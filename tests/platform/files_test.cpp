#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/memory_file_system.h"

namespace brigades {
namespace {

namespace fs = std::filesystem;

class DiskFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A case of a table is named "Test/Case": one folder, not a folder in a
    // folder that TearDown would leave behind.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() /
           ("brigades-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  fs::path old_;
  DiskFileSystem files_;
};

// The stream of a file that opened; nullptr, with the failure recorded,
// when it did not.
std::unique_ptr<std::istream> Opened(FileSystem& files, const std::string& name) {
  std::unique_ptr<std::istream> in;
  const Status status = files.OpenForReading(name, &in);
  EXPECT_TRUE(status.Ok()) << status.ToString();
  return in;
}

// Why a name cannot be read, as the file layer tells it: the file, the
// reason in Russian and the error number.
struct Refusal {
  const char* name;
  void (*make)();  // makes "workers.txt" unreadable in its own way
  const char* reason;
  int error_number;  // 0: refused by the file layer itself
  bool needs_non_root = false;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

const Refusal kRefusals[] = {
    {"Missing", [] {}, "нет такого файла", ENOENT},
    {"Folder", [] { fs::create_directory("workers.txt"); }, "это папка", EISDIR},
    // Neither waited on (a pipe without a writer) nor read (an endless device).
    {"Pipe", [] { ASSERT_EQ(::mkfifo("workers.txt", 0600), 0); },
     "это не обычный файл (канал, устройство или сокет)", 0},
    {"Device", [] { fs::create_symlink("/dev/zero", "workers.txt"); },
     "это не обычный файл (канал, устройство или сокет)", 0},
    {"NoPermission",
     [] {
       { std::ofstream("workers.txt") << "1 5"; }
       fs::permissions("workers.txt", fs::perms::none);
     },
     "нет прав на чтение", EACCES, true},
    {"InsideAFile",
     [] {
       { std::ofstream("data") << "1 5"; }
       fs::create_symlink("data/x", "workers.txt");
     },
     "часть пути не является папкой", ENOTDIR},
};

class DiskReadRefusalTest : public DiskFileSystemTest,
                            public ::testing::WithParamInterface<Refusal> {};

TEST_P(DiskReadRefusalTest, SaysWhichFileAndWhy) {
  if (GetParam().needs_non_root && ::geteuid() == 0) {
    GTEST_SKIP() << "root reads a file whatever its permissions say";
  }
  GetParam().make();
  std::unique_ptr<std::istream> in;
  const Status status = files_.OpenForReading("workers.txt", &in);
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(status.code(), Status::Code::kNotOpened);
  EXPECT_EQ(status.File(), "workers.txt");
  EXPECT_EQ(status.Reason(), GetParam().reason);
  EXPECT_EQ(status.ErrorNumber(), GetParam().error_number);
}

INSTANTIATE_TEST_SUITE_P(Table, DiskReadRefusalTest, ::testing::ValuesIn(kRefusals),
                         testing::PrintedName());

TEST_F(DiskFileSystemTest, LinkToARegularFileIsRead) {
  { std::ofstream("data") << "3 1 2 3"; }
  fs::create_symlink("data", "workers.txt");
  std::stringstream text;
  text << Opened(files_, "workers.txt")->rdbuf();
  EXPECT_EQ(text.str(), "3 1 2 3");
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

NewFile Bytes(const std::string& name, const std::string& bytes) {
  return {name, [bytes](std::ostream& out) { return static_cast<bool>(out << bytes); }};
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

fs::perms PermsOf(const fs::path& path) { return fs::status(path).permissions(); }

TEST_F(DiskFileSystemTest, ReplacingLeavesTheNewBytesAndNoTemporaryFile) {
  { std::ofstream("result.txt") << "a much longer earlier report"; }
  EXPECT_TRUE(ReplaceFile(files_, Bytes("result.txt", "short")).Replaced());
  EXPECT_EQ(Read("result.txt"), "short");
  EXPECT_EQ(NamesIn("."), std::vector<std::string>{"result.txt"});
}

TEST_F(DiskFileSystemTest, ReplacementKeepsTheOldPermissions) {
  { std::ofstream("result.txt") << "old"; }
  fs::permissions("result.txt",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFile(files_, Bytes("result.txt", "new")).Replaced());
  EXPECT_EQ(PermsOf("result.txt"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A new file gets what the user's umask leaves of rw-rw-rw-, not the
// owner-only mode of a temporary file.
TEST_F(DiskFileSystemTest, NewFileGetsTheUsualPermissions) {
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(ReplaceFile(files_, Bytes("result.txt", "new")).Replaced());
  ::umask(mask);
  EXPECT_EQ(PermsOf("result.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
}

TEST_F(DiskFileSystemTest, LinkStaysAndItsTargetIsReplaced) {
  fs::create_directory("elsewhere");
  { std::ofstream("elsewhere/report") << "old"; }
  fs::create_symlink("elsewhere/report", "result.txt");
  ASSERT_TRUE(ReplaceFile(files_, Bytes("result.txt", "new")).Replaced());
  EXPECT_TRUE(fs::is_symlink("result.txt"));
  EXPECT_EQ(Read("elsewhere/report"), "new");
  EXPECT_EQ(NamesIn("elsewhere"), std::vector<std::string>{"report"});
}

TEST_F(DiskFileSystemTest, DirectoryCannotBeReplaced) {
  fs::create_directory("result.txt");
  const Status status = ReplaceFile(files_, Bytes("result.txt", "new")).status;
  EXPECT_EQ(status.code(), Status::Code::kNotCreated);
  EXPECT_EQ(status.Reason(), "это папка");
  EXPECT_TRUE(fs::is_directory("result.txt"));
  EXPECT_EQ(NamesIn("."), std::vector<std::string>{"result.txt"});
}

TEST_F(DiskFileSystemTest, ReadOnlyFileKeepsItsBytes) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  { std::ofstream("result.txt") << "old"; }
  fs::permissions("result.txt", fs::perms::owner_read);
  const Status status = ReplaceFile(files_, Bytes("result.txt", "new")).status;
  EXPECT_EQ(status.code(), Status::Code::kNotCreated);
  EXPECT_EQ(status.Reason(), "нет прав на запись");
  EXPECT_EQ(status.ErrorNumber(), EACCES);
  EXPECT_EQ(Read("result.txt"), "old");
}

TEST_F(DiskFileSystemTest, MissingFolderTakesNoFile) {
  const Status status = ReplaceFile(files_, Bytes("gone/result.txt", "new")).status;
  EXPECT_EQ(status.code(), Status::Code::kNotCreated);
  EXPECT_EQ(status.File(), "gone/result.txt");
  EXPECT_EQ(status.Reason(), "нет такой папки");
}

// A writer that gives up halfway leaves the old file and no temporary one.
TEST_F(DiskFileSystemTest, AbandonedWriteLeavesTheOldFile) {
  { std::ofstream("result.txt") << "old"; }
  const NewFile half{"result.txt", [](std::ostream& out) { return !(out << "half"); }};
  EXPECT_EQ(ReplaceFile(files_, half).status.code(), Status::Code::kWriteFailed);
  EXPECT_EQ(Read("result.txt"), "old");
  EXPECT_EQ(NamesIn("."), std::vector<std::string>{"result.txt"});
}

// What a killed writer leaves is removed when the same file is next written,
// once it is more than a day old; every other name stays, however close.
TEST_F(DiskFileSystemTest, StaleTemporariesOfTheWrittenFileAreRemoved) {
  enum Kind { kFile, kFolder, kLink };
  struct Entry {
    const char* name;
    Kind kind;
    int age_hours;
    bool stays;
  };
  const Entry entries[] = {
      {".result.txt.abcdefgh.tmp", kFile, 48, false},
      {".result.txt.0a1b2c3d.tmp", kFile, 25, false},
      {".result.txt.recent00.tmp", kFile, 23, true},
      {".result.txt.abcdefg.tmp", kFile, 48, true},
      {".result.txt.abcdefghi.tmp", kFile, 48, true},
      {".result.txt.ABCDEFGH.tmp", kFile, 48, true},
      {".result.txt.abcd-fgh.tmp", kFile, 48, true},
      {".result.txt.abcdefgh.tmp~", kFile, 48, true},
      {".result.txt.abcdefgh.TMP", kFile, 48, true},
      {".result.txt.abcdefgh", kFile, 48, true},
      {"result.txt.abcdefgh.tmp", kFile, 48, true},
      {"..result.txt.abcdefgh.tmp", kFile, 48, true},
      {".result.txt.txt.abcdefgh.tmp", kFile, 48, true},
      {".jobs.txt.abcdefgh.tmp", kFile, 48, true},
      {".result.txt.folder00.tmp", kFolder, 48, true},
      {".result.txt.linkto00.tmp", kLink, 48, true},
      {"target", kFile, 48, true},
  };
  for (const Entry& entry : entries) {
    if (entry.kind == kLink) fs::create_symlink("target", entry.name);
    if (entry.kind == kFolder) fs::create_directory(entry.name);
    if (entry.kind == kFile) std::ofstream(entry.name) << "left";
    // The entry's own time, not that of a link's target.
    const std::time_t then = std::time(nullptr) - std::time_t{entry.age_hours} * 3600;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, entry.name, times, AT_SYMLINK_NOFOLLOW), 0) << entry.name;
  }
  ASSERT_TRUE(ReplaceFile(files_, Bytes("result.txt", "new")).Replaced());
  std::vector<std::string> expected{"result.txt"};
  for (const Entry& entry : entries) {
    if (entry.stays) expected.emplace_back(entry.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn("."), expected);
}

TEST_F(DiskFileSystemTest, KindsOfNames) {
  fs::create_directory("folder");
  { std::ofstream("file") << ""; }
  EXPECT_EQ(files_.KindOf("folder"), PathKind::kFolder);
  EXPECT_EQ(files_.KindOf("file"), PathKind::kOther);
  EXPECT_EQ(files_.KindOf("missing"), PathKind::kMissing);
}

TEST_F(DiskFileSystemTest, FolderFileSystemReadsAndReplacesInsideItsFolder) {
  fs::create_directory("data");
  { std::ofstream("data/workers.txt") << "1 5"; }
  FolderFileSystem folder(files_, "data");
  std::stringstream text;
  text << Opened(folder, "workers.txt")->rdbuf();
  EXPECT_EQ(text.str(), "1 5");
  ASSERT_TRUE(ReplaceFile(folder, Bytes("result.txt", "new")).Replaced());
  EXPECT_EQ(Read("data/result.txt"), "new");
  EXPECT_EQ(NamesIn("data"), (std::vector<std::string>{"result.txt", "workers.txt"}));
  EXPECT_FALSE(fs::exists("result.txt"));
}

// ---- all or nothing, on a file system that fails where it is told to ----

const std::string kNewWorkers = "3\n200 300 250";
const std::string kNewJobs = "4\n50 60 70 80";
using Files = std::map<std::string, std::string>;
const Files kOldPair = {{"workers.txt", "2\n100 200"}, {"jobs.txt", "1\n90"}};

struct FaultCase {
  const char* name;
  Files old_files;
  void (*fault)(MemoryFileSystem& files);
  Status::Code code;
  const char* failed_file;
  const char* reason;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kFaults[] = {
    {"DiskFullAtTheFirstByte", kOldPair, [](MemoryFileSystem& f) { f.free_bytes = 0; },
     Status::Code::kWriteFailed, "workers.txt", "нет места на диске"},
    {"DiskFullInsideTheFirstFile", kOldPair, [](MemoryFileSystem& f) { f.free_bytes = 5; },
     Status::Code::kWriteFailed, "workers.txt", "нет места на диске"},
    {"DiskFullInsideTheSecondFile", kOldPair,
     [](MemoryFileSystem& f) { f.free_bytes = kNewWorkers.size() + 3; }, Status::Code::kWriteFailed,
     "jobs.txt", "нет места на диске"},
    {"DiskFullWhileKeepingTheOldFirstFile", kOldPair,
     [](MemoryFileSystem& f) { f.free_bytes = kNewWorkers.size() + kNewJobs.size() + 2; },
     Status::Code::kWriteFailed, "workers.txt", "нет места на диске"},
    {"FirstFileReadOnly", kOldPair, [](MemoryFileSystem& f) { f.read_only["workers.txt"] = true; },
     Status::Code::kNotCreated, "workers.txt", "нет прав на запись"},
    {"SecondNameIsAFolder",
     {{"workers.txt", "2\n100 200"}},
     [](MemoryFileSystem& f) { f.folders.insert("jobs.txt"); },
     Status::Code::kNotCreated,
     "jobs.txt",
     "это папка"},
    {"FirstRenameFails", kOldPair,
     [](MemoryFileSystem& f) { f.failing_renames.insert("workers.txt"); },
     Status::Code::kNotRenamed, "workers.txt", "файл занят"},
    {"SecondRenameFailsAndTheFirstFileIsPutBack", kOldPair,
     [](MemoryFileSystem& f) { f.failing_renames.insert("jobs.txt"); }, Status::Code::kNotRenamed,
     "jobs.txt", "файл занят"},
    {"SecondRenameFailsAndTheNewFirstFileIsRemoved",
     {{"jobs.txt", "1\n90"}},
     [](MemoryFileSystem& f) { f.failing_renames.insert("jobs.txt"); },
     Status::Code::kNotRenamed,
     "jobs.txt",
     "файл занят"},
    {"SecondRenameFailsWithNoFilesBefore",
     {},
     [](MemoryFileSystem& f) { f.failing_renames.insert("jobs.txt"); },
     Status::Code::kNotRenamed,
     "jobs.txt",
     "файл занят"},
};

class ReplaceFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Every failure leaves exactly the old files, byte for byte, and nothing else.
TEST_P(ReplaceFaultTest, LeavesEveryOldFileAsItWas) {
  MemoryFileSystem files;
  files.files = GetParam().old_files;
  GetParam().fault(files);
  const NewFile pair[] = {Bytes("workers.txt", kNewWorkers), Bytes("jobs.txt", kNewJobs)};
  const ReplaceResult result = ReplaceFiles(files, pair);
  EXPECT_EQ(result.status.code(), GetParam().code);
  EXPECT_EQ(result.status.File(), GetParam().failed_file);
  EXPECT_EQ(result.status.Reason(), GetParam().reason);
  EXPECT_EQ(files.files, GetParam().old_files);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReplaceFaultTest, ::testing::ValuesIn(kFaults),
                         testing::PrintedName());

TEST(ReplaceFilesTest, BothFilesReplacedAndNothingLeftBeside) {
  MemoryFileSystem files;
  files.files = kOldPair;
  // Room for the new files and the kept copy of the old brigade file, no more.
  files.free_bytes = kNewWorkers.size() + kNewJobs.size() + kOldPair.at("workers.txt").size();
  const NewFile pair[] = {Bytes("workers.txt", kNewWorkers), Bytes("jobs.txt", kNewJobs)};
  EXPECT_TRUE(ReplaceFiles(files, pair).Replaced());
  EXPECT_EQ(files.files, (Files{{"workers.txt", kNewWorkers}, {"jobs.txt", kNewJobs}}));
}

// The one case where old and new stand side by side: the first file cannot
// be put back after the second failed. The result says where its old bytes are.
TEST(ReplaceFilesTest, FirstFileThatCannotBePutBackKeepsItsOldBytesAside) {
  MemoryFileSystem files;
  files.renames_left = 1;
  files.files = kOldPair;
  const NewFile pair[] = {Bytes("workers.txt", kNewWorkers), Bytes("jobs.txt", kNewJobs)};
  const ReplaceResult result = ReplaceFiles(files, pair);
  EXPECT_EQ(result.status.code(), Status::Code::kNotRestored);
  EXPECT_EQ(result.status.File(), "jobs.txt");
  EXPECT_EQ(result.unrestored_name, "workers.txt");
  EXPECT_EQ(files.files, (Files{{"workers.txt", kNewWorkers},
                                {"jobs.txt", kOldPair.at("jobs.txt")},
                                {result.kept_copy_name, kOldPair.at("workers.txt")}}));
}

TEST(MemoryFileSystemTest, ReadOnlyFileKeepsItsBytes) {
  MemoryFileSystem files;
  files.files["result.txt"] = "old";
  files.read_only["result.txt"] = true;
  EXPECT_EQ(ReplaceFile(files, Bytes("result.txt", "new")).status.code(),
            Status::Code::kNotCreated);
  EXPECT_EQ(files.files, (Files{{"result.txt", "old"}}));
}

}  // namespace
}  // namespace brigades
