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
  DescriptorBuffer(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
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
    if (got < 0) {
      throw ReadFailure(
          Status(Status::Code::kNotOpened, name_).WithSystemError(errno, Status::Access::kRead));
    }
    if (got == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  std::string name_;
  char buffer_[1 << 16];
};

class DescriptorStream : public std::istream {
 public:
  DescriptorStream(int fd, std::string name) : std::istream(nullptr), buffer_(fd, std::move(name)) {
    rdbuf(&buffer_);
  }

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
      if (written <= 0) {
        failed_ = true;
        // A write of nothing without an error number is a full disk.
        error_ = written < 0 ? errno : ENOSPC;
      } else {
        next += written;
      }
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return !failed_;
  }

 public:
  // The error number of the write that failed; 0 while none has.
  int Error() const { return error_; }

 private:
  int fd_;
  bool failed_ = false;
  int error_ = 0;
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

  Status Close() override {
    if (fd_ < 0) return Failed(EBADF);
    stream_.flush();
    // A stream fails on a write that failed, whose error number the buffer
    // keeps, or when its writer gave up, which leaves none.
    const bool written = static_cast<bool>(stream_);
    int error = written ? 0 : buffer_.Error();
    if (written && ::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error != 0) return Failed(error);
    return written ? Status() : Status(Status::Code::kWriteFailed, name_);
  }

 private:
  Status Failed(int error) const {
    return Status(Status::Code::kWriteFailed, name_).WithSystemError(error, Status::Access::kWrite);
  }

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
// writing, so a read-only file is never replaced. 0, or the error number.
int WriteRefusal(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Why a name that is no regular file cannot be read or replaced.
Status NotARegularFile(Status::Code code, const std::string& name, const struct stat& status,
                       Status::Access access) {
  Status refused(code, name);
  if (S_ISDIR(status.st_mode)) return refused.WithSystemError(EISDIR, access);
  return refused.WithReason("это не обычный файл (канал, устройство или сокет)");
}

Status NotOpened(const std::string& name, int error) {
  return Status(Status::Code::kNotOpened, name).WithSystemError(error, Status::Access::kRead);
}

Status NotCreated(const std::string& name, int error) {
  return Status(Status::Code::kNotCreated, name).WithSystemError(error, Status::Access::kWrite);
}

}  // namespace

// Only a regular file is read. A named pipe would wait for a writer, a device
// such as /dev/zero would never end: both are refused before any read. The
// name is checked before the open, so that no device is even opened, and the
// open descriptor again, in case the name was replaced in between; the open
// does not wait, since O_NONBLOCK lets a pipe without a writer open at once.
Status DiskFileSystem::OpenForReading(const std::string& name, std::unique_ptr<std::istream>* in) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) return NotOpened(name, errno);
  if (!IsRegularFile(status)) {
    return NotARegularFile(Status::Code::kNotOpened, name, status, Status::Access::kRead);
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return NotOpened(name, errno);
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    return NotOpened(name, error);
  }
  if (!IsRegularFile(status)) {
    ::close(fd);
    return NotARegularFile(Status::Code::kNotOpened, name, status, Status::Access::kRead);
  }
  *in = std::make_unique<DescriptorStream>(fd, name);
  return {};
}

Status DiskFileSystem::CreateTemporaryBeside(const std::string& name,
                                             std::unique_ptr<TemporaryFile>* file) {
  const std::filesystem::path path = WrittenPath(name);
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (exists && !IsRegularFile(status)) {
    return NotARegularFile(Status::Code::kNotCreated, name, status, Status::Access::kWrite);
  }
  if (exists) {
    if (const int refusal = WriteRefusal(path); refusal != 0) return NotCreated(name, refusal);
  }
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::filesystem::path temporary = TemporaryNameBeside(path);
    // 0666 less the umask, as a file the program creates anew gets.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return NotCreated(name, errno);
    if (exists) {
      // The replacement looks like the file it replaces; a group the user
      // cannot give away is left as it is.
      [[maybe_unused]] const int moded = ::fchmod(fd, status.st_mode & 07777);
      [[maybe_unused]] const int owned = ::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
    }
    RemoveStaleTemporariesBeside(path);
    *file = std::make_unique<DiskTemporaryFile>(fd, temporary.string());
    return {};
  }
  return NotCreated(name, EEXIST);
}

Status DiskFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::filesystem::path target = WrittenPath(to);
  if (::rename(from.c_str(), target.c_str()) != 0) {
    return Status(Status::Code::kNotRenamed, to).WithSystemError(errno, Status::Access::kWrite);
  }
  SyncFolderOf(target);
  return {};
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
  Status Close() override { return file_->Close(); }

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

