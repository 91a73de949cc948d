#include "ui/solve_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <utility>

namespace brigades::ui {
namespace {

// How often the window gets to repaint and the bar to move, at most.
constexpr qint64 kUpdateIntervalMs = 50;

}  // namespace

SolveProgress::SolveProgress(QWidget* parent, std::chrono::milliseconds delay)
    : SolveProgress(parent, delay, QStringLiteral("Поиск решения"),
                    QStringLiteral("Поиск решения…")) {}

SolveProgress::SolveProgress(QWidget* parent, std::chrono::milliseconds delay, QString title,
                             QString label)
    : parent_(parent), delay_(delay), title_(std::move(title)), label_(std::move(label)) {
  clock_.start();
}

SolveProgress::~SolveProgress() = default;

SearchProgress SolveProgress::Callback() {
  return [this](int starts_done, int starts_total) { return Report(starts_done, starts_total); };
}

bool SolveProgress::Report(int starts_done, int starts_total) {
  const qint64 now = clock_.elapsed();
  if (!dialog_) {
    if (now >= delay_.count()) {
      ShowDialog(starts_total);
    } else {
      // No dialog yet to block the window, so no input may reach it: no
      // other command can start while this one runs.
      if (now - last_update_ms_ >= kUpdateIntervalMs) {
        last_update_ms_ = now;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
      return true;
    }
  }
  if (now - last_update_ms_ >= kUpdateIntervalMs || starts_done >= starts_total) {
    last_update_ms_ = now;
    dialog_->setMaximum(starts_total);
    dialog_->setValue(starts_done);
  }
  // The dialog is modal, so only its own button gets the user's input.
  QCoreApplication::processEvents();
  const bool go_on = !dialog_->wasCanceled();
  if (starts_done >= starts_total) dialog_->hide();
  return go_on;
}

void SolveProgress::ShowDialog(int starts_total) {
  dialog_ =
      std::make_unique<QProgressDialog>(label_, QStringLiteral("Отмена"), 0, starts_total, parent_);
  dialog_->setWindowTitle(title_);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setMinimumDuration(0);
  dialog_->setValue(0);
  dialog_->show();
  last_update_ms_ = clock_.elapsed();
  QCoreApplication::processEvents();
}

}  // namespace brigades::ui
