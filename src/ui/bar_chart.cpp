#include "ui/bar_chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QLegend>
#include <QLocale>
#include <QPen>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/convert.h"
#include "platform/errors.h"

namespace brigades::ui {
namespace {

constexpr double kBarWidth = 0.7;  // of the space between two x values, for both bars
// Free pixels between two neighbouring labels or marks.
constexpr double kLabelGap = 4;
// The axis gives each of its k labels a (plot width) / (k + 1) wide slot less
// this padding on either side, and cuts to "..." a label whose text, with this
// margin on either side, is wider.
constexpr double kAxisLabelPadding = 4;
constexpr double kAxisLabelMargin = 4;
// Pixels allowed for rounding between our measure and the axis's.
constexpr double kAxisLabelSlack = 2;
// Below this width in pixels a bar is drawn in its own colour without the
// black outline, which would otherwise cover it.
constexpr double kMinOutlinedBar = 4;
// Pixels between the top of a bar and its mark.
constexpr double kMarkLift = 3;
// Pixels between a mark's text and the sides of its box.
constexpr double kMarkPadding = 2;

// The numbers shown out of 1 .. count when every `step`-th is: the multiples
// of the step and the last one, which takes the place of a multiple too near it.
std::vector<int> ShownNumbers(int count, int step) {
  std::vector<int> numbers;
  for (int number = step; number <= count; number += step) {
    if (count - number >= step || number == count) numbers.push_back(number);
  }
  if (numbers.empty() || numbers.back() != count) numbers.push_back(count);
  return numbers;
}

// Those of the shown numbers that stand in the window of bars first + 1 ..
// first + visible.
std::vector<int> ShownInWindow(int count, int step, int first, int visible) {
  std::vector<int> numbers;
  for (int number : ShownNumbers(count, step)) {
    if (number > first && number <= first + visible) numbers.push_back(number);
  }
  return numbers;
}

// The steps tried in turn: 1, 2, 5, 10, 20, 50, ...
int NextStep(int step) {
  int decade = 1;
  while (step >= decade * 10) decade *= 10;
  const int lead = step / decade;
  return lead == 1 ? 2 * decade : lead == 2 ? 5 * decade : 10 * decade;
}

// The smallest of the steps 1, 2, 5, 10, ... whose shown numbers fit.
template <class Fits>
int ChooseStep(int count, Fits fits) {
  int step = 1;
  while (step < count && !fits(step)) step = NextStep(step);
  return step;
}

QString XText(double x) { return QString::number(x, 'g', 15); }

// A "nice" interval, 1, 2 or 5 times a power of ten, at least 1 and at least
// `least`, so that the value axis never shows one whole number twice.
double TickInterval(double least) {
  double interval = 1;
  for (;;) {
    for (double lead : {1.0, 2.0, 5.0}) {
      if (lead * interval >= least) return lead * interval;
    }
    interval *= 10;
  }
}

// A value as the chart writes numbers: digits grouped by the locale's
// separator, at most three decimals, no trailing zeros.
QString MarkText(const QLocale& locale, double value) {
  QString text = locale.toString(value, 'f', 3);
  const QString point = locale.decimalPoint();
  if (text.contains(point)) {
    while (text.endsWith(locale.zeroDigit())) text.chop(locale.zeroDigit().size());
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}

QString ShareText(double load, double time) {
  if (time <= 0) return QStringLiteral("—");
  const auto tenths = std::llround(load * 1000.0 / time);
  return QString::number(tenths / 10) + QString::fromStdString(DecimalSeparator()) +
         QString::number(std::llabs(tenths % 10));
}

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
  sets_[1]->setObjectName(QStringLiteral("Series2"));
  sets_[1]->setColor(QColor(0, 128, 0));
  series_->append(sets_[0]);
  series_->append(sets_[1]);
  // The marks are drawn here, so that only those that fit are shown.
  series_->setLabelsVisible(false);
  series_->setBarWidth(kBarWidth);
  chart_->addSeries(series_);

  SetUpAxes();
  connect(chart_, &QChart::plotAreaChanged, this, [this] { LayOut(); });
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
  left_axis_->setTickType(QValueAxis::TicksDynamic);
  left_axis_->setTickAnchor(0);
  chart_->addAxis(left_axis_, Qt::AlignLeft);
  series_->attachAxis(left_axis_);

  left_title_ = new QGraphicsSimpleTextItem(left_axis_->titleText(), chart_);
  left_title_->setFont(chart_->font());
  QMargins margins = chart_->margins();
  margins.setLeft(static_cast<int>(std::ceil(left_title_->boundingRect().width())) + 8);
  chart_->setMargins(margins);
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
  positions_.assign(xs.begin(), xs.end());
  double top = 0;
  double bottom = 0;
  for (std::size_t s = 0; s < bars_.size(); ++s) {
    QList<qreal> heights(static_cast<qsizetype>(positions_.size()), 0.0);
    for (const Bar& bar : bars_[s].bars) {
      const auto at = std::lower_bound(positions_.begin(), positions_.end(), bar.x);
      heights[at - positions_.begin()] = bar.y;
      top = std::max(top, bar.y);
      bottom = std::min(bottom, bar.y);
    }
    sets_[s]->remove(0, sets_[s]->count());
    sets_[s]->append(heights);
  }

  PrepareMarks();
  bottom_step_ = 0;
  SetValueRange(bottom, top);
  SetVisibleBars(first_visible_, visible_count_);
  emit BarsChanged();
}

int BarChart::BarCount() {
  if (redraw_pending_) Redraw();
  return static_cast<int>(positions_.size());
}

int BarChart::VisibleBarCount() {
  const int count = BarCount();
  return visible_count_ == 0 ? count : std::min(visible_count_, count);
}

void BarChart::SetVisibleBars(int first, int count) {
  const auto bars = static_cast<int>(positions_.size());
  visible_count_ = std::max(count, 0);
  const int shown = visible_count_ == 0 ? bars : std::min(visible_count_, bars);
  first_visible_ = std::clamp(first, 0, std::max(bars - shown, 0));
  bottom_axis_->setRange(first_visible_ - 0.5, first_visible_ + std::max(shown, 1) - 0.5);
  LayOut();
}

void BarChart::SetWindowLook() {
  window_look_ = true;
  bottom_axis_->setTitleText(QStringLiteral("№ бригады"));
  bottom_axis_->setTitleVisible(true);
  sets_[0]->setBrush(QBrush(sets_[0]->color(), Qt::BDiagPattern));
  LayOut();
}

QString BarChart::BarToolTip(int index) {
  if (redraw_pending_) Redraw();
  if (index < 0 || index >= static_cast<int>(positions_.size())) return {};
  const double time = sets_[0]->at(index);
  const double load = sets_[1]->at(index);
  const QLocale& locale = chart_->locale();
  return QStringLiteral("Бригада № %1\nВремя работы: %2\nЗагрузка: %3\nЗагрузка, %: %4")
      .arg(XText(positions_[static_cast<std::size_t>(index)]), MarkText(locale, time),
           MarkText(locale, load), ShareText(load, time));
}

int BarChart::PairAt(const QPoint& pos) {
  if (redraw_pending_) Redraw();
  const QPointF at = chart_->mapFromScene(mapToScene(pos));
  const auto index = static_cast<int>(std::lround(chart_->mapToValue(at, series_).x()));
  const int visible = VisibleBarCount();
  if (index < first_visible_ || index >= first_visible_ + visible) return -1;
  return PairRect(index).contains(at) ? index : -1;
}

// The tip comes with the application's own tooltip event, once the pointer
// has rested, and stays while the pointer stays over the pair.
bool BarChart::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QChartView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int index = PairAt(help->pos());
  if (index < 0) {
    QToolTip::hideText();
    return true;
  }
  const QRect area = mapFromScene(chart_->mapToScene(PairRect(index))).boundingRect();
  QToolTip::showText(help->globalPos(), BarToolTip(index), viewport(), area);
  return true;
}

void BarChart::mouseDoubleClickEvent(QMouseEvent* event) {
  QChartView::mouseDoubleClickEvent(event);
  emit DoubleClicked();
}

// One mark per bar, hidden until PlaceMarks shows those that fit. Ready
// before the ranges change, as a range change lays the chart out at once.
void BarChart::PrepareMarks() {
  while (marks_.size() < positions_.size()) {
    // A framed white box keeps the mark legible over the neighbouring bars.
    auto* box = new QGraphicsRectItem(chart_);
    box->setBrush(Qt::white);
    box->setPen(QPen(Qt::gray, 0));
    box->setZValue(100);
    auto* mark = new QGraphicsSimpleTextItem(box);
    mark->setFont(sets_[1]->labelFont());
    marks_.push_back(mark);
    mark_boxes_.push_back(box);
  }
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    QGraphicsSimpleTextItem* mark = marks_[i];
    if (i < positions_.size()) {
      mark->setText(MarkText(chart_->locale(), sets_[1]->at(static_cast<qsizetype>(i))));
      mark->setPos(kMarkPadding, 0);
      mark_boxes_[i]->setRect(0, 0, mark->boundingRect().width() + 2 * kMarkPadding,
                              mark->boundingRect().height());
    }
    mark_boxes_[i]->setVisible(false);
  }
}

