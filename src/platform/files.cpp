#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>
#include <vector>

namespace brigades {
namespace {

// Reads from a file descriptor that it owns and closes.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) {}
  ~DescriptorBuffer() override { ::close(fd_); }
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    do {
      got = ::read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    // A read error ends the data as the end of the file does.
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  char buffer_[1 << 16];
};

class DescriptorStream : public std::istream {
 public:
  explicit DescriptorStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

 private:
  DescriptorBuffer buffer_;
};

bool IsRegularFile(const struct stat& status) { return S_ISREG(status.st_mode); }

// Writes to a file descriptor that it does not own, through a buffer; the
// first failed write fails every later one, so a stream reports it.
class WritingBuffer : public std::streambuf {
 public:
  explicit WritingBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  bool WriteOut() {
    const char* next = pbase();
    while (!failed_ && next < pptr()) {
      const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0)
        failed_ = true;
      else
        next += written;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return !failed_;
  }

  int fd_;
  bool failed_ = false;
  char buffer_[1 << 16];
};

class DiskTemporaryFile : public TemporaryFile {
 public:
  DiskTemporaryFile(int fd, std::string name)
      : fd_(fd), name_(std::move(name)), buffer_(fd), stream_(&buffer_) {}
  ~DiskTemporaryFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  DiskTemporaryFile(const DiskTemporaryFile&) = delete;
  DiskTemporaryFile& operator=(const DiskTemporaryFile&) = delete;

  const std::string& Name() const override { return name_; }
  std::ostream& Stream() override { return stream_; }

  bool Close() override {
    if (fd_ < 0) return false;
    stream_.flush();
    bool closed = static_cast<bool>(stream_) && ::fsync(fd_) == 0;
    closed = ::close(fd_) == 0 && closed;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
  std::string name_;
  WritingBuffer buffer_;
  std::ostream stream_;
};

// The file that writing `name` reaches: the target of a symbolic link, so
// that a replacement keeps the link and lands where it points.
std::filesystem::path WrittenPath(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path path(name);
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : target;
}

// A temporary file's name: "." + the file's name + "." + kSuffixLength of
// kSuffixLetters + kTemporaryTail.
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kTemporaryTail = ".tmp";

// A name beside `path` that is hidden and most likely unused; the caller
// creates it exclusively and tries again when it is taken.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  const auto now =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const unsigned long long mixed = now * 0x9E3779B97F4A7C15ull ^
                                   (static_cast<unsigned long long>(::getpid()) << 20) ^
                                   counter.fetch_add(1);
  std::string suffix;
  for (unsigned long long rest = mixed; suffix.size() < kSuffixLength;
       rest /= kSuffixLetters.size()) {
    suffix += kSuffixLetters[rest % kSuffixLetters.size()];
  }
  std::string name = ".";
  name += path.filename().string();
  name += ".";
  name += suffix;
  name += kTemporaryTail;
  return path.parent_path() / name;
}

// Whether `name` is one that TemporaryNameBeside can give beside `file_name`.
bool IsTemporaryNameOf(const std::string& name, const std::string& file_name) {
  const std::string head = "." + file_name + ".";
  if (name.size() != head.size() + kSuffixLength + kTemporaryTail.size()) return false;
  if (!name.starts_with(head) || !name.ends_with(kTemporaryTail)) return false;
  const std::string_view suffix = std::string_view(name).substr(head.size(), kSuffixLength);
  return std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return kSuffixLetters.find(c) != std::string_view::npos; });
}

// How long a temporary file stays untouched before it counts as left behind:
// a live writer touches its file all the time and is done within minutes.
constexpr std::chrono::hours kStaleAge{24};

// Removes the temporary files of `path` that a process killed while writing
// left behind: the user's own regular files of exactly that name pattern,
// untouched for longer than kStaleAge. Anything else in the folder, a link or
// a folder of such a name included, is left alone.
void RemoveStaleTemporariesBeside(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string file_name = path.filename().string();
  const auto oldest =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - kStaleAge);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& entry = it->path();
    if (!IsTemporaryNameOf(entry.filename().string(), file_name)) continue;
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0 || !IsRegularFile(status)) continue;
    if (status.st_uid != ::geteuid() || status.st_mtime >= oldest) continue;
    ::unlink(entry.c_str());
  }
}

