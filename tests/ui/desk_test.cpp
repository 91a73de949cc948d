// What the planner does with the window beyond its commands, driven as a user
// drives it: selecting and copying table cells, saving a table as CSV, the
// chart in a window of its own with its pictures and printing, choosing the
// data folder, the help, the assessment texts that scroll.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <ostream>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "output/table_text.h"
#include "platform/convert.h"
#include "support/case_names.h"
#include "support/zip_reader.h"
#include "ui/bar_chart.h"
#include "ui/chart_window.h"
#include "ui/help_dialog.h"
#include "ui/main_form.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

using ui::BarChart;
using ui::ChartWindow;
using ui::StringGridWidget;

// Reads the grid's model cells row by row over an inclusive rectangle, where row 0 is the header.
// The result is the expected text for copies and saves.
TextRows RowsOf(const StringGridWidget& grid, int first_row, int last_row, int first_col,
                int last_col) {
  TextRows rows;
  for (int row = first_row; row <= last_row; ++row) {
    std::vector<std::string> texts;
    for (int col = first_col; col <= last_col; ++col) texts.push_back(grid.Grid().Cell(col, row));
    rows.push_back(texts);
  }
  return rows;
}

// Gives empty bytes when the file cannot be opened, so a missing file fails the comparisons
// instead of stopping the run.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Plays the user in front of a file dialog of that object name: chooses
// `path` and accepts, or cancels when the path is empty.
class FileDialogAnswerer {
 public:
  // A zero-interval timer fires whenever the event loop runs, including the file dialog's own
  // modal loop, so Answer polls until the named dialog is the active modal widget. The timer
  // repeats, so every later matching dialog is also answered and counted in `answered`.
  FileDialogAnswerer(const char* dialog, QString path) : dialog_(dialog), path_(std::move(path)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(0);
  }
  int answered = 0;

 private:
  void Answer() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // Message boxes and dialogs with other names are left alone.
    if (dialog == nullptr || dialog->objectName() != QLatin1String(dialog_)) return;
    ++answered;
    if (path_.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(path_);
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept, as its button
  }

  // Only the pointer is stored, so the name must outlive the answerer; the tests pass string
  // literals.
  const char* dialog_;
  QString path_;
  QTimer timer_;
};

// Gives tests the form's grids and chart by object name, page switching, a generated and solved
// instance, and a chart filled directly with known bars.
class DeskTest : public FormFixture {
 protected:
  StringGridWidget& Grid(const char* name) { return Control<StringGridWidget>(name); }
  BarChart& Chart() { return Control<BarChart>("Chart1"); }

  void ShowPage(const char* name) {
    Control<QTabWidget>("PageControl1").setCurrentWidget(&Control<QWidget>(name));
  }

