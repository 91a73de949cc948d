#include "ui/plan_extensions.h"

#include <sstream>

#include "output/report.h"
#include "output/results.h"
#include "output/table_text.h"

namespace brigades::ui {
namespace {

// The plan in the report's format and bytes, as "result.txt" holds it.
std::string ReportBytes(const Plan& plan, const Instance&) {
  std::ostringstream out;
  WriteReport(ReportDataOf(plan), out);
  return out.str();
}

// Page 2's table of the plan as a CSV file for a spreadsheet.
std::string ResultTableCsv(const Plan& plan, const Instance&) {
  return CsvText(ResultTableOf(plan), {2});
}

}  // namespace

const std::vector<PlanView>& PlanViews() {
  static const std::vector<PlanView> views;
  return views;
}

const std::vector<PlanExport>& PlanExports() {
  static const std::vector<PlanExport> exports = {
      {QStringLiteral("Решение в формате отчёта (*.txt)"), QStringLiteral("txt"), ReportBytes},
      {QStringLiteral("Таблица распределения CSV (*.csv)"), QStringLiteral("csv"), ResultTableCsv},
  };
  return exports;
}

}  // namespace brigades::ui
