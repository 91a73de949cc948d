#include "ui/run_with_progress.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <optional>
#include <thread>

namespace brigades::ui {

WorkProgress::WorkProgress(std::function<void()> on_report) : on_report_(std::move(on_report)) {}

bool WorkProgress::Report(int done, int total) const {
  share_.store((static_cast<std::uint64_t>(static_cast<std::uint32_t>(total)) << 32) |
               static_cast<std::uint32_t>(done));
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
  // Of reports racing on several threads only the one that moves the next
  // call time on makes the call.
  std::int64_t next = next_call_ns_.load();
  if (now >= next && next_call_ns_.compare_exchange_strong(
                         next, now + std::chrono::nanoseconds(kReportInterval).count())) {
    if (on_report_) on_report_();
  }
  return !StopRequested();
}

void WorkProgress::SetNote(const std::string& note) const {
  const std::lock_guard<std::mutex> lock(note_mutex_);
  note_ = note;
}

std::string WorkProgress::Note() const {
  const std::lock_guard<std::mutex> lock(note_mutex_);
  return note_;
}

WorkProgress::Share WorkProgress::Latest() const {
  const std::uint64_t share = share_.load();
  return {static_cast<int>(static_cast<std::uint32_t>(share)),
          static_cast<int>(static_cast<std::uint32_t>(share >> 32))};
}

namespace detail {
namespace {

constexpr int kDialogMinWidth = 300;
constexpr std::chrono::seconds kTickInterval{1};

// One run of a piece of work: the worker thread, the waits of the window's
// thread and the dialog. Lives on the window's thread; the worker reaches it
// only through queued calls, which die with it. The calls go by name, so that
// Qt alone makes and frees what carries them across the threads.
class WorkRun : public QObject {
  Q_OBJECT

 public:
  WorkRun(QWidget* parent, const ProgressTexts& texts, std::chrono::milliseconds delay);
  ~WorkRun() override;
  WorkRun(const WorkRun&) = delete;
  WorkRun& operator=(const WorkRun&) = delete;

  // Rethrows the work's failure.
  WorkEnd Run(const std::function<void(const WorkProgress&)>& work);

 private:
  void Start(const std::function<void(const WorkProgress&)>& work);
  // Runs a local event loop with `flags` until the work has ended or, when
  // `limit` is set, it has passed; returns false when the loop was ended
  // from outside (the application quitting).
  bool Wait(QEventLoop::ProcessEventsFlags flags, std::optional<std::chrono::milliseconds> limit);
  // Waits under the dialog until the work has ended or the user has
  // cancelled; returns false as Wait does.
  bool WaitUnderDialog();
  void ShowDialog();
  // The user asked the work to stop: the wait under the dialog ends.
  void Cancel();
  Q_INVOKABLE void ShowProgress();
  Q_INVOKABLE void OnFinished();
  void StopAndJoin();

