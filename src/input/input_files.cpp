#include "input/input_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "input/input_tables.h"
#include "platform/convert.h"
#include "platform/window.h"

namespace brigades {
namespace {

constexpr char kOpenFailed[] = "Ошибка открытия файла!";
constexpr char kEmptyFile[] = "Файл пустой! Введите исходные данные!";
constexpr char kBadCharacter[] = "Файл с исходными данными содержит ошибки!";
constexpr char kCountMismatch[] = "Ошибки в исходных данных!";

constexpr char kEndOfData = '\x1a';  // Ctrl-Z: nothing from it on is data
constexpr int kEndOfText = -1;

// The file's bytes as a text-mode stream hands them over, one at a time: the
// data ends at the first Ctrl-Z, and a CR directly before an LF is dropped.
// Any other CR stays and later fails the character test.
class TextModeReader {
 public:
  explicit TextModeReader(std::istream& in) : bytes_(*in.rdbuf()) {}

  // The next character, or kEndOfText.
  int Next() {
    if (ended_) return kEndOfText;
    const int c = Take();
    if (c == '\r' && bytes_.sgetc() == '\n') return Take();
    return c;
  }

  // The next byte if it continues a UTF-8 sequence (10xxxxxx), else nothing
  // is taken and -1 returned.
  int NextContinuationByte() {
    if (ended_) return -1;
    const auto c = bytes_.sgetc();
    if (c == std::streambuf::traits_type::eof() || (c & 0xC0) != 0x80) return -1;
    return static_cast<unsigned char>(bytes_.sbumpc());
  }

 private:
  int Take() {
    const auto c = bytes_.sbumpc();
    if (c == std::streambuf::traits_type::eof() || c == kEndOfData) {
      ended_ = true;
      return kEndOfText;
    }
    return static_cast<unsigned char>(c);
  }