// Makes a completed rename durable; a folder that cannot be synced changes
// nothing about the rename, which has happened.
void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Whether an existing regular file could be written in place: opening it for
// writing, without cutting it, is refused when its permissions do not allow
// writing, so a read-only file is never replaced.
bool CanBeWritten(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

// Only a regular file is read. A named pipe would wait for a writer, a device
// such as /dev/zero would never end: both are refused before any read. The
// name is checked before the open, so that no device is even opened, and the
// open descriptor again, in case the name was replaced in between; the open
// does not wait, since O_NONBLOCK lets a pipe without a writer open at once.
std::unique_ptr<std::istream> DiskFileSystem::OpenForReading(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || !IsRegularFile(status)) return nullptr;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &status) != 0 || !IsRegularFile(status)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<DescriptorStream>(fd);
}

std::unique_ptr<TemporaryFile> DiskFileSystem::CreateTemporaryBeside(const std::string& name) {
  const std::filesystem::path path = WrittenPath(name);
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (exists && (!IsRegularFile(status) || !CanBeWritten(path))) return nullptr;
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::filesystem::path temporary = TemporaryNameBeside(path);
    // 0666 less the umask, as a file the program creates anew gets.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return nullptr;
    if (exists) {
      // The replacement looks like the file it replaces; a group the user
      // cannot give away is left as it is.
      [[maybe_unused]] const int moded = ::fchmod(fd, status.st_mode & 07777);
      [[maybe_unused]] const int owned = ::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
    }
    RemoveStaleTemporariesBeside(path);
    return std::make_unique<DiskTemporaryFile>(fd, temporary.string());
  }
  return nullptr;
}

bool DiskFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::filesystem::path target = WrittenPath(to);
  if (::rename(from.c_str(), target.c_str()) != 0) return false;
  SyncFolderOf(target);
  return true;
}

bool DiskFileSystem::Remove(const std::string& name) {
  std::error_code ec;
  return std::filesystem::remove(name, ec);
}

PathKind DiskFileSystem::KindOf(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) return PathKind::kMissing;
  return S_ISDIR(status.st_mode) ? PathKind::kFolder : PathKind::kOther;
}

// ---- a folder of another file system ----

namespace {

// A temporary file of the base file system, named relative to the folder.
class TemporaryFileInFolder : public TemporaryFile {
 public:
  TemporaryFileInFolder(std::unique_ptr<TemporaryFile> file, std::string name)
      : file_(std::move(file)), name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  std::ostream& Stream() override { return file_->Stream(); }
  bool Close() override { return file_->Close(); }

 private:
  std::unique_ptr<TemporaryFile> file_;
  std::string name_;
};

}  // namespace

FolderFileSystem::FolderFileSystem(FileSystem& base, std::string folder)
    : base_(base), prefix_(std::move(folder)) {
  if (!prefix_.empty() && prefix_.back() != '/') prefix_ += '/';
}

std::string FolderFileSystem::InFolder(const std::string& name) const { return prefix_ + name; }

std::unique_ptr<std::istream> FolderFileSystem::OpenForReading(const std::string& name) {
  return base_.OpenForReading(InFolder(name));
}

std::unique_ptr<TemporaryFile> FolderFileSystem::CreateTemporaryBeside(const std::string& name) {
  std::unique_ptr<TemporaryFile> file = base_.CreateTemporaryBeside(InFolder(name));
  if (!file) return nullptr;
  std::string relative = file->Name();
  if (relative.starts_with(prefix_)) relative.erase(0, prefix_.size());
  return std::make_unique<TemporaryFileInFolder>(std::move(file), std::move(relative));
}

bool FolderFileSystem::Rename(const std::string& from, const std::string& to) {
  return base_.Rename(InFolder(from), InFolder(to));
}

bool FolderFileSystem::Remove(const std::string& name) { return base_.Remove(InFolder(name)); }

PathKind FolderFileSystem::KindOf(const std::string& name) { return base_.KindOf(InFolder(name)); }

// ---- replacing files whole ----

namespace {

// Removes, when it goes away, every file it still holds a name of: the
// temporaries and copies that a replacement leaves behind.
class LeftoverFiles {
 public:
  explicit LeftoverFiles(FileSystem& files) : files_(files) {}
  ~LeftoverFiles() {
    for (const std::string& name : names_) files_.Remove(name);
  }
  LeftoverFiles(const LeftoverFiles&) = delete;
  LeftoverFiles& operator=(const LeftoverFiles&) = delete;

