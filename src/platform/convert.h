// Number and text conversions with the exact rules the program's texts rely on.
// Strings are UTF-8; numbers never depend on the C library's locale except
// where a decimal separator is passed in or DecimalSeparator() is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace brigades {

// An ASCII digit, whatever the locale.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal: no leading zeros, "-" only for negative values.
std::string IntToStr(std::int64_t value);

// A conversion error quotes the text it refused, but at most this many
// characters of it (UTF-8 code points): a longer text is quoted by its first
// kQuotedChars characters followed by "…", so that one bad number in a large
// file never makes a message of the file's size.
inline constexpr std::size_t kQuotedChars = 40;

// The errors StrToInt and StrToFloat raise for `text`:
// "\"<text>\" не является допустимым целым числом" and
// "\"<text>\" не является допустимым числом с плавающей точкой", the text
// quoted as kQuotedChars says.
EConvertError NotIntegerError(std::string_view text);
EConvertError NotFloatError(std::string_view text);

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

// printf's %g with precision 6, always with "." as the decimal point.
std::string FormatGeneral6(double value);

}  // namespace brigades