  // A generated instance of `brigades`, solved, with the result page open.
  void Solve(int brigades) {
    // A fixed seed makes the generated instance the same on every run. The brigade count is set
    // first, then the instance is generated and solved.
    form_->SetSeedSource([] { return 7u; });
    form_->SetSpinEditText(std::to_string(brigades));
    form_->Button2Click();
    form_->Button1Click();
    ShowPage("TabSheet2");
    // The summary box had the focus; the window takes it back as it does for the user.
    form_->activateWindow();
    // Key clicks go to the focused widget of the active window, so the copy tests need the form
    // active again before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  // Bars straight into the page's chart, as a solve of `count` brigades adds them.
  void FillChart(int count) {
    // Clears both series, then gives brigade b a working time of 300 + b % 7 and a load of 240 +
    // (b·37) % 90. Brigade 4, for example, gets 304 and 298, the figures the hover and tooltip
    // checks rely on.
    for (int index = 0; index < 2; ++index) form_->Series(index).Clear();
    for (int b = 1; b <= count; ++b) {
      form_->Series(0).AddBar(b, 300 + b % 7, "");
      form_->Series(1).AddBar(b, 240 + (b * 37) % 90, "");
    }
    Chart().BarCount();
  }

  QPoint CellCentre(StringGridWidget& grid, int row, int col) {
    // Viewport coordinates of the cell's centre, which is where mouse events on the viewport are
    // aimed.
    return grid.visualRect(grid.model()->index(row, col)).center();
  }

  static QString Clipboard() { return QApplication::clipboard()->text(); }
};

// ---- Copy ----

enum class Gesture { kCtrlA, kShiftArrows, kShiftClick, kDrag };

// The expected selection as an inclusive rectangle of the grid. `header` puts header row 0,
// columns 0 to 3, above it.
struct CopyCase {
  const char* name;
  Gesture gesture;
  bool header;
  int first_row, last_row, first_col, last_col;
};

// Lets gtest print a parameter as its case name.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyTest : public DeskTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, CtrlCCopiesTheSelectionWithTheHeaderForWholeRows) {
  const CopyCase& c = GetParam();
  Solve(10);
  StringGridWidget& grid = Grid("StringGrid3");
  grid.setFocus();
  QApplication::clipboard()->clear();
  switch (c.gesture) {
    case Gesture::kCtrlA:
      QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
      break;
    case Gesture::kShiftArrows:
      // Click on row 2, column 0, then extend one row down and one column right: rows 2–3, columns
      // 0–1.
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 2, 0));
      QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
      QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
      break;
    case Gesture::kShiftClick:
      // Row 1, column 0 to row 3, column 3 covers whole rows 1–3, and for that selection the copy
      // must carry the header.
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 0));
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(grid, 3, 3));
      break;
    case Gesture::kDrag:
      // Press at (1,1), then move and release at (2,2): rows 1–2, columns 1–2.
      QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 1, 1));
      QTest::mouseMove(grid.viewport(), CellCentre(grid, 2, 2));
      QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 2, 2));
      break;
  }
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);

  TextRows expected;
  // The expected text is built from the grid itself, so the test checks the shape of the copy and
  // not the generated numbers.
  if (c.header) expected = RowsOf(grid, 0, 0, 0, 3);
  for (const auto& row : RowsOf(grid, c.first_row, c.last_row, c.first_col, c.last_col)) {
    expected.push_back(row);
  }
  // The task column is column 2 of the grid; a selection starting further
  // right moves it to the left.
  const TextColumns task_column{2 - c.first_col};
  EXPECT_EQ(Clipboard().toStdString(), TabSeparatedText(expected, task_column));
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CopyTest,
    ::testing::Values(CopyCase{"CtrlA whole table", Gesture::kCtrlA, true, 1, 10, 0, 3},
                      CopyCase{"Shift arrows", Gesture::kShiftArrows, false, 2, 3, 0, 1},
                      CopyCase{"Shift click whole rows", Gesture::kShiftClick, true, 1, 3, 0, 3},
                      CopyCase{"drag", Gesture::kDrag, false, 1, 2, 1, 2}),
    PrintedName());

TEST_F(DeskTest, TaskListsReachTheClipboardAsText) {
  Solve(10);
  StringGridWidget& grid = Grid("StringGrid3");
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  // Ctrl+A then Ctrl+C must give the header and 10 brigade lines. SkipEmptyParts drops an empty
  // piece after a final newline.
  const QStringList lines = Clipboard().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[0].toStdString(), "№ бригады\tВремя работы\tЗадания\tОбщее время");
  for (int row = 1; row <= 10; ++row) {
    const QStringList cells = lines[row].split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), 4);
    const std::string& tasks = grid.Grid().Cell(2, row);
    // A task list reaches the clipboard wrapped as ="…", so it stays text; an empty list stays
    // empty.
    EXPECT_EQ(cells[2].toStdString(), tasks.empty() ? "" : "=\"" + tasks + "\"");
  }
}

