// The window's bar chart: two bar series side by side at each x, a legend,
// value marks on the bars of the second series only, and the left axis title
// written horizontally. However many bars there are, the numbers under them
// and the marks over them are never cut and never overlap: when not all of
// them fit, a regular subset up to the last bar is shown. A bar's tooltip
// tells its brigade's working time and load when the pointer rests on it. The chart may show a
// window of its bars (SetVisibleBars), as the chart window does to keep them wide.
#pragma once

#include <QChartView>
#include <QRectF>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "platform/window.h"

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QGraphicsRectItem;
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

  // The bars of series `index` as they were added. REQUIRES: index is 0 or 1.
  const std::vector<Bar>& Bars(int index) const {
    return bars_[static_cast<std::size_t>(index)].bars;
  }
  // How many bar pairs the chart holds, at the distinct x of both series.
  int BarCount();

  // Shows the bar pairs first .. first + count - 1 only; count 0 shows all.
  void SetVisibleBars(int first, int count);
  int FirstVisibleBar() const { return first_visible_; }
  // The bar pairs shown: every pair unless a window was set.
  int VisibleBarCount();

  // The window's look: a title under the bottom axis and the working time
  // drawn hatched beside the solid load, so that the series differ in more
  // than their colour.
  void SetWindowLook();
  bool WindowLook() const { return window_look_; }

  // The tooltip of bar pair `index` (from 0): the brigade number, its working
  // time, its load and the load in % of the working time.
  QString BarToolTip(int index);
  // The bar pair under `pos` in the viewport, where the tooltip event finds
  // it: over its bars, below the top of the taller; -1 where there is none.
  int PairAt(const QPoint& pos);

  QChart* Chart() const { return chart_; }
  QValueAxis* LeftAxis() const { return left_axis_; }
  QCategoryAxis* BottomAxis() const { return bottom_axis_; }
  // The value marks over the bars of series 1, one per bar, hidden ones
  // included; each stands in a box, its parent item, shown or hidden with it.
  // A mark is shown only where it sits on its bar: no bar of another pair
  // under its box reaches above the box's bottom; a regular subset first,
  // then, where those had to be left out, the highest bars that stand clear.
  const std::vector<QGraphicsSimpleTextItem*>& Marks() const { return marks_; }
  // Where bar pair `index` (from 0) stands in the chart's coordinates: both
  // its bars, from the axis to the top of the taller.
  QRectF PairRect(int index) const;

 signals:
  // The user double-clicked the chart.
  void DoubleClicked();
  // The bars changed (cleared or added to); the chart is up to date again.
  void BarsChanged();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;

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
  void PrepareMarks();
  void SetValueRange(double bottom, double top);
  void PlaceLeftTitle();
  // Everything that depends on the plot's size in pixels: which numbers stand
  // under the bars, which marks over them and where, the bars' outlines.
  void LayOut();
  void LabelBottomAxis(double plot_width);
  void PlaceMarks(double plot_width);
  void OutlineBars(double plot_width);
  double PlotWidth() const;

  QChart* chart_;
  QBarSeries* series_;
  std::array<QBarSet*, 2> sets_;
  QCategoryAxis* bottom_axis_;
  QValueAxis* left_axis_;
  QGraphicsSimpleTextItem* left_title_;
  std::vector<double> positions_;  // the x of each bar pair, ascending
  std::vector<QGraphicsSimpleTextItem*> marks_;
  std::vector<QGraphicsRectItem*> mark_boxes_;  // marks_[i] stands in mark_boxes_[i]
  int bottom_step_ = 0;     // the step the bottom labels were made for; 0: none yet
  int bottom_first_ = 0;    // and the first bar shown then
  int bottom_visible_ = 0;  // and how many were shown
  int first_visible_ = 0;
  int visible_count_ = 0;  // 0: all
  bool window_look_ = false;
  bool redraw_pending_ = false;
  std::array<SeriesBars, 2> bars_{SeriesBars(*this), SeriesBars(*this)};
};

}  // namespace brigades::ui
