/*
 * Answers whatever modal is active each time the zero-interval timer fires. A message box is
 * recorded into boxes, passed to on_box, then its chosen button is clicked. A progress dialog is
 * recorded once while it stays up, and its cancel button is clicked when cancel_progress is set.
 */
#include "modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace brigades::testing {

ModalAnswerer::ModalAnswerer() {
  // A zero interval fires on every pass of whichever event loop runs, the
  // window's wait for a solve included.
  QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
  timer_.start(0);
}

void ModalAnswerer::Answer() {
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    const QList<QAbstractButton*> buttons = box->buttons();
    // The record is pushed before on_box runs and before the click, so the callback sees a box
    // that is still up and boxes.back() is the box being answered.
    boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                     static_cast<int>(buttons.size()), box->detailedText().toStdString()});
    if (on_box) on_box(boxes.back());
    if (QAbstractButton* button = Choice(*box)) button->click();
  } else if (auto* dialog = qobject_cast<QProgressDialog*>(modal)) {
    AnswerProgress(*dialog);
  }
}

QAbstractButton* ModalAnswerer::Choice(QMessageBox& box) const {
  const QList<QAbstractButton*> buttons = box.buttons();
  // The first button is the fallback, so a box with neither role still gets answered; the last
  // button with the wanted role wins. With answer_no set and buttons Yes and No, No has NoRole and
  // is returned.
  QAbstractButton* choice = buttons.isEmpty() ? nullptr : buttons.front();
  for (QAbstractButton* button : buttons) {
    const QMessageBox::ButtonRole role = box.buttonRole(button);
    if (role == (answer_no ? QMessageBox::NoRole : QMessageBox::YesRole)) choice = button;
  }
  return choice;
}

void ModalAnswerer::AnswerProgress(QProgressDialog& dialog) {
  auto* cancel = dialog.findChild<QPushButton*>();
  // A dialog stays active across many timer passes, so comparing against last_progress_ records it
  // only on the first pass. Being a QPointer, last_progress_ turns null once that dialog is
  // deleted.
  if (last_progress_ != &dialog) {
    last_progress_ = &dialog;
    auto* label = dialog.findChild<QLabel*>();
    progress_dialogs.push_back({label ? label->text().toStdString() : std::string(),
                                cancel ? cancel->text().toStdString() : std::string()});
  }
  if (cancel_progress && cancel) cancel->click();
}

}  // namespace brigades::testing
