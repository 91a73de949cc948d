#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>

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

std::unique_ptr<std::ostream> DiskFileSystem::OpenForWriting(const std::string& name) {
  auto out = std::make_unique<std::ofstream>(name, std::ios::binary | std::ios::trunc);
  if (!*out) return nullptr;
  return out;
}

bool DiskFileSystem::Remove(const std::string& name) {
  std::error_code ec;
  return std::filesystem::remove(name, ec);
}

}  // namespace brigades
