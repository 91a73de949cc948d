// The window operations that the commands use, and nothing more. The Qt window
// implements them on its widgets, the console front end on plain models, and
// tests on a recording fake; every command is written once against them.
#pragma once

#include <string>
#include <vector>

namespace brigades {

// The caption of the system's message boxes.
inline constexpr char kInformationCaption[] = "Информация";

// One string grid. Rows and columns count from 0; row 0 is the header row.
class StringGrid {
 public:
  virtual ~StringGrid() = default;
  virtual int RowCount() const = 0;
  // See StringGridModel::SetRowCount for the rules.
  virtual void SetRowCount(int count) = 0;
  virtual void SetCell(int col, int row, const std::string& text) = 0;
  // Throws EInvalidGridOperation for a value not below RowCount().
  virtual void SetFixedRows(int count) = 0;
  // Rows 1 … n, one per value: its number from 1 in column 0 and the value in
  // column 1, both in plain decimal; RowCount() becomes n + 1 and row 0 keeps
  // its texts. The same as cutting the grid to one row, then for each value
  // adding a row and writing its two cells, which is what this default does;
  // a grid may instead keep the numbers and format a row when it is read.
  virtual void SetNumberedRows(const std::vector<int>& values);
};

// One bar series of the chart.
class ChartSeries {
 public:
  virtual ~ChartSeries() = default;
  virtual void Clear() = 0;
  // Appends a bar at x with height y in the series' own colour.
  virtual void AddBar(double x, double y, const std::string& label) = 0;
};

class MainWindow {
 public:
  virtual ~MainWindow() = default;

  virtual StringGrid& BrigadeGrid() = 0;  // StringGrid1
  virtual StringGrid& TaskGrid() = 0;     // StringGrid2
  virtual StringGrid& ResultGrid() = 0;   // StringGrid3

  // CSpinEdit1: the text as it stands; a text written is shown unchanged.
  virtual std::string SpinEditText() const = 0;
  virtual void SetSpinEditText(const std::string& text) = 0;

  // Button1, "Найти решение".
  virtual bool SolveEnabled() const = 0;
  virtual void SetSolveEnabled(bool enabled) = 0;

  // Modal box with one OK button and no icon; returns once the user closed it.
  // `details`, when not empty, tells where and why (the file, the line, the
  // reason), one item to a line; the box shows them on request.
  virtual void MessageBox(const std::string& text, const std::string& caption,
                          const std::string& details) = 0;
  void MessageBox(const std::string& text, const std::string& caption) {
    MessageBox(text, caption, std::string());
  }

  // Closes the main window without asking; the program ends once the running
  // command has returned.
  virtual void Close() = 0;

  // Chart1's series: 0 is "Время работы бригады", 1 "Суммарное время работ".
  virtual ChartSeries& Series(int index) = 0;
};

}  // namespace brigades
