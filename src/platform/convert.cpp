/*
 * Parses and formats numbers with fixed ASCII grammars, independent of the C locale unless a
 * separator is passed in or DecimalSeparator is called. A parse error quotes the refused text
 * through QuotedForMessage, which cuts it by code points. A float is read by rebuilding its text
 * into the form std::from_chars accepts. It is written by FloatToStr from the 15 significant
 * digits and the exponent that RoundTo15Digits takes out of std::to_chars, then laid out in fixed
 * or scientific notation.
 */
#include "platform/convert.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/errors.h"

namespace brigades {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
// "literal" + std::string once it is inlined.
std::string InQuotes(std::string_view text, std::string_view tail) {
  std::string quoted;
  quoted.reserve(text.size() + tail.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += tail;
  quoted += '"';
  return quoted;
}

// `text` in quotation marks, cut after kQuotedChars characters.
std::string QuotedForMessage(std::string_view text) {
  // Code points are counted by skipping UTF-8 continuation bytes. At the lead byte of the 41st
  // character the text is cut just before it, so 45 ASCII characters give the first 40 plus "…",
  // while exactly 40 are quoted whole.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (chars == kQuotedChars) return InQuotes(text.substr(0, i), "…");
    ++chars;
  }
  return InQuotes(text, "");
}

[[noreturn]] void ThrowNotInteger(std::string_view text) { throw NotIntegerError(text); }

[[noreturn]] void ThrowNotFloat(std::string_view text) { throw NotFloatError(text); }

// The 15 significant digits of a finite, non-zero |value| after rounding, with
// trailing zeros removed, and the decimal exponent of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal RoundTo15Digits(double magnitude) {
  char buf[64];
  // Precision 14 in scientific form means one digit before the point and 14 after. For example,
  // 0.1 gives "1.00000000000000e-01", which yields digits "1" and exponent -1 once the trailing
  // zeros are removed.
  auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  (void)ec;  // 64 characters always hold a 15-digit scientific form
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  std::size_t e = text.find('e');
  Decimal d;
  for (char c : text.substr(0, e)) {
    if (IsDigit(c)) d.digits.push_back(c);
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  // The '+' is skipped because from_chars for an integer accepts a leading '-' but not '+'.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  d.exponent);
  return d;
}

}  // namespace

EConvertError NotIntegerError(std::string_view text) {
  return EConvertError(QuotedForMessage(text) + " не является допустимым целым числом");
}

EConvertError NotFloatError(std::string_view text) {
  return EConvertError(QuotedForMessage(text) +
                       " не является допустимым числом с плавающей точкой");
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

int StrToInt(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size()) ThrowNotInteger(text);
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    if (!IsDigit(text[pos])) ThrowNotInteger(text);
    value = value * 10 + (text[pos] - '0');
    // Stopping as soon as the value passes INT_MAX + 1 keeps the int64 from overflowing on long
    // digit strings. INT_MAX + 1 itself must pass for "-2147483648", which the range check after
    // negation accepts, while "2147483648" is refused there.
    if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) ThrowNotInteger(text);
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    ThrowNotInteger(text);
  }
  return static_cast<int>(value);
}

double StrToFloat(std::string_view text, std::string_view decimal_separator) {
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  if (begin == std::string_view::npos) ThrowNotFloat(text);
  std::string_view body = text.substr(begin, last - begin + 1);

  // Rebuild the number in the form from_chars reads, checking the grammar.
  std::string normal;
  std::size_t pos = 0;
  bool negative = false;
  // body is non-empty here, since a non-space was found. The sign stays out of `normal` and is
  // applied after from_chars. So "  -1,5e3 " with separator "," becomes "1.5e3", then -1500.
  if (body[pos] == '+' || body[pos] == '-') negative = body[pos++] == '-';
  std::size_t mantissa_digits = 0;
  while (pos < body.size() && IsDigit(body[pos])) {
    normal.push_back(body[pos++]);
    ++mantissa_digits;
  }
  if (!decimal_separator.empty() &&
      body.substr(pos, decimal_separator.size()) == decimal_separator) {
    pos += decimal_separator.size();
    normal.push_back('.');
    while (pos < body.size() && IsDigit(body[pos])) {
      normal.push_back(body[pos++]);
      ++mantissa_digits;
    }
  }
  // Digits on either side of the separator count, so ",5" passes, while "," or "e5" alone fail.
  if (mantissa_digits == 0) ThrowNotFloat(text);
  if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
    normal.push_back('e');
    ++pos;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) normal.push_back(body[pos++]);
    std::size_t exponent_digits = 0;
    while (pos < body.size() && IsDigit(body[pos])) {
      normal.push_back(body[pos++]);
      ++exponent_digits;
    }
    if (exponent_digits == 0) ThrowNotFloat(text);
  }
  if (pos != body.size()) ThrowNotFloat(text);

  double value = 0;
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // A magnitude beyond double, either way, is no number of this range.
  if (ec != std::errc() || end != normal.data() + normal.size()) ThrowNotFloat(text);
  return negative ? -value : value;
}

double StrToFloat(std::string_view text) { return StrToFloat(text, DecimalSeparator()); }

std::string FloatToStr(double value, std::string_view decimal_separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  std::string text = value < 0 ? "-" : "";
  Decimal d = RoundTo15Digits(std::abs(value));
  const int e = d.exponent;
  // The exponent is taken after rounding, so 999999999999999.9 rounds to 1E15 and goes to
  // scientific notation.
  if (e >= -4 && e < 15) {
    if (e >= 0) {
      std::size_t whole = static_cast<std::size_t>(e) + 1;
      // With separator ",": 100 has digits "1" and e = 2, and is padded to "100"; 1234.5 gives
      // "1234,5"; 0.00012 (e = -4) gives "0,00012"; 1.5e-5 falls through to "1,5E-5".
      if (d.digits.size() <= whole) {
        text += d.digits + std::string(whole - d.digits.size(), '0');
      } else {
        text += d.digits.substr(0, whole);
        text += decimal_separator;
        text += d.digits.substr(whole);
      }
    } else {
      text += "0";
      text += decimal_separator;
      text.append(static_cast<std::size_t>(-e - 1), '0');
      text += d.digits;
    }
  } else {
    text += d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
      text += decimal_separator;
      text += d.digits.substr(1);
    }
    text += 'E';
    text += std::to_string(e);
  }
  return text;
}

std::string FloatToStr(double value) { return FloatToStr(value, DecimalSeparator()); }

std::string DecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  // Falls back to "." when the C library reports no usable decimal point.
  if (conv == nullptr || conv->decimal_point == nullptr || *conv->decimal_point == '\0') return ".";
  return conv->decimal_point;
}

std::string FormatGeneral6(double value) {
  char buf[64];
  // to_chars never consults the locale, so the point is always '.'.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  (void)ec;
  return std::string(buf, end);
}

}  // namespace brigades
