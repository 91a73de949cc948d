#include "output/plan_file.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "assess/plan_figures.h"
#include "platform/convert.h"

namespace brigades {
namespace {

constexpr std::string_view kShortageLabel = "Штраф за недостаток - ";
constexpr std::string_view kExcessLabel = "Штраф за избыток - ";
constexpr std::string_view kDispersionLabel = "Дисперсия = ";
constexpr std::string_view kTaskSeparator = " - ";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// No line of a plan file is longer: a task line of two ten-digit numbers
// takes 23 bytes, the dispersion line at most 26.
constexpr std::size_t kLongestLine = 200;
// A number of more digits is no task or brigade of any data.
constexpr std::size_t kMostDigits = 12;

std::string Quoted(std::string_view text) { return "«" + std::string(text) + "»"; }

// One line of the file, without its line end. Only the first kLongestLine + 1
// bytes are kept, so that a file without line ends costs no memory.
struct Line {
  std::string bytes;
  bool too_long = false;
  bool ended = false;  // a line feed followed it
};

class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(*in.rdbuf()) {}

  // The next line; false at the end of the file.
  bool Next(Line& line) {
    line = Line{};
    bool any = false;
    for (int c = in_.sbumpc(); c != std::char_traits<char>::eof(); c = in_.sbumpc()) {
      any = true;
      if (c == '\n') {
        line.ended = true;
        break;
      }
      if (line.bytes.size() <= kLongestLine) {
        line.bytes.push_back(static_cast<char>(c));
      } else {
        line.too_long = true;
      }
    }
    if (!any) return false;
    ++number_;
    if (line.ended && !line.bytes.empty() && line.bytes.back() == '\r') line.bytes.pop_back();
    if (line.bytes.size() > kLongestLine) line.too_long = true;
    return true;
  }

  std::int64_t Number() const { return number_; }

 private:
  std::streambuf& in_;
  std::int64_t number_ = 0;
};

// "Файл «plan.txt», строка 4: <reason>."
std::string AtLine(const std::string& file_name, std::int64_t line, const std::string& reason) {
  return "Файл " + Quoted(file_name) + ", строка " + IntToStr(line) + ": " + reason + ".";
}

std::string HexByte(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// The first control byte of the line (a text file holds none), as the
// reason to give; empty when there is none. Letters beyond ASCII are left to
// the checks of the line's form: only the texts may hold them.
std::string ControlByteReason(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x20 || byte == 0x7F) {
      return "недопустимый байт " + HexByte(byte) + " (символ " +
             IntToStr(static_cast<std::int64_t>(i) + 1) + ")";
    }
  }
  return {};
}

