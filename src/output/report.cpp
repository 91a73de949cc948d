#include "output/report.h"

#include <cstddef>
#include <ostream>

#include "platform/convert.h"

namespace brigades {
namespace {

constexpr char kUnmapped = '?';

// One decoded character: its code point and how many bytes it took; a byte
// that starts no valid sequence decodes as itself with `valid` false.
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 1;
  bool valid = false;
};

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

CodePoint DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t length = SequenceLength(lead);
  if (length == 0 || pos + length > text.size()) return {};
  if (length == 1) return {lead, 1, true};
  static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t value = lead & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {};
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms would smuggle ASCII past the check.
  if (value < kSmallest[length]) return {};
  return {value, length, true};
}

char ToCp1251(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= U'А' && c <= U'я') return static_cast<char>(0xC0 + (c - U'А'));
  if (c == U'Ё') return static_cast<char>(0xA8);
  if (c == U'ё') return static_cast<char>(0xB8);
  if (c == U'№') return static_cast<char>(0xB9);
  return kUnmapped;
}

// Writes one line and, unless it is the last, its CR LF. Nothing is flushed:
// the report goes to a temporary file that takes the old one's place only
// when complete, so a line reaching the disk early would serve no reader, and
// the stream's buffer hands the file large blocks instead of single lines.
// Returns whether the stream still stands.
bool WriteLine(std::ostream& out, const std::string& utf8, bool last) {
  out << Utf8ToCp1251(utf8);
  if (!last) out << "\r\n";
  return static_cast<bool>(out);
}

std::string TaskLine(std::size_t task, int brigade) {
  return IntToStr(static_cast<std::int64_t>(task) + 1) + " - " + IntToStr(brigade + 1);
}

}  // namespace

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const CodePoint c = DecodeUtf8(text, pos);
    out.push_back(c.valid ? ToCp1251(c.value) : kUnmapped);
    pos += c.length;
  }
  return out;
}

ReportData ReportDataOf(const Plan& plan) {
  return ReportData{plan.shortage_coef, plan.excess_coef, plan.assign, plan.dispersion};
}

Status WriteReport(const ReportData& data, std::ostream& out) {
  const Status failed(Status::Code::kWriteFailed, kReportFileName);
  if (!WriteLine(out, "Штраф за недостаток - " + IntToStr(data.shortage_coef), false) ||
      !WriteLine(out, "Штраф за избыток - " + IntToStr(data.excess_coef), false)) {
    return failed;
  }
  for (std::size_t task = 0; task < data.assign.size(); ++task) {
    if (!WriteLine(out, TaskLine(task, data.assign[task]), false)) return failed;
  }
  if (!WriteLine(out, "Дисперсия = " + FormatGeneral6(data.dispersion), true) || !out.flush()) {
    return failed;
  }
  return {};
}

Status WriteReport(const ReportData& data, FileSystem& files) {
  const NewFile report{kReportFileName,
                       [&data](std::ostream& out) { return WriteReport(data, out).Ok(); }};
  return ReplaceFile(files, report).status;
}

}  // namespace brigades
