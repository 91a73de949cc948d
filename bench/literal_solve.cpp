// The literal search as a whole program, the yardstick for timing the solve
// command: reads "workers.txt" and "jobs.txt" from the current directory
// (well-formed files, as the generate command writes them), solves with the
// search of the tests that evaluates every candidate on one thread, and
// prints the best penalty and dispersion, then per brigade its number and
// its tasks as the result table lists them, so that its output can be set
// beside the solve command's. Not installed.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "model/problem.h"
#include "reference_search.h"

namespace {

// A count, then that many whole numbers; false on anything else.
bool ReadList(const char* name, std::vector<int>& values) {
  std::ifstream in(name);
  int count = 0;
  if (!(in >> count) || count < 0) return false;
  values.resize(static_cast<std::size_t>(count));
  for (int& value : values) {
    if (!(in >> value)) return false;
  }
  return true;
}

}  // namespace

int main() {
  brigades::TProblem p;
  if (!ReadList("workers.txt", p.BrigadeTime) || !ReadList("jobs.txt", p.TaskTime) ||
      p.BrigadeTime.empty() || p.TaskTime.empty()) {
    std::cerr << "Ошибка чтения workers.txt или jobs.txt\n";
    return 1;
  }
  p.BrigadeCount = static_cast<int>(p.BrigadeTime.size());
  p.TaskCount = static_cast<int>(p.TaskTime.size());
  p.Load.assign(p.BrigadeTime.size(), 0);
  p.SqDev.assign(p.BrigadeTime.size(), 0.0);
  brigades::Random random;  // the state at program start, as the first solve of a run
  if (brigades::reference::ReferenceFindSolution(p, random) != brigades::SolveStatus::kSolved) {
    std::cout << "Невозможно решить такую задачу!\n";
    return 2;
  }
  std::printf("%.17g %.17g\n", p.BestPenalty, p.BestDispersion);
  std::vector<std::string> tasks(p.BrigadeTime.size());
  for (int t = 0; t < p.TaskCount; ++t) {
    std::string& list = tasks[static_cast<std::size_t>(p.BestAssign[static_cast<std::size_t>(t)])];
    if (!list.empty()) list += ',';
    list += std::to_string(t + 1);
  }
  for (std::size_t b = 0; b < tasks.size(); ++b) std::printf("%zu\t%s\n", b + 1, tasks[b].c_str());
  return 0;
}
