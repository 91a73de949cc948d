// The main window of the command line: grids on plain models, no chart, and
// message boxes collected for the caller to print.
#pragma once

#include <string>
#include <vector>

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
  // Nobody waits at a console: the text is kept and the command goes on.
  void MessageBox(const std::string& text, const std::string& caption) override;
  void Close() override { closed_ = true; }
  ChartSeries& Series(int index) override { return series_[index == 0 ? 0 : 1]; }

  const StringGridModel& Results() const { return results_.Model(); }
  bool Closed() const { return closed_; }
  // The texts of the boxes shown since the last call, oldest first.
  std::vector<std::string> TakeMessages();

 private:
  ModelStringGrid brigades_{2};
  ModelStringGrid tasks_{2};
  ModelStringGrid results_{4};
  std::string spin_text_ = "10";
  bool solve_enabled_ = false;
  bool closed_ = false;
  ConsoleSeries series_[2];
  std::vector<std::string> messages_;
};

}  // namespace brigades::cli