TEST_F(DeskTest, NumbersStandAtTheRightExceptTaskLists) {
  Solve(10);
  const QAbstractItemModel& model = *Grid("StringGrid3").model();
  const auto alignment = [&](int row, int col) {
    // Only the horizontal part of the alignment is compared, so vertical flags from the model do
    // not matter.
    return model.data(model.index(row, col), Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(0, 1), Qt::AlignLeft);  // the header's text
  EXPECT_EQ(alignment(1, 0), Qt::AlignRight);
  EXPECT_EQ(alignment(1, 1), Qt::AlignRight);
  EXPECT_EQ(alignment(1, 2), Qt::AlignLeft);  // a task list
  EXPECT_EQ(alignment(1, 3), Qt::AlignRight);
  const QAbstractItemModel& brigades = *Grid("StringGrid1").model();
  // The brigades input grid aligns its working time at row 1, column 1 to the right as well.
  EXPECT_EQ(brigades.data(brigades.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
}

struct MenuCase {
  const char* grid;
  std::vector<std::string> texts;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.grid; }

class GridMenuTest : public DeskTest, public ::testing::WithParamInterface<MenuCase> {};

// With ActionsContextMenu, the menu is the widget's action list, so its texts and separators ("-")
// are compared in order.
TEST_P(GridMenuTest, EveryGridHasItsContextMenu) {
  StringGridWidget& grid = Grid(GetParam().grid);
  EXPECT_EQ(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
  std::vector<std::string> texts;
  for (QAction* action : grid.actions()) {
    texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  }
  EXPECT_EQ(texts, GetParam().texts);
  EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ExtendedSelection);
}

const std::vector<std::string> kPlanMenu{"Копировать", "Выделить всё", "Сохранить таблицу…", "-",
                                         "Открыть план в окне"};
const std::vector<std::string> kInputMenu{"Копировать", "Выделить всё", "Сохранить таблицу…", "-",
                                          "Открыть папку с данными…"};

INSTANTIATE_TEST_SUITE_P(Grids, GridMenuTest,
                         ::testing::Values(MenuCase{"StringGrid1", kInputMenu},
                                           MenuCase{"StringGrid2", kInputMenu},
                                           MenuCase{"StringGrid3", kPlanMenu},
                                           MenuCase{"StringGrid4", kPlanMenu}),
                         PrintedName());

// ---- CSV ----

TEST_F(DeskTest, SaveTableWritesTheWholeTableAsCsvOverAnOldFile) {
  Solve(10);
  StringGridWidget& grid = Grid("StringGrid3");
  const QString path = QDir::current().filePath(QStringLiteral("Распределение.csv"));
  // An existing file of that name makes the save dialog ask whether to replace it; that question
  // is the second box counted below.
  WriteFile("Распределение.csv", "old contents");
  FileDialogAnswerer answer("SaveTableDialog", path);
  grid.findChild<QAction*>(QStringLiteral("SaveTableAction"))->trigger();

  EXPECT_EQ(answer.answered, 1);
  // Columns 0–3 of rows 0–10, with column 2 as the task column. The text must open with the fixed
  // prefix bytes and a semicolon-separated header ending in CRLF.
  const std::string expected = CsvText(RowsOf(grid, 0, 10, 0, 3), {2});
  EXPECT_EQ(ReadAll(path).toStdString(), expected);
  EXPECT_EQ(expected.rfind("\xEF\xBB\xBF№ бригады;Время работы;Задания;Общее время\r\n", 0), 0u);
  // The solve's summary, then the dialog's question whether to replace the old file.
  ASSERT_EQ(answerer_.boxes.size(), 2u);
  EXPECT_NE(answerer_.boxes[1].text.find("Распределение.csv"), std::string::npos);
  // Nothing is left beside the file.
  EXPECT_EQ(QDir::current().entryList(QDir::Files).size(), 2);  // the CSV and result.txt
}

// The table of a plan saves the plan's workbook, opening at that table's sheet.
TEST_F(DeskTest, SaveTableOfAPlanWritesItsWorkbook) {
  Solve(10);
  const QString path = QDir::current().filePath(QStringLiteral("Оценка решения.xlsx"));
  FileDialogAnswerer answer("SaveTableDialog", path);
  Grid("StringGrid4").findChild<QAction*>(QStringLiteral("SaveTableAction"))->trigger();
  EXPECT_EQ(answer.answered, 1);

  // The saved file is read back as a zip archive. A missing workbook.xml stops the test here,
  // because the at() lookups below would throw.
  const auto files = testing::UnzipAll(ReadAll(path).toStdString());
  ASSERT_EQ(files.count("xl/workbook.xml"), 1u);
  // activeTab counts sheets from 0, so "1" opens the workbook at its second sheet.
  EXPECT_NE(files.at("xl/workbook.xml").find("activeTab=\"1\""), std::string::npos);
  const StringGridWidget& result = Grid("StringGrid3");
  // Sheet 1 holds the result table one row lower: grid row r is spreadsheet row r + 1. The working
  // time is in column B as a number, and the task list is in column C as text. An empty task list
  // leaves no C cell.
  const auto cells = testing::SheetCells(files, 1);
  for (int row = 1; row <= 10; ++row) {
    const std::string at = std::to_string(row + 1);
    EXPECT_EQ(cells.at("B" + at), (testing::WorkbookCell{false, result.Grid().Cell(1, row)}));
    EXPECT_EQ(cells.count("C" + at) == 0 ? "" : cells.at("C" + at).value,
              result.Grid().Cell(2, row));
    EXPECT_TRUE(cells.count("C" + at) == 0 || cells.at("C" + at).text);
  }
  // A2 of sheet 3 must hold the penalty label.
  EXPECT_EQ(testing::SheetCells(files, 3).at("A2").value, "Штраф решения");
}

TEST_F(DeskTest, ATableThatCannotBeSavedIsToldAndNothingIsWritten) {
  Solve(5);
  // The folder "нет" does not exist, so the write must fail.
  const QString path = QDir::current().filePath(QStringLiteral("нет/таблица.csv"));
  FileDialogAnswerer answer("SaveTableDialog", path);
  // Drops the solve's summary box, so only the failure box is counted.
  answerer_.boxes.clear();
  Grid("StringGrid1").findChild<QAction*>(QStringLiteral("SaveTableAction"))->trigger();
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(
      answerer_.boxes[0].text.rfind(
          "Не удалось записать файл «" + QDir::toNativeSeparators(path).toStdString() + "»", 0),
      0u)
      << answerer_.boxes[0].text;
  // The box's text starts with the path in native separators, and no file appears at that path.
  EXPECT_FALSE(QFile::exists(path));
}

// ---- The chart window ----

class ChartWindowTest : public DeskTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChartWindowTest, KeepsBarsReadableAndScrollsAlongTheBrigades) {
  const int count = GetParam();
  // The bars go straight into the page chart without a solve. The window then opens from a double
  // click on that chart's viewport.
  FillChart(count);
  ShowPage("TabSheet3");
  QTest::mouseDClick(Chart().viewport(), Qt::LeftButton, {}, Chart().viewport()->rect().center());
  ChartWindow* window = form_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
  ASSERT_NE(window, nullptr);
  QTRY_VERIFY(window->isVisible());
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("График")));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Unequal minimum and maximum sizes mean the window can be resized, which the resize below
  // needs.
  EXPECT_NE(window->minimumSize(), window->maximumSize());
  window->resize(1600, 900);
  QApplication::processEvents();

  BarChart& chart = window->Chart();
  ASSERT_EQ(chart.BarCount(), count);
  const int shown = chart.VisibleBarCount();
  // Each pair of bars gets at least kMinPairWidth pixels of plot width. The scroll bar shows only
  // when not every bar fits, and its maximum is the last first-bar index that still fills the
  // view.
  EXPECT_GE(chart.Chart()->plotArea().width() / shown, ChartWindow::kMinPairWidth);
  EXPECT_EQ(window->ScrollBar().isVisible(), shown < count);
  EXPECT_EQ(window->ScrollBar().maximum(), count - shown);
  EXPECT_EQ(chart.BottomAxis()->titleText().toStdString(), "№ бригады");

  // End shows the last brigade, its number under it.
  window->setFocus();
  // End moves to the last full view, whose first zero-based bar is count − shown. Every axis label
  // then names a brigade above count − shown, and the last brigade's number is among them.
  QTest::keyClick(window, Qt::Key_End);
  EXPECT_EQ(chart.FirstVisibleBar(), count - shown);
  EXPECT_TRUE(chart.BottomAxis()->categoriesLabels().contains(QString::number(count)));
  for (const QString& label : chart.BottomAxis()->categoriesLabels()) {
    EXPECT_GT(label.toInt(), count - shown);
  }
  // The tooltip of zero-based bar count − 1 repeats FillChart's figures. For 5 brigades: time 305,
  // load 240 + 185 % 90 = 245, and 245·100 / 305 = 80.3, written with the user's decimal
  // separator.
  EXPECT_EQ(chart.BarToolTip(count - 1).toStdString(),
            "Бригада № " + std::to_string(count) +
                "\nВремя работы: " + std::to_string(300 + count % 7) +
                "\nЗагрузка: " + std::to_string(240 + (count * 37) % 90) + "\nЗагрузка, %: " +
                QString::number((240 + (count * 37) % 90) * 100.0 / (300 + count % 7), 'f', 1)
                    .replace(QLatin1Char('.'), QString::fromStdString(DecimalSeparator()))
                    .toStdString());
  // Maximizing changes the plot width, and the minimum width per pair must still hold after the
  // new layout.
  window->showMaximized();
  QApplication::processEvents();
  EXPECT_GE(chart.Chart()->plotArea().width() / chart.VisibleBarCount(),
            ChartWindow::kMinPairWidth);
}

