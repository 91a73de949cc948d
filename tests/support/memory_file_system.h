// Files held in memory for tests: the commands run on them as on disk files.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/files.h"

namespace brigades {

// A temporary file holds its bytes under its own name from the first byte
// written, as on disk, so a test sees any temporary file left behind.
// Temporary files are named "<name>~<n>". Faults to test with, each failing
// with the error number the disk would give: names listed as read-only
// (EACCES), or that are folders (EISDIR), cannot be written in place, and
// names listed as unreadable (EACCES) or folders cannot be read; a missing
// name is ENOENT; `free_bytes` runs out like the space of a full disk
// (ENOSPC: the write that meets it fails, and so does every later one);
// renames onto `failing_renames` fail (EBUSY), and so does every rename once
// `renames_left` renames have been made; a file in `failing_reads` gives that
// many bytes, and then its stream throws ReadFailure (EIO).
class MemoryFileSystem : public FileSystem {
 public:
  Status OpenForReading(const std::string& name, std::unique_ptr<std::istream>* in) override;
  Status CreateTemporaryBeside(const std::string& name,
                               std::unique_ptr<TemporaryFile>* file) override;
  Status Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& name) override { return files.erase(name) == 1; }
  PathKind KindOf(const std::string& name) override;

  std::map<std::string, std::string> files;
  std::map<std::string, bool> read_only;
  std::set<std::string> unreadable;
  std::map<std::string, std::size_t> failing_reads;
  std::set<std::string> folders;
  std::optional<std::size_t> free_bytes;
  std::set<std::string> failing_renames;
  std::optional<int> renames_left;

 private:
  int temporaries_ = 0;
};

}  // namespace brigades