Status FolderFileSystem::OpenForReading(const std::string& name,
                                        std::unique_ptr<std::istream>* in) {
  return base_.OpenForReading(InFolder(name), in);
}

Status FolderFileSystem::CreateTemporaryBeside(const std::string& name,
                                               std::unique_ptr<TemporaryFile>* file) {
  std::unique_ptr<TemporaryFile> created;
  Status status = base_.CreateTemporaryBeside(InFolder(name), &created);
  if (!status.Ok()) return status;
  std::string relative = created->Name();
  if (relative.starts_with(prefix_)) relative.erase(0, prefix_.size());
  *file = std::make_unique<TemporaryFileInFolder>(std::move(created), std::move(relative));
  return status;
}

Status FolderFileSystem::Rename(const std::string& from, const std::string& to) {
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

// The failure of `name`, with the reason a lower call gave.
Status FailureOf(Status::Code code, const std::string& name, const Status& cause) {
  return cause.As(code, name);
}

// Creates, fills and closes a temporary file beside `name`; its name, or
// nullopt with `status` set to the failure of `name`. A temporary file that
// failed is in `leftovers`.
std::optional<std::string> WriteTemporary(FileSystem& files, const std::string& name,
                                          const std::function<bool(std::ostream&)>& write,
                                          LeftoverFiles& leftovers, Status& status) {
  std::unique_ptr<TemporaryFile> file;
  if (const Status created = files.CreateTemporaryBeside(name, &file); !created.Ok()) {
    status = FailureOf(Status::Code::kNotCreated, name, created);
    return std::nullopt;
  }
  leftovers.Add(file->Name());
  const bool written = write(file->Stream()) && file->Stream();
  const Status closed = file->Close();
  if (!closed.Ok() || !written) {
    status = FailureOf(Status::Code::kWriteFailed, name, closed);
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
// there is nothing to keep (no such file), "" with `status` set when they
// could not be kept.
std::optional<std::string> KeepOldBytes(FileSystem& files, const std::string& name,
                                        LeftoverFiles& leftovers, Status& status) {
  if (files.KindOf(name) == PathKind::kMissing) return std::nullopt;
  std::unique_ptr<std::istream> in;
  if (const Status opened = files.OpenForReading(name, &in); !opened.Ok()) {
    status = FailureOf(Status::Code::kWriteFailed, name, opened);
    return std::string();
  }
  const auto copy = [&in](std::ostream& out) { return CopyBytes(*in, out); };
  return WriteTemporary(files, name, copy, leftovers, status).value_or(std::string());
}

ReplaceResult Failed(Status status) {
  ReplaceResult result;
  result.status = std::move(status);
  return result;
}

}  // namespace

ReplaceResult ReplaceFiles(FileSystem& files, std::span<const NewFile> new_files) {
  LeftoverFiles leftovers(files);
  std::vector<std::string> temporaries;
  for (const NewFile& file : new_files) {
    Status status;
    const std::optional<std::string> temporary =
        WriteTemporary(files, file.name, file.write, leftovers, status);
    if (!temporary) return Failed(std::move(status));
    temporaries.push_back(*temporary);
  }
  // The last file is renamed after every other one: nothing follows it that
  // could fail and call for its old bytes.
  std::vector<std::optional<std::string>> old_copies(new_files.size());
  for (std::size_t i = 0; i + 1 < new_files.size(); ++i) {
    Status status;
    old_copies[i] = KeepOldBytes(files, new_files[i].name, leftovers, status);
    if (old_copies[i] && old_copies[i]->empty()) return Failed(std::move(status));
  }
  for (std::size_t i = 0; i < new_files.size(); ++i) {
    const Status renamed = files.Rename(temporaries[i], new_files[i].name);
    if (renamed.Ok()) {
      leftovers.Forget(temporaries[i]);
      continue;
    }
    ReplaceResult result = Failed(FailureOf(Status::Code::kNotRenamed, new_files[i].name, renamed));
    for (std::size_t j = i; j-- > 0;) {
      const std::string& name = new_files[j].name;
      const bool put_back =
          old_copies[j] ? files.Rename(*old_copies[j], name).Ok() : files.Remove(name);
      if (put_back) {
        if (old_copies[j]) leftovers.Forget(*old_copies[j]);
        continue;
      }
      result.status = FailureOf(Status::Code::kNotRestored, new_files[i].name, renamed);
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
