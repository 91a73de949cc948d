// The brigade-count spin edit: an edit box with up and down arrows. The arrows,
// the Up and Down keys and the wheel step the value by 1 and never move it
// away from its bounds; a typed text is checked when the field loses the
// focus; a text the program writes is shown as it is.
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <optional>

namespace brigades::ui {

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  // REQUIRES: min_value <= value <= max_value.
  SpinEdit(int min_value, int max_value, int value, QWidget* parent);

  QString Text() const;
  void SetText(const QString& text);

  // The text as a number: a whole number, blanks around it allowed, outside
  // the bounds gives the nearer bound; any other text the lower bound.
  int CheckedValue() const;

  // One step from the number shown: inside the bounds it stays inside them;
  // a number the program wrote outside them moves towards them, never away.
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The text as a whole number, blanks around it allowed; nothing when it is
  // not one or does not fit 64 bits.
  std::optional<qlonglong> Number() const;

  int min_value_;
  int max_value_;
};

}  // namespace brigades::ui