// Test names come out as "Brigades" followed by the count.
INSTANTIATE_TEST_SUITE_P(Sizes, ChartWindowTest, ::testing::Values(5, 300, 2000),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Brigades" + std::to_string(info.param);
                         });

TEST_F(DeskTest, TheChartWindowZoomsAndFollowsANewSolve) {
  FillChart(300);
  // Opens the window directly, without a double click.
  ChartWindow* window = form_->OpenChartWindow();
  window->resize(1200, 700);
  QTest::qWait(50);  // laid out at its new size
  BarChart& chart = window->Chart();
  const int most = chart.VisibleBarCount();
  ASSERT_LT(most, 300);
  window->ZoomIn();
  // Zooming in halves the visible count, rounding up: 75 becomes 38.
  EXPECT_EQ(chart.VisibleBarCount(), (most + 1) / 2);
  window->ZoomOut();
  EXPECT_EQ(chart.VisibleBarCount(), most);
  const int first = chart.FirstVisibleBar();
  window->ZoomOut();  // never narrower than readable, and the view stays
  EXPECT_EQ(chart.VisibleBarCount(), most);
  EXPECT_EQ(chart.FirstVisibleBar(), first);

  FillChart(7);
  // Polls until the window's chart shows the 7 bars of the refill. All 7 fit, so the scroll bar is
  // hidden.
  QTRY_COMPARE(chart.BarCount(), 7);
  EXPECT_EQ(chart.VisibleBarCount(), 7);
  EXPECT_FALSE(window->ScrollBar().isVisible());
  EXPECT_EQ(form_->OpenChartWindow(), window);  // one window, brought to the front
}

