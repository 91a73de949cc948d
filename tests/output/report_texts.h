// The texts of the report's lines as the report holds them, in Windows-1251:
// "Штраф за недостаток - ", "Штраф за избыток - " and "Дисперсия = ".
#pragma once

#include <string>

namespace brigades::testing {

inline const std::string kShortageText =
    "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xED\xE5\xE4\xEE\xF1\xF2\xE0\xF2\xEE\xEA - ";
inline const std::string kExcessText =
    "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xE8\xE7\xE1\xFB\xF2\xEE\xEA - ";
inline const std::string kDispersionText = "\xC4\xE8\xF1\xEF\xE5\xF0\xF1\xE8\xFF = ";

}  // namespace brigades::testing
