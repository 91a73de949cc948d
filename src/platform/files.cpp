#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace brigades {
namespace {

// Hands its bytes to the memory file system when the stream goes away.
class MemoryWriter : public std::ostringstream {
 public:
  MemoryWriter(std::string& target) : std::ostringstream(std::ios::binary), target_(target) {}
  ~MemoryWriter() override { target_ = str(); }

 private:
  std::string& target_;
};

}  // namespace

std::unique_ptr<std::istream> DiskFileSystem::OpenForReading(const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return nullptr;
  auto in = std::make_unique<std::ifstream>(name, std::ios::binary);
  if (!*in) return nullptr;
  return in;
}

std::unique_ptr<std::ostream> DiskFileSystem::OpenForWriting(const std::string& name) {
  auto out = std::make_unique<std::ofstream>(name, std::ios::binary | std::ios::trunc);
  if (!*out) return nullptr;
  return out;
}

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
