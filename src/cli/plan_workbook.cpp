/*
 * Writes a plan as a workbook file and turns a failed write into an exit status, with a readable
 * reason on standard error.
 */
#include "cli/plan_workbook.h"

#include <cstddef>
#include <ostream>
#include <stdexcept>

#include "cli/cli.h"
#include "cli/console_text.h"
#include "cli/flag_value.h"

namespace brigades::cli {
namespace {

// Maps the replace result's code to a reason text and adds the status's own reason in parentheses.
// kOk gives an empty string.
std::string WhyNotReplaced(const ReplaceResult& result) {
  std::string why;
  switch (result.status.code()) {
    case Status::Code::kOk:
      return why;
    case Status::Code::kNotCreated:
      why = "на этом месте нельзя создать файл";
      break;
    case Status::Code::kWriteFailed:
      why = "запись не удалась, прежний файл не тронут";
      break;
    default:
      why = "новый файл не удалось поставить на место прежнего";
      break;
  }
  if (!result.status.Reason().empty()) why += " (" + result.status.Reason() + ")";
  return why;
}

}  // namespace

std::optional<std::string> TakeWorkbookArg(std::vector<std::string>& args, std::string& reason) {
  return TakeFlagValue(args, {kXlsxFlag, "после --xlsx нужно имя файла FILE", true}, reason);
}

// A plan already judged comes back unchanged. If judging throws invalid_argument, the copy is
// returned unjudged instead of failing.
Plan JudgedWherePossible(Plan plan, const Instance& instance) {
  if (plan.judgement) return plan;
  try {
    JudgePlan(plan, instance);
  } catch (const std::invalid_argument&) {
    // Beyond exact assessment: the workbook goes without the bound.
  }
  return plan;
}

int WritePlanWorkbook(const WorkbookTarget& target, const Plan& plan, PlanSheet shown,
                      std::ostream& err, int status) {
  std::string failure;
  const auto write = [&](std::ostream& out) {
    // Keeps the writer's own message, which is printed in preference to the replace status below.
    failure = WritePlanXlsx(plan, out, shown);
    return failure.empty();
  };
  const ReplaceResult result = ReplaceFile(target.files, NewFile{target.path, write});
  if (result.Replaced()) return status;
  if (failure.empty()) failure = WhyNotReplaced(result);
  PrintLine(err, "Не удалось записать файл «" + target.path + "»: " + failure + ".");
  // An earlier nonzero status is kept, so a failed workbook never hides it.
  return status == kExitDone ? kExitFailed : status;
}

}  // namespace brigades::cli
