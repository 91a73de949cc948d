// The page "Оценка решения" driven as a user drives it: data read from files
// in a fresh working directory, solved, assessed, improved; the modal boxes
// answered by ModalAnswerer.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "modal_answerer.h"
#include "model/problem.h"
#include "platform/convert.h"
#include "support/case_names.h"
#include "ui/bar_chart.h"
#include "ui/main_form.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kHeader{"№ бригады",  "Время работы", "Загрузка", "Загрузка, %",
                                       "Недостаток", "Избыток",      "Штраф"};

class AssessmentPageTest : public FormFixture {
 protected:
  static QByteArray ReadReport() {
    QFile file(QStringLiteral("result.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  Rows PageRows() {
    const StringGridModel& grid = Control<ui::StringGridWidget>("StringGrid4").Grid();
    Rows rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
      rows.emplace_back();
      for (int col = 0; col < grid.ColCount(); ++col) rows.back().push_back(grid.Cell(col, row));
    }
    return rows;
  }

  std::string PageText() { return Control<QLabel>("Label4").text().toStdString(); }

  // The loads of the brigades under the plan in "result.txt": its lines
  // "task - brigade" between the two coefficient lines and the dispersion.
  static std::vector<int> ReportLoads(const std::vector<int>& brigade_times,
                                      const std::vector<int>& task_times) {
    const QList<QByteArray> lines = ReadReport().split('\n');
    std::vector<int> loads(brigade_times.size(), 0);
    for (qsizetype line = 2; line + 1 < lines.size(); ++line) {
      const QList<QByteArray> parts = lines[line].trimmed().split(' ');
      loads[static_cast<std::size_t>(parts[2].toInt() - 1)] +=
          task_times[static_cast<std::size_t>(parts[0].toInt() - 1)];
    }
    return loads;
  }

  // The loads that page 2's table, page 3's chart and page 4's table show.
  struct ShownLoads {
    std::vector<int> table, chart, assessment;
  };
  ShownLoads LoadsOnThePages() {
    const StringGridModel& results = Control<ui::StringGridWidget>("StringGrid3").Grid();
    const Rows page4 = PageRows();
    ShownLoads shown;
    for (int row = 1; row < results.RowCount(); ++row) {
      shown.table.push_back(StrToInt(results.Cell(3, row)));
      shown.chart.push_back(static_cast<int>(Control<ui::BarChart>("Chart1").Set(1)->at(row - 1)));
      shown.assessment.push_back(StrToInt(page4[static_cast<std::size_t>(row)][2]));
    }
    return shown;
  }
  bool ImproveEnabled() { return Control<QPushButton>("Button4").isEnabled(); }

  // "60,0" or "60.0", as the user's settings write fractions.
  static std::string Tenths(const char* whole, const char* tenth) {
    return std::string(whole) + DecimalSeparator() + tenth;
  }
};

// Three brigades of 80 and tasks of 85 and 90: every plan has 15 units of
// excess and a shortage of 14, which the bound counts only in part.
const char kOverloadWorkers[] = "3\n80 80 80\n";
const char kOverloadJobs[] = "3\n85 90 50\n";
// Every plan within the working times has penalty 30; the solve finds one,
// the exact search the one whose relative loads lie closest.
const char kShortWorkers[] = "2\n100 150\n";
const char kShortJobs[] = "3\n61 59 50\n";

TEST_F(AssessmentPageTest, IsTheFourthPageAndStaysEmptyUntilASolve) {
  auto& pages = Control<QTabWidget>("PageControl1");
  ASSERT_EQ(pages.count(), 4);
  EXPECT_EQ(pages.widget(3), &Control<QWidget>("TabSheet4"));
  EXPECT_EQ(pages.tabText(3).toStdString(), "Оценка решения");
  EXPECT_EQ(Control<QPushButton>("Button4").text().toStdString(), "Улучшить решение");
  EXPECT_FALSE(ImproveEnabled());
  EXPECT_EQ(PageText(), "");
}

TEST_F(AssessmentPageTest, ShowsTheAssessmentOfTheSolvesPlan) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  std::vector<std::string> header = kHeader;
  header.emplace_back();
  EXPECT_EQ(PageRows(), (Rows{header,
                              {"1", "80", "50", Tenths("62", "5"), "14", "0", "14", ""},
                              {"2", "80", "85", Tenths("106", "3"), "0", "5", "1200", ""},
                              {"3", "80", "90", Tenths("112", "5"), "0", "10", "2400", ""}}));
  EXPECT_EQ(PageText(),
            "Штраф решения (сумма штрафов бригад) = 3614. Дисперсия = " +
                Tenths("0", "0494791666666667") +
                "\nНижняя оценка штрафа = 3610: задания нельзя разместить без переработки: не "
                "менее 15 единиц, и при такой переработке не набрать 80 % времени некоторых "
                "бригад.\nРазрыв до нижней оценки: 4");
  EXPECT_TRUE(ImproveEnabled());
}

