// The read command: "workers.txt" (brigade working times) and "jobs.txt"
// (task durations), each a count followed by that many whole numbers, one
// separator (a space or a line break) between neighbours.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/problem.h"
#include "platform/files.h"
#include "platform/window.h"

namespace brigades {

inline constexpr char kBrigadeFileName[] = "workers.txt";
inline constexpr char kTaskFileName[] = "jobs.txt";

struct ParsedList {
  int count = 0;   // the declared count
  int values = 0;  // how many values followed it
};

// Parses a joined text that has passed the character test: the count, then
// values separated by exactly one space, each handed to `on_value` the moment
// it is converted. Throws EConvertError for an empty token or a number above
// 2147483647.
ParsedList ParseNumberList(const std::string& joined, const std::function<void(int)>& on_value);

// Each reader reads its file through `files`; on a bad file it shows its
// message ("Информация"), disables "Найти решение" and returns. Conversion
// errors escape as EConvertError.
void ReadBrigades(TProblem& p, MainWindow& window, FileSystem& files);
void ReadTasks(TProblem& p, MainWindow& window, FileSystem& files);

// "Прочитать данные": enables "Найти решение", then ReadBrigades, ReadTasks.
void Button3Click(TProblem& p, MainWindow& window, FileSystem& files);

// Writes `values` in the input-file form: the count on the first line, the
// values on the second separated by single spaces, a final line feed.
void WriteInstanceFile(std::ostream& out, const std::vector<int>& values);

}  // namespace brigades