  QPointer<QWidget> parent_;
  ProgressTexts texts_;
  std::chrono::milliseconds delay_;
  WorkProgress progress_;
  std::chrono::steady_clock::time_point started_;
  QTimer ticks_;  // refreshes the dialog between reports
  std::thread worker_;
  std::exception_ptr failure_;  // written by the worker before it posts OnFinished
  bool finished_ = false;       // the window's thread has seen the worker's end
  bool cancelled_ = false;
  QEventLoop* loop_ = nullptr;  // the wait running now
  QPointer<QProgressDialog> dialog_;
  QProgressBar* bar_ = nullptr;  // owned by the dialog
};

WorkRun::WorkRun(QWidget* parent, const ProgressTexts& texts, std::chrono::milliseconds delay)
    : parent_(parent), texts_(texts), delay_(delay), progress_([this] {
        QMetaObject::invokeMethod(this, "ShowProgress", Qt::QueuedConnection);
      }) {}

WorkRun::~WorkRun() {
  StopAndJoin();
  delete dialog_.data();
}

WorkEnd WorkRun::Run(const std::function<void(const WorkProgress&)>& work) {
  // Without a delay the dialog is up before the work can end, so the user
  // always gets the chance to press "Отмена".
  if (delay_.count() <= 0) ShowDialog();
  Start(work);
  bool waited = dialog_ != nullptr || Wait(QEventLoop::ExcludeUserInputEvents, delay_);
  if (waited && !finished_) {
    if (dialog_ == nullptr) ShowDialog();
    waited = WaitUnderDialog();
  }
  // Once "Отмена" has hidden the dialog the work may still need a moment to
  // stop; the window still takes no input meanwhile.
  if (waited && !finished_) waited = Wait(QEventLoop::ExcludeUserInputEvents, std::nullopt);
  if (!waited) cancelled_ = true;
  StopAndJoin();
  ticks_.stop();
  if (dialog_ != nullptr) dialog_->hide();
  if (failure_) std::rethrow_exception(failure_);
  return {cancelled_, !waited};
}

void WorkRun::Start(const std::function<void(const WorkProgress&)>& work) {
  started_ = std::chrono::steady_clock::now();
  worker_ = std::thread([this, work] {
    try {
      work(progress_);
    } catch (...) {
      failure_ = std::current_exception();
    }
    QMetaObject::invokeMethod(this, "OnFinished", Qt::QueuedConnection);
  });
}

bool WorkRun::Wait(QEventLoop::ProcessEventsFlags flags,
                   std::optional<std::chrono::milliseconds> limit) {
  if (finished_) return true;
  QEventLoop loop;
  bool ended_here = false;
  QTimer timer;
  if (limit) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      ended_here = true;
      loop.quit();
    });
    timer.start(*limit);
  }
  loop_ = &loop;
  const int code = loop.exec(flags);
  loop_ = nullptr;
  // OnFinished and the dialog quit the loop with 1; anything else came from outside.
  return ended_here || code == 1;
}

bool WorkRun::WaitUnderDialog() {
  if (cancelled_) return true;
  return Wait(QEventLoop::AllEvents, std::nullopt);
}

void WorkRun::Cancel() {
  cancelled_ = true;
  progress_.RequestStop();
  if (loop_ != nullptr) loop_->exit(1);
}

void WorkRun::ShowDialog() {
  dialog_ = new QProgressDialog(texts_.label, QStringLiteral("Отмена"), 0, 0, parent_.data());
  dialog_->setWindowTitle(texts_.title);
  // Wide enough for the title between the frame's buttons.
  dialog_->setMinimumWidth(kDialogMinWidth);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  // The bar is set directly: QProgressDialog::setValue on a modal dialog
  // would pump the event loop from inside our own handlers.
  bar_ = new QProgressBar(dialog_.data());
  dialog_->setBar(bar_);
  // "Отмена", Escape and the close box all end the dialog: each is a cancel.
  QObject::connect(dialog_.data(), &QProgressDialog::canceled, this, [this] { Cancel(); });
  QObject::connect(dialog_.data(), &QDialog::finished, this, [this] { Cancel(); });
  ShowProgress();
  dialog_->show();
  if (texts_.describe) {
    QObject::connect(&ticks_, &QTimer::timeout, this, [this] { ShowProgress(); });
    ticks_.start(kTickInterval);
  }
}

void WorkRun::ShowProgress() {
  if (dialog_ == nullptr) return;
  const WorkProgress::Share share = progress_.Latest();
  bar_->setRange(0, share.total);
  bar_->setValue(share.done);
  QString label = texts_.label;
  if (texts_.describe && share.total > 0) {
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    label += QLatin1Char('\n') +
             QString::fromStdString(texts_.describe(share.done, share.total, elapsed));
  }
  const std::string note = progress_.Note();
  if (!note.empty()) label += QLatin1Char('\n') + QString::fromStdString(note);
  if (dialog_->labelText() != label) dialog_->setLabelText(label);
}

void WorkRun::OnFinished() {
  finished_ = true;
  if (loop_ != nullptr) loop_->exit(1);
}

void WorkRun::StopAndJoin() {
  if (!worker_.joinable()) return;
  if (!finished_) progress_.RequestStop();
  worker_.join();
}

}  // namespace

WorkEnd RunOnWorker(QWidget* parent, const ProgressTexts& texts, std::chrono::milliseconds delay,
                    const std::function<void(const WorkProgress&)>& work) {
  WorkRun run(parent, texts, delay);
  return run.Run(work);
}

}  // namespace detail
}  // namespace brigades::ui

#include "run_with_progress.moc"
