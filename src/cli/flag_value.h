// Options of the command line that take one value: "--dir DIR", "--pins FILE",
// "--from FILE", "--xlsx FILE".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brigades::cli {

// How one such option is taken.
struct FlagValue {
  const char* flag;  // "--dir"
  const char* needs;  // the reason when no value follows: "после --dir нужна папка DIR"
  bool refuses_option = false;  // a value that starts with '-' counts as missing
};

// Takes `option.flag` and the value after it out of `args` (args[0], the
// command, is never looked at); the value, or nullopt when the option is not
// given. `reason` is set, and the value found so far returned, when the option
// is given twice or without its value.
std::optional<std::string> TakeFlagValue(std::vector<std::string>& args, const FlagValue& option,
                                         std::string& reason);

}  // namespace brigades::cli