// Room above the highest bar for its mark, and whole-number ticks.
void BarChart::SetValueRange(double bottom, double top) {
  const double span = std::max((top - bottom) * 1.1, 1.0);
  const double interval = TickInterval(span / 6);
  const double low = bottom < 0 ? std::floor(bottom * 1.1 / interval) * interval : 0.0;
  const double high = top > 0 ? std::ceil(top * 1.1 / interval) * interval : interval;
  left_axis_->setRange(low, high);
  left_axis_->setTickInterval(interval);
}

double BarChart::PlotWidth() const {
  const double plot = chart_->plotArea().width();
  // Before the first layout the plot is guessed from the view's width.
  return plot > 1 ? plot : std::max(width() - 80, 1);
}

void BarChart::LayOut() {
  PlaceLeftTitle();
  const double plot_width = PlotWidth();
  LabelBottomAxis(plot_width);
  PlaceMarks(plot_width);
  OutlineBars(plot_width);
}

// The axis cuts a label that is wider than its share of the axis, so the
// step is chosen for both: the labels' number and their distance.
void BarChart::LabelBottomAxis(double plot_width) {
  const auto count = static_cast<int>(positions_.size());
  const int first = first_visible_;
  const int visible = VisibleBarCount();
  const QFontMetricsF metrics(bottom_axis_->labelsFont());
  double widest = 0;
  for (double x : positions_) widest = std::max(widest, metrics.horizontalAdvance(XText(x)));
  const double slot = plot_width / std::max(visible, 1);
  const int step = ChooseStep(count, [&](int candidate) {
    const auto labels = static_cast<double>(ShownInWindow(count, candidate, first, visible).size());
    const double share = plot_width / (labels + 1) - 2 * kAxisLabelPadding;
    return share >= widest + 2 * kAxisLabelMargin + kAxisLabelSlack &&
           candidate * slot >= widest + kLabelGap;
  });
  // A label left from another window of bars would stand at the axis's end,
  // over the last one's.
  if (step == bottom_step_ && first == bottom_first_ && visible == bottom_visible_) return;
  bottom_step_ = step;
  bottom_first_ = first;
  bottom_visible_ = visible;
  for (const QString& label : bottom_axis_->categoriesLabels()) bottom_axis_->remove(label);
  if (count == 0) return;
  for (int number : ShownInWindow(count, step, first, visible)) {
    bottom_axis_->append(XText(positions_[static_cast<std::size_t>(number - 1)]), number - 1);
  }
}

