#include "output/assessment.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "output/results.h"
#include "platform/convert.h"

namespace brigades {
namespace {

// The texts of a figure to one decimal, from its tenths: "79,8", "0,4".
std::string TenthsText(std::int64_t tenths, std::string_view decimal_separator) {
  return IntToStr(tenths / 10) + std::string(decimal_separator) + IntToStr(tenths % 10);
}

std::string ShareText(const assess::BrigadeFigures& row, std::string_view decimal_separator) {
  const std::int64_t tenths =
      std::llround(static_cast<double>(row.load) * 1000.0 / static_cast<double>(row.time));
  return TenthsText(tenths, decimal_separator);
}

// The charged units; the exact shortage beside them when the charge dropped
// its fraction. Shortages below the band are whole fifths of a unit, so one
// decimal shows them exactly.
std::string ShortageText(const assess::BrigadeFigures& row, std::string_view decimal_separator) {
  const std::int64_t tenths = std::llround(row.exact_shortage * 10.0);
  std::string text = IntToStr(row.shortage);
  if (tenths != row.shortage * 10) text += " (" + TenthsText(tenths, decimal_separator) + ")";
  return text;
}

std::vector<std::string> AssessmentHeader(bool compared) {
  std::vector<std::string> header{"№ бригады",  "Время работы", "Загрузка", "Загрузка, %",
                                  "Недостаток", "Избыток",      "Штраф"};
  if (compared) header.emplace_back("Изменена");
  return header;
}

std::string ReasonText(assess::BoundReason reason) {
  switch (reason) {
    case assess::BoundReason::kNothing:
      break;
    case assess::BoundReason::kTotalShortage:
      return "заданий в сумме меньше, чем нужно, чтобы загрузить каждую бригаду на 80 % её "
             "времени";
    case assess::BoundReason::kReachableLoads:
    case assess::BoundReason::kShortageRelaxation:
      return "из этих заданий не набрать 80 % времени некоторых бригад без перегрузки";
    case assess::BoundReason::kTotalExcess:
      return "задания в сумме длиннее общего времени работы бригад";
    case assess::BoundReason::kOversizedTasks:
      return "есть задания длиннее времени работы любой бригады";
    case assess::BoundReason::kTaskCount:
      return "заданий слишком много, чтобы разместить их без перегрузки";
    case assess::BoundReason::kNoPacking:
      return "задания не разложить по бригадам так, чтобы ни одна не была перегружена";
    case assess::BoundReason::kPackingSearch:
    case assess::BoundReason::kPackingRelaxation:
    case assess::BoundReason::kShortageAtExcess:
      break;
  }
  return "";
}

// The bound, and why no plan can do better when it is above 0.
std::string BoundText(const assess::LowerBound& bound) {
  const std::string of_plans = bound.pinned ? " при закреплённых заданиях" : "";
  std::string reason = ReasonText(bound.reason);
  if (bound.reason == assess::BoundReason::kPackingSearch ||
      bound.reason == assess::BoundReason::kPackingRelaxation ||
      bound.reason == assess::BoundReason::kShortageAtExcess ||
      (bound.reason == assess::BoundReason::kNoPacking && bound.excess > 1)) {
    // "не менее 1 единицы", "не менее 21 единицы", "не менее 30 единиц".
    const bool one = bound.excess % 10 == 1 && bound.excess % 100 != 11;
    reason = "задания нельзя разместить без переработки: не менее " + IntToStr(bound.excess) +
             (one ? " единицы" : " единиц");
    if (bound.reason == assess::BoundReason::kShortageAtExcess) {
      reason += ", и при такой переработке не набрать 80 % времени некоторых бригад";
    }
  }
  if (bound.cut_short) {
    reason += std::string(reason.empty() ? "" : "; ") +
              "поиск размещения заданий не завершён, оценка может быть выше";
  }
  return "Нижняя оценка штрафа" + of_plans + " = " + IntToStr(bound.value) +
         (reason.empty() ? "" : ": " + reason) + ".";
}

std::string VerdictText(const assess::Verdict& verdict, bool bound_reached) {
  if (!verdict.optimal) return "Разрыв до нижней оценки: " + IntToStr(verdict.gap);
  if (verdict.pinned) {
    if (bound_reached) return "Решение оптимально при закреплённых заданиях";
    return "Решение оптимально при закреплённых заданиях: перебор доказал, что меньшего штрафа "
           "при них не бывает";
  }
  if (bound_reached) return "Решение оптимально";
  return "Решение оптимально: перебор доказал, что меньшего штрафа не бывает";
}

// Pins listed in a line of the assessment, at most; a longer list ends in "…".
constexpr std::size_t kListedPins = 10;

// "Закреплённые задания (задание - бригада): 3 - 1, 5 - 2." and, for a plan
// that breaks a pin, which one and what the bound is of then.
std::string PinsText(const Plan& plan) {
  std::string list;
  std::size_t count = 0;
  std::size_t broken = plan.pins.size();
  for (std::size_t t = 0; t < plan.pins.size(); ++t) {
    if (plan.pins[t] < 0) continue;
    if (++count <= kListedPins) {
      list += (list.empty() ? "" : ", ") + IntToStr(static_cast<std::int64_t>(t) + 1) + " - " +
              IntToStr(plan.pins[t] + 1);
    }
    if (plan.assign[t] != plan.pins[t] && broken == plan.pins.size()) broken = t;
  }
  if (count == 0) return "";
  if (count > kListedPins) list += ", … (всего " + IntToStr(static_cast<std::int64_t>(count)) + ")";
  std::string text = "Закреплённые задания (задание - бригада): " + list + ".";
  if (broken < plan.pins.size()) {
    text += " Решение их не сохраняет (задание " + IntToStr(static_cast<std::int64_t>(broken) + 1) +
            " не в бригаде " + IntToStr(plan.pins[broken] + 1) + "): оценка дана для всех решений.";
  }
  return text;
}

std::string PenaltyText(std::int64_t penalty, double dispersion,
                        std::string_view decimal_separator) {
  return "Штраф решения (сумма штрафов бригад) = " + IntToStr(penalty) +
         ". Дисперсия = " + CutDecimals(FloatToStr(dispersion, decimal_separator), 5);
}

std::string ListOfBrigades(const std::vector<int>& brigades) {
  std::string list;
  for (int b : brigades) list += (list.empty() ? "" : ", ") + IntToStr(b + 1);
  return list;
}

std::string StopText(assess::StopReason stop) {
  switch (stop) {
    case assess::StopReason::kProved:
      break;
    case assess::StopReason::kTimeLimit:
      return " Поиск остановлен: истекло отведённое время.";
    case assess::StopReason::kWorkLimit:
      return " Поиск остановлен: исчерпан предел шагов.";
    case assess::StopReason::kCancelled:
      return " Поиск прерван.";
  }
  return "";
}

std::string OutcomeText(const Plan& plan) {
  std::string text;
  if (plan.penalty < plan.start_penalty) {
    text = "Найдено лучшее решение: штраф снижен с " + IntToStr(plan.start_penalty) + " до " +
           IntToStr(plan.penalty) + ".";
  } else if (plan.dispersion < plan.start_dispersion) {
    text = "Штраф прежний (" + IntToStr(plan.penalty) + "), дисперсия снижена.";
  } else {
    text = "Лучшего решения не найдено.";
  }
  if (!plan.changed_brigades.empty()) {
    text += " Изменены бригады: " + ListOfBrigades(plan.changed_brigades) + ".";
  }
  return text + StopText(plan.stop);
}

// The summary box of a solve shows the search's running total, which adds
// untruncated shortages; the plan's own penalty sums the charged ones.
std::string TrackedText(const Plan& plan, std::string_view decimal_separator) {
  if (!plan.TrackedPenaltyDiffers()) return "";
  return "Итог поиска «Сумма штрафов = " +
         CutDecimals(FloatToStr(plan.tracked_penalty, decimal_separator), 2) +
         "» — это сумма, которую вёл поиск; собственный штраф решения — " + IntToStr(plan.penalty) +
         ", он указан здесь.";
}

std::vector<std::string> BrigadeCells(const Plan& plan, std::size_t b,
                                      std::string_view decimal_separator) {
  const assess::BrigadeFigures& row = plan.brigades[b];
  return {IntToStr(static_cast<std::int64_t>(b) + 1),
          IntToStr(row.time),
          IntToStr(row.load),
          ShareText(row, decimal_separator),
          ShortageText(row, decimal_separator),
          IntToStr(row.excess),
          IntToStr(row.penalty)};
}

}  // namespace

std::vector<std::string> Assessment::Lines() const {
  std::vector<std::string> lines;
  for (const std::string* text :
       {&penalty_text, &bound_text, &verdict_text, &pins_text, &tracked_text, &outcome_text}) {
    if (!text->empty()) lines.push_back(*text);
  }
  return lines;
}

Assessment DescribePlan(const Plan& plan, std::string_view decimal_separator) {
  const bool compared = plan.origin == PlanOrigin::kImprove;
  std::vector<bool> changed(plan.brigades.size(), false);
  for (int b : plan.changed_brigades) changed[static_cast<std::size_t>(b)] = true;
  Assessment a;
  a.table.push_back(AssessmentHeader(compared));
  for (std::size_t b = 0; b < plan.brigades.size(); ++b) {
    std::vector<std::string> cells = BrigadeCells(plan, b, decimal_separator);
    if (compared) cells.emplace_back(changed[b] ? "да" : "");
    a.table.push_back(std::move(cells));
  }
  a.penalty_text = PenaltyText(plan.penalty, plan.dispersion, decimal_separator);
  if (plan.judgement) {
    a.bound_text = BoundText(plan.judgement->bound);
    a.verdict_text =
        VerdictText(plan.judgement->verdict, plan.penalty <= plan.judgement->bound.value);
  }
  a.pins_text = PinsText(plan);
  a.tracked_text = TrackedText(plan, decimal_separator);
  if (compared) a.outcome_text = OutcomeText(plan);
  return a;
}

std::string ImproveFiguresText(const assess::ImproveStatus& status) {
  return "лучший штраф " + IntToStr(status.best_penalty) + ", нижняя оценка " +
         IntToStr(status.bound);
}

}  // namespace brigades
