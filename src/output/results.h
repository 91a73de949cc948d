// The solve command as the user sees it: search, result table and chart,
// summary box, report file.
#pragma once

#include <string>
#include <string_view>

#include "model/problem.h"
#include "platform/files.h"
#include "platform/window.h"
#include "solver/find_solution.h"

namespace brigades {

enum class SolveOutcome {
  kSolved,            // results shown and the report written
  kReportNotWritten,  // results shown, the report failed (the user was told)
  kUnsolvable,        // the message shown and the window closed
  kNoData,            // no brigades or tasks: told, nothing else changed
};

// "Найти решение". Exceptions of FindSolution (EZeroDivide, EOverflow, EAbort)
// escape with "Найти решение" left as it stood.
SolveOutcome Button1Click(TProblem& p, MainWindow& window, FileSystem& files,
                          const SearchProgress& progress = {});

// Fills the result grid and both chart series from BestAssign.
void ShowResults(const TProblem& p, MainWindow& window);

// Keeps at most n characters after the first ","; a scientific text keeps its
// exponent part ("1,23456E-5").
std::string CutDecimals(const std::string& text, int n);

// "Сумма штрафов = <penalty>. Дисперсия = <dispersion>".
std::string SummaryText(const TProblem& p, std::string_view decimal_separator);

}  // namespace brigades
