/*
 * Checks the text exports of a table. TabSeparatedLine and TabSeparatedText write lines ending in
 * "\n", and CsvRecord and CsvText write ';'-separated records ending in "\r\n". Cells in the
 * columns named by a TextColumns set are kept as text. The tests also cover StartsWithNumber and
 * LooksLikeNumber, which decide what reads as a number, and TextFormula, which wraps text as a
 * formula. A whole CSV text always starts with the UTF-8 byte order mark, even when empty.
 */
#include "output/table_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace brigades {
namespace {

using Row = std::vector<std::string>;

// The result table's columns: number, working time, tasks, total time.
const TextColumns kTaskColumn{2};

struct LineCase {
  const char* name;
  Row cells;
  const char* tab_line;
  const char* csv_record;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TableLineTest : public ::testing::TestWithParam<LineCase> {};

// In tab output, a task cell gets wrapped as a ="…" formula. In CSV it gets a three-byte prefix,
// and it is quoted only when it holds a comma.
TEST_P(TableLineTest, WritesTheCellsForASpreadsheet) {
  const LineCase& c = GetParam();
  EXPECT_EQ(TabSeparatedLine(c.cells, kTaskColumn), c.tab_line);
  EXPECT_EQ(CsvRecord(c.cells, kTaskColumn), c.csv_record);
}

// Outside the text column, a decimal point turns into a decimal comma in CSV, and the cell is
// quoted. In tab output, tabs and line breaks become one space per character, so "e\r\nf" gives "e
// f". CSV keeps them, quoting a cell with a line break but not one with only a tab.
INSTANTIATE_TEST_SUITE_P(
    Table, TableLineTest,
    ::testing::Values(
        LineCase{"header",
                 {"№ бригады", "Время работы", "Задания", "Общее время"},
                 "№ бригады\tВремя работы\tЗадания\tОбщее время\n",
                 "№ бригады;Время работы;Задания;Общее время\r\n"},
        // Two tasks would become the number 2.43 under a decimal comma.
        LineCase{"two tasks kept as text",
                 {"1", "250", "2,43", "230"},
                 "1\t250\t=\"2,43\"\t230\n",
                 "1;250;\"\xE2\x81\xA0"
                 "2,43\";230\r\n"},
        // One task, or a list that reads as thousands under a decimal point.
        LineCase{"one task kept as text",
                 {"2", "300", "7", "40"},
                 "2\t300\t=\"7\"\t40\n",
                 "2;300;\xE2\x81\xA0"
                 "7;40\r\n"},
        LineCase{"longer list kept as text",
                 {"3", "300", "1,234,567", "90"},
                 "3\t300\t=\"1,234,567\"\t90\n",
                 "3;300;\"\xE2\x81\xA0"
                 "1,234,567\";90\r\n"},
        LineCase{"no tasks", {"4", "220", "", "0"}, "4\t220\t\t0\n", "4;220;;0\r\n"},
        // Decimals outside the text columns stay numbers, with the decimal comma in CSV.
        LineCase{"decimal point",
                 {"5", "98.5", "", "-0.25"},
                 "5\t98.5\t\t-0.25\n",
                 "5;\"98,5\";;\"-0,25\"\r\n"},
        LineCase{"decimal comma",
                 {"6", "98,5", "", "0 (0,4)"},
                 "6\t98,5\t\t0 (0,4)\n",
                 "6;\"98,5\";;\"0 (0,4)\"\r\n"},
        // Text that is no number goes out as it stands, quoted only where CSV needs it.
        LineCase{"separator and quote",
                 {"a;b", "say \"да\"", "x", "1.2.3"},
                 "a;b\tsay \"да\"\tx\t1.2.3\n",
                 "\"a;b\";\"say \"\"да\"\"\";x;1.2.3\r\n"},
        LineCase{"line breaks and tabs",
                 {"a\tb", "c\nd", "e\r\nf", ""},
                 "a b\tc d\te  f\t\n",
                 "a\tb;\"c\nd\";\"e\r\nf\";\r\n"}),
    testing::PrintedName());

struct LooksCase {
  const char* cell;
  bool starts_with_number;
  bool looks_like_number;
};

void PrintTo(const LooksCase& c, std::ostream* os) { *os << "cell " << c.cell; }

class NumberTextTest : public ::testing::TestWithParam<LooksCase> {};

// "+3" is a number only as a whole cell, and "0 (0,4)" only at its start. A separator needs digits
// on both sides, so "2," and ",5" are not numbers.
TEST_P(NumberTextTest, TellsNumbersFromText) {
  const LooksCase& c = GetParam();
  EXPECT_EQ(StartsWithNumber(c.cell), c.starts_with_number);
  EXPECT_EQ(LooksLikeNumber(c.cell), c.looks_like_number);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextTest,
    ::testing::Values(LooksCase{"", false, false}, LooksCase{"0", true, true},
                      LooksCase{"-12", true, true}, LooksCase{"+3", false, true},
                      LooksCase{"2,43", true, true}, LooksCase{"1.2", true, true},
                      LooksCase{"0 (0,4)", true, false}, LooksCase{"2,", true, false},
                      LooksCase{",5", false, false}, LooksCase{"-", false, false},
                      LooksCase{"да", false, false}, LooksCase{"№ бригады", false, false}),
    testing::PrintedName());

TEST(TableTextTest, TheFormulaDoublesQuotes) {
  EXPECT_EQ(TextFormula("2,43"), "=\"2,43\"");
  // Each quote inside the text is doubled, and empty text gives ="".
  EXPECT_EQ(TextFormula("a\"b"), "=\"a\"\"b\"");
  EXPECT_EQ(TextFormula(""), "=\"\"");
}

TEST(TableTextTest, WholeTablesJoinTheirLines) {
  const TextRows rows{{"№", "Задания"}, {"1", "1,2"}};
  // Column 1 is the text column here. No rows give empty tab text, and a CSV text that holds only
  // the byte order mark.
  EXPECT_EQ(TabSeparatedText(rows, {1}), "№\tЗадания\n1\t=\"1,2\"\n");
  EXPECT_EQ(CsvText(rows, {1}),
            "\xEF\xBB\xBF№;Задания\r\n1;\"\xE2\x81\xA0"
            "1,2\"\r\n");
  EXPECT_EQ(TabSeparatedText({}, {}), "");
  EXPECT_EQ(CsvText({}, {}), "\xEF\xBB\xBF");
}

}  // namespace
}  // namespace brigades
