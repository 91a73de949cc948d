// The spin edit and the string grid on their own, in a small window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <ostream>

#include "platform/errors.h"
#include "support/case_names.h"
#include "ui/spin_edit.h"
#include "ui/string_grid_widget.h"

namespace brigades::testing {
namespace {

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

const TypedCase kTypedCases[] = {
    {"150", "100"}, {"3", "5"}, {"42", "42"}, {"100", "100"}, {"5", "5"},
    {"abc", "5"},   {"", "5"},  {"-20", "5"}, {"4,5", "5"},   {"99999999999999999999", "100"},
};
INSTANTIATE_TEST_SUITE_P(Texts, SpinEditTypedTest, ::testing::ValuesIn(kTypedCases),
                         testing::PrintedName());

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

const StepCase kStepCases[] = {
    {"10", Qt::Key_Up, "11"},
    {"10", Qt::Key_Down, "9"},
    {"100", Qt::Key_Up, "100"},
    {"5", Qt::Key_Down, "5"},
};
INSTANTIATE_TEST_SUITE_P(Keys, SpinEditStepTest, ::testing::ValuesIn(kStepCases),
                         testing::PrintedName());

TEST_F(SpinEditTest, UpArrowButtonStepsTheValue) {
  QTest::mouseClick(spin_, Qt::LeftButton, Qt::NoModifier, UpArrow());
  EXPECT_EQ(spin_->Text().toStdString(), "11");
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

}  // namespace
}  // namespace brigades::testing
