#include "cli/cli.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/assess_commands.h"
#include "cli/console_text.h"
#include "cli/console_window.h"
#include "cli/flag_value.h"
#include "cli/pins_option.h"
#include "cli/plan_commands.h"
#include "cli/plan_workbook.h"
#include "cli/progress_line.h"
#include "input/generator.h"
#include "input/input_files.h"
#include "input/pins_file.h"
#include "model/problem.h"
#include "model/random.h"
#include "output/results.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/status.h"

namespace brigades::cli {
namespace {

// Far beyond what the window offers (5 .. 100), low enough that the instance
// always fits in memory and its totals stay exact.
constexpr int kMaxGeneratedBrigades = 100000;

// The help, with the limit of --threads left out (kMaxThreads fills it in).
constexpr char kHelpBeforeThreads[] =
    "Поиск оптимального распределения рабочего времени: распределяет задания\n"
    "по бригадам с наименьшей суммой штрафов.\n"
    "\n"
    "Использование:\n"
    "  brigades-cli generate N [--seed S] [--dir DIR]\n"
    "      Создаёт случайные исходные данные для N бригад (N — целое число от 1\n"
    "      до 100000) и записывает их в файлы «workers.txt» (время работы бригад)\n"
    "      и «jobs.txt» (время заданий) в текущем каталоге.\n"
    "      --seed S  начальное значение генератора случайных чисел (целое число\n"
    "                от 0 до 4294967295) вместо текущего времени: одно и то же S\n"
    "                даёт одни и те же файлы.\n"
    "\n"
    "  brigades-cli solve [--assess] [--json] [--xlsx FILE] [--threads N] [--dir DIR]\n"
    "      Читает «workers.txt» и «jobs.txt» из текущего каталога, ищет решение,\n"
    "      выводит таблицу результатов (столбцы через табуляцию), пустую строку\n"
    "      и итог (сумму штрафов и дисперсию), записывает отчёт «result.txt».\n"
    "      Сообщения и ошибки выводятся в стандартный поток ошибок.\n"
    "      --assess  затем выводит оценку решения: по каждой бригаде загрузку,\n"
    "                недостаток, избыток и штраф; штраф решения, нижнюю оценку\n"
    "                штрафа и вывод, оптимально ли решение.\n"
    "      --json    выводит вместо таблицы решение и его оценку одной строкой\n"
    "                JSON (для сценариев); отчёт записывается как обычно.\n"
    "      --threads N  число потоков поиска (целое число от 1 до ";

constexpr char kHelpAfterThreads[] =
    "); без него\n"
    "                   поиск занимает все ядра. Результат от N не зависит.\n"
    "      Поиск дольше секунды показывает в терминале строку хода: долю\n"
    "      пройденных запусков, прошедшее и оставшееся время. Ctrl+C прерывает\n"
    "      поиск: результат не выводится, отчёт не записывается; повторное\n"
    "      Ctrl+C завершает программу сразу.\n"
    "\n"
    "  brigades-cli improve [--time-limit S] [--threads N] [--json] [--xlsx FILE]\n"
    "                       [--dir DIR]\n"
    "      Ищет решение, как solve, затем точным перебором ищет решение с меньшим\n"
    "      штрафом (а при равном штрафе — с меньшей дисперсией). Выводит таблицу\n"
    "      результатов и итог лучшего найденного решения, его оценку (отмечая\n"
    "      изменённые бригады) и записывает это решение в отчёт «result.txt».\n"
    "      --time-limit S  предел времени перебора в секундах (число больше 0 и\n"
    "                      не больше 86400, по умолчанию 30); перебор, дошедший\n"
    "                      до конца раньше, доказывает оптимальность штрафа.\n"
    "      --threads N     число потоков поиска решения и перебора, как у solve.\n"
    "      --json          выводит вместо таблиц итоговое решение, его оценку\n"
    "                      и итог перебора одной строкой JSON.\n"
    "      Ctrl+C во время поиска решения прерывает его, как у solve; во время\n"
    "      перебора — останавливает перебор, как предел времени.\n"
    "\n"
    "  brigades-cli improve --from FILE [--time-limit S] [--threads N] [--json]\n"
    "      То же, но перебор начинается с решения из файла FILE (формат отчёта)\n"
    "      вместо поиска решения.\n"
    "\n"
    "  brigades-cli assess --plan FILE [--json] [--xlsx FILE] [--dir DIR]\n"
    "      Оценивает решение из файла FILE (в формате отчёта «result.txt») для\n"
    "      данных из «workers.txt» и «jobs.txt»: выводит таблицу, итог и оценку,\n"
    "      как solve --assess (с --json — как solve --json). Ничего не записывает.\n"
    "\n"
    "  brigades-cli compare A B [--dir DIR]\n"
    "      Сравнивает два решения из файлов A и B (формат отчёта) для тех же\n"
    "      данных: выводит перемещённые задания (задание, бригада в A, бригада\n"
    "      в B), затем штраф и дисперсию каждого решения.\n"
    "\n"
    "  --dir DIR  (у всех команд) читать и записывать файлы в папке DIR вместо\n"
    "             текущего каталога; FILE, A и B тоже ищутся в ней.\n"
    "  --xlsx FILE  (у solve, improve и assess) записывает итоговое решение ещё и в книгу\n"
    "             Excel FILE (путь от текущего каталога): листы «Распределение»,\n"
    "             «Оценка решения» и «Итог» (штраф, дисперсия, нижняя оценка, вывод).\n"
    "\n"
    "  --pins FILE  (у improve и assess; у solve — вместе с --assess или --json)\n"
    "             задания, закреплённые за бригадами: по строке «задание - бригада»\n"
    "             на задание, как в отчёте. improve ищет только среди решений, где\n"
    "             они на своих местах, и оценивает их; assess оценивает решение\n"
    "             среди таких решений, если оно их сохраняет. Без --pins improve и\n"
    "             assess читают «pins.txt» из папки данных, если он есть.\n"
    "             Закрепление, которое не подходит к данным, — код завершения 1.\n"
    "\n"
    "  brigades-cli --help\n"
    "      Эта справка.\n"
    "\n"
    "Коды завершения: 0 — готово (решение найдено и отчёт записан); 1 — исходные\n"
    "данные или файл решения отвергнуты, неверные аргументы или папки DIR нет;\n"
    "2 — задачу решить невозможно; 3 — иная ошибка (например, отчёт или файлы\n"
    "не записаны); 130 — поиск прерван (Ctrl+C).\n";

constexpr char kUsage[] =
    "Использование: brigades-cli generate N [--seed S] [--dir DIR] | brigades-cli solve "
    "[--assess] [--json] [--xlsx FILE] [--threads N] [--dir DIR] | brigades-cli improve "
    "[--time-limit S] [--threads N] [--json] [--xlsx FILE] [--from FILE] [--dir DIR] | "
    "brigades-cli assess --plan FILE [--json] [--xlsx FILE] [--dir DIR] | brigades-cli compare A B "
    "[--dir DIR] | brigades-cli --help";

int UsageError(std::ostream& err, const std::string& reason) {
  PrintLine(err, "Неверные аргументы: " + reason + ".");
  PrintLine(err, kUsage);
  return kExitRejected;
}

// ---- solve ----

constexpr char kInterruptedText[] =
    "Поиск прерван (Ctrl+C): решение не выведено, отчёт «result.txt» не записан.";

struct SolveArgs {
  bool assess = false;
  bool json = false;
  std::optional<int> threads;
};

// Reads "[--assess] [--json] [--threads N]" in any order; returns the reason when it cannot.
std::optional<std::string> ParseSolveArgs(const std::vector<std::string>& args, SolveArgs& parsed) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == kAssessFlag || args[i] == kJsonFlag) {
      bool& flag = args[i] == kAssessFlag ? parsed.assess : parsed.json;
      if (flag) return args[i] + " указан дважды";
      flag = true;
      continue;
    }
    if (args[i] != "--threads") return "у команды solve нет аргумента " + Quoted(args[i]);
    if (auto reason = TakeThreadCount(args, i, parsed.threads)) return reason;
  }
  return std::nullopt;
}