struct ZoomKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool zooms_in;
};

void PrintTo(const ZoomKeyCase& c, std::ostream* os) { *os << c.name; }

class ChartZoomKeyTest : public DeskTest, public ::testing::WithParamInterface<ZoomKeyCase> {};

// Zooming in halves the bars shown; zooming out at the widest changes nothing,
// the view staying where it was scrolled to.
TEST_P(ChartZoomKeyTest, ZoomsFromTheKeyboard) {
  const ZoomKeyCase& c = GetParam();
  FillChart(300);
  ChartWindow* window = form_->OpenChartWindow();
  window->resize(1200, 700);
  QTRY_VERIFY(window->isActiveWindow());
  BarChart& chart = window->Chart();
  const int most = chart.VisibleBarCount();
  ASSERT_LT(most, 300);
  // PageDown moves the view forward, so the first visible bar is past 0 and any shift caused by
  // the zoom can be seen.
  QTest::keyClick(window, Qt::Key_PageDown);
  const int first = chart.FirstVisibleBar();
  ASSERT_GT(first, 0);
  QTest::keyClick(window, c.key, c.modifiers);
  EXPECT_EQ(chart.VisibleBarCount(), c.zooms_in ? (most + 1) / 2 : most);
  // Zooming in keeps the middle of the view in the middle.
  const int half = (most + 1) / 2;
  // With 75 bars shown and the first at 40, half is 38, so zooming in moves the first bar by (75 −
  // 38) / 2 = 18, to 58.
  EXPECT_EQ(chart.FirstVisibleBar(), c.zooms_in ? first + (most - half) / 2 : first);
}

// Ctrl with plus or equal, with or without Shift, and keypad plus all zoom in. Ctrl+minus at the
// widest changes neither the count nor the position.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChartZoomKeyTest,
    ::testing::Values(
        ZoomKeyCase{"ctrl plus", Qt::Key_Plus, Qt::ControlModifier, true},
        ZoomKeyCase{"ctrl shift plus", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, true},
        ZoomKeyCase{"ctrl equal", Qt::Key_Equal, Qt::ControlModifier, true},
        ZoomKeyCase{"ctrl shift equal", Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier,
                    true},
        ZoomKeyCase{"keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, true},
        ZoomKeyCase{"ctrl minus at the widest", Qt::Key_Minus, Qt::ControlModifier, false}),
    PrintedName());

TEST_F(DeskTest, HoveringABarShowsItsFigures) {
  FillChart(12);
  ChartWindow* window = form_->OpenChartWindow();
  QTRY_VERIFY(window->isActiveWindow());
  BarChart& chart = window->Chart();
  QApplication::processEvents();
  // The middle of brigade 4's working-time bar, the left one of its pair.
  const QPointF in_chart = chart.Chart()->mapToPosition(QPointF(3 - 0.15, 150));
  // Maps chart coordinates to the scene, then to the view's viewport, where mouse events are
  // delivered.
  const QPoint at = chart.mapFromScene(chart.Chart()->mapToScene(in_chart));
  QTest::mouseMove(chart.viewport(), at);
  QTRY_VERIFY(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), chart.BarToolTip(3));
  EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Бригада № 4\n")));
  // Hides the tooltip so it is not left showing after the test.
  QToolTip::hideText();
}

