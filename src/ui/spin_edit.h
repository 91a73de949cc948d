// The brigade-count spin edit: an edit box with up and down arrows. The arrows,
// the Up and Down keys and the wheel step the value by 1 within its bounds; a
// typed text is checked when the field loses the focus; a text the program
// writes is shown as it is.
#pragma once

#include <QAbstractSpinBox>
#include <QString>

namespace brigades::ui {

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  // REQUIRES: min_value <= value <= max_value.
  SpinEdit(int min_value, int max_value, int value, QWidget* parent);

  QString Text() const;
  void SetText(const QString& text);

  // The text as a number: a whole number outside the bounds gives the nearer
  // bound, any other text the lower bound.
  int CheckedValue() const;

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int min_value_;
  int max_value_;
};

}  // namespace brigades::ui
