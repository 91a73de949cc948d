// The program's one window, the form: a page with the input tables, the
// brigade-count spin edit and the generate and read buttons; a page with the
// result table and the solve button; a page with the chart; a page with the
// assessment of the plan found (ui/assessment_page.h). It implements the
// window operations the commands use. The plans of the session live in its
// plan document (ui/plan_document.h): the result table, the chart, the
// assessment page and the plan window draw the document's current plan.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "model/problem.h"
#include "model/random.h"
#include "output/plan.h"
#include "platform/files.h"
#include "platform/window.h"
#include "solver/find_solution.h"

class QCloseEvent;
class QCoreApplication;
class QDragEnterEvent;
class QDropEvent;
class QPushButton;
class QTabWidget;
class QTranslator;

namespace brigades::ui {
class AssessmentPage;
class BarChart;
class ChartWindow;
class PlanDocument;
class PlanWindow;
class SpinEdit;
class StringGridWidget;

// The font of the form and its boxes: a sans font with Cyrillic glyphs, 11
// pixels high (8 points at 96 dots per inch).
QFont FormFont();

// Installs Qt's own Russian texts for its menus and dialog buttons, whatever
// the user's language, from `folder` (by default the translations folder of
// the Qt installation). Returns the installed translator, owned by `app`, or
// nullptr, changing nothing, when the file is not there.
QTranslator* LoadQtTranslations(QCoreApplication& app);
QTranslator* LoadQtTranslations(QCoreApplication& app, const QString& folder);

// The error box: the message of an error that ended a command or the start-up,
// with an error icon and an OK button; `details`, when not empty, say where
// and why, shown on request.
void ShowErrorBox(QWidget* parent, const QString& text, const QString& details = QString());
}  // namespace brigades::ui

class Tfr : public QWidget, public brigades::MainWindow {
  Q_OBJECT

 public:
  // Builds every control and runs FormCreate.
  explicit Tfr(QWidget* parent = nullptr);
  ~Tfr() override;

  brigades::StringGrid& BrigadeGrid() override;
  brigades::StringGrid& TaskGrid() override;
  brigades::StringGrid& ResultGrid() override;
  std::string SpinEditText() const override;
  void SetSpinEditText(const std::string& text) override;
  bool SolveEnabled() const override;
  void SetSolveEnabled(bool enabled) override;
  using brigades::MainWindow::MessageBox;
  void MessageBox(const std::string& text, const std::string& caption,
                  const std::string& details) override;
  void Close() override;
  brigades::ChartSeries& Series(int index) override;

  // How long a solve runs before its progress dialog appears.
  void SetProgressDelay(std::chrono::milliseconds delay);
  // The search a solve runs on its worker thread: FindSolution by default.
  using Search = std::function<brigades::SolveStatus(brigades::TProblem&, brigades::Random&,
                                                     const brigades::SearchProgress&)>;
  void SetSearch(Search search) { search_ = std::move(search); }
  // Where "Сгенерировать" takes its seed: by default the clock.
  void SetSeedSource(std::function<std::uint32_t()> source) { seed_source_ = std::move(source); }

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void FormCreate();

  // The data folder is the current folder: "Прочитать данные" reads there,
  // and the report is written there. Makes `folder` the data folder and shows
  // it in the title; reads its input files when either of them is there.
  // Returns false, with a message, when the folder cannot be entered.
  bool OpenDataFolder(const QString& folder);
  // Ctrl+O, «Открыть папку с данными…»: the folder dialog (object name
  // DataFolderDialog), then OpenDataFolder.
  void ChooseDataFolder();
  // The chart of page 3 in a window of its own (F1 for the help, too).
  brigades::ui::ChartWindow* OpenChartWindow();
  void ShowHelp();
  // «План…»: the plans of the session in a window of their own.
  brigades::ui::PlanWindow* OpenPlanWindow();
  brigades::ui::PlanDocument& Document() { return *document_; }
  // Closing with a current plan that "result.txt" does not hold asks whether
  // to write it; false when the planner chose to stay.
  bool ConfirmClose();

 protected:
  // A folder, or workers.txt and jobs.txt, dropped on the window are read.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Remembers where the window stood, for the next start.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The actions beyond the form's own commands: table actions, the data
  // folder, the chart window, the help, the remembered position.
  void CreateDeskActions();
  void CreateControls();
  void CreateInputPage();
  void CreateResultPage();
  void CreateChartPage();
  // Runs the search of a solve on a worker thread and waits for it, the
  // window repainting but taking no input (see RunWithProgress). The worker
  // searches a copy of the record and of the generator, which take the
  // place of `p` and `random` on this thread once it has ended. A search
  // the user stopped counts as cancelled even if its last start had already
  // ended. Rethrows the search's exceptions here, on the window's thread.
  // `interrupted`: the wait was cut short by the application quitting.
  brigades::SolveStatus SearchOffThread(brigades::TProblem& p, brigades::Random& random,
                                        bool& interrupted);
  // A solve the user stopped: says so, and no page shows a plan.
  void ShowSearchCancelled();
  // Runs one command; an error that ends it is shown in the error box. A
  // cancelled solve is no error. Nothing the command did is undone.
  void RunCommand(const std::function<void()>& command);
  // The document's views that the form holds: the result table and the chart
  // follow the current plan, the title marks one that "result.txt" does not hold.
  void ConnectDocument();
  void CreatePlanActions();
  void ShowCurrentPlan();
  void ShowSavedMark();

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  brigades::ui::StringGridWidget* StringGrid1 = nullptr;
  QPushButton* Button1 = nullptr;
  brigades::ui::StringGridWidget* StringGrid3 = nullptr;
  brigades::ui::BarChart* Chart1 = nullptr;
  brigades::ui::StringGridWidget* StringGrid2 = nullptr;
  brigades::ui::SpinEdit* CSpinEdit1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  brigades::ui::AssessmentPage* TabSheet4 = nullptr;

  QPointer<brigades::ui::ChartWindow> chart_window_;
  QPointer<brigades::ui::PlanWindow> plan_window_;
  brigades::DiskFileSystem files_;
  brigades::ui::PlanDocument* document_ = nullptr;
  // The solve draws its own plan; the document need not draw it again.
  bool solve_drew_plan_ = false;
  brigades::Random random_;  // the program's one generator
  std::function<std::uint32_t()> seed_source_ = brigades::ClockSeed;
  std::chrono::milliseconds progress_delay_{500};
  Search search_ = [](brigades::TProblem& p, brigades::Random& random,
                      const brigades::SearchProgress& progress) {
    return brigades::FindSolution(p, random, progress);
  };
};
