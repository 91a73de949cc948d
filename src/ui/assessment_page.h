// The fourth page of the form, "Оценка решения": how good the window's
// current plan is (per brigade its load, shortage, excess and penalty; the
// plan's penalty, the lower bound and the verdict), and "Улучшить решение",
// which searches for a better plan from it, shows that plan with its changed
// brigades marked, and offers to write it to the report. Only a plan the
// planner accepts, and whose report is written, becomes the current plan
// (the form is told, and redraws its other pages); otherwise the page goes
// back to the current plan and says that the better one was not taken.
#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/instance.h"
#include "output/assessment.h"
#include "output/plan.h"
#include "platform/files.h"

class QLabel;
class QPushButton;

namespace brigades::ui {

class StringGridWidget;

class AssessmentPage : public QWidget {
  Q_OBJECT

 public:
  // `files` is where the report goes; it must outlive the page.
  AssessmentPage(FileSystem& files, QWidget* parent = nullptr);

  // Shows the assessment of `plan`, the current plan of `instance`, and
  // enables "Улучшить решение". An instance beyond exact assessment leaves
  // the page empty with the reason in its text.
  void ShowPlan(const Plan& plan, Instance instance);

  // Empties the page and disables "Улучшить решение": the data it assessed is gone.
  void Clear();

  // The plan the page assesses, judged; nullptr while it shows none.
  const Plan* CurrentPlan() const { return current_ ? &*current_ : nullptr; }

  // "Улучшить решение": runs the exact search from the current plan on a
  // worker thread, on copies of the plan and the instance, with the progress
  // dialog; shows the plan it ends with and, when that plan differs, asks
  // whether to write it to "result.txt".
  void Button4Click();

  // Told of an improved plan that the planner accepted and that is now in
  // "result.txt": the window's new current plan.
  void SetOnAccepted(std::function<void(const Plan&)> on_accepted) {
    on_accepted_ = std::move(on_accepted);
  }

  // How long the search runs before its progress dialog appears, and at most.
  void SetProgressDelay(std::chrono::milliseconds delay) { progress_delay_ = delay; }
  void SetTimeLimit(double seconds) { time_limit_seconds_ = seconds; }

 private:
  void ShowTable(const Table& table);
  void ShowTexts(const std::vector<std::string>& lines);
  // The current plan's assessment, then `more_lines`.
  void ShowCurrent(const std::vector<std::string>& more_lines = {});
  bool OfferReport(const Plan& improved);

  FileSystem& files_;
  StringGridWidget* StringGrid4 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* Label4 = nullptr;
  std::optional<Plan> current_;  // judged; the start of the next search
  Instance instance_;            // of the current plan
  std::function<void(const Plan&)> on_accepted_;
  std::chrono::milliseconds progress_delay_{500};
  double time_limit_seconds_ = 30;
};

}  // namespace brigades::ui
