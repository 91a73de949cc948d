/*
 * Backs the in-memory file system's commands with standard streams. Reads come from a string
 * stream over a file's bytes, or from a stream that fails after a set count of bytes. A temporary
 * file writes through a stream buffer straight into its own entry in `files`, spending the shared
 * `free_bytes` one byte at a time. Each command checks its fault lists in a fixed order before
 * touching `files`, so a folder refusal wins over a permission refusal. A rename moves the bytes
 * only after every check has passed.
 */
#include "support/memory_file_system.h"

#include <cerrno>
#include <sstream>
#include <streambuf>

namespace brigades {
namespace {

// Appends every byte to the file's bytes at once, while there is room.
class MemoryBuffer : public std::streambuf {
 public:
  // Holds references, so writes land in the map's string and spend the file system's own space
  // count. std::map keeps that string in place while other names are added, but the entry must not
  // be erased while the stream is still in use.
  MemoryBuffer(std::string& target, std::optional<std::size_t>& free_bytes)
      : target_(target), free_bytes_(free_bytes) {}

 protected:
  // No put area is ever set, so the stream calls this for every character. An eof argument reports
  // success; otherwise a budget of 0 returns eof, which marks the stream bad. For example,
  // free_bytes 3 and "abcd" stores "abc" and fails on 'd', and every later write meets the same 0.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    // An empty optional means unlimited space.
    if (free_bytes_) {
      if (*free_bytes_ == 0) return traits_type::eof();
      --*free_bytes_;
    }
    target_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::string& target_;
  std::optional<std::size_t>& free_bytes_;
};

class MemoryTemporaryFile : public TemporaryFile {
 public:
  MemoryTemporaryFile(std::string name, std::string& target, std::optional<std::size_t>& free_bytes)
      : name_(std::move(name)), buffer_(target, free_bytes), stream_(&buffer_) {}
  const std::string& Name() const override { return name_; }
  std::ostream& Stream() override { return stream_; }
  // A failed earlier write leaves the stream bad, so flush() then tests false and the earlier lack
  // of space surfaces here as ENOSPC.
  Status Close() override {
    if (stream_.flush()) return {};
    return Status(Status::Code::kWriteFailed, name_)
        .WithSystemError(ENOSPC, Status::Access::kWrite);
  }

 private:
  std::string name_;
  // Declared before stream_, so it is built first; the stream is constructed with its address.
  MemoryBuffer buffer_;
  std::ostream stream_;
};

// Gives the first `good` bytes, then fails as a disk that cannot be read.
class FailingReadBuffer : public std::streambuf {
 public:
  FailingReadBuffer(const std::string& bytes, std::size_t good, std::string name)
      : bytes_(bytes.substr(0, good)), name_(std::move(name)) {
    // Keeps its own copy of only the first `good` bytes (substr clips a `good` that runs past the
    // end) and makes them the whole get area. Reads are then served from that copy without calling
    // underflow.
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
  }

 protected:
  // Reached only once the get area is used up, that is, when a reader asks for more than the
  // `good` bytes.
  int_type underflow() override {
    throw ReadFailure(
        Status(Status::Code::kNotOpened, name_).WithSystemError(EIO, Status::Access::kRead));
  }

 private:
  std::string bytes_;
  std::string name_;
};

class FailingReadStream : public std::istream {
 public:
  FailingReadStream(const std::string& bytes, std::size_t good, std::string name)
      : std::istream(nullptr), buffer_(bytes, good, std::move(name)) {
    // The base is built with no buffer because buffer_ is constructed after the base; rdbuf
    // attaches the buffer once it exists.
    rdbuf(&buffer_);
  }

 private:
  FailingReadBuffer buffer_;
};

}  // namespace

Status MemoryFileSystem::OpenForReading(const std::string& name,
                                        std::unique_ptr<std::istream>* in) {
  const auto refused = [&name](int error) {
    return Status(Status::Code::kNotOpened, name).WithSystemError(error, Status::Access::kRead);
  };
  // A folder gives EISDIR before unreadable's EACCES, and both come before ENOENT. So a name
  // listed as unreadable but absent from `files` still reports EACCES.
  if (folders.count(name) != 0) return refused(EISDIR);
  if (unreadable.count(name) != 0) return refused(EACCES);
  auto it = files.find(name);
  if (it == files.end()) return refused(ENOENT);
  // A name in failing_reads gets the failing stream with that byte count. Any other file gets a
  // binary string stream over a copy of its bytes.
  if (const auto failing = failing_reads.find(name); failing != failing_reads.end()) {
    *in = std::make_unique<FailingReadStream>(it->second, failing->second, name);
    return {};
  }
  *in = std::make_unique<std::istringstream>(it->second, std::ios::binary);
  return {};
}

Status MemoryFileSystem::CreateTemporaryBeside(const std::string& name,
                                               std::unique_ptr<TemporaryFile>* file) {
  const auto refused = [&name](int error) {
    return Status(Status::Code::kNotCreated, name).WithSystemError(error, Status::Access::kWrite);
  };
  if (folders.count(name) != 0) return refused(EISDIR);
  // operator[] inserts false for a name not yet listed, so an unlisted name is writable.
  if (read_only[name]) return refused(EACCES);
  // The counter is shared by all names: "a" then "b" give "a~1" and "b~2". files[temporary]
  // creates the empty entry now, so a temporary that is never renamed stays visible to tests.
  std::string temporary = name + "~" + std::to_string(++temporaries_);
  std::string& bytes = files[temporary];
  *file = std::make_unique<MemoryTemporaryFile>(std::move(temporary), bytes, free_bytes);
  return {};
}

Status MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  const auto refused = [&to](int error) {
    return Status(Status::Code::kNotRenamed, to).WithSystemError(error, Status::Access::kWrite);
  };
  // A missing source wins over every fault on the target, and every refusal names the target.
  auto it = files.find(from);
  if (it == files.end()) return refused(ENOENT);
  if (folders.count(to) != 0) return refused(EISDIR);
  if (failing_renames.count(to) != 0) return refused(EBUSY);
  // Only renames that pass the other checks use up renames_left, and an empty optional means no
  // limit. With 1 left, the first rename goes through and the second gets EBUSY.
  if (renames_left) {
    if (*renames_left == 0) return refused(EBUSY);
    --*renames_left;
  }
  // The bytes are moved out before erase, because `it` is invalid afterwards. files[to] then
  // replaces any file already under that name.
  std::string bytes = std::move(it->second);
  files.erase(it);
  files[to] = std::move(bytes);
  return {};
}

// Any entry in files counts as kOther, temporaries included, and a folder wins over a file of the
// same name.
PathKind MemoryFileSystem::KindOf(const std::string& name) {
  if (folders.count(name) != 0) return PathKind::kFolder;
  return files.count(name) != 0 ? PathKind::kOther : PathKind::kMissing;
}

}  // namespace brigades
