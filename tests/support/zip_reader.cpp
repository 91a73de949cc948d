/*
 * Reads a whole zip archive held in memory by following its central directory, then parses a
 * workbook's shared strings and sheet cells with regular expressions. UnzipAll scans backwards for
 * the end-of-directory record and takes its entry count and directory offset from it. For each
 * directory entry it reads the local header to find where the data starts, then copies stored
 * entries and inflates deflated ones with zlib. A field read past the end, or any entry it cannot
 * take, makes the whole result empty. SheetCells works on that map of names to bytes.
 */
#include "support/zip_reader.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <vector>

namespace brigades::testing {
namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndOfDirectorySize = 22;

// Little-endian fields at `at`; nullopt past the end.
std::optional<std::uint32_t> Field(std::string_view bytes, std::size_t at, int size) {
  // `size` is 1 to 4 bytes, read least significant first. The loop starts at the last byte and
  // shifts left, so the bytes 01 02 give 0x0201.
  if (at + static_cast<std::size_t>(size) > bytes.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::optional<std::string> Inflate(std::string_view data, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  // Negative window bits select raw deflate with no zlib header, which is what zip entries carry.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // A single Z_FINISH call writes into a buffer of exactly `size` bytes. Data that inflates to
  // more than that cannot reach Z_STREAM_END, and data that inflates to less fails the total_out
  // check.
  const int status = inflate(&stream, Z_FINISH);
  // Ends the stream before the check, so zlib's state is released on both outcomes once init has
  // succeeded.
  inflateEnd(&stream);
  if (status != Z_STREAM_END || stream.total_out != size) return std::nullopt;
  return out;
}

std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  // "&amp;" comes last, so "&amp;lt;" becomes "&lt;" and not "<". Each search resumes one past the
  // replacement, so an entity is decoded only once.
  for (const auto& [entity, plain] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::string_view(entity).size(), plain);
    }
  }
  return text;
}

// A missing file reads as empty text, so a workbook without shared strings or without that sheet
// yields no cells instead of an error.
std::string FileOf(const std::map<std::string, std::string>& files, const std::string& name) {
  const auto found = files.find(name);
  return found == files.end() ? std::string() : found->second;
}

}  // namespace

std::map<std::string, WorkbookCell> SheetCells(const std::map<std::string, std::string>& files,
                                               int number) {
  std::vector<std::string> shared;
  const std::string strings = FileOf(files, "xl/sharedStrings.xml");
  // Collects only items made of one plain <t> element, in document order; the vector index is then
  // taken as the shared-string index.
  const std::regex item("<si><t[^>]*>([^<]*)</t></si>");
  for (auto it = std::sregex_iterator(strings.begin(), strings.end(), item);
       it != std::sregex_iterator(); ++it) {
    shared.push_back(Unescaped((*it)[1]));
  }
  std::map<std::string, WorkbookCell> cells;
  const std::string sheet = FileOf(files, "xl/worksheets/sheet" + std::to_string(number) + ".xml");
  // A cell matches only when its reference comes first and it has a single <v>. Group 2 holds the
  // remaining attributes, where t="s" marks a shared-string index. Cells without <v> are not put
  // in the map.
  const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>");
  for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell);
       it != std::sregex_iterator(); ++it) {
    const bool text = (*it)[2].str().find("t=\"s\"") != std::string::npos;
    std::string value = (*it)[3];
    if (text) {
      // std::stoul throws on a value that is not a number. An index past the collected strings
      // gives an empty text.
      const auto index = static_cast<std::size_t>(std::stoul(value));
      value = index < shared.size() ? shared[index] : std::string();
    }
    cells[(*it)[1]] = WorkbookCell{text, value};
  }
  return cells;
}

std::map<std::string, std::string> UnzipAll(std::string_view archive) {
  // An archive shorter than one end record cannot hold one. The scan starts where a record with no
  // archive comment would begin and steps back one byte at a time over any comment. It gives up at
  // offset 0.
  if (archive.size() < kEndOfDirectorySize) return {};
  std::size_t end = archive.size() - kEndOfDirectorySize;
  while (Field(archive, end, 4) != kEndOfDirectory) {
    if (end == 0) return {};
    --end;
  }
  // In the end record, offset 10 holds the total entry count and offset 16 the start of the
  // central directory.
  const auto entries = Field(archive, end + 10, 2);
  auto at = Field(archive, end + 16, 4);
  if (!entries || !at) return {};
  std::map<std::string, std::string> files;
  for (std::uint32_t i = 0; i < *entries; ++i) {
    const std::size_t entry = *at;
    const auto method = Field(archive, entry + 10, 2);
    const auto packed = Field(archive, entry + 20, 4);
    const auto size = Field(archive, entry + 24, 4);
    const auto name_length = Field(archive, entry + 28, 2);
    const auto extra_length = Field(archive, entry + 30, 2);
    const auto comment_length = Field(archive, entry + 32, 2);
    const auto local = Field(archive, entry + 42, 4);
    // An entry is taken only if its directory signature matches, the local header it points to has
    // its own signature, and every field lies inside the archive.
    if (Field(archive, entry, 4) != kDirectoryEntry || !method || !packed || !size ||
        !name_length || !extra_length || !comment_length || !local ||
        Field(archive, *local, 4) != kLocalHeader) {
      return {};
    }
    // The 4-byte field at entry + 42 was found in range, so entry + 46 is too. substr then only
    // shortens a name that runs past the end.
    const std::string name(archive.substr(entry + 46, *name_length));
    const auto local_name = Field(archive, *local + 26, 2);
    const auto local_extra = Field(archive, *local + 28, 2);
    if (!local_name || !local_extra) return {};
    // Data follows the 30 fixed bytes of the local header plus that header's own name and extra
    // lengths. These lengths are read from the local header because they can differ from the
    // directory's.
    const std::size_t data = *local + 30 + *local_name + *local_extra;
    if (data + *packed > archive.size()) return {};
    const std::string_view bytes = archive.substr(data, *packed);
    // Method 0 (stored) is taken only when the packed and full sizes agree; Z_DEFLATED is method
    // 8.
    if (*method == 0 && *packed == *size) {
      files[name] = std::string(bytes);
    } else if (*method == Z_DEFLATED) {
      std::optional<std::string> inflated = Inflate(bytes, *size);
      if (!inflated) return {};
      files[name] = std::move(*inflated);
    } else {
      return {};
    }
    // The next directory entry follows this one's 46 fixed bytes and its three variable fields. A
    // name of 10 bytes with no extra field and no comment puts it 56 bytes on.
    at = entry + 46 + *name_length + *extra_length + *comment_length;
  }
  return files;
}

}  // namespace brigades::testing
