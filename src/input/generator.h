// The generate command: a random instance for the number of brigades in the
// spin edit, built around a hidden assignment that loads every brigade to at
// least trunc(0.8 * time) and below its full time.
#pragma once

#include "model/problem.h"
#include "platform/window.h"

namespace brigades {

// Reads BrigadeCount; seeds the generator; writes BrigadeTime (200 .. 399),
// TaskTime (40 .. 199, 1 to 8 tasks per brigade, in brigade order), TaskCount,
// Load (the hidden loads) and SqDev (zeros).
void GenerateInstance(TProblem& p);

// Shows BrigadeTime and TaskTime in the brigade and task grids under their
// headers and cuts the result grid to its header row.
void FillInputTables(const TProblem& p, MainWindow& window);

// The command: N from the spin edit (StrToInt, EConvertError before anything
// changed), reset, GenerateInstance, Load <- N zeros, FillInputTables.
void GenerateData(TProblem& p, MainWindow& window);

// "Сгенерировать": enables "Найти решение", then GenerateData.
void Button2Click(TProblem& p, MainWindow& window);

}  // namespace brigades