  std::streambuf& bytes_;
  bool ended_ = false;
};

bool IsDigitOrSpace(int c) { return c == ' ' || (c >= '0' && c <= '9'); }

// Where a character stands in the file: its line and its position in the
// line, both from 1.
struct Place {
  int line = 1;
  int position = 0;
};

// A byte of the Windows-1251 code page, the input files' own, in UTF-8: the
// Russian letters and "№"; empty for any other byte above 127.
std::string Cp1251ToUtf8(int byte) {
  char32_t c = 0;
  if (byte >= 0xC0) c = U'А' + static_cast<char32_t>(byte - 0xC0);
  if (byte == 0xA8) c = U'Ё';
  if (byte == 0xB8) c = U'ё';
  if (byte == 0xB9) c = U'№';
  if (c == 0) return {};
  if (c < 0x800) {
    return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

// How many bytes a UTF-8 sequence of this lead byte has; 0 for no lead byte.
int Utf8Length(int lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A character that failed the test, as a message names it. A byte above 127
// is taken with the bytes that continue it as one UTF-8 character when they
// make one, else as a Windows-1251 letter.
std::string ShownCharacter(int c, TextModeReader& text) {
  if (c == '\t') return "табуляция";
  if (c == '\r') return "возврат каретки (CR) не перед переводом строки";
  if (c < 0x20 || c == 0x7F) return "управляющий символ с кодом " + IntToStr(c);
  if (c < 0x80) return Quoted(std::string(1, static_cast<char>(c)));
  std::string utf8(1, static_cast<char>(c));
  const int length = Utf8Length(c);
  while (static_cast<int>(utf8.size()) < length) {
    const int next = text.NextContinuationByte();
    if (next < 0) break;
    utf8 += static_cast<char>(next);
  }
  if (length > 0 && static_cast<int>(utf8.size()) == length) return Quoted(utf8);
  const std::string letter = Cp1251ToUtf8(c);
  if (!letter.empty()) return Quoted(letter);
  return "байт с кодом " + IntToStr(c);
}

// A token as a message quotes it: its first kQuotedChars characters.
std::string ShownToken(const std::string& head, std::size_t length) {
  if (length <= kQuotedChars) return Quoted(head);
  return Quoted(head.substr(0, kQuotedChars) + "…");
}

// A value token goes through a double and back to text before it becomes an
// integer, so digits beyond 15 significant ones turn into an exponent form
// that StrToInt refuses.
int ConvertValue(std::string_view token) { return StrToInt(FloatToStr(StrToFloat(token))); }

// One token of the joined text as it streams in, kept in little memory
// however long it is: its first characters, its length, and its digits from
// the first one that is not a leading zero, as far as they can matter.
class Token {
 public:
  // A token this long is converted from its own text; a longer one (all
  // digits, as the character test guarantees) from its significant digits,
  // its first characters serving only to quote it in a message, which shows
  // far fewer of them.
  static constexpr std::size_t kKeptChars = 1024;
  static_assert(kKeptChars > kQuotedChars);

  void Append(char c, Place place) {
    if (length_ == 0) start_ = place;
    ++length_;
    if (head_.size() < kKeptChars) head_.push_back(c);
    if (!IsDigit(c)) {
      digits_only_ = false;
      return;
    }
    if (significant_count_ == 0 && c == '0') return;
    if (significant_count_ < kKeptChars) significant_.push_back(c);
    if (significant_count_ < kFastDigits) fast_value_ = fast_value_ * 10 + (c - '0');
    ++significant_count_;
  }

  bool Empty() const { return length_ == 0; }
  // Where its first character stands.
  Place Start() const { return start_; }
  // The token as a message quotes it.
  std::string Shown() const { return ShownToken(head_, length_); }

  void Clear() { *this = Token(); }

  // The count, as StrToInt converts the token's text.
  int AsCount() const {
    if (const std::optional<int> value = FastValue()) return *value;
    if (length_ <= kKeptChars) return StrToInt(head_);
    if (!digits_only_ || significant_count_ >= kKeptChars) throw NotIntegerError(head_);
    try {
      return StrToInt(SignificantDigits());
    } catch (const EConvertError&) {
      throw NotIntegerError(head_);
    }
  }

  // A value, as ConvertValue converts the token's text.
  int AsValue() const {
    if (const std::optional<int> value = FastValue()) return *value;
    if (length_ <= kKeptChars) return ConvertValue(head_);
    if (!digits_only_ || significant_count_ >= kKeptChars) throw NotFloatError(head_);
    double value = 0;
    try {
      value = StrToFloat(SignificantDigits());
    } catch (const EConvertError&) {
      throw NotFloatError(head_);
    }
    return StrToInt(FloatToStr(value));
  }

 private:
  // Up to nine significant digits the value is below 2^31, and every
  // conversion above gives it exactly: it is taken as it is.
  static constexpr std::size_t kFastDigits = 9;

  std::optional<int> FastValue() const {
    if (length_ == 0 || !digits_only_ || significant_count_ > kFastDigits) return std::nullopt;
    return static_cast<int>(fast_value_);
  }

  std::string SignificantDigits() const { return significant_.empty() ? "0" : significant_; }

  Place start_;
  std::string head_;
  std::size_t length_ = 0;
  bool digits_only_ = true;
  std::string significant_;
  std::size_t significant_count_ = 0;
  std::int64_t fast_value_ = 0;
};

constexpr char kTooLarge[] = "число больше 2147483647";

// A conversion that failed: the conversion's message, where the token stands
// (or where one is missing), the token and why it is no number.
struct ConvertFailure {
  std::string message;
  Place place;
  std::string value;
  std::string reason;
};

// ParseNumberList as the joined text streams in, one character at a time,
// each with its place in the file. Values go to `on_value` the moment they
// are converted; the first conversion error ends the parse and is kept for
// Finish, so that the caller can go on testing the characters that follow.
class NumberListParser {
 public:
  explicit NumberListParser(const std::function<void(int)>& on_value) : on_value_(on_value) {}

  // REQUIRES: `c` is a digit or a space, for all but texts of tokens
  // shorter than Token::kKeptChars.
  void Feed(char c, Place place = {}) {
    switch (stage_) {
      case Stage::kLeadingSpaces:
        if (c == ' ') return;
        stage_ = Stage::kCount;
        token_.Append(c, place);
        return;
      case Stage::kCount:
        if (c != ' ') {
          token_.Append(c, place);
          return;
        }
        TakeCount();
        return;
      case Stage::kValues:
        if (c != ' ') {
          token_.Append(c, place);
          return;
        }
        // A space right after a separator ends an empty token.
        TakeValue(place, "два разделителя подряд: лишний пробел или пустая строка");
        return;
      case Stage::kFailed:
        return;
    }
  }

  // After the last character, `end` being the place after it: the count and
  // the number of values, or the first conversion error.
  struct Outcome {
    ParsedList parsed;
    Place count_place;       // where the count stands
    std::string count_text;  // the count as a message quotes it
    std::optional<ConvertFailure> error;
  };
  Outcome Finish(Place end = {}) {
    switch (stage_) {
      case Stage::kLeadingSpaces:
      case Stage::kCount:
        // No space after the count: there is no count token at all.
        Fail(NotIntegerError("").what(), end, "",
             stage_ == Stage::kCount ? "после количества нет ни одного значения"
                                     : "в файле нет ни одного числа");
        break;
      case Stage::kValues:
        // At least one value token is taken, so an empty rest is an empty
        // token; a space after the last value is absorbed.
        if (!token_.Empty() || parsed_.values == 0) {
          TakeValue(end, "после количества нет ни одного значения");
        }
        break;
      case Stage::kFailed:
        break;
    }
    return {parsed_, count_place_, count_text_, error_};
  }

 private:
  enum class Stage { kLeadingSpaces, kCount, kValues, kFailed };

  void Fail(std::string message, Place place, std::string value, std::string reason) {
    error_ = ConvertFailure{std::move(message), place, std::move(value), std::move(reason)};
    stage_ = Stage::kFailed;
  }

  void TakeCount() {
    count_place_ = token_.Start();
    count_text_ = token_.Shown();
    try {
      parsed_.count = token_.AsCount();
      stage_ = Stage::kValues;
    } catch (const EConvertError& error) {
      Fail(error.what(), count_place_, count_text_, kTooLarge);
    }
    token_.Clear();
  }

  // Takes the token that ends here; `missing` says why an empty one is no
  // number, and `here` is where it is missing.
  void TakeValue(Place here, const char* missing) {
    try {
      on_value_(token_.AsValue());
      ++parsed_.values;
    } catch (const EConvertError& error) {
      if (token_.Empty()) {
        Fail(error.what(), here, "", missing);
      } else {
        Fail(error.what(), token_.Start(), token_.Shown(), kTooLarge);
      }
    }
    token_.Clear();
  }

  const std::function<void(int)>& on_value_;
  Stage stage_ = Stage::kLeadingSpaces;
  Token token_;
  ParsedList parsed_;
  Place count_place_;
  std::string count_text_;
  std::optional<ConvertFailure> error_;
};

// What sets the two readers apart; everything else they do alike.
struct NumberFileReader {
  const char* file_name = nullptr;
  std::function<void()> reset;  // once the text passed the character test
  // The values converted, in file order, right after the reset: what
  // appending them one by one as they were converted would leave.
  std::function<void(std::vector<int>&& values)> take_values;
  std::function<void(int count)> on_success;  // after the file has been closed
};

// The stop of a reader on a bad file: the file is closed only after the user
// has closed the box, and the solve button is disabled last.
Status StopReader(MainWindow& window, Status status, std::unique_ptr<std::istream>& file) {
  window.MessageBox(status.Message(), kInformationCaption, status.Details());
  file.reset();
  window.SetSolveEnabled(false);
  return status;
}

Status ReadOpenFile(const NumberFileReader& reader, MainWindow& window, const std::string& name,
                    std::unique_ptr<std::istream>& file);

// One pass over the file: the joined text (one space before every line, each
// line break a space) is tested character by character and parsed as it
// goes. Only the values are kept; they reach the record after the whole text
// has passed the test, and a conversion error is raised only then, so that
// everything happens in the order of reading the whole text first.
Status ReadNumberFile(const NumberFileReader& reader, MainWindow& window, FileSystem& files) {
  const std::string name = reader.file_name;
  std::unique_ptr<std::istream> file;
  if (const Status opened = files.OpenForReading(name, &file); !opened.Ok()) {
    return StopReader(window, opened.As(Status::Code::kNotOpened, name).WithMessage(kOpenFailed),
                      file);
  }
  try {
    return ReadOpenFile(reader, window, name, file);
  } catch (const ReadFailure& failure) {
    // The file stopped giving its bytes: it could not be read after all.
    return StopReader(
        window, failure.Where().As(Status::Code::kNotOpened, name).WithMessage(kOpenFailed), file);
  }
}

// ReadNumberFile once the file is open.
Status ReadOpenFile(const NumberFileReader& reader, MainWindow& window, const std::string& name,
                    std::unique_ptr<std::istream>& file) {
  TextModeReader text(*file);
  int c = text.Next();
  // The first line read is empty: an empty file, or one that begins with a
  // line break, whatever follows.
  if (c == kEndOfText || c == '\n') {
    Status empty(Status::Code::kEmptyFile, name);
    empty.WithMessage(kEmptyFile);
    if (c == '\n') empty.At(1, 0).WithReason("файл начинается с пустой строки");
    if (c == kEndOfText) empty.WithReason("в файле нет данных");
    return StopReader(window, std::move(empty), file);
  }
  std::vector<int> values;
  const std::function<void(int)> keep = [&values](int value) { values.push_back(value); };
  NumberListParser parser(keep);
  parser.Feed(' ');
  Place place{1, 0};
  for (; c != kEndOfText; c = text.Next()) {
    ++place.position;
    const int joined = c == '\n' ? ' ' : c;
    if (!IsDigitOrSpace(joined)) {
      Status bad(Status::Code::kBadCharacter, name);
      bad.WithMessage(kBadCharacter)
          .At(place.line, place.position)
          .WithValue(ShownCharacter(c, text))
          .WithReason("в файле допустимы только цифры, пробелы и переводы строк");
      return StopReader(window, std::move(bad), file);
    }
    parser.Feed(static_cast<char>(joined), place);
    if (c == '\n') place = Place{place.line + 1, 0};
  }
  ++place.position;
  const NumberListParser::Outcome outcome = parser.Finish(place);
  reader.reset();
  reader.take_values(std::move(values));
  if (const std::optional<ConvertFailure>& error = outcome.error) {
    Status where(Status::Code::kNotANumber, name);
    where.WithMessage(error->message)
        .At(error->place.line, error->place.position)
        .WithValue(error->value)
        .WithReason(error->reason);
    throw EFileConvertError(error->message, std::move(where));
  }
  if (outcome.parsed.values != outcome.parsed.count) {
    Status mismatch(Status::Code::kCountMismatch, name);
    mismatch.WithMessage(kCountMismatch)
        .At(outcome.count_place.line, outcome.count_place.position)
        .WithValue(outcome.count_text)
        .WithReason("количество не совпадает с числом значений после него: их " +
                    IntToStr(outcome.parsed.values));
    return StopReader(window, std::move(mismatch), file);
  }
  file.reset();
  reader.on_success(outcome.parsed.count);
  return {};
}

}  // namespace

ParsedList ParseNumberList(const std::string& joined, const std::function<void(int)>& on_value) {
  NumberListParser parser(on_value);
  for (const char c : joined) parser.Feed(c);
  const NumberListParser::Outcome outcome = parser.Finish();
  if (outcome.error) throw EConvertError(outcome.error->message);
  return outcome.parsed;
}

Status ReadBrigades(TProblem& p, MainWindow& window, FileSystem& files) {
  NumberFileReader reader;
  reader.file_name = kBrigadeFileName;
  reader.reset = [&p] { ResetProblem(p); };
  // After the reset the lists are empty: every value, a 0 load, a 0.0 deviation.
  reader.take_values = [&p](std::vector<int>&& values) {
    p.Load.assign(values.size(), 0);
    p.SqDev.assign(values.size(), 0.0);
    p.BrigadeTime = std::move(values);
  };
  reader.on_success = [&p, &window](int count) {
    p.BrigadeCount = count;
    window.SetSpinEditText(IntToStr(count));
    FillNumberedGrid(window.BrigadeGrid(), "№ бригады", p.BrigadeTime);
  };
  return ReadNumberFile(reader, window, files);
}

Status ReadTasks(TProblem& p, MainWindow& window, FileSystem& files) {
  NumberFileReader reader;
  reader.file_name = kTaskFileName;
  reader.reset = [&p] { p.TaskTime.clear(); };
  reader.take_values = [&p](std::vector<int>&& values) { p.TaskTime = std::move(values); };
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
  return !files.empty() &&
         std::all_of(files.begin(), files.end(), [](const Status& file) { return file.Ok(); });
}

ReadResult ReadInputFiles(TProblem& p, MainWindow& window, FileSystem& files) {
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
