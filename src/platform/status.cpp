#include "platform/status.h"

#include <cerrno>
#include <cstring>

#include "platform/convert.h"

namespace brigades {
namespace {

struct ErrorText {
  int error_number;
  const char* read;   // for a file being read
  const char* write;  // for a file being written; nullptr: as read
};

// The errors a file operation meets in practice. EAGAIN and EWOULDBLOCK
// may be one number: only the first entry of a number counts.
constexpr ErrorText kErrorTexts[] = {
    {ENOENT, "нет такого файла", "нет такой папки"},
    {ENOTDIR, "часть пути не является папкой", nullptr},
    {EISDIR, "это папка", nullptr},
    {EACCES, "нет прав на чтение", "нет прав на запись"},
    {EPERM, "нет прав на чтение", "нет прав на запись"},
    {EROFS, "файловая система только для чтения", nullptr},
    {ENOSPC, "нет места на диске", nullptr},
    {EDQUOT, "превышена дисковая квота", nullptr},
    {EFBIG, "файл слишком велик", nullptr},
    {EIO, "ошибка ввода-вывода", nullptr},
    {ENAMETOOLONG, "слишком длинное имя файла", nullptr},
    {ELOOP, "слишком много символических ссылок", nullptr},
    {EMFILE, "открыто слишком много файлов", nullptr},
    {ENFILE, "открыто слишком много файлов", nullptr},
    {ENOMEM, "недостаточно памяти", nullptr},
    {ETXTBSY, "файл занят", nullptr},
    {EBUSY, "файл занят", nullptr},
    {EAGAIN, "файл временно недоступен", nullptr},
    {EEXIST, "файл уже существует", nullptr},
    {EXDEV, "файлы на разных файловых системах", nullptr},
    {ENXIO, "нет такого устройства", nullptr},
    {ENODEV, "нет такого устройства", nullptr},
    {EINVAL, "недопустимое имя или операция", nullptr},
    {EINTR, "операция прервана", nullptr},
};

}  // namespace

std::string SystemErrorText(int error_number, Status::Access access) {
  for (const ErrorText& text : kErrorTexts) {
    if (text.error_number != error_number) continue;
    const bool write = access == Status::Access::kWrite && text.write != nullptr;
    return write ? text.write : text.read;
  }
  return "системная ошибка " + IntToStr(error_number);
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

Status& Status::WithSystemError(int error_number, Access access) {
  error_number_ = error_number;
  reason_ = SystemErrorText(error_number, access);
  return *this;
}

Status& Status::At(int line, int position) {
  line_ = line;
  position_ = position;
  return *this;
}

Status& Status::WithValue(std::string value) {
  value_ = std::move(value);
  return *this;
}

Status& Status::WithReason(std::string reason) {
  reason_ = std::move(reason);
  return *this;
}

Status& Status::WithMessage(std::string message) {
  message_ = std::move(message);
  return *this;
}

Status Status::As(Code code, std::string file) const {
  Status status = *this;
  status.code_ = code;
  status.file_ = std::move(file);
  return status;
}

std::string Status::Where() const {
  std::string where = file_.empty() ? std::string() : Quoted(file_);
  if (line_ > 0) {
    if (!where.empty()) where += ", ";
    where += "строка " + IntToStr(line_);
    if (position_ > 0) where += ", позиция " + IntToStr(position_);
  }
  return where;
}

std::string Status::Details() const {
  std::string details;
  const auto add = [&details](const std::string& line) {
    if (!details.empty()) details += '\n';
    details += line;
  };
  if (!file_.empty()) add("Файл: " + Quoted(file_));
  if (line_ > 0) {
    add(position_ > 0 ? "Строка " + IntToStr(line_) + ", позиция " + IntToStr(position_)
                      : "Строка " + IntToStr(line_));
  }
  if (!value_.empty()) add("Значение: " + value_);
  if (!reason_.empty()) add("Причина: " + reason_);
  return details;
}

std::string Status::Why() const {
  if (reason_.empty()) return value_.empty() ? std::string() : "Значение: " + value_;
  return value_.empty() ? "Причина: " + reason_ : "Значение: " + value_ + "; " + reason_;
}

std::string Status::ToString() const {
  std::string text = Where();
  if (!message_.empty()) {
    if (!text.empty()) text += ": ";
    text += message_;
    // A conversion's message ends without a full stop.
    if (const char last = message_.back(); last != '!' && last != '.') text += '.';
  }
  if (const std::string why = Why(); !why.empty()) {
    if (!text.empty()) text += ' ';
    text += why + '.';
  }
  return text;
}

}  // namespace brigades
