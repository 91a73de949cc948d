// "pins.txt" beside the input files: the tasks the planner pinned to a
// brigade, one line "задание - бригада" per pin with numbers counted from 1,
// as the report lists the tasks of a plan ("3 - 2"). Windows-1251 (the lines
// hold digits, spaces and the dash only), CR LF line ends when written, LF or
// CR LF when read. No file means no pins.
//
// A line that does not fit the data is not applied and gets a message naming
// the file and the line: a line that is not two numbers around a dash, a
// character other than a digit, a space, a tab or the dash, a number out of
// range, a task pinned on an earlier line. Empty lines are skipped.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/files.h"

namespace brigades {

inline constexpr char kPinsFileName[] = "pins.txt";

struct PinsRead {
  bool found = false;                 // the file was there and could be opened
  std::vector<int> pins;              // per task: its brigade (0-based), or -1 when free
  std::vector<std::string> messages;  // per line not applied: "«pins.txt», строка 3: …"
  std::size_t pinned = 0;             // pins applied
  bool Fits() const { return messages.empty(); }
};

// At most this many messages are kept; a last one counts the rest.
inline constexpr std::size_t kMostPinMessages = 20;

// Reads pins of an instance of `brigades` brigades and `tasks` tasks from
// `in`; `file_name` names the file in the messages. Reads as the bytes
// stream in, keeping at most a few hundred characters of a line.
PinsRead ParsePins(std::istream& in, int brigades, int tasks, const std::string& file_name);

// ParsePins of the file `name` through `files`. A missing file: no pins and
// not found, no message. A file that cannot be opened (a folder in its
// place): a message.
PinsRead ReadPinsFile(FileSystem& files, const std::string& name, int brigades, int tasks);

// The lines of `pins` (-1: free) in task order, each ended by CR LF.
void WritePins(std::ostream& out, const std::vector<int>& pins);

// Replaces the file `name` with the lines of `pins`, whole or not at all.
ReplaceResult WritePinsFile(FileSystem& files, const std::string& name,
                            const std::vector<int>& pins);

}  // namespace brigades
