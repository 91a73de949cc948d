// The spin edit and the string grid on their own, in a small window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHelpEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTranslator>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "ui/bar_chart.h"
#include "ui/main_form.h"
#include "ui/spin_edit.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

using ui::BarChart;
using ui::SpinEdit;
using ui::StringGridWidget;

// An active window holding the spin edit and a button to move the focus to.
class SpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setLayout(new QVBoxLayout);
    window_.layout()->addWidget(spin_);
    window_.layout()->addWidget(button_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    spin_->setFocus(Qt::OtherFocusReason);
  }

  void Type(const QString& text) {
    QTest::keyClick(spin_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin_, Qt::Key_Backspace);
    QTest::keyClicks(spin_, text);
  }

  // The bottom-right corner of the spin edit's up arrow.
  QPoint UpArrow() const {
    QStyleOptionSpinBox option;
    option.initFrom(spin_);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.buttonSymbols = spin_->buttonSymbols();
    return spin_->style()
        ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin_)
        .center();
  }

  QWidget window_;
  SpinEdit* spin_ = new SpinEdit(5, 100, 10, &window_);
  QPushButton* button_ = new QPushButton(QStringLiteral("Сгенерировать"), &window_);
};

struct TypedCase {
  const char* typed;
  const char* shown;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }

class SpinEditTypedTest : public SpinEditTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(SpinEditTypedTest, TypedTextIsCheckedWhenTheFocusLeaves) {
  Type(QString::fromUtf8(GetParam().typed));
  ASSERT_EQ(spin_->Text(), QString::fromUtf8(GetParam().typed));  // unchecked while typing
  QTest::keyClick(spin_, Qt::Key_Tab);
  ASSERT_TRUE(button_->hasFocus());
  EXPECT_EQ(spin_->Text().toStdString(), GetParam().shown);
}

// A readable test name from a text: letters and digits kept, the rest spelt out.
std::string TextName(const char* text) {
  if (*text == '\0') return "empty";
  std::string name = "t";
  for (const char* c = text; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else {
      name += *c == ' ' ? "_sp_" : *c == '-' ? "_minus_" : "_x_";
    }
  }
  return name;
}

const TypedCase kTypedCases[] = {
    {"150", "100"}, {"3", "5"},    {"42", "42"},  {"100", "100"},
    {"5", "5"},     {"abc", "5"},  {"", "5"},     {"-20", "5"},
    {"4,5", "5"},   {" 42", "42"}, {"42 ", "42"}, {"99999999999999999999", "100"},
};
INSTANTIATE_TEST_SUITE_P(Texts, SpinEditTypedTest, ::testing::ValuesIn(kTypedCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) {
                           return TextName(info.param.typed);
                         });

struct StepCase {
  const char* start;
  Qt::Key key;
  const char* shown;
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.start << (c.key == Qt::Key_Up ? " Up" : " Down");
}

class SpinEditStepTest : public SpinEditTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SpinEditStepTest, ArrowKeysStepByOneWithinTheBounds) {
  spin_->SetText(QString::fromUtf8(GetParam().start));
  QTest::keyClick(spin_, GetParam().key);
  EXPECT_EQ(spin_->Text().toStdString(), GetParam().shown);
}

// Texts the program writes may lie outside the bounds: a step moves them
// towards the bounds by 1, never away.
const StepCase kStepCases[] = {
    {"10", Qt::Key_Up, "11"},
    {"10", Qt::Key_Down, "9"},
    {"100", Qt::Key_Up, "100"},
    {"5", Qt::Key_Down, "5"},
    {"3", Qt::Key_Up, "4"},
    {"3", Qt::Key_Down, "3"},
    {"150", Qt::Key_Down, "149"},
    {"150", Qt::Key_Up, "150"},
    {" 42", Qt::Key_Up, "43"},
    {"abc", Qt::Key_Up, "6"},
    {"99999999999999999999", Qt::Key_Down, "99"},
};
INSTANTIATE_TEST_SUITE_P(Keys, SpinEditStepTest, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return TextName(info.param.start) +
                                  (info.param.key == Qt::Key_Up ? "_Up" : "_Down");
                         });

