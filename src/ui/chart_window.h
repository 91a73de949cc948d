// The chart of the result page in a window of its own, resizable and
// maximisable, legible from a handful to thousands of brigades: each bar pair
// keeps a readable width and the chart scrolls along the brigades (scroll bar,
// wheel, arrow keys) or zooms (Ctrl+wheel, Ctrl+plus, Ctrl+minus, Ctrl+0 for
// all that fit). It follows the result page's chart: a new solve redraws it.
// Also the saving and printing of a chart, which both charts offer.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QChartView;
class QPrinter;
class QScrollBar;

namespace brigades::ui {

class BarChart;

// Which bars a saved picture shows.
enum class PictureExtent {
  kInView,  // the bar pairs the chart shows now, at its size on the screen
  kWhole,   // every bar pair of the plan, as wide as they need to stay readable
};

// Writes a picture of the chart to `path`, by its suffix a PNG or SVG picture
// or a PDF page, replacing any file there only once the new one is complete.
// Its title names the brigades it shows («бригады 1–62 из 2000»). Returns the
// reason in Russian when it could not, else an empty text.
QString SaveChartImage(BarChart& chart, const QString& path,
                       PictureExtent extent = PictureExtent::kInView);

// Draws the chart on the printer's page, as large as fits.
void PrintChart(QChartView& chart, QPrinter& printer);

// Gives the chart «Сохранить изображение…» (object name SaveImageAction, with
// the save dialog SaveImageDialog) and «Печать…» (PrintAction, with the
// printer dialog) in its context menu, after the actions it already has.
// With `whole`, «Сохранить изображение всех бригад…» (SaveWholeImageAction)
// stands beside the first: the picture of every bar pair of the plan.
void AddChartActions(BarChart& chart, bool whole = false);

class ChartWindow : public QWidget {
  Q_OBJECT

 public:
  // Pixels that a pair of bars gets at least.
  static constexpr int kMinPairWidth = 16;

  // A window over the bars of `source`, kept up to date with them.
  explicit ChartWindow(BarChart& source, QWidget* parent = nullptr);

  BarChart& Chart() const { return *chart_; }
  QScrollBar& ScrollBar() const { return *scroll_; }

  // The first bar pair shown, and how many are shown.
  void ShowBars(int first, int count);
  // Ctrl+plus (also Ctrl+= and Ctrl+Shift+=) and Ctrl+minus: half or twice
  // as many bar pairs, as far as they keep their width, the middle one
  // staying in the middle; at either end nothing changes. Ctrl+0: as many
  // as fit.
  void ZoomIn();
  void ZoomOut();
  void ZoomToFit();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CopyBars();
  // The most bar pairs that keep their width in the plot as it is now.
  int MostVisible() const;
  void UpdateScrollBar();

  QPointer<BarChart> source_;
  BarChart* chart_;
  QScrollBar* scroll_;
  int wanted_ = 0;  // the bar pairs the user asked to see; 0: as many as fit
};

}  // namespace brigades::ui
