// The read command: "workers.txt" (brigade working times) and "jobs.txt"
// (task durations), each a count followed by that many whole numbers, one
// separator (a space or a line break) between neighbours.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "model/problem.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/status.h"
#include "platform/window.h"

namespace brigades {

inline constexpr char kBrigadeFileName[] = "workers.txt";
inline constexpr char kTaskFileName[] = "jobs.txt";

struct ParsedList {
  int count = 0;            // the declared count
  std::int64_t values = 0;  // how many values followed it
};

// Parses a joined text that has passed the character test: the count, then
// values separated by exactly one space, each handed to `on_value` the moment
// it is converted. Throws EConvertError for an empty token or a number above
// 2147483647. The readers parse the same way as their file streams in.
ParsedList ParseNumberList(const std::string& joined, const std::function<void(int)>& on_value);

// What the read command did: one status per file, in the order read. A file
// that was read is ok; one whose reader stopped has the text of the box shown
// as its message, and says where and why.
struct ReadResult {
  std::vector<Status> files;
  // Both files read: the record holds a new instance.
  bool Accepted() const;
};

// A value of an input file that is not a number in range: the conversion's
// message, with the file, the line, the position, the token and the reason
// in Where(), and the files read before it.
class EFileConvertError : public EConvertError {
 public:
  EFileConvertError(const std::string& message, Status where)
      : EConvertError(message, std::move(where)) {}
  const std::vector<Status>& EarlierFiles() const { return earlier_; }
  void SetEarlierFiles(std::vector<Status> files) { earlier_ = std::move(files); }

 private:
  std::vector<Status> earlier_;
};

// Each reader reads its file through `files`; on a bad file it shows its
// message ("Информация", with where and why as the box's details), disables
// "Найти решение" and returns the status it told. Conversion errors escape
// as EFileConvertError. A reader reads its file once, as it streams in, and
// keeps nothing of its text: besides the record's lists it holds the values
// (4 bytes each) and one token's first characters.
Status ReadBrigades(TProblem& p, MainWindow& window, FileSystem& files);
Status ReadTasks(TProblem& p, MainWindow& window, FileSystem& files);

// "Прочитать данные": enables "Найти решение", then ReadBrigades, ReadTasks.
ReadResult ReadInputFiles(TProblem& p, MainWindow& window, FileSystem& files);

// Writes `values` in the input-file form: the count on the first line, the
// values on the second separated by single spaces, a final line feed.
void WriteInstanceFile(std::ostream& out, const std::vector<int>& values);

}  // namespace brigades