TEST_F(SpinEditTest, UpArrowButtonStepsTheValue) {
  QTest::mouseClick(spin_, Qt::LeftButton, Qt::NoModifier, UpArrow());
  EXPECT_EQ(spin_->Text().toStdString(), "11");
}

TEST_F(SpinEditTest, UpArrowButtonStepsFromANumberTheProgramWroteBelowTheBounds) {
  button_->setFocus(Qt::OtherFocusReason);
  spin_->SetText(QStringLiteral("3"));
  QTest::mouseClick(spin_, Qt::LeftButton, Qt::NoModifier, UpArrow());
  EXPECT_EQ(spin_->Text().toStdString(), "4");
}

TEST_F(SpinEditTest, TextWrittenByTheProgramIsShownUnchecked) {
  button_->setFocus(Qt::OtherFocusReason);
  spin_->SetText(QStringLiteral("3"));
  EXPECT_EQ(spin_->Text().toStdString(), "3");
}

class StringGridWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_->setGeometry(0, 0, 201, 281);
    window_.resize(201, 281);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // The bar is laid out once the events the row change posted have run.
  bool ScrollBarShown() {
    return QTest::qWaitFor([this] { return grid_->verticalScrollBar()->isVisible(); });
  }

  QWidget window_;
  StringGridWidget* grid_ = new StringGridWidget({77, 99}, 11, &window_);
};

TEST_F(StringGridWidgetTest, FixedRowStaysInTheHeaderUntilTheGridIsCutToIt) {
  grid_->SetCell(0, 0, "№ бригады");
  ASSERT_TRUE(grid_->isRowHidden(0));
  ASSERT_TRUE(grid_->horizontalHeader()->isVisible());

  grid_->SetRowCount(1);
  EXPECT_EQ(grid_->Grid().FixedRows(), 0);
  EXPECT_FALSE(grid_->isRowHidden(0));
  EXPECT_FALSE(grid_->horizontalHeader()->isVisible());
  EXPECT_EQ(grid_->Grid().Cell(0, 0), "№ бригады");

  grid_->SetRowCount(3);
  grid_->SetFixedRows(1);
  EXPECT_TRUE(grid_->isRowHidden(0));
  EXPECT_FALSE(grid_->isRowHidden(1));
  EXPECT_TRUE(grid_->horizontalHeader()->isVisible());
}

// The placeholder fills the empty space under a lone header row, and only then.
TEST_F(StringGridWidgetTest, PlaceholderShownUnderTheHeaderRowAlone) {
  grid_->SetPlaceholderText(QStringLiteral("Решения нет"));
  EXPECT_EQ(grid_->ShownPlaceholder(), QString());
  grid_->SetRowCount(1);
  EXPECT_EQ(grid_->ShownPlaceholder(), QStringLiteral("Решения нет"));
  grid_->SetRowCount(2);
  EXPECT_EQ(grid_->ShownPlaceholder(), QString());
}

TEST_F(StringGridWidgetTest, RefusedFixedRowsChangeNothing) {
  grid_->SetRowCount(2);
  EXPECT_THROW(grid_->SetFixedRows(2), EInvalidGridOperation);
  EXPECT_EQ(grid_->Grid().FixedRows(), 1);
  EXPECT_TRUE(grid_->isRowHidden(0));
  EXPECT_FALSE(grid_->isRowHidden(1));
}

TEST_F(StringGridWidgetTest, ScrollBarAppearsOnlyWhenRowsDoNotFit) {
  QApplication::processEvents();
  EXPECT_EQ(grid_->verticalScrollBar()->maximum(), 0);  // header and 10 rows fit
  EXPECT_FALSE(grid_->verticalScrollBar()->isVisible());
  grid_->SetRowCount(12);
  EXPECT_TRUE(ScrollBarShown());
}

TEST_F(StringGridWidgetTest, CellTooNarrowForItsTextShowsItAsATooltip) {
  const std::string list = "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16";
  grid_->SetCell(1, 1, list);
  grid_->SetCell(1, 2, "297");
  EXPECT_EQ(grid_->CellToolTip(grid_->model()->index(1, 1)).toStdString(), list);
  EXPECT_TRUE(grid_->CellToolTip(grid_->model()->index(2, 1)).isEmpty());
  EXPECT_TRUE(grid_->CellToolTip(grid_->model()->index(3, 1)).isEmpty());  // empty cell

  // Widened by dragging, the column shows the whole list and needs no tooltip.
  grid_->horizontalHeader()->resizeSection(1, 600);
  EXPECT_TRUE(grid_->CellToolTip(grid_->model()->index(1, 1)).isEmpty());
}

