// Plays the user in front of the modal boxes a command opens: notes every
// message box and presses its button, and presses "Отмена" on a progress
// dialog when told to.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace brigades::testing {

struct SeenBox {
  std::string caption;
  std::string text;
  QMessageBox::Icon icon;
  int buttons;
  std::string details;  // shown on request; empty when the box has none
};

struct SeenProgress {
  std::string label;
  std::string cancel_text;
};

class ModalAnswerer {
 public:
  ModalAnswerer();

  bool cancel_progress = true;
  // A question with "Нет" gets that answer; otherwise "Да", or the first button.
  bool answer_no = false;
  std::vector<SeenBox> boxes;
  // Called with every message box before it is answered, to look at the
  // window while the box is up.
  std::function<void(const SeenBox&)> on_box;
  std::vector<SeenProgress> progress_dialogs;

 private:
  void Answer();
  QAbstractButton* Choice(QMessageBox& box) const;
  void AnswerProgress(QProgressDialog& dialog);

  QTimer timer_;
  QPointer<QProgressDialog> last_progress_;
};

}  // namespace brigades::testing
