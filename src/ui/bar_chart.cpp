#include "ui/bar_chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/convert.h"
#include "platform/errors.h"

namespace brigades::ui {
namespace {

// At most this many labels under the bars; larger charts label every 2nd,
// 5th, 10th, ... bar.
constexpr int kMaxBottomLabels = 20;

int LabelStep(int bar_count) {
  static const int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
  for (int step : kSteps) {
    if (bar_count / step <= kMaxBottomLabels) return step;
  }
  return (bar_count / kMaxBottomLabels) + 1;
}

QString XText(double x) { return QString::number(x, 'g', 15); }

}  // namespace

void BarChart::SeriesBars::Clear() {
  bars.clear();
  chart_.ScheduleRedraw();
}

void BarChart::SeriesBars::AddBar(double x, double y, const std::string& /*label*/) {
  bars.push_back({x, y});
  chart_.ScheduleRedraw();
}

BarChart::BarChart(QWidget* parent)
    : QChartView(parent),
      chart_(new QChart()),
      series_(new QBarSeries()),
      sets_{new QBarSet(QStringLiteral("Время работы бригады")),
            new QBarSet(QStringLiteral("Суммарное время работ"))},
      bottom_axis_(new QCategoryAxis()),
      left_axis_(new QValueAxis()),
      left_title_(nullptr) {
  setChart(chart_);
  setRenderHint(QPainter::Antialiasing, false);
  setBackgroundBrush(Qt::white);

  chart_->setTitle(QStringLiteral("Распределение заданий по бригадам"));
  chart_->setBackgroundBrush(Qt::white);
  chart_->setBackgroundRoundness(0);
  chart_->setDropShadowEnabled(false);
  chart_->setPlotAreaBackgroundBrush(Qt::white);
  chart_->setPlotAreaBackgroundVisible(true);
  chart_->setLocalizeNumbers(true);
  chart_->legend()->setVisible(true);
  chart_->legend()->setAlignment(Qt::AlignBottom);

  sets_[0]->setObjectName(QStringLiteral("Series1"));
  sets_[0]->setColor(Qt::red);
  sets_[0]->setBorderColor(Qt::black);
  // One label switch serves the whole series; the red bars hide theirs.
  sets_[0]->setLabelColor(Qt::transparent);
  sets_[1]->setObjectName(QStringLiteral("Series2"));
  sets_[1]->setColor(QColor(0, 128, 0));
  sets_[1]->setBorderColor(Qt::black);
  sets_[1]->setLabelColor(Qt::black);
  series_->append(sets_[0]);
  series_->append(sets_[1]);
  series_->setLabelsVisible(true);
  series_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  series_->setLabelsPrecision(15);
  series_->setBarWidth(0.7);
  chart_->addSeries(series_);

  SetUpAxes();
  Redraw();
}

BarChart::~BarChart() = default;

void BarChart::SetUpAxes() {
  bottom_axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  bottom_axis_->setGridLineVisible(false);
  chart_->addAxis(bottom_axis_, Qt::AlignBottom);
  series_->attachAxis(bottom_axis_);

  // The axis's own title would stand on its side; a plain text item to its
  // left carries it horizontally instead.
  left_axis_->setTitleText(QStringLiteral("Время"));
  left_axis_->setTitleVisible(false);
  left_axis_->setLabelFormat(QStringLiteral("%.0f"));
  chart_->addAxis(left_axis_, Qt::AlignLeft);
  series_->attachAxis(left_axis_);

  left_title_ = new QGraphicsSimpleTextItem(left_axis_->titleText(), chart_);
  left_title_->setFont(chart_->font());
  QMargins margins = chart_->margins();
  margins.setLeft(static_cast<int>(std::ceil(left_title_->boundingRect().width())) + 8);
  chart_->setMargins(margins);
  connect(chart_, &QChart::plotAreaChanged, this, [this] { PlaceLeftTitle(); });
}

void BarChart::PlaceLeftTitle() {
  const QRectF plot = chart_->plotArea();
  const QRectF text = left_title_->boundingRect();
  left_title_->setPos(4, plot.center().y() - text.height() / 2);
}

ChartSeries& BarChart::Series(int index) {
  if (index < 0 || index > 1) throw Exception("Нет серии диаграммы с номером " + IntToStr(index));
  return bars_[static_cast<std::size_t>(index)];
}

QBarSet* BarChart::Set(int index) {
  if (redraw_pending_) Redraw();
  return sets_[static_cast<std::size_t>(index)];
}

void BarChart::ScheduleRedraw() {
  if (redraw_pending_) return;
  redraw_pending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (redraw_pending_) Redraw();
      },
      Qt::QueuedConnection);
}

// Bars stand at the distinct x values of both series in ascending order; a
// series without a bar at some x shows a bar of height 0 there.
void BarChart::Redraw() {
  redraw_pending_ = false;
  std::set<double> xs;
  for (const SeriesBars& series : bars_) {
    for (const Bar& bar : series.bars) xs.insert(bar.x);
  }
  const std::vector<double> positions(xs.begin(), xs.end());
  double top = 0;
  double bottom = 0;
  for (std::size_t s = 0; s < bars_.size(); ++s) {
    QList<qreal> heights(static_cast<qsizetype>(positions.size()), 0.0);
    for (const Bar& bar : bars_[s].bars) {
      const auto at = std::lower_bound(positions.begin(), positions.end(), bar.x);
      heights[at - positions.begin()] = bar.y;
      top = std::max(top, bar.y);
      bottom = std::min(bottom, bar.y);
    }
    sets_[s]->remove(0, sets_[s]->count());
    sets_[s]->append(heights);
  }

  for (const QString& label : bottom_axis_->categoriesLabels()) bottom_axis_->remove(label);
  const int count = static_cast<int>(positions.size());
  const int step = LabelStep(count);
  for (int i = 0; i < count; ++i) {
    if ((i + 1) % step == 0 || (step > 1 && i == 0)) {
      bottom_axis_->append(XText(positions[static_cast<std::size_t>(i)]), i);
    }
  }
  bottom_axis_->setRange(-0.5, std::max(count, 1) - 0.5);

  // Room above the highest bar for its value label.
  left_axis_->setRange(bottom * 1.1, top > bottom ? top * 1.1 : 1.0);
  left_axis_->applyNiceNumbers();
}

}  // namespace brigades::ui
