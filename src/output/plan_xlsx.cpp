#include "output/plan_xlsx.h"

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>
#include <vector>

#include "output/assessment.h"
#include "output/results.h"
#include "platform/convert.h"

namespace brigades {
namespace {

// How a cell is written: text, or a number shown whole, to one decimal or as
// precisely as the spreadsheet shows a number by default.
enum class CellKind { kText, kWhole, kTenths, kGeneral };

struct Cell {
  CellKind kind = CellKind::kText;
  double number = 0;
  std::string text;
};

Cell Text(std::string text) { return {CellKind::kText, 0, std::move(text)}; }
Cell Whole(std::int64_t value) { return {CellKind::kWhole, static_cast<double>(value), {}}; }
Cell Tenths(double value) { return {CellKind::kTenths, value, {}}; }
Cell General(double value) { return {CellKind::kGeneral, value, {}}; }

using Row = std::vector<Cell>;

struct Sheet {
  PlanSheet which;
  std::vector<std::string> header;
  std::vector<Row> rows;
};

// Characters a spreadsheet shows for the cell, as a measure of its column's width.
std::size_t ShownLength(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::kText:
      // UTF-8: every byte but the continuation bytes starts a character.
      return static_cast<std::size_t>(std::count_if(cell.text.begin(), cell.text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
    case CellKind::kWhole:
      return IntToStr(static_cast<std::int64_t>(cell.number)).size();
    case CellKind::kTenths:
      return IntToStr(static_cast<std::int64_t>(cell.number)).size() + 2;
    case CellKind::kGeneral:
      return 11;  // the default format's width for a number with a fraction
  }
  return 0;
}

// Excel's column width counts characters of its default font; a little room
// on either side, and a limit so that a long explanation stays on screen.
double ColumnWidth(std::size_t characters) {
  constexpr double kLeast = 6;
  constexpr double kMost = 100;
  return std::clamp(static_cast<double>(characters) * 1.1 + 2, kLeast, kMost);
}

Sheet ResultSheet(const Plan& plan) {
  const Table table = ResultTableOf(plan);
  Sheet sheet{PlanSheet::kResult, table.front(), {}};
  for (std::size_t b = 0; b < plan.brigades.size(); ++b) {
    const assess::BrigadeFigures& row = plan.brigades[b];
    sheet.rows.push_back({Whole(static_cast<std::int64_t>(b) + 1), Whole(row.time),
                          Text(table[b + 1][2]), Whole(row.load)});
  }
  return sheet;
}

Sheet AssessmentSheet(const Plan& plan) {
  const bool compared = plan.origin == PlanOrigin::kImprove;
  Sheet sheet{PlanSheet::kAssessment,
              {"№ бригады", "Время работы", "Загрузка", "Загрузка, %", "Недостаток",
               "Недостаток без округления", "Избыток", "Штраф"},
              {}};
  if (compared) sheet.header.emplace_back("Изменена");
  std::vector<bool> changed(plan.brigades.size(), false);
  for (int b : plan.changed_brigades) changed[static_cast<std::size_t>(b)] = true;
  for (std::size_t b = 0; b < plan.brigades.size(); ++b) {
    const assess::BrigadeFigures& row = plan.brigades[b];
    Row cells{Whole(static_cast<std::int64_t>(b) + 1),
              Whole(row.time),
              Whole(row.load),
              Tenths(static_cast<double>(row.load) * 100.0 / static_cast<double>(row.time)),
              Whole(row.shortage),
              Tenths(row.exact_shortage),
              Whole(row.excess),
              Whole(row.penalty)};
    if (compared) cells.push_back(Text(changed[b] ? "да" : ""));
    sheet.rows.push_back(std::move(cells));
  }
  return sheet;
}

// The figures with what they mean; the texts are those of the assessment page.
Sheet FiguresSheet(const Plan& plan) {
  const Assessment texts = DescribePlan(plan, ",");
  Sheet sheet{PlanSheet::kFigures, {"Показатель", "Значение", "Пояснение"}, {}};
  sheet.rows.push_back({Text("Штраф решения"), Whole(plan.penalty), Text("сумма штрафов бригад")});
  sheet.rows.push_back({Text("Дисперсия"), General(plan.dispersion),
                        Text("дисперсия загрузки бригад в долях их времени работы")});
  if (plan.judgement) {
    sheet.rows.push_back(
        {Text("Нижняя оценка штрафа"), Whole(plan.judgement->bound.value), Text(texts.bound_text)});
    sheet.rows.push_back({Text("Разрыв до нижней оценки"), Whole(plan.judgement->verdict.gap),
                          Text(texts.verdict_text)});
  }
  if (plan.TrackedPenaltyDiffers()) {
    sheet.rows.push_back({Text("Сумма штрафов по итогу поиска"), General(plan.tracked_penalty),
                          Text(texts.tracked_text)});
  }
  if (!texts.outcome_text.empty()) {
    sheet.rows.push_back({Text("Улучшение решения"), Text(""), Text(texts.outcome_text)});
  }
  return sheet;
}

struct Formats {
  lxw_format* header;
  lxw_format* tenths;
};

void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell,
               const Formats& formats) {
  switch (cell.kind) {
    case CellKind::kText:
      if (!cell.text.empty()) worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
      return;
    case CellKind::kTenths:
      worksheet_write_number(sheet, row, col, cell.number, formats.tenths);
      return;
    case CellKind::kWhole:
    case CellKind::kGeneral:
      worksheet_write_number(sheet, row, col, cell.number, nullptr);
      return;
  }
}

void AddSheet(lxw_workbook* book, const Sheet& sheet, const Formats& formats, bool shown) {
  lxw_worksheet* out = workbook_add_worksheet(book, PlanSheetName(sheet.which));
  std::vector<std::size_t> widths(sheet.header.size(), 0);
  for (std::size_t col = 0; col < sheet.header.size(); ++col) {
    const auto c = static_cast<lxw_col_t>(col);
    worksheet_write_string(out, 0, c, sheet.header[col].c_str(), formats.header);
    widths[col] = ShownLength(Text(sheet.header[col]));
  }
  for (std::size_t row = 0; row < sheet.rows.size(); ++row) {
    for (std::size_t col = 0; col < sheet.rows[row].size(); ++col) {
      const Cell& cell = sheet.rows[row][col];
      WriteCell(out, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(col), cell, formats);
      widths[col] = std::max(widths[col], ShownLength(cell));
    }
  }
  for (std::size_t col = 0; col < widths.size(); ++col) {
    const auto c = static_cast<lxw_col_t>(col);
    worksheet_set_column(out, c, c, ColumnWidth(widths[col]), nullptr);
  }
  worksheet_freeze_panes(out, 1, 0);
  if (shown) worksheet_activate(out);
}

// libxlsxwriter writes a workbook to a named file only; it is made in the
// temporary folder under a name no file has, and read back from there.
class ScratchFile {
 public:
  ScratchFile() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "brigades-XXXXXX.xlsx").string();
    if (error) pattern = "/tmp/brigades-XXXXXX.xlsx";
    const int fd = mkstemps(pattern.data(), 5);
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
  }
  ~ScratchFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const char* PlanSheetName(PlanSheet sheet) {
  switch (sheet) {
    case PlanSheet::kResult:
      return "Распределение";
    case PlanSheet::kAssessment:
      return "Оценка решения";
    case PlanSheet::kFigures:
      return "Итог";
  }
  return "";
}

std::string WritePlanXlsx(const Plan& plan, std::ostream& out, PlanSheet shown) {
  const ScratchFile scratch;
  if (scratch.Path().empty()) return "не удалось создать временный файл";
  lxw_workbook* book = workbook_new(scratch.Path().c_str());
  if (book == nullptr) return "не удалось начать книгу";
  Formats formats{workbook_add_format(book), workbook_add_format(book)};
  format_set_bold(formats.header);
  format_set_num_format(formats.tenths, "0.0");
  for (const Sheet& sheet : {ResultSheet(plan), AssessmentSheet(plan), FiguresSheet(plan)}) {
    AddSheet(book, sheet, formats, sheet.which == shown);
  }
  if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR) {
    return std::string("не удалось составить книгу (") + lxw_strerror(error) + ")";
  }
  std::ifstream bytes(scratch.Path(), std::ios::binary);
  out << bytes.rdbuf();
  if (!bytes || !out) return "запись не удалась";
  return "";
}

}  // namespace brigades
