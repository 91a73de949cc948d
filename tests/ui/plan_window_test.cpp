// The plan window «План…» and the plans of the session, driven as a user
// drives them: data read from files, solved, improved, a plan chosen, saved
// and opened; the modal boxes answered by ModalAnswerer.
#include "ui/plan_window.h"

#include <gtest/gtest.h>

#include <QBarSet>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QUndoView>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "output/plan.h"
#include "platform/convert.h"
#include "support/case_names.h"
#include "ui/bar_chart.h"
#include "ui/plan_document.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

// Three brigades of 80: penalties 14, 1200 and 2400 under the solve's plan.
const char kOverloadWorkers[] = "3\n80 80 80\n";
// Under the solve's plan each task is alone: 85 and 90 exceed 80 by 5 and 10, and at 240 per unit
// over, the brigades' total time 80·3, that gives 1200 and 2400.
const char kOverloadJobs[] = "3\n85 90 50\n";
// The exact search finds a plan of the same penalty and lower dispersion.
const char kShortWorkers[] = "2\n100 150\n";
// 59 goes to brigade 1 and 61 and 50 to brigade 2 (loads 59 and 111); the improved plan swaps the
// first two tasks, giving 61 and 109.
const char kShortJobs[] = "3\n61 59 50\n";

class PlanWindowTest : public FormFixture {
 protected:
  // Solves the short instance and declines the improved plan.
  void SolveAndDeclineTheImprovedPlan() {
    // With no delay and no cancelling, the improve's progress dialog is left to run the search
    // through to its result.
    form_->SetProgressDelay(std::chrono::milliseconds(0));
    answerer_.cancel_progress = false;
    // Answering "Нет" to the offer of the improved plan keeps it in the list as a second entry
    // without making it current.
    answerer_.answer_no = true;
    ReadAndSolve(kShortWorkers, kShortJobs);
    Click("TabSheet4", "Button4");
    // Later boxes get the default answer again.
    answerer_.answer_no = false;
  }
  static QByteArray ReadFileBytes(const char* name) {
    QFile file{QString::fromUtf8(name)};
    // A file that can't be opened reads as an empty array, so a missing file and an empty one
    // compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Column 3 of page 2, the chart's load bars, column 2 of page 4.
  std::vector<std::string> LoadsOnThePages() {
    // Each entry joins one brigade's load as seen on three views, "grid/chart/page4"; row 0 of the
    // grids is the header, so grid row r matches chart bar r - 1, and equal parts such as
    // "59/59/59" show the views agree.
    const StringGridModel& results = Control<ui::StringGridWidget>("StringGrid3").Grid();
    const StringGridModel& page4 = Control<ui::StringGridWidget>("StringGrid4").Grid();
    std::vector<std::string> loads;
    for (int row = 1; row < results.RowCount(); ++row) {
      loads.push_back(
          results.Cell(3, row) + "/" +
          IntToStr(static_cast<std::int64_t>(Control<ui::BarChart>("Chart1").Set(1)->at(row - 1))) +
          "/" + page4.Cell(2, row));
    }
    return loads;
  }
  // The first cell of every line of `text`.
  static std::vector<std::string> FirstCells(const QString& text) {
    std::vector<std::string> cells;
    // SkipEmptyParts drops the empty piece after the trailing newline, so it yields no extra cell.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
      cells.push_back(line.section('\t', 0, 0).toStdString());
    }
    return cells;
  }
  // The " *" suffix is what these tests read as "the current plan is not the one written to the
  // report".
  bool TitleMarked() { return form_->windowTitle().endsWith(QStringLiteral(" *")); }
};

TEST_F(PlanWindowTest, OpensFromTheResultTablesDoubleClick) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  auto& grid = Control<ui::StringGridWidget>("StringGrid3");
  // The grid must be on the shown tab, or visualRect gives no cell the double-click can hit.
  Control<QTabWidget>("PageControl1").setCurrentWidget(&Control<QWidget>("TabSheet2"));
  // Row 1 is the first brigade; row 0 holds the header.
  const QRect cell = grid.visualRect(grid.model()->index(1, 0));
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  auto* window = form_->findChild<ui::PlanWindow*>(QStringLiteral("PlanWindow"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Table().model()->rowCount(), 3);
  EXPECT_EQ(window->windowTitle().toStdString(), "План — бригад: 3, заданий: 3");
}