// Each mark stands centred over its green bar; where they would crowd, every
// step-th is shown. A mark among taller bars of other pairs would stand
// inside the chart rather than on its bar, so it is left out; where that
// leaves gaps, the bars that stand clear of their neighbours, the highest
// first, carry the marks that fit.
void BarChart::PlaceMarks(double plot_width) {
  const auto count = static_cast<int>(positions_.size());
  if (count == 0) return;
  double widest = 0;
  for (int i = 0; i < count; ++i) {
    widest = std::max(widest, mark_boxes_[static_cast<std::size_t>(i)]->rect().width());
  }
  const int visible = VisibleBarCount();
  const double slot = plot_width / visible;
  const int step =
      ChooseStep(count, [&](int candidate) { return candidate * slot >= widest + kLabelGap; });
  for (QGraphicsRectItem* box : mark_boxes_) box->setVisible(false);
  const int first = first_visible_;
  std::vector<QRectF> pairs;
  for (int i = first; i < first + visible; ++i) pairs.push_back(PairRect(i));
  std::vector<QRectF> taken;
  const double plot_left = chart_->plotArea().left() - kMarkLift;
  // The green bar is the right half of the pair of bars around each x.
  const double offset = kBarWidth / 4;
  const auto try_mark = [&](int i) {
    QGraphicsRectItem* box = mark_boxes_[static_cast<std::size_t>(i)];
    const double y = sets_[1]->at(i);
    const QPointF top = chart_->mapToPosition(QPointF(i + offset, std::max(y, 0.0)), series_);
    const QRectF rect = box->rect();
    box->setPos(std::round(top.x() - rect.width() / 2),
                std::round(top.y() - kMarkLift - rect.height()));
    const QRectF area = rect.translated(box->pos());
    // Left of the plot a mark would stand over the value axis's numbers.
    if (area.left() < plot_left) return;
    const QRectF spaced = area.adjusted(-kLabelGap / 2, 0, kLabelGap / 2, 0);
    const int reach = static_cast<int>(std::ceil(area.width() / slot)) + 1;
    for (int j = std::max(first, i - reach); j <= std::min(first + visible - 1, i + reach); ++j) {
      if (j != i && area.intersects(pairs[static_cast<std::size_t>(j - first)])) return;
    }
    for (const QRectF& other : taken) {
      if (spaced.intersects(other)) return;
    }
    taken.push_back(spaced);
    box->setVisible(true);
  };
  std::vector<bool> regular(static_cast<std::size_t>(count), false);
  for (int number : ShownInWindow(count, step, first, visible)) {
    regular[static_cast<std::size_t>(number - 1)] = true;
    try_mark(number - 1);
  }
  std::vector<int> rest;
  for (int i = first; i < first + visible; ++i) {
    if (!regular[static_cast<std::size_t>(i)]) rest.push_back(i);
  }
  std::stable_sort(rest.begin(), rest.end(),
                   [this](int a, int b) { return sets_[1]->at(a) > sets_[1]->at(b); });
  for (int i : rest) try_mark(i);
}

QRectF BarChart::PairRect(int index) const {
  const double low = std::min({sets_[0]->at(index), sets_[1]->at(index), 0.0});
  const double high = std::max({sets_[0]->at(index), sets_[1]->at(index), 0.0});
  const QPointF corner = chart_->mapToPosition(QPointF(index - kBarWidth / 2, high), series_);
  const QPointF opposite = chart_->mapToPosition(QPointF(index + kBarWidth / 2, low), series_);
  return QRectF(corner, opposite).normalized();
}

void BarChart::OutlineBars(double plot_width) {
  const double bar = plot_width / std::max(VisibleBarCount(), 1) * kBarWidth / 2;
  for (QBarSet* set : sets_) {
    // A cosmetic pen is at least one pixel wide: a thin bar stays visible.
    QPen pen(bar >= kMinOutlinedBar ? QColor(Qt::black) : set->color(), 0);
    // A hatched bar keeps the outline of its own colour, which shows its height.
    if (window_look_ && set == sets_[0]) pen = QPen(set->color(), 0);
    set->setPen(pen);
  }
}

}  // namespace brigades::ui
