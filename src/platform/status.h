// The one value that tells how an operation on a file ended: ok, or what
// failed, in which file, where in it, on which value and why. The file layer
// fills in the system's reason, the readers the line, the position and the
// value, and the front ends show it: the window in a box's details, the
// command line on standard error.
#pragma once

#include <string>
#include <utility>

namespace brigades {

class Status {
 public:
  enum class Code {
    kOk,
    // Reading an input file.
    kNotOpened,      // the file cannot be opened for reading
    kEmptyFile,      // nothing to read, or the first line is empty
    kBadCharacter,   // a character besides digits, spaces and line breaks
    kNotANumber,     // a token that is no whole number in range
    kCountMismatch,  // the count differs from the number of values
    // Replacing a file whole.
    kNotCreated,   // the file cannot be written in place
    kWriteFailed,  // writing, making durable or closing the new file failed
    kNotRenamed,   // the new file could not take the old one's place
    kNotRestored,  // as kNotRenamed, and an earlier file could not be put back
  };

  // What a failed system call was doing: the same error number reads
  // differently for a file being read and one being written.
  enum class Access { kRead, kWrite };

  Status() = default;  // ok
  Status(Code code, std::string file) : code_(code), file_(std::move(file)) {}

  // The reason of a failed system call, from its error number.
  Status& WithSystemError(int error_number, Access access);
  // Line and position in the line, both from 1; a line alone when position is 0.
  Status& At(int line, int position);
  // The offending value as it should be shown, quotes included.
  Status& WithValue(std::string value);
  Status& WithReason(std::string reason);
  // The headline: the text of the message box that tells of the failure.
  Status& WithMessage(std::string message);
  // This failure's reason (and all else) as the failure `code` of `file`:
  // what a lower call found, told of the file the caller works on.
  Status As(Code code, std::string file) const;

  bool Ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& Message() const { return message_; }
  const std::string& File() const { return file_; }
  int Line() const { return line_; }          // 0: not known
  int Position() const { return position_; }  // 0: not known
  const std::string& Value() const { return value_; }
  const std::string& Reason() const { return reason_; }
  int ErrorNumber() const { return error_number_; }  // 0: no system call failed

  // «jobs.txt», строка 3, позиция 5
  std::string Where() const;
  // Where, the value and the reason, one to a line, for a box's details;
  // empty when there is nothing to tell.
  std::string Details() const;
  // The value and the reason in a sentence, without a final full stop:
  // "Значение: «a»; в файле допустимы только…", or "Причина: нет такого
  // файла" without a value; empty without either.
  std::string Why() const;
  // One line: where, the headline, then why.
  std::string ToString() const;

 private:
  Code code_ = Code::kOk;
  std::string message_;
  std::string file_;
  int line_ = 0;
  int position_ = 0;
  std::string value_;
  std::string reason_;
  int error_number_ = 0;
};

// The system's error text, in Russian, for an error number (errno) of a call
// that read or wrote a file: "нет такого файла", "нет прав на чтение",
// "это папка", … A number without a text of its own is named by its number.
std::string SystemErrorText(int error_number, Status::Access access);

// `text` in «» quotes.
std::string Quoted(const std::string& text);

}  // namespace brigades
