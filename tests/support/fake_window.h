// A window for tests: grids on StringGridModel, and a record of every message
// box, spin edit text, chart bar and close request.
#pragma once

#include <string>
#include <vector>

#include "platform/string_grid.h"
#include "platform/window.h"

namespace brigades::testing {

class FakeGrid : public ModelStringGrid {
 public:
  using ModelStringGrid::ModelStringGrid;
  // The texts of one row, for comparisons.
  std::vector<std::string> Row(int row) const;
};

struct Bar {
  double x;
  double y;
  std::string label;
  bool operator==(const Bar&) const = default;
};

class FakeSeries : public ChartSeries {
 public:
  void Clear() override { bars.clear(); }
  void AddBar(double x, double y, const std::string& label) override {
    bars.push_back({x, y, label});
  }
  std::vector<Bar> bars;
};

struct ShownMessage {
  std::string text;
  std::string caption;
  std::string details;
  bool operator==(const ShownMessage&) const = default;
};

class FakeWindow : public MainWindow {
 public:
  StringGrid& BrigadeGrid() override { return brigades; }
  StringGrid& TaskGrid() override { return tasks; }
  StringGrid& ResultGrid() override { return results; }
  std::string SpinEditText() const override { return spin_text; }
  void SetSpinEditText(const std::string& text) override { spin_text = text; }
  bool SolveEnabled() const override { return solve_enabled; }
  void SetSolveEnabled(bool enabled) override { solve_enabled = enabled; }
  using MainWindow::MessageBox;
  void MessageBox(const std::string& text, const std::string& caption,
                  const std::string& details) override {
    messages.push_back({text, caption, details});
  }
  void Close() override { closed = true; }
  ChartSeries& Series(int index) override { return series[index]; }

  FakeGrid brigades{2};
  FakeGrid tasks{2};
  FakeGrid results{4};
  std::string spin_text = "10";
  bool solve_enabled = false;
  std::vector<ShownMessage> messages;
  bool closed = false;
  FakeSeries series[2];
};

}  // namespace brigades::testing
