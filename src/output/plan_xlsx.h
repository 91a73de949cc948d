// A plan as a spreadsheet workbook (.xlsx) for a planner who goes on working
// with it: the result table, the assessment per brigade and the plan's
// figures, each on a sheet of its own. Figures are numbers a spreadsheet can
// add up, task lists are text, every sheet's header row is bold and stays in
// place while the rows scroll, and the columns are as wide as their texts.
#pragma once

#include <iosfwd>
#include <string>

#include "output/plan.h"

namespace brigades {

// The sheets of the workbook, in their order.
enum class PlanSheet {
  kResult,      // «Распределение»: number, working time, tasks, total time
  kAssessment,  // «Оценка решения»: load, share, shortage, excess, penalty per brigade
  kFigures,     // «Итог»: the plan's penalty, dispersion, lower bound and verdict
};

// The names of the sheets, as a spreadsheet shows them on their tabs.
const char* PlanSheetName(PlanSheet sheet);

// Writes the workbook of `plan` to `out`, opening at `shown`. An unjudged
// plan leaves the bound and the verdict out. Returns an empty text when the
// workbook is written, else why not, in Russian.
std::string WritePlanXlsx(const Plan& plan, std::ostream& out,
                          PlanSheet shown = PlanSheet::kResult);

}  // namespace brigades
