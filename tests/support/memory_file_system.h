// Files held in memory for tests: the commands run on them as on disk files.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/files.h"

namespace brigades {

// A written file takes its bytes when its stream is destroyed. Names listed as
// read-only cannot be opened for writing.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<std::istream> OpenForReading(const std::string& name) override;
  std::unique_ptr<std::ostream> OpenForWriting(const std::string& name) override;
  bool Remove(const std::string& name) override { return files.erase(name) == 1; }

  std::map<std::string, std::string> files;
  std::map<std::string, bool> read_only;
};

}  // namespace brigades