TEST_F(PlanWindowTest, SortByPenaltyAndCopyGivesTheRowsInThatOrder) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  ui::PlanWindow* window = form_->OpenPlanWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QHeaderView* header = window->Table().horizontalHeader();
  // Scrolling first keeps the penalty section inside the header's viewport, so x lands on it.
  window->Table().scrollTo(window->Table().model()->index(0, ui::PlanTableModel::kPenalty));
  const int x = header->sectionViewportPosition(ui::PlanTableModel::kPenalty) +
                header->sectionSize(ui::PlanTableModel::kPenalty) / 2;
  // The first click sorts ascending: penalties 14, 1200 and 2400 put brigades 1, 2 and 3 in that
  // order.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  EXPECT_EQ(window->SelectionText(), QString());  // sorting selects nothing
  window->Table().selectAll();
  // The copied text starts with the header row, then the rows in view order.
  EXPECT_EQ(FirstCells(window->SelectionText()),
            (std::vector<std::string>{"№ бригады", "1", "2", "3"}));
  // A second click on the same section reverses the order.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  window->Table().selectAll();
  const QString text = window->SelectionText();
  EXPECT_EQ(FirstCells(text), (std::vector<std::string>{"№ бригады", "3", "2", "1"}));
  // The task list stays text, as on page 2.
  EXPECT_EQ(text.section('\n', 1, 1).toStdString(),
            "3\t80\t90\t112" + DecimalSeparator() + "5\t0\t10\t2400\t\t=\"2\"");
}

TEST_F(PlanWindowTest, FilterAndGoToBrigade) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  ui::PlanWindow* window = form_->OpenPlanWindow();
  // Two of three brigades pass, those holding 85 and 90, both over 80.
  window->SetFilter(ui::PlanFilterModel::kWithExcess);
  EXPECT_EQ(window->Table().model()->rowCount(), 2);
  // A brigade the filter hides: every brigade is shown again.
  ASSERT_TRUE(window->GoToBrigade(1));
  // Going to brigade 1 drops the filter, and the current cell then holds its number.
  EXPECT_EQ(window->Table().model()->rowCount(), 3);
  EXPECT_EQ(window->Table().currentIndex().data().toString().toStdString(), "1");
  // With three brigades, 4 is out of range and nothing is selected.
  EXPECT_FALSE(window->GoToBrigade(4));
}

TEST_F(PlanWindowTest, ADeclinedPlanChosenRedrawsEveryPageAndCtrlSWritesIt) {
  SolveAndDeclineTheImprovedPlan();
  // Kept to show that choosing a plan leaves the report alone; only Ctrl+S rewrites it.
  const QByteArray solved_report = ReadFileBytes("result.txt");
  ui::PlanDocument& document = form_->Document();
  ASSERT_EQ(document.Count(), 2);
  EXPECT_EQ(ui::OriginText(document.At(1)).toStdString(), "Улучшенное, не принято");
  // The solve's plan: 59 in brigade 1, 61 + 50 = 111 in brigade 2.
  EXPECT_EQ(LoadsOnThePages(), (std::vector<std::string>{"59/59/59", "111/111/111"}));
  EXPECT_FALSE(TitleMarked());

  ui::PlanWindow* window = form_->OpenPlanWindow();
  auto* list = window->findChild<QTreeWidget*>(QStringLiteral("PlanList"));
  ASSERT_EQ(list->topLevelItemCount(), 2);
  // Item 1 is the declined improved plan.
  list->setCurrentItem(list->topLevelItem(1));
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ChoosePlanButton")),
                    Qt::LeftButton);

  EXPECT_EQ(document.CurrentIndex(), 1);
  // The improved plan: 61 in brigade 1, 59 + 50 = 109 in brigade 2.
  EXPECT_EQ(LoadsOnThePages(), (std::vector<std::string>{"61/61/61", "109/109/109"}));
  EXPECT_TRUE(TitleMarked());
  EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" *")));
  EXPECT_EQ(ReadFileBytes("result.txt"), solved_report);

  // Ctrl+S goes to the active window, so the test waits for it to be active before the key.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(TitleMarked());
  EXPECT_FALSE(window->windowTitle().endsWith(QStringLiteral(" *")));
  EXPECT_NE(ReadFileBytes("result.txt"), solved_report);
  // The improved plan written 1-based, one task per line with CRLF: task 1 in brigade 1, tasks 2
  // and 3 in brigade 2.
  EXPECT_TRUE(ReadFileBytes("result.txt").contains("1 - 1\r\n2 - 2\r\n3 - 2\r\n"));

  // Undo goes back to the solve's plan, which the report no longer holds.
  document.History().undo();
  EXPECT_EQ(LoadsOnThePages(), (std::vector<std::string>{"59/59/59", "111/111/111"}));
  EXPECT_TRUE(TitleMarked());
}