bool Interrupted(const Session& session) {
  return session.interrupted != nullptr && session.interrupted->load();
}

// Each file that was not read, where and why, one to a line.
void PrintFileMessages(const std::vector<Status>& files, std::ostream& err) {
  for (const Status& file : files) {
    if (!file.Ok()) PrintLine(err, file.ToString());
  }
}

// The texts of the boxes a solve showed besides the summary; the report's
// box tells why, too.
void PrintMessages(const SolveResult& solved, std::ostream& err) {
  for (const std::string& text : solved.messages) {
    const bool report = !solved.report.Ok() && text == solved.report.Message();
    PrintLine(err, report ? ReportFailureLine(solved.report) : text);
  }
}

int ExitStatusOf(SolveOutcome outcome) {
  switch (outcome) {
    case SolveOutcome::kSolved:
      return kExitDone;
    case SolveOutcome::kUnsolvable:
      return kExitUnsolvable;
    case SolveOutcome::kCancelled:
      return kExitInterrupted;
    case SolveOutcome::kReportNotWritten:
    case SolveOutcome::kNoData:
      break;
  }
  return kExitFailed;
}

// The result table and the summary go to `out`, every other box to `err`.
// The result table, an empty line and the summary of a solve that showed its results.
void PrintResults(const SolveResult& solved, std::ostream& out) {
  PrintTable(solved.table, out);
  out << '\n';
  PrintLine(out, solved.summary);
}

