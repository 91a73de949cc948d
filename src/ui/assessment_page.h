// The fourth page of the form, "Оценка решения": how good the document's
// current plan is (per brigade its load, shortage, excess and penalty; the
// plan's penalty, the lower bound and the verdict), and "Улучшить решение",
// which searches for a better plan from it, shows that plan with its changed
// brigades marked, keeps it among the plans of the session and offers to
// make it the current plan and write it to the report. Only a plan the
// planner accepts, and whose report is written, becomes the current plan
// (every view redraws); otherwise the page goes back to the current plan and
// says that the better one was not taken.
#pragma once

#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "output/assessment.h"
#include "output/plan.h"

class QLabel;
class QPushButton;

namespace brigades::ui {

class PlanDocument;
class StringGridWidget;

class AssessmentPage : public QWidget {
  Q_OBJECT

 public:
  // Draws the current plan of `document`, which must outlive the page.
  explicit AssessmentPage(PlanDocument& document, QWidget* parent = nullptr);

  // "Улучшить решение": runs the exact search from the current plan on a
  // worker thread, on copies of the plan and the instance, with the progress
  // dialog; shows the plan it ends with and, when that plan differs, adds it
  // to the session's plans and asks whether to make it the current plan and
  // write it to "result.txt".
  void Button4Click();

  // How long the search runs before its progress dialog appears, and at most.
  void SetProgressDelay(std::chrono::milliseconds delay) { progress_delay_ = delay; }
  void SetTimeLimit(double seconds) { time_limit_seconds_ = seconds; }

 private:
  // The document's current plan, or an empty page when there is none.
  void Redraw();
  void Clear();
  void ShowTable(const Table& table);
  void ShowTexts(const std::vector<std::string>& lines);
  // The current plan's assessment, then `more_lines`.
  void ShowCurrent(const std::vector<std::string>& more_lines = {});
  // Whether the planner took the improved plan `index` and its report is written.
  bool OfferReport(int index);

  PlanDocument& document_;
  StringGridWidget* StringGrid4 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* Label4 = nullptr;
  std::chrono::milliseconds progress_delay_{500};
  double time_limit_seconds_ = 30;
};

}  // namespace brigades::ui