TEST_F(DeskTest, TheOpenWindowActionIsInThePageChartsMenu) {
  std::vector<std::string> texts;
  for (QAction* action : Chart().actions()) {
    texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Открыть в отдельном окне", "-",
                                             "Сохранить изображение…", "Печать…"}));
  // Triggering the action opens the window as a child of the form, found here by type.
  Chart().findChild<QAction*>(QStringLiteral("OpenChartWindowAction"))->trigger();
  ASSERT_NE(form_->findChild<ChartWindow*>(), nullptr);
  QTRY_VERIFY(form_->findChild<ChartWindow*>()->isVisible());
}

struct ImageCase {
  const char* suffix;
  QByteArray magic;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.suffix; }

class ChartImageTest : public DeskTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ChartImageTest, CtrlSSavesThePictureOfTheChartWindow) {
  FillChart(300);
  ChartWindow* window = form_->OpenChartWindow();
  QTRY_VERIFY(window->isActiveWindow());
  const QString path = QDir::current().filePath(QStringLiteral("график.") + GetParam().suffix);
  FileDialogAnswerer answer("SaveImageDialog", path);
  // Ctrl+S in the window opens the image dialog, and the file's suffix selects the format.
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(answer.answered, 1);
  const QByteArray bytes = ReadAll(path);
  // The signature only has to occur in the bytes, not at a given place; the first 64 bytes are
  // printed on failure.
  EXPECT_TRUE(bytes.contains(GetParam().magic)) << bytes.left(64).toStdString();
  if (QLatin1String(GetParam().suffix) == QLatin1String("png")) {
    // A PNG saved with Ctrl+S has the pixel size of the window's chart widget.
    EXPECT_EQ(QImage(path).size(), window->Chart().size());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartImageTest,
                         ::testing::Values(ImageCase{"png", "\x89PNG"}, ImageCase{"svg", "<svg"},
                                           ImageCase{"pdf", "%PDF"}),
                         PrintedName());

// A picture names the brigades it shows: those in view, or all of them.
TEST_F(DeskTest, ThePictureNamesTheBrigadesInViewOrTheWholePlan) {
  FillChart(300);
  ChartWindow* window = form_->OpenChartWindow();
  window->resize(1200, 700);
  QTRY_VERIFY(window->isActiveWindow());
  BarChart& chart = window->Chart();
  QTest::keyClick(window, Qt::Key_PageDown);
  // The first brigade in view as a 1-based number; the last is that first index plus the visible
  // count.
  const int first = chart.FirstVisibleBar() + 1;
  const int last = chart.FirstVisibleBar() + chart.VisibleBarCount();
  const QString in_view = QDir::current().filePath(QStringLiteral("view.svg"));
  // SaveChartImage returns an empty text on success and a message otherwise, as the .bmp case
  // shows.
  EXPECT_EQ(ui::SaveChartImage(chart, in_view).toStdString(), "");
  EXPECT_TRUE(ReadAll(in_view).contains(
      QStringLiteral("бригады %1–%2 из 300").arg(first).arg(last).toUtf8()));

  const QString whole = QDir::current().filePath(QStringLiteral("whole.svg"));
  FileDialogAnswerer answer("SaveImageDialog", whole);
  // Ctrl+Shift+S saves the whole plan, so the picture names brigades 1–300.
  QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(answer.answered, 1);
  EXPECT_TRUE(ReadAll(whole).contains(QStringLiteral("бригады 1–300 из 300").toUtf8()));
  const QString png = QDir::current().filePath(QStringLiteral("whole.png"));
  EXPECT_EQ(ui::SaveChartImage(chart, png, ui::PictureExtent::kWhole).toStdString(), "");
  // The whole picture gives every pair at least the readable width, so it is at least 300 ×
  // kMinPairWidth pixels wide.
  EXPECT_GE(QImage(png).width(), 300 * ChartWindow::kMinPairWidth);
  EXPECT_EQ(chart.FirstVisibleBar() + 1, first);  // the window's own view is left as it was
}

TEST_F(DeskTest, ThePageChartSavesAndPrints) {
  FillChart(20);
  ShowPage("TabSheet3");
  const QString svg = QDir::current().filePath(QStringLiteral("chart.svg"));
  FileDialogAnswerer answer("SaveImageDialog", svg);
  Chart().findChild<QAction*>(QStringLiteral("SaveImageAction"))->trigger();
  EXPECT_TRUE(ReadAll(svg).contains("Распределение заданий по бригадам"));

  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QDir::current().filePath(QStringLiteral("printed.pdf"));
  printer.setOutputFileName(pdf);
  // Printing to a PDF printer writes a file that begins with the PDF signature.
  ui::PrintChart(Chart(), printer);
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));

  // An unknown suffix returns this message.
  EXPECT_EQ(ui::SaveChartImage(Chart(), QDir::current().filePath(QStringLiteral("chart.bmp")))
                .toStdString(),
            "неизвестный вид рисунка «.bmp»: нужен .png, .svg или .pdf");
}