int PresentSolve(const SolveResult& solved, std::ostream& out, std::ostream& err) {
  if (solved.ResultsShown()) PrintResults(solved, out);
  PrintMessages(solved, err);
  if (solved.outcome == SolveOutcome::kCancelled) PrintLine(err, kInterruptedText);
  return ExitStatusOf(solved.outcome);
}

// Reads both files; nullopt after telling why the input was rejected or failed.
std::optional<int> ReadInput(TProblem& p, ConsoleWindow& window, FileSystem& files,
                             std::ostream& err) {
  try {
    const ReadResult read = ReadInputFiles(p, window, files);
    PrintFileMessages(read.files, err);
    if (!read.Accepted()) return kExitRejected;
  } catch (const EFileConvertError& error) {
    PrintFileMessages(error.EarlierFiles(), err);
    PrintLine(err, error.Where().ToString());
    return kExitRejected;
  }
  return std::nullopt;
}

// The search, told of Ctrl+C through the progress callback, with the progress
// line on a terminal; the line is wiped before anything else is printed.
// With `report` the solve writes its report, else it leaves that to the
// command that goes on with its plan.
SolveResult SearchAndPresent(TProblem& p, ConsoleWindow& window, FileSystem& files, Random& random,
                             const SearchOptions& options, const Session& session, bool report,
                             std::ostream& err) {
  std::optional<ProgressLine> line;
  if (session.err_is_terminal) line.emplace(err);
  const SearchProgress progress = [&line, &session](int done, int total) {
    if (line) line->Show(done, total);
    return !Interrupted(session);
  };
  const SearchRunner search = [&progress, &options](TProblem& record, Random& draws) {
    return FindSolution(record, draws, progress, options);
  };
  if (report) return SolveAndPresent(p, window, files, random, search);
  return SolveAndShow(p, window, random, search);
}

// What a solve does after its search.
struct SolveSteps {
  bool report = true;  // the solve writes its report
  AfterSolve after;    // when set, takes over once the solve has shown its results
  // When set, runs once the input is read, before the search; a status ends
  // the command there.
  std::function<std::optional<int>(const TProblem& p)> before;
};

