/*
 * Checks that WritePlanXlsx turns a judged brigade plan into an xlsx workbook. Each test writes
 * the workbook to a string stream, unzips every part with UnzipAll and reads sheet cells with
 * SheetCells. A table of cell cases checks that figures land as number cells and task lists as
 * text on all three sheets. The remaining tests cover sheet names and order, the active tab, the
 * frozen bold header, column widths, the changed-brigade mark, the missing bound of an unjudged
 * plan and the error text for a failing stream. Every workbook comes from kTwoBrigades, so each
 * expected value follows from its two brigades and three tasks.
 */
#include "output/plan_xlsx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

#include "support/case_names.h"
#include "support/zip_reader.h"

namespace brigades {
namespace {

using testing::SheetCells;
using testing::UnzipAll;
using Files = std::map<std::string, std::string>;

// Brigade 1 holds tasks 1 and 2, 202 of its 253 units: 0.4 below 80 %,
// which the charge drops; brigade 2 holds task 3.
const Instance kTwoBrigades{{253, 100}, {150, 52, 90}};

// Puts tasks 1 and 2 on brigade index 0 and task 3 on index 1, then lets JudgePlan add the
// assessment figures. The bound cell on sheet 3 is written only for a judged plan.
Plan JudgedPlan() {
  Plan plan = PlanOf(kTwoBrigades, {0, 0, 1});
  JudgePlan(plan, kTwoBrigades);
  return plan;
}

// Returns the workbook as a map from part path to contents. An empty string from WritePlanXlsx
// means success. `shown` picks the active sheet: kAssessment gives activeTab="1", the second sheet
// counted from zero.
Files Workbook(const Plan& plan, PlanSheet shown = PlanSheet::kResult) {
  std::ostringstream out;
  EXPECT_EQ(WritePlanXlsx(plan, out, shown), "");
  return UnzipAll(out.str());
}

// sheet is 1-based as SheetCells takes it, and ref is an A1-style reference. text chooses whether
// text_value or number is compared.
struct CellCase {
  const char* name;
  int sheet;
  const char* ref;
  bool text;
  const char* text_value;  // a text cell's text
  double number;           // a number cell's value
};

// Prints only the case name, so failure output identifies the row of the table.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class PlanXlsxCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(PlanXlsxCellTest, HoldsNumbersAsNumbersAndTaskListsAsText) {
  const CellCase& c = GetParam();
  const auto cells = SheetCells(Workbook(JudgedPlan()), c.sheet);
  // Checking count before at() makes a missing cell fail with its reference instead of throwing
  // out of the test.
  ASSERT_EQ(cells.count(c.ref), 1u) << c.ref;
  const testing::WorkbookCell& cell = cells.at(c.ref);
  ASSERT_EQ(cell.text, c.text) << cell.value;
  if (c.text) {
    EXPECT_EQ(cell.value, c.text_value);
  } else {
    // A number cell keeps its value as text in the XML. The 1e-12 tolerance covers how a value
    // such as 20200/253 is formatted.
    EXPECT_NEAR(std::strtod(cell.value.c_str(), nullptr), c.number, 1e-12);
  }
}

// Brigade 1 works 253 and carries 150 + 52 = 202, so its share is 20200/253 ≈ 79.84 %. 80 % of 253
// is 202.4, which leaves the exact shortage of 0.4 that the charge drops to 0. Brigade 2 carries
// 90 of 100 and has no shortage. "1,2" must stay text so it is not read as a decimal number.
INSTANTIATE_TEST_SUITE_P(
    Cells, PlanXlsxCellTest,
    ::testing::Values(CellCase{"result header", 1, "C1", true, "Задания", 0},
                      CellCase{"brigade number", 1, "A2", false, "", 1},
                      CellCase{"working time", 1, "B2", false, "", 253},
                      CellCase{"two tasks", 1, "C2", true, "1,2", 0},
                      CellCase{"one task", 1, "C3", true, "3", 0},
                      CellCase{"load", 1, "D2", false, "", 202},
                      CellCase{"assessment header", 2, "F1", true, "Недостаток без округления", 0},
                      CellCase{"share in percent", 2, "D2", false, "", 20200.0 / 253},
                      CellCase{"charged shortage", 2, "E2", false, "", 0},
                      CellCase{"exact shortage", 2, "F2", false, "", 0.4},
                      CellCase{"brigade without shortage", 2, "E3", false, "", 0},
                      CellCase{"penalty", 3, "B2", false, "", 0},
                      CellCase{"bound", 3, "B4", false, "", 0},
                      CellCase{"verdict", 3, "C5", true, "Решение оптимально", 0}),
    testing::PrintedName());

TEST(PlanXlsxTest, NamesTheSheetsFreezesTheBoldHeaderAndFitsEveryColumn) {
  const Files files = Workbook(JudgedPlan(), PlanSheet::kAssessment);
  const std::string& workbook = files.at("xl/workbook.xml");
  // find returns npos when a name is missing. Only figures is asserted present, because npos in
  // result or assessment already fails the ordering checks below.
  const std::size_t result = workbook.find("name=\"Распределение\"");
  const std::size_t assessment = workbook.find("name=\"Оценка решения\"");
  const std::size_t figures = workbook.find("name=\"Итог\"");
  ASSERT_NE(figures, std::string::npos);
  EXPECT_LT(result, assessment);
  EXPECT_LT(assessment, figures);
  EXPECT_NE(workbook.find("activeTab=\"1\""), std::string::npos);
  EXPECT_NE(files.at("xl/styles.xml").find("<b/>"), std::string::npos);
  // A style index starting with 1–9 means A1 does not use the default style 0; together with <b/>
  // in styles.xml this checks for a bold header.
  const std::regex header_cell("<c r=\"A1\" s=\"[1-9]");
  const std::regex column("<col min=\"\\d+\" max=\"\\d+\" width=\"[0-9.]+\" customWidth=\"1\"/>");
  // Expected <col> elements on sheets 1, 2 and 3, in that order.
  const int columns[] = {4, 8, 3};
  for (int sheet = 1; sheet <= 3; ++sheet) {
    const std::string& xml = files.at("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    EXPECT_NE(xml.find("ySplit=\"1\" topLeftCell=\"A2\""), std::string::npos) << sheet;
    EXPECT_NE(xml.find("state=\"frozen\""), std::string::npos) << sheet;
    EXPECT_TRUE(std::regex_search(xml, header_cell)) << sheet;
    // Counts regex matches as the distance from the first sregex_iterator to the end iterator.
    const auto widths =
        std::distance(std::sregex_iterator(xml.begin(), xml.end(), column), std::sregex_iterator());
    EXPECT_EQ(widths, columns[sheet - 1]) << sheet;
  }
}

TEST(PlanXlsxTest, AnImprovedPlanMarksItsChangedBrigadesAndAnUnjudgedOneHasNoBound) {
  Plan improved = JudgedPlan();
  improved.origin = PlanOrigin::kImprove;
  // changed_brigades is zero-based: index 1 is the second brigade, which sits in row 3 of the
  // assessment sheet.
  improved.changed_brigades = {1};
  EXPECT_EQ(SheetCells(Workbook(improved), 2).at("I3"), (testing::WorkbookCell{true, "да"}));

  // This plan is not judged, so the figures sheet has no row 4, where B4 holds the bound of a
  // judged plan.
  const auto figures = SheetCells(Workbook(PlanOf(kTwoBrigades, {0, 0, 1})), 3);
  EXPECT_EQ(figures.count("A4"), 0u);
}

TEST(PlanXlsxTest, AStreamThatFailsIsTold) {
  std::ostringstream out;
  // With badbit set before writing, every write fails, and WritePlanXlsx must return its error
  // text instead of "".
  out.setstate(std::ios::badbit);
  EXPECT_EQ(WritePlanXlsx(JudgedPlan(), out), "запись не удалась");
}

}  // namespace
}  // namespace brigades
