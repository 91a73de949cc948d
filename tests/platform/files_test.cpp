#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/memory_file_system.h"

namespace brigades {
namespace {

namespace fs = std::filesystem;

class DiskFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("brigades-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

TEST_F(DiskFileSystemTest, MissingFileAndDirectoryCannotBeRead) {
  EXPECT_EQ(files_.OpenForReading("workers.txt"), nullptr);
  fs::create_directory("jobs.txt");
  EXPECT_EQ(files_.OpenForReading("jobs.txt"), nullptr);
}

// Neither waited on (a pipe without a writer) nor read (an endless device).
TEST_F(DiskFileSystemTest, SpecialFilesCannotBeRead) {
  ASSERT_EQ(::mkfifo("workers.txt", 0600), 0);
  EXPECT_EQ(files_.OpenForReading("workers.txt"), nullptr);
  fs::create_symlink("/dev/zero", "jobs.txt");
  EXPECT_EQ(files_.OpenForReading("jobs.txt"), nullptr);
}

TEST_F(DiskFileSystemTest, LinkToARegularFileIsRead) {
  { std::ofstream("data") << "3 1 2 3"; }
  fs::create_symlink("data", "workers.txt");
  std::stringstream text;
  text << files_.OpenForReading("workers.txt")->rdbuf();
  EXPECT_EQ(text.str(), "3 1 2 3");
}

TEST_F(DiskFileSystemTest, WritingReplacesTheWholeFile) {
  { std::ofstream("result.txt") << "a much longer earlier report"; }
  { *files_.OpenForWriting("result.txt") << "short"; }
  std::stringstream text;
  text << files_.OpenForReading("result.txt")->rdbuf();
  EXPECT_EQ(text.str(), "short");
}

TEST_F(DiskFileSystemTest, DirectoryCannotBeWritten) {
  fs::create_directory("result.txt");
  EXPECT_EQ(files_.OpenForWriting("result.txt"), nullptr);
  EXPECT_TRUE(fs::is_directory("result.txt"));
}

TEST(MemoryFileSystemTest, ReadOnlyFileKeepsItsBytes) {
  MemoryFileSystem files;
  files.files["result.txt"] = "old";
  files.read_only["result.txt"] = true;
  EXPECT_EQ(files.OpenForWriting("result.txt"), nullptr);
  EXPECT_EQ(files.files["result.txt"], "old");
}

}  // namespace
}  // namespace brigades