int Solve(std::ostream& out, std::ostream& err, FileSystem& files, Random& random,
          const SearchOptions& options, const Session& session, const SolveSteps& steps = {}) {
  ConsoleWindow window;
  TProblem& p = Problem();
  try {
    if (const std::optional<int> rejected = ReadInput(p, window, files, err)) return *rejected;
    if (steps.before) {
      if (const std::optional<int> status = steps.before(p)) return *status;
    }
    // Ctrl+C while the files were read stops the search at its first report.
    const SolveResult solved =
        SearchAndPresent(p, window, files, random, options, session, steps.report, err);
    if (steps.after && solved.ResultsShown()) {
      PrintMessages(solved, err);
      return steps.after(p, solved);
    }
    return PresentSolve(solved, out, err);
  } catch (const EZeroDivide& error) {
    // A brigade without working time, or totals too large to compute exactly:
    // the data is at fault.
    PrintLine(err, error.what());
    return kExitRejected;
  } catch (const EOverflow& error) {
    PrintLine(err, error.what());
    return kExitRejected;
  } catch (const std::exception& error) {
    PrintLine(err, error.what());
    return kExitFailed;
  }
}

// ---- generate ----

struct GenerateArgs {
  std::optional<std::string> count;
  std::optional<std::uint32_t> seed;
};

// Optional sign and decimal digits, 0 .. 4294967295.
std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  if (negative && value != 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

bool IsBrigadeCount(const std::string& text) {
  try {
    const int count = StrToInt(text);
    return count >= 1 && count <= kMaxGeneratedBrigades;
  } catch (const EConvertError&) {
    return false;
  }
}

// Reads "N [--seed S]" in either order; returns the reason when it cannot.
std::optional<std::string> ParseGenerateArgs(const std::vector<std::string>& args,
                                             GenerateArgs& parsed) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      if (parsed.seed) return "--seed указан дважды";
      if (i + 1 == args.size()) return "после --seed нужно число S";
      parsed.seed = ParseSeed(args[++i]);
      if (!parsed.seed)
        return "S должно быть целым числом от 0 до 4294967295, а не " + Quoted(args[i]);
    } else if (!parsed.count) {
      parsed.count = args[i];
    } else {
      return "лишний аргумент " + Quoted(args[i]);
    }
  }
  if (!parsed.count) return "не указано число бригад N";
  if (!IsBrigadeCount(*parsed.count)) {
    return "N должно быть целым числом от 1 до " + IntToStr(kMaxGeneratedBrigades) + ", а не " +
           Quoted(*parsed.count);
  }
  return std::nullopt;
}

// What went wrong when the input files were not replaced, naming the file,
// then why.
std::string InputFilesFailureText(const ReplaceResult& result) {
  const std::string both_kept =
      "; файлы " + Quoted(kBrigadeFileName) + " и " + Quoted(kTaskFileName) + " остались прежними.";
  const std::string file = Quoted(result.status.File());
  std::string text;
  switch (result.status.code()) {
    case Status::Code::kNotCreated:
      text = "Не удалось открыть файл " + file + " для записи.";
      break;
    case Status::Code::kWriteFailed:
      text = "Ошибка записи в файл " + file + both_kept;
      break;
    case Status::Code::kNotRestored:
      text = "Не удалось заменить файл " + file + ", и файл " + Quoted(result.unrestored_name) +
             " уже новый: вернуть прежний не удалось.";
      if (!result.kept_copy_name.empty())
        text += " Прежний сохранён в файле " + Quoted(result.kept_copy_name) + ".";
      break;
    default:
      text = "Не удалось заменить файл " + file + both_kept;
      break;
  }
  if (const std::string why = result.status.Why(); !why.empty()) text += " " + why + ".";
  return text;
}

// Both files or neither: every old file stays as it was unless both new ones
// are written whole (ReplaceFiles).
bool WriteInstanceFiles(FileSystem& files, const TProblem& p, std::ostream& err) {
  const auto writer = [](const std::vector<int>& values) {
    return [&values](std::ostream& out) {
      WriteInstanceFile(out, values);
      return static_cast<bool>(out);
    };
  };
  const NewFile instance[] = {{kBrigadeFileName, writer(p.BrigadeTime)},
                              {kTaskFileName, writer(p.TaskTime)}};
  const ReplaceResult result = ReplaceFiles(files, instance);
  if (result.Replaced()) return true;
  PrintLine(err, InputFilesFailureText(result));
  return false;
}