TEST_F(PlanWindowTest, CompareMarksTheBrigadesAndListsTheMovedTasks) {
  SolveAndDeclineTheImprovedPlan();
  ui::PlanWindow* window = form_->OpenPlanWindow();
  // Entry 1 had task 1 in brigade 1 and task 2 in brigade 2; the current plan swaps them, so both
  // brigades are marked and two tasks are listed as moved.
  window->Compare(1);
  const QAbstractItemModel& table = *window->Table().model();
  EXPECT_EQ(table.index(0, ui::PlanTableModel::kChanged).data().toString().toStdString(), "да");
  EXPECT_EQ(table.index(1, ui::PlanTableModel::kChanged).data().toString().toStdString(), "да");
  const QString moved =
      window->findChild<QPlainTextEdit*>(QStringLiteral("MovedTasks"))->toPlainText();
  EXPECT_EQ(moved.toStdString(),
            "Сравнение: «Улучшенное, не принято» → текущее. Перемещено заданий: 2.\n"
            "Задание\tБыло\tСтало\n1\t1\t2\n2\t2\t1\n");
}

TEST_F(PlanWindowTest, APlanSavedAndOpenedAgainIsTheSamePlanAndBytes) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  ui::PlanWindow* window = form_->OpenPlanWindow();
  // Entry 0 is what the solve wrote to result.txt, so writing it under another name gives the same
  // bytes.
  ASSERT_TRUE(window->SavePlanAs(0, QStringLiteral("неделя 12.txt")));
  EXPECT_EQ(ReadFileBytes("неделя 12.txt"), ReadFileBytes("result.txt"));
  // Opening adds a new entry and makes it current, even though its assignment equals entry 0's.
  ASSERT_TRUE(window->OpenPlanFile(QStringLiteral("неделя 12.txt")));
  ui::PlanDocument& document = form_->Document();
  ASSERT_EQ(document.Count(), 2);
  EXPECT_EQ(document.CurrentIndex(), 1);
  EXPECT_EQ(ui::OriginText(document.At(1)).toStdString(), "Файл «неделя 12.txt»");
  EXPECT_EQ(document.At(1).plan.assign, document.At(0).plan.assign);
  EXPECT_EQ(document.At(1).plan.penalty, document.At(0).plan.penalty);
  EXPECT_EQ(document.At(1).plan.dispersion, document.At(0).plan.dispersion);
  // The same assignment, but not the entry the report was written from.
  EXPECT_TRUE(TitleMarked());
}

TEST_F(PlanWindowTest, AFileOfOtherDataIsToldAndChangesNothing) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  const QByteArray report = ReadFileBytes("result.txt");
  // Swapping "240" in the report makes the file's excess penalty disagree with the loaded data's
  // 240, the brigades' total time 80·3.
  WriteFile("other.txt", QByteArray(report).replace("240", "999"));
  const std::vector<std::string> before = LoadsOnThePages();
  ui::PlanWindow* window = form_->OpenPlanWindow();
  const std::size_t boxes = answerer_.boxes.size();
  // The refusal is told in one message box; the list, the pages, the report and the title all stay
  // as they were.
  EXPECT_FALSE(window->OpenPlanFile(QStringLiteral("other.txt")));
  ASSERT_EQ(answerer_.boxes.size(), boxes + 1);
  EXPECT_EQ(answerer_.boxes.back().text,
            "Файл «other.txt», строка 2: штраф за избыток 999, а у загруженных данных он равен "
            "общему времени бригад, 240; решение составлено для других данных.");
  EXPECT_EQ(form_->Document().Count(), 1);
  EXPECT_EQ(LoadsOnThePages(), before);
  EXPECT_EQ(ReadFileBytes("result.txt"), report);
  EXPECT_FALSE(TitleMarked());
}

