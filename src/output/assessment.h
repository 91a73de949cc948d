// How good a plan is, as the front ends show it: per brigade its load,
// share, shortage, excess and penalty; the plan's own penalty; the lower
// bound that no plan can beat with its reason; the verdict; for an improved
// plan what changed and how its search ended. Texts only: the figures are
// the plan's (output/plan.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assess/improve.h"
#include "output/plan.h"
#include "output/results.h"

namespace brigades {

// The assessment of one plan, every text to show.
struct Assessment {
  // The header row, then one row per brigade: number, working time, load,
  // load in % of the working time, shortage in units as charged (the exact
  // one in brackets when it has a fraction, "0 (0,4)"), excess, penalty;
  // for an improved plan a last column with "да" for the brigades whose
  // tasks changed.
  Table table;
  std::string penalty_text;  // "Штраф решения (сумма штрафов бригад) = 0. Дисперсия = …"
  std::string bound_text;  // "Нижняя оценка штрафа = N: <why>."; empty unless judged
  std::string
      verdict_text;  // "Решение оптимально" or "Разрыв до нижней оценки: N"; empty unless judged
  // A plan with pins: the pins, and whether the plan keeps them. Else empty.
  std::string pins_text;
  // When the summary's penalty is not the plan's own: which is which. Else empty.
  std::string tracked_text;
  std::string outcome_text;  // an improved plan: what changed and how the search ended

  // The texts under the table, in order, the empty ones left out.
  std::vector<std::string> Lines() const;
};

// The texts of `plan`, decimal fractions with `decimal_separator`.
Assessment DescribePlan(const Plan& plan, std::string_view decimal_separator);

// "лучший штраф 172013, нижняя оценка 170000": the figures of a search for
// a better plan under way, as the progress line and dialog show them.
std::string ImproveFiguresText(const assess::ImproveStatus& status);

}  // namespace brigades
