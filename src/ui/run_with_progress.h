// Runs a long piece of work on a thread of its own while the window waits for
// it on the window's thread: the windows repaint but take no input, and once
// the work has run for a while a modal dialog shows its progress and offers
// "Отмена". The work never touches a widget; everything it reports reaches the
// window's thread through queued calls.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

class QWidget;

namespace brigades::ui {

// What the work sees of the dialog that waits for it. Every member may be
// called from any thread.
class WorkProgress {
 public:
  // `on_report` is called on the reporting thread for the first report and
  // then at most once per kReportInterval, so the window's thread is never
  // flooded however fast the work reports.
  explicit WorkProgress(std::function<void()> on_report);
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  static constexpr std::chrono::milliseconds kReportInterval{50};

  // Notes that `done` of `total` steps are finished; returns false once the
  // user has asked the work to stop.
  bool Report(int done, int total) const;

  // A line the dialog shows under its label from the next report on (the
  // best found so far, say); empty for none.
  void SetNote(const std::string& note) const;
  std::string Note() const;

  bool StopRequested() const { return stop_.load(); }
  void RequestStop() { stop_.store(true); }

  struct Share {
    int done = 0;
    int total = 0;
  };
  // The last report; {0, 0} before the first.
  Share Latest() const;

 private:
  std::function<void()> on_report_;
  mutable std::atomic<std::uint64_t> share_{0};        // total in the high half, done in the low
  mutable std::atomic<std::int64_t> next_call_ns_{0};  // steady clock, 0 before the first report
  std::atomic<bool> stop_{false};
  mutable std::mutex note_mutex_;
  mutable std::string note_;
};

// Words for a work's latest report: `done` of `total` steps (total >= 1)
// after `elapsed` since the work started.
using DescribeProgress =
    std::function<std::string(int done, int total, std::chrono::steady_clock::duration elapsed)>;

// The texts of the progress dialog; its button always reads "Отмена".
struct ProgressTexts {
  QString title;
  QString label;
  // A line under the label, refreshed with every report and every second, so
  // that the time elapsed runs on between reports; none when empty.
  DescribeProgress describe = {};
};

// How a wait for a work ended, beyond the work's own result.
struct WorkEnd {
  // The user pressed "Отмена" (or closed the dialog) before the work's result
  // was taken, possibly after the work had ended on its own; or the wait was
  // interrupted.
  bool cancelled = false;
  // The wait was cut short from outside (the application quitting), so no
  // event loop runs any more: nothing is left to tell the user.
  bool interrupted = false;
};

namespace detail {
// Runs `work` on a new thread and returns once it has ended. Rethrows what
// `work` threw.
WorkEnd RunOnWorker(QWidget* parent, const ProgressTexts& texts, std::chrono::milliseconds delay,
                    const std::function<void(const WorkProgress&)>& work);
}  // namespace detail

template <class Result>
struct WorkOutcome : WorkEnd {
  Result value;
};

// Runs `work(progress)` on a thread of its own and waits for it on the calling
// thread, the window's: for `delay` input to every window is held back while
// they repaint; then a dialog modal to the application, over `parent`, shows
// the share of steps done and "Отмена", which asks the work to stop through
// WorkProgress::Report. Never returns before the work has ended, also when
// the wait is cut short from outside (the application quitting): then the
// work is asked to stop and the run counts as cancelled.
// REQUIRES: called on the window's thread; `work` touches no widget and
// returns a value (not void). Rethrows, on the calling thread, what `work` threw.
template <class Work>
auto RunWithProgress(QWidget* parent, const ProgressTexts& texts, std::chrono::milliseconds delay,
                     Work&& work) -> WorkOutcome<std::invoke_result_t<Work&, const WorkProgress&>> {
  using Result = std::invoke_result_t<Work&, const WorkProgress&>;
  std::optional<Result> result;
  const WorkEnd end = detail::RunOnWorker(
      parent, texts, delay, [&](const WorkProgress& progress) { result.emplace(work(progress)); });
  return {end, std::move(*result)};
}

}  // namespace brigades::ui
