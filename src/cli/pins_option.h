// "--pins FILE" of the commands that judge or improve a plan: the tasks
// pinned to a brigade (input/pins_file.h). Without the option "improve"
// reads "pins.txt" of the data folder when it is there.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/problem.h"
#include "platform/files.h"

namespace brigades::cli {

inline constexpr char kPinsFlag[] = "--pins";

// Where a command's pins come from.
struct PinsSource {
  FileSystem* files = nullptr;  // nullptr: the command has no pins
  std::string name;
  bool named = false;  // given by --pins: it has to be there
};

// Takes "--pins FILE" out of `args`; the file, or nullopt when not given.
// `reason` is set when the option is malformed.
std::optional<std::string> TakePinsArg(std::vector<std::string>& args, std::string& reason);

// Reads the pins of `source` for the instance in `p` into `pins` (empty when
// nothing is pinned) and says on `err` how many were read. Returns
// kExitRejected after the messages on `err` when a named file is missing or
// a pin does not fit the data, nullopt when the command can go on.
std::optional<int> ReadPinsOf(const TProblem& p, const PinsSource& source, std::vector<int>& pins,
                              std::ostream& err);

}  // namespace brigades::cli
