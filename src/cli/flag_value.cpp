/*
 * Pulls one option and its value out of the argument list, and reports a repeated or valueless
 * option through `reason`.
 */
#include "cli/flag_value.h"

#include <cstddef>

namespace brigades::cli {

std::optional<std::string> TakeFlagValue(std::vector<std::string>& args, const FlagValue& option,
                                         std::string& reason) {
  std::optional<std::string> value;
  // Starts at 1 so args[0] is never matched. After an erase `i` stays put, because the next
  // argument has moved into that slot.
  for (std::size_t i = 1; i < args.size();) {
    if (args[i] != option.flag) {
      ++i;
      continue;
    }
    // The first pair was already erased, so any later match is a repeat.
    if (value) {
      reason = std::string(option.flag) + " указан дважды";
      return value;
    }
    const bool missing = i + 1 == args.size() || args[i + 1].empty() ||
                         (option.refuses_option && args[i + 1].front() == '-');
    if (missing) {
      reason = option.needs;
      return value;
    }
    value = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  return value;
}

}  // namespace brigades::cli