// The solve's plan is already the best: the search proves it and changes nothing.
TEST_F(AssessmentPageTest, ImproveProvesTheBestPlanAndAsksNothing) {
  ReadAndSolve(kOverloadWorkers, kOverloadJobs);
  const Rows before = PageRows();
  Click("TabSheet4", "Button4");
  ASSERT_EQ(answerer_.boxes.size(), 1u);  // the solve's summary only
  EXPECT_EQ(PageRows()[1],
            (std::vector<std::string>{"1", "80", "50", Tenths("62", "5"), "14", "0", "14", ""}));
  EXPECT_EQ(PageRows()[0].back(), "Изменена");
  EXPECT_NE(PageText().find("\nРешение оптимально: перебор доказал, что меньшего штрафа не "
                            "бывает\nЛучшего решения не найдено."),
            std::string::npos)
      << PageText();
  EXPECT_EQ(before.size(), PageRows().size());
}

struct AnswerCase {
  const char* name;
  bool answer_no;
  bool improved_report;  // else the solve's report stays
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AssessmentPageAnswerTest : public AssessmentPageTest,
                                 public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AssessmentPageAnswerTest, ImproveShowsTheBetterPlanAndWritesItOnlyWhenAsked) {
  form_->SetProgressDelay(std::chrono::milliseconds(0));
  answerer_.cancel_progress = false;
  answerer_.answer_no = GetParam().answer_no;
  ReadAndSolve(kShortWorkers, kShortJobs);
  const QByteArray solved_report = ReadReport();
  ASSERT_FALSE(solved_report.isEmpty());
  Rows rows_at_question;
  std::string text_at_question;
  answerer_.on_box = [&](const SeenBox&) {
    rows_at_question = PageRows();
    text_at_question = PageText();
  };

  Click("TabSheet4", "Button4");

  ASSERT_FALSE(answerer_.progress_dialogs.empty());
  // Before the search's first report the label is alone; after it, the
  // best penalty so far and the bound stand under it.
  const std::string label = answerer_.progress_dialogs.back().label;
  EXPECT_TRUE(label == "Поиск решения с меньшим штрафом…" ||
              label ==
                  "Поиск решения с меньшим штрафом…\nСейчас: лучший штраф 30, нижняя оценка 30")
      << label;
  ASSERT_EQ(answerer_.boxes.size(), 2u);  // the solve's summary, then the question
  const SeenBox& question = answerer_.boxes[1];
  EXPECT_EQ(question.caption, "Улучшенное решение");
  EXPECT_EQ(question.text,
            "Показать улучшенное решение на всех страницах и записать его в файл «result.txt»?");
  EXPECT_EQ(question.icon, QMessageBox::Question);
  EXPECT_EQ(question.buttons, 2);
  // While the question is up, the page shows the plan it asks about.
  EXPECT_EQ(rows_at_question,
            (Rows{{"№ бригады", "Время работы", "Загрузка", "Загрузка, %", "Недостаток", "Избыток",
                   "Штраф", "Изменена"},
                  {"1", "100", "61", Tenths("61", "0"), "19", "0", "19", "да"},
                  {"2", "150", "109", Tenths("72", "7"), "11", "0", "11", "да"}}));
  EXPECT_NE(text_at_question.find("\nРешение оптимально\nШтраф прежний (30), дисперсия снижена. "
                                  "Изменены бригады: 1, 2."),
            std::string::npos)
      << text_at_question;
  // "Штраф за избыток - 250", the plan and "Дисперсия = 0.00340278" in Windows-1251.
  const QByteArray improved =
      "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xED\xE5\xE4\xEE\xF1\xF2\xE0\xF2\xEE\xEA - 1\r\n"
      "\xD8\xF2\xF0\xE0\xF4 \xE7\xE0 \xE8\xE7\xE1\xFB\xF2\xEE\xEA - 250\r\n"
      "1 - 1\r\n2 - 2\r\n3 - 2\r\n"
      "\xC4\xE8\xF1\xEF\xE5\xF0\xF1\xE8\xFF = 0.00340278";
  EXPECT_EQ(ReadReport(), GetParam().improved_report ? improved : solved_report);

  // Every page shows the plan the report holds.
  const std::vector<int> loads = ReportLoads({100, 150}, {61, 59, 50});
  const ShownLoads shown = LoadsOnThePages();
  EXPECT_EQ(shown.table, loads);
  EXPECT_EQ(shown.chart, loads);
  EXPECT_EQ(shown.assessment, loads);
  if (GetParam().answer_no) {
    EXPECT_EQ(PageRows()[0].back(), "");  // the solve's plan, no changes to mark
    EXPECT_NE(PageText().find("\nУлучшенное решение (штраф 30) не принято: все страницы и файл "
                              "«result.txt» показывают прежнее решение."),
              std::string::npos)
        << PageText();
    EXPECT_TRUE(ImproveEnabled());
  }
}

const AnswerCase kAnswers[] = {{"Yes", false, true}, {"No", true, false}};
INSTANTIATE_TEST_SUITE_P(Answers, AssessmentPageAnswerTest, ::testing::ValuesIn(kAnswers),
                         PrintedName());

class AssessmentPageClearTest : public AssessmentPageTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(AssessmentPageClearTest, NewDataEmptiesThePage) {
  ReadAndSolve(kShortWorkers, kShortJobs);
  ASSERT_TRUE(ImproveEnabled());
  Click("TabSheet1", GetParam());
  EXPECT_EQ(PageRows(), Rows{std::vector<std::string>(8)});
  EXPECT_EQ(PageText(), "");
  EXPECT_FALSE(ImproveEnabled());
}

INSTANTIATE_TEST_SUITE_P(Commands, AssessmentPageClearTest, ::testing::Values("Button2", "Button3"),
                         PrintedName());

}  // namespace
}  // namespace brigades::testing
