// File access at the edge: the commands open their files through FileSystem,
// so tests run them on in-memory files and only DiskFileSystem touches disk.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace brigades {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The file's bytes, or nullptr when it cannot be opened for reading.
  virtual std::unique_ptr<std::istream> OpenForReading(const std::string& name) = 0;
  // A stream that creates the file or cuts it to length 0, or nullptr when it
  // cannot be opened; an existing file is then left exactly as it was.
  // Destroying the stream closes the file.
  virtual std::unique_ptr<std::ostream> OpenForWriting(const std::string& name) = 0;
  // Deletes the file; false when it could not be deleted.
  virtual bool Remove(const std::string& name) = 0;
};

// Files by bare name, relative to the current working directory. Only regular
// files are opened for reading: a directory, a named pipe, a device or a
// socket cannot be read (nullptr at once, without waiting or reading).
class DiskFileSystem : public FileSystem {
 public:
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override;
  std::unique_ptr<std::ostream> OpenForWriting(const std::string& name) override;
  bool Remove(const std::string& name) override;
};

}  // namespace brigades