TEST_F(PlanWindowTest, ClosingWithAPlanNotInTheReportAsks) {
  SolveAndDeclineTheImprovedPlan();
  // Right after the declined improve, the current plan is the one in the report, so no box is
  // shown.
  EXPECT_TRUE(form_->ConfirmClose());  // nothing to ask
  const std::size_t boxes = answerer_.boxes.size();
  form_->Document().Choose(1);
  // Answered "Нет", closing still goes ahead but nothing is written, so the title stays marked.
  answerer_.answer_no = true;
  EXPECT_TRUE(form_->ConfirmClose());
  ASSERT_EQ(answerer_.boxes.size(), boxes + 1);
  EXPECT_EQ(answerer_.boxes.back().text, "Сохранить изменения в «result.txt»?");
  EXPECT_EQ(answerer_.boxes.back().buttons, 3);
  EXPECT_TRUE(TitleMarked());
  answerer_.answer_no = false;  // «Да»
  // Answered "Да", the current plan is written to the report, which clears the mark.
  EXPECT_TRUE(form_->ConfirmClose());
  EXPECT_FALSE(TitleMarked());
}

// ---- changes by hand, undo, pins ----

TEST_F(PlanWindowTest, AMoveRedrawsEveryPageAndCtrlZAndCtrlYTakeItBackAndAgain) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  ui::PlanDocument& document = form_->Document();
  const std::vector<std::string> solved = LoadsOnThePages();
  const std::vector<int> assign = document.Current()->assign;
  ui::PlanWindow* window = form_->OpenPlanWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // assign holds 0-based brigade indexes; adding 1 gives the number the window takes.
  ASSERT_TRUE(window->GoToBrigade(assign[0] + 1));
  // Taken before the move, to compare afterwards with the actual change in penalty.
  const QString drop = window->DropText(3, assign[0] + 1);
  // Dropping task 3 on its own brigade changes nothing.
  EXPECT_EQ(window->DropText(3, assign[2] + 1), QStringLiteral("штраф не изменится"));
  // Task 3 (50) joins task 1 (85); the brigade chosen stays chosen.
  EXPECT_EQ(window->MoveTask(3, assign[0] + 1), QString());
  EXPECT_EQ(window->Table().currentIndex().data().toInt(), assign[0] + 1);
  const std::vector<std::string> moved = LoadsOnThePages();
  // Task 1's brigade now carries 85 + 50 = 135, and task 3's old brigade is left with 0.
  EXPECT_EQ(moved[static_cast<std::size_t>(assign[0])], "135/135/135");
  EXPECT_EQ(moved[static_cast<std::size_t>(assign[2])], "0/0/0");
  // The hand edit adds a second entry and makes it current.
  ASSERT_EQ(document.Count(), 2);
  EXPECT_EQ(
      drop,
      QStringLiteral("штраф +%1").arg(document.Current()->penalty - document.At(0).plan.penalty));
  EXPECT_EQ(ui::OriginText(*document.CurrentEntry()).toStdString(), "Изменено вручную");
  EXPECT_EQ(document.Current()->penalty,
            PlanOf(document.Data(), document.Current()->assign).penalty);
  // The edited plan keeps the same bound value as the solve's judgement.
  EXPECT_EQ(document.Current()->judgement->bound.value, document.At(0).plan.judgement->bound.value);
  EXPECT_TRUE(TitleMarked());
  // The step list shows the starting state plus one row for the move.
  EXPECT_EQ(window->findChild<QUndoView*>(QStringLiteral("PlanSteps"))->model()->rowCount(), 2);

  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  // Undo returns to the solve's plan, which is what the report holds, so the mark goes.
  EXPECT_EQ(LoadsOnThePages(), solved);
  EXPECT_FALSE(TitleMarked());
  QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(LoadsOnThePages(), moved);
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing to redo
  EXPECT_EQ(LoadsOnThePages(), moved);
}

TEST_F(PlanWindowTest, ASwapExchangesTheBrigadesOfTwoTasks) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  const std::vector<int> assign = form_->Document().Current()->assign;
  ui::PlanWindow* window = form_->OpenPlanWindow();
  // Tasks 1 and 3 trade brigades, and task 2 stays where it was.
  EXPECT_EQ(window->SwapTasks(1, 3), QString());
  EXPECT_EQ(form_->Document().Current()->assign,
            (std::vector<int>{assign[2], assign[1], assign[0]}));
}

// name labels the case through PrintTo and PrintedName(); task and brigade are the 1-based numbers
// handed to MoveTask.
struct RefusedEdit {
  const char* name;
  int task;
  int brigade;
  std::string message;
};
void PrintTo(const RefusedEdit& c, std::ostream* os) { *os << c.name; }

class RefusedEditTest : public PlanWindowTest, public ::testing::WithParamInterface<RefusedEdit> {};

