// The fourth page of the form, "Оценка решения": how good the solve's plan
// is (per brigade its load, shortage, excess and penalty; the plan's
// penalty, the lower bound and the verdict), and "Улучшить решение", which
// searches for a better plan from the one shown, shows it with its changed
// brigades marked, and offers to write it to the report.
#pragma once

#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

#include "model/problem.h"
#include "output/assessment.h"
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

  // Shows the assessment of the solve's plan, BestAssign of `p`, and enables
  // "Улучшить решение". An instance beyond exact assessment leaves the page
  // empty with the reason in its text. REQUIRES: `p` holds a solved plan.
  void ShowSolution(const TProblem& p);

  // Empties the page and disables "Улучшить решение": the data it assessed is gone.
  void Clear();

  // "Улучшить решение": runs the exact search from the plan shown on the
  // record's instance, with the progress dialog; shows the plan it ends with
  // and, when that plan differs, asks whether to write it to "result.txt".
  void Button4Click();

  // How long the search runs before its progress dialog appears, and at most.
  void SetProgressDelay(std::chrono::milliseconds delay) { progress_delay_ = delay; }
  void SetTimeLimit(double seconds) { time_limit_seconds_ = seconds; }

 private:
  void ShowTable(const Table& table);
  void ShowTexts(const std::vector<std::string>& lines);
  void OfferReport(const Improvement& improvement);

  FileSystem& files_;
  StringGridWidget* StringGrid4 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* Label4 = nullptr;
  std::vector<int> plan_;  // the plan shown, the start of the next search
  std::chrono::milliseconds progress_delay_{500};
  double time_limit_seconds_ = 30;
};

}  // namespace brigades::ui
