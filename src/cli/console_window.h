// The main window of the command line: grids on plain models, no chart, and
// message boxes that wait for nobody; the commands' results carry their texts.
#pragma once

#include <string>

#include "platform/string_grid.h"
#include "platform/window.h"

namespace brigades::cli {

// The console draws no chart: its bars are dropped.
class ConsoleSeries : public ChartSeries {
 public:
  void Clear() override {}
  void AddBar(double, double, const std::string&) override {}
};

// Starts as the window does: "Найти решение" disabled, the spin edit at 10.
class ConsoleWindow : public MainWindow {
 public:
  StringGrid& BrigadeGrid() override { return brigades_; }
  StringGrid& TaskGrid() override { return tasks_; }
  StringGrid& ResultGrid() override { return results_; }
  std::string SpinEditText() const override { return spin_text_; }
  void SetSpinEditText(const std::string& text) override { spin_text_ = text; }
  bool SolveEnabled() const override { return solve_enabled_; }
  void SetSolveEnabled(bool enabled) override { solve_enabled_ = enabled; }
  // Nobody waits at a console: the command goes on at once.
  using MainWindow::MessageBox;
  void MessageBox(const std::string&, const std::string&, const std::string&) override {}
  // The command line ends after each command anyway.
  void Close() override {}
  ChartSeries& Series(int index) override { return series_[index == 0 ? 0 : 1]; }

 private:
  // The console prints the solve's table from its result, never a grid: the
  // grids keep their shape only, so that a large input costs no texts.
  ModelStringGrid brigades_{2, 11, GridTexts::kDropped};
  ModelStringGrid tasks_{2, 11, GridTexts::kDropped};
  ModelStringGrid results_{4, 11, GridTexts::kDropped};
  std::string spin_text_ = "10";
  bool solve_enabled_ = false;
  ConsoleSeries series_[2];
};

}  // namespace brigades::cli