int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             FileSystem& files, Random& random) {
  GenerateArgs parsed;
  if (const auto reason = ParseGenerateArgs(args, parsed)) return UsageError(err, *reason);

  ConsoleWindow window;
  window.SetSpinEditText(*parsed.count);
  TProblem& p = Problem();
  GenerateResult generated;
  try {
    generated = GenerateInstance(p, window, random, parsed.seed ? *parsed.seed : ClockSeed());
  } catch (const std::exception& error) {
    PrintLine(err, error.what());
    return kExitFailed;
  }
  if (!WriteInstanceFiles(files, p, err)) return kExitFailed;
  PrintLine(out, "Бригад: " + IntToStr(generated.brigades) +
                     ", заданий: " + IntToStr(generated.tasks) + "; записаны файлы " +
                     Quoted(kBrigadeFileName) + " и " + Quoted(kTaskFileName) + ".");
  return kExitDone;
}

// ---- the folder to work in ----

constexpr char kDirFlag[] = "--dir";

// Takes "--dir DIR" out of `args`; the folder, or nullopt when not given.
// `reason` is set when the option is malformed.
std::optional<std::string> TakeFolderArg(std::vector<std::string>& args, std::string& reason) {
  return TakeFlagValue(args, {kDirFlag, "после --dir нужна папка DIR"}, reason);
}

// Why the command cannot work in `folder`; nullopt when it can.
std::optional<std::string> FolderProblem(FileSystem& files, const std::string& folder) {
  switch (files.KindOf(folder)) {
    case PathKind::kFolder:
      return std::nullopt;
    case PathKind::kMissing:
      return "Папка " + Quoted(folder) + " не найдена.";
    case PathKind::kOther:
      break;
  }
  return Quoted(folder) + " не является папкой.";
}

// `after`, or the printing of the results, then the workbook of the plan.
AfterSolve WithWorkbook(AfterSolve after, const WorkbookTarget& workbook, PlanSheet shown,
                        std::ostream& out, std::ostream& err) {
  return [after = std::move(after), workbook, shown, &out, &err](const TProblem& p,
                                                                 const SolveResult& solved) {
    int status = ExitStatusOf(solved.outcome);
    if (after) {
      status = after(p, solved);
    } else {
      PrintResults(solved, out);
    }
    const Plan plan = JudgedWherePossible(*solved.plan, InstanceOf(p));
    return WritePlanWorkbook(workbook, plan, shown, err, status);
  };
}

// ---- pins ----

// Reads the pins of `source` once the input is read, before the search, and
// hands the solve's plan on to `steps.after` with them.
void AddPins(SolveSteps& steps, const PinsSource& source, std::ostream& err) {
  if (source.files == nullptr || !steps.after) return;
  auto pins = std::make_shared<std::vector<int>>();
  steps.before = [source, pins, &err](const TProblem& p) {
    return ReadPinsOf(p, source, *pins, err);
  };
  steps.after = [after = steps.after, pins](const TProblem& p, const SolveResult& solved) {
    SolveResult pinned = solved;
    pinned.plan->pins = *pins;
    return after(p, pinned);
  };
}

