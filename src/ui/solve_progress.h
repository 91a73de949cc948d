// Keeps the window alive during a long solve: once the search has run for a
// while, a modal dialog shows the share of starts done and offers "Отмена".
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <memory>

#include "solver/find_solution.h"

class QProgressDialog;
class QWidget;

namespace brigades::ui {

class SolveProgress {
 public:
  // The dialog appears once `delay` has passed since construction.
  SolveProgress(QWidget* parent, std::chrono::milliseconds delay);
  // The same for another search, with the dialog's title and text.
  SolveProgress(QWidget* parent, std::chrono::milliseconds delay, QString title, QString label);
  ~SolveProgress();
  SolveProgress(const SolveProgress&) = delete;
  SolveProgress& operator=(const SolveProgress&) = delete;

  // Hands the search a callback bound to this object, which must outlive the search.
  SearchProgress Callback();

  // Returns false once the user has cancelled.
  bool Report(int starts_done, int starts_total);

  bool DialogShown() const { return dialog_ != nullptr; }

 private:
  void ShowDialog(int starts_total);

  QWidget* parent_;
  std::chrono::milliseconds delay_;
  QString title_;
  QString label_;
  QElapsedTimer clock_;
  qint64 last_update_ms_ = 0;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace brigades::ui