// A refused move both returns its message and shows it in exactly one box, and adds no entry.
TEST_P(RefusedEditTest, IsToldAndChangesNothing) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  ui::PlanWindow* window = form_->OpenPlanWindow();
  const std::size_t boxes = answerer_.boxes.size();
  EXPECT_EQ(window->MoveTask(GetParam().task, GetParam().brigade).toStdString(),
            GetParam().message);
  ASSERT_EQ(answerer_.boxes.size(), boxes + 1);
  EXPECT_EQ(answerer_.boxes.back().text, GetParam().message);
  EXPECT_EQ(form_->Document().Count(), 1);
}

// Task 4 and brigade 0 each lie just outside 1 … 3, one above and one below.
INSTANTIATE_TEST_SUITE_P(Table, RefusedEditTest,
                         ::testing::Values(RefusedEdit{"NoSuchTask", 4, 1,
                                                       "Задания 4 нет: номера заданий от 1 до 3."},
                                           RefusedEdit{"NoSuchBrigade", 1, 0,
                                                       "Бригады 0 нет: номера бригад от 1 до 3."}),
                         PrintedName());

TEST_F(PlanWindowTest, APinnedBrigadeIsMarkedWrittenAndKeptByTheImprove) {
  form_->SetProgressDelay(std::chrono::milliseconds(0));
  answerer_.cancel_progress = false;
  ReadAndSolve(kShortWorkers, kShortJobs);
  ui::PlanDocument& document = form_->Document();
  const std::vector<int> solved = document.Current()->assign;
  ui::PlanWindow* window = form_->OpenPlanWindow();
  // Pinning brigade 1 pins the tasks it holds: its number gets "(з)" and its task list a '*',
  // while brigade 2's does not.
  EXPECT_EQ(window->PinBrigade(1), QString());
  const QAbstractItemModel& table = *window->Table().model();
  EXPECT_EQ(table.index(0, ui::PlanTableModel::kNumber).data().toString().toStdString(), "1 (з)");
  EXPECT_TRUE(table.index(0, ui::PlanTableModel::kTasks).data().toString().contains('*'));
  EXPECT_FALSE(table.index(1, ui::PlanTableModel::kTasks).data().toString().contains('*'));
  QByteArray pins;
  // pins.txt lists each pinned task as "task - 1" with CRLF; in the short instance that is task 2,
  // the 59.
  for (std::size_t t = 0; t < solved.size(); ++t) {
    if (solved[t] == 0) pins += QByteArray::number(static_cast<int>(t) + 1) + " - 1\r\n";
  }
  EXPECT_EQ(ReadFileBytes("pins.txt"), pins);
  // Position of the first task in brigade 1, one of the pinned tasks.
  const int pinned = static_cast<int>(std::find(solved.begin(), solved.end(), 0) - solved.begin());
  EXPECT_EQ(window->MoveTask(pinned + 1, 2),
            QStringLiteral("Задание %1 закреплено за бригадой 1: сначала открепите его.")
                .arg(pinned + 1));

  // The improve runs with the pins in force, and every task of brigade 1 must stay there.
  Click("TabSheet4", "Button4");
  for (std::size_t t = 0; t < solved.size(); ++t) {
    if (solved[t] == 0) {
      EXPECT_EQ(document.Current()->assign[t], 0) << t;
    }
  }
  EXPECT_TRUE(Control<QLabel>("Label4").text().contains(
      QStringLiteral("Решение оптимально при закреплённых заданиях")))
      << Control<QLabel>("Label4").text().toStdString();

  // Undone, the pins go from the window and from the file.
  while (!document.Pins().empty() && document.History().canUndo()) document.History().undo();
  // The loop undoes only as far as needed to clear the pins; pins.txt is then empty and the "(з)"
  // mark gone.
  EXPECT_TRUE(document.Pins().empty());
  EXPECT_EQ(ReadFileBytes("pins.txt"), QByteArray());
  EXPECT_EQ(table.index(0, ui::PlanTableModel::kNumber).data().toString().toStdString(), "1");
}

TEST_F(PlanWindowTest, APinsFileThatDoesNotFitIsToldAndNotApplied) {
  WriteFile("pins.txt", "1 - 1\n9 - 2\n");
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  // The pins box comes before any box of the solve, so it is the first recorded.
  ASSERT_FALSE(answerer_.boxes.empty());
  EXPECT_EQ(answerer_.boxes.front().text,
            "«pins.txt», строка 2: номер задания 9 вне пределов 1 … 3.\n"
            "Закрепления не применены: исправьте файл «pins.txt».");
  EXPECT_TRUE(form_->Document().Pins().empty());
}

}  // namespace
}  // namespace brigades::testing