// ---- The data folder ----

class DataFolderTest : public DeskTest {
 protected:
  // Each test gets a fresh folder holding 3 brigades and 4 tasks, each file starting with its
  // count.
  void SetUp() override {
    DeskTest::SetUp();
    ASSERT_TRUE(data_.isValid());
    WriteInto(data_.path(), "workers.txt", "3\n250 300 220");
    WriteInto(data_.path(), "jobs.txt", "4\n100 150 120 90");
  }

  static void WriteInto(const QString& folder, const char* name, const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(QString::fromUtf8(name)));
    // ASSERT in a void helper returns only from the helper, so the test goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // The input grids hold a header row above the data: 4 rows for 3 brigades and 5 for 4 tasks,
  // with the third brigade's 220 in row 3. The chosen folder becomes the current directory and
  // ends the window title in native form.
  void ExpectDataRead() {
    EXPECT_EQ(Grid("StringGrid1").RowCount(), 4);
    EXPECT_EQ(Grid("StringGrid1").Grid().Cell(1, 3), "220");
    EXPECT_EQ(Grid("StringGrid2").RowCount(), 5);
    EXPECT_EQ(QDir::current(), QDir(data_.path()));
    EXPECT_TRUE(form_->windowTitle().endsWith(QDir::toNativeSeparators(data_.path())));
    EXPECT_TRUE(form_->windowTitle().startsWith(
        QStringLiteral("Поиск оптимального распределения рабочего времени")));
  }

  // Sends hand-made drag events to the form. The drop follows only if the enter was accepted, as
  // in a real drag.
  void Drop(const QList<QUrl>& urls, bool accepted) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = form_->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    EXPECT_EQ(enter.isAccepted(), accepted);
    if (!accepted) return;
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
  }

  QTemporaryDir data_;
};

// Ctrl+O opens the folder dialog, and the data is read without any box. The solve then writes
// result.txt into the new folder and not into the fixture's dir_.
TEST_F(DataFolderTest, CtrlOReadsTheChosenFolderAndTheReportGoesThere) {
  FileDialogAnswerer answer("DataFolderDialog", data_.path());
  QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(answer.answered, 1);
  ExpectDataRead();
  EXPECT_TRUE(answerer_.boxes.empty());

  form_->Button1Click();
  EXPECT_TRUE(QFile::exists(QDir(data_.path()).filePath(QStringLiteral("result.txt"))));
  EXPECT_FALSE(QFile::exists(QDir(dir_.path()).filePath(QStringLiteral("result.txt"))));
}

TEST_F(DataFolderTest, TheMenuOfTheInputTablesOpensAFolder) {
  FileDialogAnswerer answer("DataFolderDialog", data_.path());
  Grid("StringGrid2")
      .findChild<QAction*>(QStringLiteral("OpenFolderAction"), Qt::FindDirectChildrenOnly);
  // Triggers the action found in the grid's action list, as its context menu would.
  for (QAction* action : Grid("StringGrid2").actions()) {
    if (action->objectName() == QLatin1String("OpenFolderAction")) action->trigger();
  }
  ExpectDataRead();
}

TEST_F(DataFolderTest, ACancelledDialogChangesNothing) {
  // An empty path makes the answerer cancel, so the folder and the title stay the fixture's.
  FileDialogAnswerer answer("DataFolderDialog", QString());
  form_->ChooseDataFolder();
  EXPECT_EQ(answer.answered, 1);
  EXPECT_EQ(QDir::current(), QDir(dir_.path()));
  EXPECT_EQ(form_->windowTitle().toStdString(),
            "Поиск оптимального распределения рабочего времени");
}