TEST_F(StringGridWidgetTest, HoveringACutCellShowsTheTooltip) {
  const std::string list = "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16";
  grid_->SetCell(1, 1, list);
  const QPoint centre = grid_->visualRect(grid_->model()->index(1, 1)).center();
  QHelpEvent help(QEvent::ToolTip, centre, grid_->viewport()->mapToGlobal(centre));
  QApplication::sendEvent(grid_->viewport(), &help);
  EXPECT_EQ(QToolTip::text().toStdString(), list);
  QToolTip::hideText();
}

TEST_F(StringGridWidgetTest, ColumnsCanBeResizedByTheUser) {
  EXPECT_EQ(grid_->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(grid_->horizontalHeader()->sectionSize(0), 78);  // the width set, kept at start
}

TEST_F(StringGridWidgetTest, CellsCanBeSelectedButNotEdited) {
  grid_->SetCell(1, 1, "297");
  const QModelIndex cell = grid_->model()->index(1, 1);
  const QPoint centre = grid_->visualRect(cell).center();
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_TRUE(grid_->selectionModel()->isSelected(cell));
  QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  QTest::keyClicks(grid_, QStringLiteral("5"));
  EXPECT_EQ(grid_->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(grid_->Grid().Cell(1, 1), "297");
}

// Numbered rows reach the view as one block of new rows, each formatted when
// the view asks for it; the fixed header row works over them as over texts.
TEST_F(StringGridWidgetTest, NumberedRowsAreFormattedWhenTheViewAsks) {
  grid_->SetRowCount(1);
  grid_->SetCell(0, 0, "№");
  QSignalSpy inserted(grid_->model(), &QAbstractItemModel::rowsInserted);
  std::vector<int> values(1000000, 5);
  values[1] = 2147483647;
  grid_->SetNumberedRows(values);
  grid_->SetFixedRows(1);

  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 1000000);
  const QAbstractItemModel& model = *grid_->model();
  EXPECT_EQ(model.rowCount(), 1000001);
  EXPECT_EQ(model.data(model.index(2, 0)).toString(), "2");
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), "2147483647");
  EXPECT_EQ(model.data(model.index(1000000, 0)).toString(), "1000000");
  EXPECT_EQ(model.data(model.index(1000000, 1)).toString(), "5");
  EXPECT_TRUE(grid_->isRowHidden(0));
  EXPECT_FALSE(grid_->isRowHidden(1));
  EXPECT_TRUE(ScrollBarShown());
}

// The chart as the result page leaves it: `count` pairs of bars at x = 1 ..
// count, the green ones of differing heights.
class BarChartTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    window_.resize(521, 305);
    chart_->setGeometry(0, 0, 521, 305);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  void Fill(int count) {
    for (int b = 1; b <= count; ++b) {
      chart_->Series(0).AddBar(b, 300, "");
      chart_->Series(1).AddBar(b, 1000 + (b * 37) % 250, "");
    }
    Settle();
  }

  // The bars are drawn on the next pass of the event loop, laid out on the one after.
  static void Settle() {
    QApplication::processEvents();
    QApplication::processEvents();
  }

  // The texts the chart has drawn, the axis labels among them.
  std::vector<std::string> DrawnTexts() const {
    std::vector<std::string> texts;
    for (QGraphicsItem* item : chart_->scene()->items()) {
      const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
      if (text != nullptr && text->isVisible()) texts.push_back(text->toPlainText().toStdString());
    }
    return texts;
  }

  QWidget window_;
  BarChart* chart_ = new BarChart(&window_);
};

