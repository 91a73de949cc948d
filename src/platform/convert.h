// Number and text conversions with the exact rules the program's texts rely on.
// Strings are UTF-8; numbers never depend on the C library's locale except
// where a decimal separator is passed in or DecimalSeparator() is asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brigades {

// Plain decimal: no leading zeros, "-" only for negative values.
std::string IntToStr(std::int64_t value);

// Optional sign and one or more decimal digits, nothing else; the value must
// fit a 32-bit signed integer. Throws EConvertError otherwise.
int StrToInt(std::string_view text);

// Optional sign, digits with an optional fraction after `decimal_separator`,
// optional exponent ("E"/"e", optional sign, digits). Leading and trailing
// spaces are ignored. Throws EConvertError for an empty or malformed text and
// for a magnitude beyond the range of double (too large or too small).
double StrToFloat(std::string_view text, std::string_view decimal_separator);
double StrToFloat(std::string_view text);  // with DecimalSeparator()

// General format with 15 significant digits: fixed notation for 0 and for
// magnitudes from 0.0001 below 10^15 after rounding, otherwise "d,dddE-5"
// style scientific notation. Trailing fraction zeros are dropped.
std::string FloatToStr(double value, std::string_view decimal_separator);
std::string FloatToStr(double value);  // with DecimalSeparator()

// The decimal separator of the user's regional settings (LC_NUMERIC), as the
// C library reports it after setlocale(LC_NUMERIC, "").
std::string DecimalSeparator();

// The text without its leading spaces.
std::string TrimLeft(std::string_view text);

// printf's %g with precision 6, always with "." as the decimal point.
std::string FormatGeneral6(double value);

}  // namespace brigades