// The pins of a command: the file named by --pins (relative to the current
// folder, as any file named on the command line), else for "improve" and
// "assess" "pins.txt" of the data folder when it is there.
PinsSource PinsSourceOf(const std::string& command, const std::optional<std::string>& named,
                        FileSystem& files, FileSystem& data_files) {
  if (named) return PinsSource{&files, *named, true};
  if (command == "improve" || command == "assess") {
    return PinsSource{&data_files, kPinsFileName, false};
  }
  return {};
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               FileSystem& files, Random& random, const Session& session,
               const std::optional<WorkbookTarget>& workbook, const PinsSource& pins) {
  if (args[0] == "generate") return Generate(args, out, err, files, random);
  if (args[0] == "solve") {
    SolveArgs parsed;
    if (const auto reason = ParseSolveArgs(args, parsed)) return UsageError(err, *reason);
    SearchOptions options;
    options.threads = parsed.threads.value_or(0);
    SolveSteps steps;
    // Solve has told the other boxes of the solve on standard error already.
    if (parsed.json) {
      // The plan as JSON in place of the table and the summary.
      steps.after = [&](const TProblem& p, const SolveResult& solved) {
        return PrintJudgedPlan(p, *solved.plan, JudgedForm::kJson, ExitStatusOf(solved.outcome),
                               out, err);
      };
    } else if (parsed.assess) {
      steps.after = [&](const TProblem& p, const SolveResult& solved) {
        PrintResults(solved, out);
        return PrintJudgedPlan(p, *solved.plan, JudgedForm::kAssessment,
                               ExitStatusOf(solved.outcome), out, err);
      };
    } else if (pins.files != nullptr) {
      return UsageError(err, "у solve --pins действует только вместе с --assess или --json");
    }
    if (workbook) {
      steps.after =
          WithWorkbook(std::move(steps.after), *workbook,
                       parsed.assess ? PlanSheet::kAssessment : PlanSheet::kResult, out, err);
    }
    AddPins(steps, pins, err);
    return Solve(out, err, files, random, options, session, steps);
  }
  if (args[0] == "assess") return AssessPlanFile(args, out, err, files, pins, workbook);
  if (args[0] == "compare") return ComparePlanFiles(args, out, err, files);
  std::vector<std::string> improve_args = args;
  std::string from_reason;
  const std::optional<std::string> from = TakeFromArg(improve_args, from_reason);
  if (!from_reason.empty()) return UsageError(err, from_reason);
  ImproveArgs parsed;
  if (const auto reason = ParseImproveArgs(improve_args, parsed)) return UsageError(err, *reason);
  parsed.progress_line = session.err_is_terminal;
  if (workbook) {
    parsed.finished = [&workbook, &err](const Plan& plan, int status) {
      return WritePlanWorkbook(*workbook, plan, PlanSheet::kAssessment, err, status);
    };
  }
  SearchOptions options;
  options.threads = parsed.threads.value_or(0);
  SolveSteps steps;
  // Only the plan "improve" ends with is written to the report.
  steps.report = false;
  // Ctrl+C ends the search for a better plan as its time limit does: the
  // best plan so far is kept.
  const assess::ImproveProgress stop = [&session](const assess::ImproveStatus&) {
    return !Interrupted(session);
  };
  if (from) return ImproveFromFile(*from, parsed, out, err, files, stop, pins);
  steps.after = ImproveAfterSolve(parsed, out, err, files, stop);
  AddPins(steps, pins, err);
  return Solve(out, err, files, random, options, session, steps);
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        FileSystem& files, Random& random, const Session& session) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    out << kHelpBeforeThreads << IntToStr(kMaxThreads) << kHelpAfterThreads;
    return kExitDone;
  }
  if (args[0] != "generate" && args[0] != "solve" && args[0] != "improve" && args[0] != "assess" &&
      args[0] != "compare") {
    return UsageError(err, "неизвестная команда " + Quoted(args[0]));
  }
  std::vector<std::string> rest = args;
  std::string reason;
  const std::optional<std::string> folder = TakeFolderArg(rest, reason);
  if (!reason.empty()) return UsageError(err, reason);
  std::optional<WorkbookTarget> workbook;
  std::optional<std::string> pins_file;
  if (rest[0] != "generate") {
    if (auto path = TakeWorkbookArg(rest, reason)) workbook.emplace(WorkbookTarget{*path, files});
    if (!reason.empty()) return UsageError(err, reason);
    pins_file = TakePinsArg(rest, reason);
    if (!reason.empty()) return UsageError(err, reason);
  }
  if (!folder) {
    return RunCommand(rest, out, err, files, random, session, workbook,
                      PinsSourceOf(rest[0], pins_file, files, files));
  }
  if (const std::optional<std::string> problem = FolderProblem(files, *folder)) {
    PrintLine(err, *problem);
    return kExitRejected;
  }
  FolderFileSystem in_folder(files, *folder);
  return RunCommand(rest, out, err, in_folder, random, session, workbook,
                    PinsSourceOf(rest[0], pins_file, files, in_folder));
}

std::optional<int> ReadData(TProblem& p, FileSystem& files, std::ostream& err) {
  ConsoleWindow window;
  return ReadInput(p, window, files, err);
}

}  // namespace brigades::cli
