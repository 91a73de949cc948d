#include "support/memory_file_system.h"

#include <sstream>

namespace brigades {
namespace {

// Hands its bytes to the memory file system when the stream goes away.
class MemoryWriter : public std::ostringstream {
 public:
  explicit MemoryWriter(std::string& target)
      : std::ostringstream(std::ios::binary), target_(target) {}
  ~MemoryWriter() override { target_ = str(); }

 private:
  std::string& target_;
};

}  // namespace

std::unique_ptr<std::istream> MemoryFileSystem::OpenForReading(const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) return nullptr;
  return std::make_unique<std::istringstream>(it->second, std::ios::binary);
}

std::unique_ptr<std::ostream> MemoryFileSystem::OpenForWriting(const std::string& name) {
  if (read_only[name]) return nullptr;
  return std::make_unique<MemoryWriter>(files[name]);
}

}  // namespace brigades
