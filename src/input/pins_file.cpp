#include "input/pins_file.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>

#include "platform/convert.h"

namespace brigades {
namespace {

// A pin line is a few dozen characters; a longer one is refused without
// keeping it.
constexpr std::size_t kLongestLine = 200;
// Digits of a number quoted in a message.
constexpr std::size_t kQuotedDigits = 40;
constexpr int kFree = -1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line as it came: its characters up to kLongestLine, whether it had more.
struct Line {
  std::string text;
  bool too_long = false;
};

// Reads the next line of `bytes` (LF ends it, a CR right before the LF is
// dropped); false at the end of the bytes with nothing read.
bool NextLine(std::streambuf& bytes, Line& line) {
  using Traits = std::streambuf::traits_type;
  line.text.clear();
  line.too_long = false;
  bool any = false;
  for (auto c = bytes.sbumpc(); c != Traits::eof(); c = bytes.sbumpc()) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r' && bytes.sgetc() == '\n') continue;
    if (line.text.size() < kLongestLine) {
      line.text.push_back(Traits::to_char_type(c));
    } else {
      line.too_long = true;
    }
  }
  return any;
}

// The two numbers of "задание - бригада", as written.
struct PinText {
  std::string_view task;
  std::string_view brigade;
};

std::string_view Digits(std::string_view text, std::size_t& pos) {
  const std::size_t from = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(from, pos - from);
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

// Blanks, digits, blanks, "-", blanks, digits, blanks; nullopt otherwise.
std::optional<PinText> SplitPin(std::string_view text) {
  std::size_t pos = 0;
  SkipBlanks(text, pos);
  PinText pin;
  pin.task = Digits(text, pos);
  SkipBlanks(text, pos);
  if (pin.task.empty() || pos == text.size() || text[pos] != '-') return std::nullopt;
  ++pos;
  SkipBlanks(text, pos);
  pin.brigade = Digits(text, pos);
  SkipBlanks(text, pos);
  if (pin.brigade.empty() || pos != text.size()) return std::nullopt;
  return pin;
}

// The number of `digits` when it is 1 .. count; nullopt otherwise.
std::optional<int> NumberIn(std::string_view digits, int count) {
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > count) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<int>(value);
}

// The digits without leading zeros, cut to kQuotedDigits and marked "…".
std::string Quote(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() <= kQuotedDigits) return std::string(digits);
  return std::string(digits.substr(0, kQuotedDigits)) + "…";
}

std::string OutOfRange(const char* what, std::string_view digits, int count) {
  return std::string("номер ") + what + " " + Quote(digits) + " вне пределов 1 … " +
         IntToStr(count);
}

class PinsParser {
 public:
  PinsParser(int brigades, int tasks, const std::string& file_name)
      : brigades_(brigades), tasks_(tasks), file_name_(file_name) {
    read_.found = true;
    read_.pins.assign(static_cast<std::size_t>(tasks), kFree);
    pinned_on_.assign(static_cast<std::size_t>(tasks), 0);
  }

  void Take(std::int64_t number, const Line& line) {
    if (line.too_long)
      return Refuse(number, "строка длиннее " + IntToStr(kLongestLine) + " символов");
    if (line.text.find_first_not_of(" \t") == std::string::npos) return;
    for (char c : line.text) {
      if (!IsDigit(c) && !IsBlank(c) && c != '-') {
        return Refuse(number,
                      "недопустимый символ; в строке пишутся номер задания, «-» и номер "
                      "бригады, например «3 - 2»");
      }
    }
    const std::optional<PinText> pin = SplitPin(line.text);
    if (!pin) return Refuse(number, "ожидается «задание - бригада», например «3 - 2»");
    const std::optional<int> task = NumberIn(pin->task, tasks_);
    if (!task) return Refuse(number, OutOfRange("задания", pin->task, tasks_));
    const std::optional<int> brigade = NumberIn(pin->brigade, brigades_);
    if (!brigade) return Refuse(number, OutOfRange("бригады", pin->brigade, brigades_));
    const auto t = static_cast<std::size_t>(*task - 1);
    if (pinned_on_[t] != 0) {
      return Refuse(number, "задание " + IntToStr(*task) + " уже закреплено в строке " +
                                IntToStr(pinned_on_[t]));
    }
    pinned_on_[t] = number;
    read_.pins[t] = *brigade - 1;
    ++read_.pinned;
  }

  PinsRead Finish() {
    if (refused_ > read_.messages.size()) {
      read_.messages.push_back(
          "«" + file_name_ + "»: ещё строк с ошибками: " +
          IntToStr(static_cast<std::int64_t>(refused_ - read_.messages.size())) + ".");
    }
    return std::move(read_);
  }

 private:
  void Refuse(std::int64_t number, const std::string& why) {
    ++refused_;
    if (read_.messages.size() < kMostPinMessages) {
      read_.messages.push_back("«" + file_name_ + "», строка " + IntToStr(number) + ": " + why +
                               ".");
    }
  }

  int brigades_;
  int tasks_;
  const std::string& file_name_;
  PinsRead read_;
  std::vector<std::int64_t> pinned_on_;  // per task: the line that pinned it, 0 when none
  std::size_t refused_ = 0;
};

}  // namespace

PinsRead ParsePins(std::istream& in, int brigades, int tasks, const std::string& file_name) {
  PinsParser parser(brigades, tasks, file_name);
  Line line;
  for (std::int64_t number = 1; NextLine(*in.rdbuf(), line); ++number) parser.Take(number, line);
  return parser.Finish();
}

PinsRead ReadPinsFile(FileSystem& files, const std::string& name, int brigades, int tasks) {
  std::unique_ptr<std::istream> in;
  if (files.OpenForReading(name, &in).Ok()) return ParsePins(*in, brigades, tasks, name);
  PinsRead none;
  none.pins.assign(static_cast<std::size_t>(tasks), kFree);
  if (files.KindOf(name) != PathKind::kMissing) {
    none.messages.push_back("«" + name + "»: ошибка открытия файла.");
  }
  return none;
}

void WritePins(std::ostream& out, const std::vector<int>& pins) {
  for (std::size_t t = 0; t < pins.size(); ++t) {
    if (pins[t] == kFree) continue;
    out << IntToStr(static_cast<std::int64_t>(t) + 1) << " - " << IntToStr(pins[t] + 1) << "\r\n";
  }
}

ReplaceResult WritePinsFile(FileSystem& files, const std::string& name,
                            const std::vector<int>& pins) {
  return ReplaceFile(files, NewFile{name, [&pins](std::ostream& out) {
                                      WritePins(out, pins);
                                      return static_cast<bool>(out);
                                    }});
}

}  // namespace brigades