// The rest of `line` after `label`, in Windows-1251 as the report writes it
// or in UTF-8 as an editor may save it; nullopt when the line does not start
// with the label.
std::optional<std::string_view> AfterLabel(std::string_view line, std::string_view label) {
  const std::string cp1251 = Utf8ToCp1251(label);
  for (const std::string_view form : {std::string_view(cp1251), label}) {
    if (line.substr(0, form.size()) == form) return line.substr(form.size());
  }
  return std::nullopt;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Decimal digits as a number; nullopt for anything else or too many digits.
std::optional<std::int64_t> Whole(std::string_view text) {
  if (!AllDigits(text) || text.size() > kMostDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

struct TaskLine {
  std::int64_t task = 0;     // as written, from 1
  std::int64_t brigade = 0;  // as written, from 1
};

// "<task> - <brigade>", nothing else.
std::optional<TaskLine> ParseTaskLine(std::string_view line) {
  const std::size_t separator = line.find(kTaskSeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  const auto task = Whole(line.substr(0, separator));
  const auto brigade = Whole(line.substr(separator + kTaskSeparator.size()));
  if (!task || !brigade) return std::nullopt;
  return TaskLine{*task, *brigade};
}

// Reads one plan file line by line; each step returns the reason of a fault,
// empty when the line is right.
class PlanReader {
 public:
  PlanReader(std::istream& in, const Instance& instance)
      : lines_(in),
        instance_(instance),
        tasks_(static_cast<std::int64_t>(instance.task_times.size())),
        brigades_(static_cast<std::int64_t>(instance.brigade_times.size())) {
    assign_.reserve(instance.task_times.size());
  }

  // The reason of the first fault, empty when the file is a plan of the data.
  std::string Read() {
    if (!lines_.Next(line_)) return "файл пуст";
    if (line_.bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) line_.bytes.erase(0, kUtf8Bom.size());
    if (std::string reason = CheckLine(); !reason.empty()) return reason;
    if (std::string reason = ShortageLine(); !reason.empty()) return reason;
    if (std::string reason = NextLine(CutAtExcess()); !reason.empty()) return reason;
    if (std::string reason = ExcessLine(); !reason.empty()) return reason;
    while (static_cast<std::int64_t>(assign_.size()) < tasks_) {
      if (std::string reason = NextLine(CutAtTask()); !reason.empty()) return reason;
      if (std::string reason = TaskLineReason(); !reason.empty()) return reason;
    }
    if (std::string reason = NextLine(CutAtDispersion()); !reason.empty()) return reason;
    if (std::string reason = DispersionLine(); !reason.empty()) return reason;
    return Rest();
  }

  std::int64_t LineNumber() const { return lines_.Number(); }
  // The line a file cut short lacks.
  std::int64_t MissingLineNumber() const { return lines_.Number() + 1; }
  bool Cut() const { return cut_; }
  Plan TakePlan() {
    Plan plan = PlanOf(instance_, assign_);
    plan.origin = PlanOrigin::kFile;
    return plan;
  }

 private:
  std::string CutAtExcess() const {
    return "файл обрывается: нет строки " +
           Quoted(std::string(kExcessLabel) + IntToStr(ExcessCoefOf(instance_)));
  }
  std::string CutAtTask() const {
    return "файл обрывается: нет строки задания " +
           IntToStr(static_cast<std::int64_t>(assign_.size()) + 1) +
           " (заданий в данных: " + IntToStr(tasks_) + ")";
  }
  static std::string CutAtDispersion() {
    return "файл обрывается: нет строки " + Quoted(std::string(kDispersionLabel) + "…");
  }

  // The next line, checked for control bytes and length; `cut` is the reason
  // when the file has ended.
  std::string NextLine(const std::string& cut) {
    if (!lines_.Next(line_)) {
      cut_ = true;
      return cut;
    }
    return CheckLine();
  }

  std::string CheckLine() const {
    if (std::string reason = ControlByteReason(line_.bytes); !reason.empty()) return reason;
    if (line_.too_long) return "строка длиннее " + IntToStr(kLongestLine) + " байт";
    return {};
  }

  std::string ShortageLine() const {
    const std::string expected =
        "ожидалась строка " + Quoted(std::string(kShortageLabel) + IntToStr(kSolveShortageCoef));
    const auto value = AfterLabel(line_.bytes, kShortageLabel);
    if (!value) return expected;
    const auto coef = Whole(*value);
    if (!coef) return expected;
    if (*coef != kSolveShortageCoef) {
      return "штраф за недостаток " + IntToStr(*coef) + ", а решения считаются со штрафом " +
             IntToStr(kSolveShortageCoef);
    }
    return {};
  }

  std::string ExcessLine() const {
    const std::int64_t coef = ExcessCoefOf(instance_);
    const auto value = AfterLabel(line_.bytes, kExcessLabel);
    const auto written = value ? Whole(*value) : std::nullopt;
    if (!written) {
      return "ожидалась строка " + Quoted(std::string(kExcessLabel) + IntToStr(coef));
    }
    if (*written != coef) {
      return "штраф за избыток " + IntToStr(*written) +
             ", а у загруженных данных он равен общему времени бригад, " + IntToStr(coef) +
             "; решение составлено для других данных";
    }
    return {};
  }

  std::string TaskLineReason() {
    const std::int64_t expected = static_cast<std::int64_t>(assign_.size()) + 1;
    if (AfterLabel(line_.bytes, kDispersionLabel)) {
      return "заданий в файле: " + IntToStr(expected - 1) +
             ", в загруженных данных: " + IntToStr(tasks_) +
             "; решение составлено для других данных";
    }
    const std::optional<TaskLine> parsed = ParseTaskLine(line_.bytes);
    if (!parsed) return "ожидалась строка " + Quoted(IntToStr(expected) + " - номер бригады");
    if (parsed->task < expected && parsed->task >= 1) {
      return "задание " + IntToStr(parsed->task) + " указано второй раз";
    }
    if (parsed->task != expected) {
      return "ожидалось задание " + IntToStr(expected) + ", а не " + IntToStr(parsed->task);
    }
    if (parsed->brigade < 1 || parsed->brigade > brigades_) {
      return "бригады " + IntToStr(parsed->brigade) + " нет: номера бригад в данных от 1 до " +
             IntToStr(brigades_);
    }
    assign_.push_back(static_cast<int>(parsed->brigade - 1));
    return {};
  }

  std::string DispersionLine() const {
    if (const std::optional<TaskLine> extra = ParseTaskLine(line_.bytes)) {
      return "в файле больше заданий, чем в загруженных данных (" + IntToStr(tasks_) +
             "); решение составлено для других данных";
    }
    const std::string expected =
        "ожидалась строка " + Quoted(std::string(kDispersionLabel) + "число");
    const auto value = AfterLabel(line_.bytes, kDispersionLabel);
    if (!value || value->empty() ||
        value->find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
      return expected;
    }
    double written = 0;
    try {
      written = StrToFloat(*value, ".");
    } catch (const EConvertError&) {
      return expected;
    }
    const std::string own = FormatGeneral6(
        assess::DispersionOfLoads(instance_.brigade_times, assess::LoadsOf(instance_, assign_)));
    if (FormatGeneral6(written) != own) {
      return "дисперсия " + std::string(*value) + ", а у этого распределения " + own;
    }
    return {};
  }

  // After the dispersion: its line end and empty lines, which an editor may
  // add, then nothing.
  std::string Rest() {
    while (lines_.Next(line_)) {
      if (!line_.bytes.empty() || line_.too_long) return RestReason();
    }
    return {};
  }
  static std::string RestReason() {
    return "лишний текст после строки " + Quoted(std::string(kDispersionLabel) + "…");
  }

  LineReader lines_;
  const Instance& instance_;
  const std::int64_t tasks_;
  const std::int64_t brigades_;
  Line line_;
  std::vector<int> assign_;
  bool cut_ = false;
};

}  // namespace

std::string OpenFailureText(const Status& status, const std::string& name) {
  const std::string why = status.Why();
  return "Не удалось открыть файл " + Quoted(name) + (why.empty() ? "." : ". " + why + ".");
}

PlanFileRead ReadPlanFile(std::istream& in, const std::string& file_name,
                          const Instance& instance) {
  if (std::string problem = assess::CheckInstance(instance); !problem.empty()) {
    return {std::nullopt, problem};
  }
  PlanReader reader(in, instance);
  const std::string reason = reader.Read();
  if (reason.empty()) return {reader.TakePlan(), {}};
  const std::int64_t line = reader.Cut() ? reader.MissingLineNumber() : reader.LineNumber();
  return {std::nullopt, AtLine(file_name, line == 0 ? 1 : line, reason)};
}

PlanFileRead ReadPlanFile(FileSystem& files, const std::string& name, const Instance& instance) {
  std::unique_ptr<std::istream> in;
  if (const Status opened = files.OpenForReading(name, &in); !opened.Ok()) {
    return {std::nullopt, OpenFailureText(opened, name)};
  }
  return ReadPlanFile(*in, name, instance);
}

Status WritePlanFile(const Plan& plan, FileSystem& files, const std::string& name) {
  const ReportData data = ReportDataOf(plan);
  const NewFile file{name, [&data](std::ostream& out) { return WriteReport(data, out).Ok(); }};
  return ReplaceFile(files, file).status;
}

std::string PlanFileFailureText(const Status& status, const std::string& name) {
  if (status.code() == Status::Code::kNotCreated) {
    return "Решение не сохранено: не удалось открыть файл " + Quoted(name) + " для записи.";
  }
  if (status.code() == Status::Code::kWriteFailed) {
    return "Решение не сохранено: ошибка записи в файл " + Quoted(name) +
           "; прежний файл не изменён.";
  }
  return "Решение не сохранено: не удалось заменить файл " + Quoted(name) +
         "; прежний файл не изменён.";
}

}  // namespace brigades
