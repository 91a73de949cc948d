/*
 * Reads a command's pinned tasks from a file and tells on standard error how many were pinned, or
 * why they were refused. It hands back an exit status only when the command must stop.
 */
#include "cli/pins_option.h"

#include <cstdint>
#include <ostream>

#include "cli/cli.h"
#include "cli/console_text.h"
#include "cli/flag_value.h"
#include "input/pins_file.h"
#include "platform/convert.h"

namespace brigades::cli {

std::optional<std::string> TakePinsArg(std::vector<std::string>& args, std::string& reason) {
  return TakeFlagValue(args, {kPinsFlag, "после --pins нужен файл FILE"}, reason);
}

std::optional<int> ReadPinsOf(const TProblem& p, const PinsSource& source, std::vector<int>& pins,
                              std::ostream& err) {
  // Cleared first, so every early return leaves no stale pins.
  pins.clear();
  if (source.files == nullptr) return std::nullopt;
  const PinsRead read = ReadPinsFile(*source.files, source.name, p.BrigadeCount, p.TaskCount);
  if (!read.Fits()) {
    for (const std::string& message : read.messages) PrintLine(err, message);
    PrintLine(err, "Закрепления не применены: исправьте файл «" + source.name + "».");
    return kExitRejected;
  }
  // An unnamed default file may quietly be absent; one given by --pins has to exist.
  if (!read.found) {
    if (!source.named) return std::nullopt;
    PrintLine(err, "Файл «" + source.name + "» не найден.");
    return kExitRejected;
  }
  // Copied only when something is pinned, so otherwise the vector stays empty.
  if (read.pinned > 0) pins = read.pins;
  PrintLine(err, "Закреплено заданий: " + IntToStr(static_cast<std::int64_t>(read.pinned)) +
                     " (файл «" + source.name + "»).");
  return std::nullopt;
}

}  // namespace brigades::cli