  void Add(const std::string& name) { names_.push_back(name); }
  void Forget(const std::string& name) { std::erase(names_, name); }

 private:
  FileSystem& files_;
  std::vector<std::string> names_;
};

// Creates, fills and closes a temporary file beside `name`; its name, or
// nullopt with `status` set. A temporary file that failed is in `leftovers`.
std::optional<std::string> WriteTemporary(FileSystem& files, const std::string& name,
                                          const std::function<bool(std::ostream&)>& write,
                                          LeftoverFiles& leftovers, ReplaceStatus& status) {
  const std::unique_ptr<TemporaryFile> file = files.CreateTemporaryBeside(name);
  if (!file) {
    status = ReplaceStatus::kNotCreated;
    return std::nullopt;
  }
  leftovers.Add(file->Name());
  const bool written = write(file->Stream()) && file->Stream();
  if (!file->Close() || !written) {
    status = ReplaceStatus::kWriteFailed;
    return std::nullopt;
  }
  return file->Name();
}

bool CopyBytes(std::istream& in, std::ostream& out) {
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    out.write(chunk, in.gcount());
    if (!out) return false;
  }
  return in.eof();
}

// The old bytes of `name` kept beside it for putting back: nullopt when
// there is nothing to keep (no such file), "" when they could not be kept.
std::optional<std::string> KeepOldBytes(FileSystem& files, const std::string& name,
                                        LeftoverFiles& leftovers) {
  if (files.KindOf(name) == PathKind::kMissing) return std::nullopt;
  const std::unique_ptr<std::istream> in = files.OpenForReading(name);
  if (!in) return std::string();
  ReplaceStatus ignored{};
  const auto copy = [&in](std::ostream& out) { return CopyBytes(*in, out); };
  return WriteTemporary(files, name, copy, leftovers, ignored).value_or(std::string());
}

ReplaceResult Failed(ReplaceStatus status, const std::string& name) {
  ReplaceResult result;
  result.status = status;
  result.file_name = name;
  return result;
}

}  // namespace

ReplaceResult ReplaceFiles(FileSystem& files, std::span<const NewFile> new_files) {
  LeftoverFiles leftovers(files);
  std::vector<std::string> temporaries;
  for (const NewFile& file : new_files) {
    ReplaceStatus status{};
    const std::optional<std::string> temporary =
        WriteTemporary(files, file.name, file.write, leftovers, status);
    if (!temporary) return Failed(status, file.name);
    temporaries.push_back(*temporary);
  }
  // The last file is renamed after every other one: nothing follows it that
  // could fail and call for its old bytes.
  std::vector<std::optional<std::string>> old_copies(new_files.size());
  for (std::size_t i = 0; i + 1 < new_files.size(); ++i) {
    old_copies[i] = KeepOldBytes(files, new_files[i].name, leftovers);
    if (old_copies[i] && old_copies[i]->empty()) {
      return Failed(ReplaceStatus::kWriteFailed, new_files[i].name);
    }
  }
  for (std::size_t i = 0; i < new_files.size(); ++i) {
    if (files.Rename(temporaries[i], new_files[i].name)) {
      leftovers.Forget(temporaries[i]);
      continue;
    }
    ReplaceResult result = Failed(ReplaceStatus::kNotRenamed, new_files[i].name);
    for (std::size_t j = i; j-- > 0;) {
      const std::string& name = new_files[j].name;
      const bool put_back = old_copies[j] ? files.Rename(*old_copies[j], name) : files.Remove(name);
      if (put_back) {
        if (old_copies[j]) leftovers.Forget(*old_copies[j]);
        continue;
      }
      result.status = ReplaceStatus::kNotRestored;
      result.unrestored_name = name;
      if (old_copies[j]) {
        result.kept_copy_name = *old_copies[j];
        leftovers.Forget(*old_copies[j]);
      }
    }
    return result;
  }
  return {};
}

ReplaceResult ReplaceFile(FileSystem& files, const NewFile& new_file) {
  return ReplaceFiles(files, std::span<const NewFile>(&new_file, 1));
}

}  // namespace brigades
