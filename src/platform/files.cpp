#include "platform/files.h"

#include <filesystem>
#include <fstream>

namespace brigades {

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

bool DiskFileSystem::Remove(const std::string& name) {
  std::error_code ec;
  return std::filesystem::remove(name, ec);
}

}  // namespace brigades
