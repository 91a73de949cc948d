#include "ui/spin_edit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace brigades::ui {

SpinEdit::SpinEdit(int min_value, int max_value, int value, QWidget* parent)
    : QAbstractSpinBox(parent), min_value_(min_value), max_value_(max_value) {
  setKeyboardTracking(false);
  setAccelerated(false);
  SetText(QString::number(value));
}

QString SpinEdit::Text() const { return lineEdit()->text(); }

void SpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

int SpinEdit::CheckedValue() const {
  static const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
  const QString text = Text();
  if (!kWholeNumber.match(text).hasMatch()) return min_value_;
  bool in_range = false;
  const qlonglong value = text.toLongLong(&in_range);
  // A number too long for 64 bits is far beyond either bound; its sign says which.
  if (!in_range) return text.startsWith(QLatin1Char('-')) ? min_value_ : max_value_;
  return static_cast<int>(std::clamp<qlonglong>(value, min_value_, max_value_));
}

void SpinEdit::stepBy(int steps) {
  const qlonglong stepped = static_cast<qlonglong>(CheckedValue()) + steps;
  SetText(QString::number(std::clamp<qlonglong>(stepped, min_value_, max_value_)));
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
