#include "ui/spin_edit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace brigades::ui {

SpinEdit::SpinEdit(int min_value, int max_value, int value, QWidget* parent)
    : QAbstractSpinBox(parent), min_value_(min_value), max_value_(max_value) {
  setKeyboardTracking(false);
  setAccelerated(false);
  SetText(QString::number(value));
}

QString SpinEdit::Text() const { return lineEdit()->text(); }

void SpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

std::optional<qlonglong> SpinEdit::Number() const {
  static const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
  const QString text = Text().trimmed();
  if (!kWholeNumber.match(text).hasMatch()) return std::nullopt;
  bool in_range = false;
  const qlonglong value = text.toLongLong(&in_range);
  if (!in_range) return std::nullopt;
  return value;
}

int SpinEdit::CheckedValue() const {
  if (const std::optional<qlonglong> value = Number()) {
    return static_cast<int>(std::clamp<qlonglong>(*value, min_value_, max_value_));
  }
  // A whole number too long for 64 bits is far beyond either bound; its sign
  // says which. Any other text counts as the lower bound.
  static const QRegularExpression kLongNumber(QStringLiteral("^[+]?[0-9]+$"));
  return kLongNumber.match(Text().trimmed()).hasMatch() ? max_value_ : min_value_;
}

void SpinEdit::stepBy(int steps) {
  // Beyond 32 bits a number counts as its nearer bound, which keeps the sum
  // below safe.
  const std::optional<qlonglong> shown = Number();
  const bool usable = shown && *shown >= INT_MIN && *shown <= INT_MAX;
  const qlonglong from = usable ? *shown : CheckedValue();
  const qlonglong stepped = from + steps;
  // The nearer bound limits a step that would leave the range; a value already
  // outside it may only come closer.
  const qlonglong low = std::min<qlonglong>(min_value_, std::max(from, stepped));
  const qlonglong high = std::max<qlonglong>(max_value_, std::min(from, stepped));
  SetText(QString::number(std::clamp(stepped, low, high)));
  selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

// Only a move of the focus inside the application leaves the field; switching
// to another window or opening a popup keeps the text as typed.
void SpinEdit::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    const QString checked = QString::number(CheckedValue());
    if (Text() != checked) SetText(checked);
  }
  QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace brigades::ui