TEST_F(DataFolderTest, ADroppedFolderOrItsInputFilesAreRead) {
  Drop({QUrl::fromLocalFile(data_.path())}, true);
  ExpectDataRead();

  // Goes back to the fixture folder and an empty problem, so the second drop's reading is seen on
  // its own.
  QDir::setCurrent(dir_.path());
  ResetProblem(Problem());
  // Both input files from one folder are taken as that folder.
  Drop({QUrl::fromLocalFile(QDir(data_.path()).filePath(QStringLiteral("workers.txt"))),
        QUrl::fromLocalFile(QDir(data_.path()).filePath(QStringLiteral("jobs.txt")))},
       true);
  ExpectDataRead();
}

// Refused drops: a file of another name, a URL that is not local, and input files from two
// different folders. None of them changes the current folder.
TEST_F(DataFolderTest, OtherFilesAreNotTakenByTheWindow) {
  WriteInto(data_.path(), "notes.txt", "x");
  Drop({QUrl::fromLocalFile(QDir(data_.path()).filePath(QStringLiteral("notes.txt")))}, false);
  Drop({QUrl(QStringLiteral("https://example.org/workers.txt"))}, false);
  QTemporaryDir other;
  WriteInto(other.path(), "jobs.txt", "1\n5");
  Drop({QUrl::fromLocalFile(QDir(data_.path()).filePath(QStringLiteral("workers.txt"))),
        QUrl::fromLocalFile(QDir(other.path()).filePath(QStringLiteral("jobs.txt")))},
       false);
  EXPECT_EQ(QDir::current(), QDir(dir_.path()));
}

// A folder without input files still opens, with no box. A path that does not exist returns false,
// shows one box and keeps the current folder.
TEST_F(DataFolderTest, AFolderWithoutDataBecomesTheDataFolderSilently) {
  QTemporaryDir empty;
  EXPECT_TRUE(form_->OpenDataFolder(empty.path()));
  EXPECT_EQ(QDir::current(), QDir(empty.path()));
  EXPECT_TRUE(answerer_.boxes.empty());

  EXPECT_FALSE(form_->OpenDataFolder(QDir(empty.path()).filePath(QStringLiteral("нет"))));
  ASSERT_EQ(answerer_.boxes.size(), 1u);
  EXPECT_EQ(answerer_.boxes[0].text.rfind("Не удалось открыть папку «", 0), 0u);
  EXPECT_EQ(QDir::current(), QDir(empty.path()));
}

TEST_F(DeskTest, TheWindowOpensWhereItWasClosed) {
  form_->move(100, 80);
  form_->close();
  // Closing stores the frame geometry under window/frame in the application's settings. A new main
  // form built from those settings opens at the same position.
  EXPECT_EQ(QSettings(QStringLiteral("brigades"), QStringLiteral("brigades"))
                .value(QStringLiteral("window/frame"))
                .toRect(),
            form_->frameGeometry());
  const QPoint closed_at = form_->pos();
  form_.reset();
  Tfr again;
  EXPECT_EQ(again.pos(), closed_at);
}

// ---- Help and the assessment texts ----

TEST_F(DeskTest, F1ShowsTheHelp) {
  // F1 opens the help dialog as a child of the form, and its text must contain each of these
  // parts.
  QTest::keyClick(form_.get(), Qt::Key_F1);
  auto* help = form_->findChild<ui::HelpDialog*>(QStringLiteral("HelpDialog"));
  ASSERT_NE(help, nullptr);
  QTRY_VERIFY(help->isVisible());
  const QString text = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"))->toPlainText();
  for (const char* part : {"7710", "80 %", "workers.txt", "jobs.txt", "Ctrl+C", "Ctrl+O",
                           "brigades-cli", "Оценка решения"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  }
}

// A change list of 300 brigades is set straight on the label. Inside the scroll area it wraps to
// the viewport's width and grows taller than the viewport, so the vertical scroll bar gets a
// range.
TEST_F(DeskTest, TheAssessmentTextsWrapAndScroll) {
  auto& label = Control<QLabel>("Label4");
  auto& area = Control<QScrollArea>("Label4Scroll");
  QString changed = QStringLiteral("Изменены бригады: 1");
  for (int b = 2; b <= 300; ++b) changed += QStringLiteral(", ") + QString::number(b);
  label.setText(changed + QLatin1Char('.'));
  ShowPage("TabSheet4");
  QTRY_VERIFY(area.verticalScrollBar()->maximum() > 0);
  EXPECT_LE(label.width(), area.viewport()->width());
  EXPECT_GT(label.height(), area.viewport()->height());
}

}  // namespace
}  // namespace brigades::testing
