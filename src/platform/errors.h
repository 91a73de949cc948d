// Errors raised by the platform layer and the commands.
//
// Expected failures are reported by the commands in message boxes; these
// exceptions stand for the unexpected ones. A front end that runs a command
// catches them and shows what() (UTF-8, Russian) in its error box, with the
// error's Status as the box's details when it concerns a file; nothing the
// command changed before the error is rolled back.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/status.h"

namespace brigades {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  Exception(const std::string& message, Status where)
      : std::runtime_error(message), where_(std::move(where)) {}

  // The file, the place in it, the value and the reason; ok when the error
  // concerns no file.
  const Status& Where() const { return where_; }

 private:
  Status where_;
};

// A text that is not a number in range (StrToInt, StrToFloat).
class EConvertError : public Exception {
  using Exception::Exception;
};

// A floating-point division by zero.
class EZeroDivide : public Exception {
  using Exception::Exception;
};

// Data whose totals exceed what the arithmetic of the search holds exactly.
class EOverflow : public Exception {
  using Exception::Exception;
};

// A string grid refusing a setting.
class EInvalidGridOperation : public Exception {
  using Exception::Exception;
};

// A broken invariant of the program itself: a state its own reasoning rules
// out. Raised instead of going on with an index that points nowhere.
class EInternalError : public Exception {
  using Exception::Exception;
};

}  // namespace brigades