TEST_P(BarChartTest, BrigadeNumbersAreWholeAndRegularUpToTheLast) {
  const int count = GetParam();
  Fill(count);
  for (const std::string& text : DrawnTexts()) {
    EXPECT_EQ(text.find("..."), std::string::npos) << text;
    EXPECT_EQ(text.find("…"), std::string::npos) << text;
  }
  const QStringList labels = chart_->BottomAxis()->categoriesLabels();
  ASSERT_FALSE(labels.isEmpty());
  EXPECT_EQ(labels.back().toInt(), count);
  const int step = labels.size() > 1 ? labels[1].toInt() - labels[0].toInt() : 1;
  EXPECT_EQ(labels[0].toInt(), step);
  for (qsizetype i = 1; i + 1 < labels.size(); ++i) {
    EXPECT_EQ(labels[i].toInt() - labels[i - 1].toInt(), step) << labels[i].toStdString();
  }
  if (count <= 10) {
    EXPECT_EQ(labels.size(), count);
  }
}

// A shown mark sits on its bar: no bar of another pair under it stands higher.
TEST_P(BarChartTest, ShownValueMarksSitOnTheirBarsAndDoNotOverlap) {
  const int count = GetParam();
  Fill(count);
  std::vector<QRectF> shown;
  for (int i = 0; i < count; ++i) {
    const QGraphicsSimpleTextItem* mark = chart_->Marks()[static_cast<std::size_t>(i)];
    if (!mark->isVisible()) continue;
    const auto* box = static_cast<const QGraphicsRectItem*>(mark->parentItem());
    const QRectF area = box->mapRectToParent(box->rect());
    shown.push_back(area);
    for (int j = 0; j < count; ++j) {
      if (j == i) continue;
      EXPECT_FALSE(area.intersects(chart_->PairRect(j))) << i << " over " << j;
    }
  }
  ASSERT_FALSE(shown.empty());
  if (count <= 20) {
    EXPECT_TRUE(chart_->Marks()[static_cast<std::size_t>(count - 1)]->isVisible());
  }
  // Grouped as the user's numbers are.
  EXPECT_EQ(chart_->Marks()[0]->text(), chart_->Chart()->locale().toString(1037));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " and " << j;
    }
  }
  if (count <= 5) {
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(count));
  }
}

TEST_F(BarChartTest, ValueLabelsGrowingADigitAreNotCut) {
  chart_->Series(0).AddBar(1, 700, "");
  Settle();
  ASSERT_EQ(chart_->LeftAxis()->max(), 800.0);
  const double interval = chart_->LeftAxis()->tickInterval();
  chart_->Series(0).Clear();
  chart_->Series(0).AddBar(1, 900, "");
  Settle();
  ASSERT_EQ(chart_->LeftAxis()->max(), 1000.0);
  ASSERT_EQ(chart_->LeftAxis()->tickInterval(), interval);  // only the range changed
  for (const std::string& text : DrawnTexts()) EXPECT_EQ(text.find("..."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Bars, BarChartTest, ::testing::Values(5, 10, 18, 20, 36, 100, 150, 300),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "bars" + std::to_string(info.param);
                         });

TEST(BarChartAxisTest, ValueAxisStepsByWholeNumbers) {
  QWidget window;
  auto* chart = new BarChart(&window);
  EXPECT_EQ(chart->LeftAxis()->tickType(), QValueAxis::TicksDynamic);
  EXPECT_EQ(chart->LeftAxis()->tickInterval(), 1.0);  // empty: 0 and 1, no 0, 0, 0, 1, 1, 1
  EXPECT_EQ(chart->LeftAxis()->max(), 1.0);
  chart->Series(0).AddBar(1, 397, "");
  QApplication::processEvents();
  EXPECT_EQ(chart->LeftAxis()->tickInterval(), 100.0);
  EXPECT_EQ(chart->LeftAxis()->max(), 500.0);
}

TEST(QtTranslationsTest, StandardMenusSpeakRussian) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                     QStringLiteral("/qtbase_ru.qm"))) {
    GTEST_SKIP() << "qtbase_ru.qm is not installed";
  }
  QTranslator* translator = ui::LoadQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr);
  QLineEdit edit;
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  int texts = 0;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    ++texts;
    const QString text = action->text();
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
      return c.script() == QChar::Script_Cyrillic;
    })) << text.toStdString();
  }
  EXPECT_GT(texts, 0);
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

TEST(QtTranslationsTest, MissingFileLeavesTheEnglishTexts) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EXPECT_EQ(ui::LoadQtTranslations(*QCoreApplication::instance(), empty.path()), nullptr);
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").toStdString(), "&Undo");
}

}  // namespace
}  // namespace brigades::testing
