// The window's bar chart: two bar series side by side at each x, a legend,
// value labels on the bars of the second series only, and the left axis title
// written horizontally.
#pragma once

#include <QChartView>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "platform/window.h"

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QGraphicsSimpleTextItem;
class QValueAxis;

namespace brigades::ui {

class BarChart : public QChartView {
  Q_OBJECT

 public:
  struct Bar {
    double x;
    double y;
  };

  explicit BarChart(QWidget* parent);
  ~BarChart() override;

  // Series 0 and 1 in the order of the legend. REQUIRES: index is 0 or 1.
  ChartSeries& Series(int index);
  // The drawn bars of a series, first brought up to date with Bars(index).
  QBarSet* Set(int index);

  QChart* Chart() const { return chart_; }
  QValueAxis* LeftAxis() const { return left_axis_; }

 private:
  class SeriesBars : public ChartSeries {
   public:
    explicit SeriesBars(BarChart& chart) : chart_(chart) {}
    void Clear() override;
    // The label is not drawn: the value labels show the heights.
    void AddBar(double x, double y, const std::string& label) override;
    std::vector<Bar> bars;

   private:
    BarChart& chart_;
  };

  void SetUpAxes();
  // Changes come bar by bar; the chart is redrawn once they have all come,
  // when control is back in the event loop.
  void ScheduleRedraw();
  void Redraw();
  void PlaceLeftTitle();

  QChart* chart_;
  QBarSeries* series_;
  std::array<QBarSet*, 2> sets_;
  QCategoryAxis* bottom_axis_;
  QValueAxis* left_axis_;
  QGraphicsSimpleTextItem* left_title_;
  bool redraw_pending_ = false;
  std::array<SeriesBars, 2> bars_{SeriesBars(*this), SeriesBars(*this)};
};

}  // namespace brigades::ui
