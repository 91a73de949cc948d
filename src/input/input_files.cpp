#include "input/input_files.h"

#include <algorithm>
#include <cstddef>
#include <istream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "input/input_tables.h"
#include "platform/convert.h"

namespace brigades {
namespace {

constexpr char kCaption[] = "Информация";
constexpr char kOpenFailed[] = "Ошибка открытия файла!";
constexpr char kEmptyFile[] = "Файл пустой! Введите исходные данные!";
constexpr char kBadCharacter[] = "Файл с исходными данными содержит ошибки!";
constexpr char kCountMismatch[] = "Ошибки в исходных данных!";

constexpr char kEndOfData = '\x1a';  // Ctrl-Z: nothing from it on is data

// The file's bytes as a text-mode stream hands them over: the data ends at the
// first Ctrl-Z, and a CR directly before an LF is dropped. Any other CR stays
// and later fails the character test.
std::string ReadAsText(std::istream& in) {
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string_view data = std::string_view(bytes).substr(0, bytes.find(kEndOfData));
  std::string text;
  text.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
    text.push_back(data[i]);
  }
  return text;
}

// One space before every line read. The end of the text is noticed only by a
// read that runs into it, so a text ending in a line feed yields one more,
// empty line. nullopt when the first line read is empty: an empty file, or
// one that begins with a line break, whatever follows.
std::optional<std::string> JoinLines(const std::string& text) {
  std::string joined;
  joined.reserve(text.size() + 2);
  std::size_t pos = 0;
  bool at_end = false;
  for (bool first_line = true; !at_end; first_line = false) {
    const std::size_t line_feed = text.find('\n', pos);
    at_end = line_feed == std::string::npos;
    const std::size_t line_end = at_end ? text.size() : line_feed;
    if (line_end == pos && first_line) return std::nullopt;
    joined.push_back(' ');
    joined.append(text, pos, line_end - pos);
    pos = at_end ? text.size() : line_feed + 1;
  }
  return joined;
}

bool HasOnlyDigitsAndSpaces(std::string_view joined) {
  return joined.find_first_not_of("0123456789 ") == std::string_view::npos;
}

// A value token goes through a double and back to text before it becomes an
// integer, so digits beyond 15 significant ones turn into an exponent form
// that StrToInt refuses.
int ConvertValue(std::string_view token) { return StrToInt(FloatToStr(StrToFloat(token))); }

// Splits `text` at its first space: the part before it goes to `token`, the
// part after it stays in `text`. Without a space, `token` takes everything.
std::string_view TakeToken(std::string_view& text) {
  const std::size_t space = text.find(' ');
  const std::string_view token = text.substr(0, space);
  text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  return token;
}

// What sets the two readers apart; everything else they do alike.
struct NumberFileReader {
  const char* file_name = nullptr;
  std::function<void()> reset;                // once the text passed the character test
  std::function<void(int)> append;            // each value, the moment it is converted
  std::function<void(int count)> on_success;  // after the file has been closed
};

// The stop of a reader on a bad file: the file is closed only after the user
// has closed the box, and the solve button is disabled last.
FileReadResult StopReader(MainWindow& window, const char* file_name, FileReadStatus status,
                          const char* message, std::unique_ptr<std::istream>& file) {
  window.MessageBox(message, kCaption);
  file.reset();
  window.SetSolveEnabled(false);
  return {file_name, status, message};
}

ParsedList ParseNamedFile(const NumberFileReader& reader, const std::string& joined) {
  try {
    return ParseNumberList(joined, reader.append);
  } catch (const EConvertError& error) {
    throw EFileConvertError(error.what(), reader.file_name);
  }
}

FileReadResult ReadNumberFile(const NumberFileReader& reader, MainWindow& window,
                              FileSystem& files) {
  const char* name = reader.file_name;
  std::unique_ptr<std::istream> file = files.OpenForReading(name);
  if (!file) return StopReader(window, name, FileReadStatus::kNotOpened, kOpenFailed, file);
  const std::optional<std::string> joined = JoinLines(ReadAsText(*file));
  if (!joined) return StopReader(window, name, FileReadStatus::kEmpty, kEmptyFile, file);
  if (!HasOnlyDigitsAndSpaces(*joined)) {
    return StopReader(window, name, FileReadStatus::kBadCharacter, kBadCharacter, file);
  }
  reader.reset();
  const ParsedList parsed = ParseNamedFile(reader, *joined);
  if (parsed.values != parsed.count) {
    return StopReader(window, name, FileReadStatus::kCountMismatch, kCountMismatch, file);
  }
  file.reset();
  reader.on_success(parsed.count);
  return {name, FileReadStatus::kRead, ""};
}

}  // namespace

ParsedList ParseNumberList(const std::string& joined, const std::function<void(int)>& on_value) {
  const std::string trimmed = TrimLeft(joined);
  std::string_view rest = trimmed;
  // Without any space there is no count token at all, not even the whole text.
  const std::string_view count_token =
      rest.find(' ') == std::string_view::npos ? std::string_view() : TakeToken(rest);
  ParsedList parsed;
  parsed.count = StrToInt(count_token);
  // At least one value token is taken, so an empty rest is an empty token.
  do {
    on_value(ConvertValue(TakeToken(rest)));
    ++parsed.values;
  } while (!rest.empty());
  return parsed;
}

FileReadResult ReadBrigades(TProblem& p, MainWindow& window, FileSystem& files) {
  NumberFileReader reader;
  reader.file_name = kBrigadeFileName;
  reader.reset = [&p] { ResetProblem(p); };
  reader.append = [&p](int value) {
    p.BrigadeTime.push_back(value);
    p.Load.push_back(0);
    p.SqDev.push_back(0.0);
  };
  reader.on_success = [&p, &window](int count) {
    p.BrigadeCount = count;
    window.SetSpinEditText(IntToStr(count));
    FillNumberedGrid(window.BrigadeGrid(), "№ бригады", p.BrigadeTime);
  };
  return ReadNumberFile(reader, window, files);
}

FileReadResult ReadTasks(TProblem& p, MainWindow& window, FileSystem& files) {
  NumberFileReader reader;
  reader.file_name = kTaskFileName;
  reader.reset = [&p] { p.TaskTime.clear(); };
  reader.append = [&p](int value) { p.TaskTime.push_back(value); };
  reader.on_success = [&p, &window](int count) {
    p.TaskCount = count;
    FillNumberedGrid(window.TaskGrid(), "№", p.TaskTime);
    ClearResultGrid(window.ResultGrid());
    // Brigades kept from before a failed brigade file get fresh loads too.
    p.Load.assign(static_cast<std::size_t>(p.BrigadeCount), 0);
  };
  return ReadNumberFile(reader, window, files);
}

bool ReadResult::Accepted() const {
  return !files.empty() && std::all_of(files.begin(), files.end(), [](const FileReadResult& f) {
    return f.status == FileReadStatus::kRead;
  });
}

ReadResult Button3Click(TProblem& p, MainWindow& window, FileSystem& files) {
  if (!window.SolveEnabled()) window.SetSolveEnabled(true);
  ReadResult result;
  try {
    result.files.push_back(ReadBrigades(p, window, files));
    result.files.push_back(ReadTasks(p, window, files));
  } catch (EFileConvertError& error) {
    error.SetEarlierFiles(std::move(result.files));
    throw;
  }
  return result;
}

void WriteInstanceFile(std::ostream& out, const std::vector<int>& values) {
  out << values.size() << '\n';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out << ' ';
    out << values[i];
  }
  out << '\n';
}

}  // namespace brigades
