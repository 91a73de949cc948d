/*
 * Saves and prints bar charts, and shows one in its own window that scrolls and zooms. Saving
 * builds an off-screen copy of the chart (PictureOf) with the same bars and look, sized either
 * like the source's current view or wide enough for every pair. It renders that copy as PNG, SVG
 * or PDF into memory, and only then hands the bytes to ReplaceFile. ChartWindow copies the
 * source's bars whenever the source emits BarsChanged. ShowBars limits each request to MostVisible
 * and UpdateScrollBar mirrors the result in the scroll bar and title, while wanted_ carries the
 * user's zoom across resizes and new data.
 */
#include "ui/chart_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "platform/files.h"
#include "ui/bar_chart.h"
#include "ui/grid_actions.h"

namespace brigades::ui {
namespace {

constexpr char kTitle[] = "Распределение заданий по бригадам";
// The widest picture in pixels: wider ones cannot be painted.
constexpr int kWidestPicture = 32000;

// Pairs a save-dialog filter with the suffix it stands for; both the filterSelected handler and
// the suffix check in SaveImageAs look kinds up in kImageKinds.
struct ImageKind {
  const char* filter;
  const char* suffix;
};
constexpr ImageKind kImageKinds[] = {{"Рисунок PNG (*.png)", "png"},
                                     {"Рисунок SVG (*.svg)", "svg"},
                                     {"Документ PDF (*.pdf)", "pdf"}};

// The chart drawn into `target` of the painter, as large as fits, its sides in proportion.
void RenderInto(QChartView& chart, QPainter& painter, const QRectF& target) {
  // The viewport's whole rectangle is scaled onto target; KeepAspectRatio uses the smaller scale,
  // e.g. a 1100x650 view on a 2000x1000 target takes min(1.82, 1.54) and is drawn about 1692x1000.
  chart.render(&painter, target, chart.viewport()->rect(), Qt::KeepAspectRatio);
}

void ShowFailure(QWidget* parent, const QString& path, const QString& reason) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Информация"),
                  QStringLiteral("Не удалось записать файл «%1»: %2")
                      .arg(QDir::toNativeSeparators(path), reason),
                  QMessageBox::Ok, parent);
  // Plain text, so any markup-like characters in a path or reason are shown as they are.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// «бригады 1–62 из 2000»: the brigades `count` pairs from `first` (from 0) show.
QString BrigadesShown(int first, int count, int total) {
  // first counts from 0, so the first brigade shown is first + 1 and the last is first + count;
  // first 0 and count 62 of 2000 give 1–62 из 2000.
  return QStringLiteral("бригады %1–%2 из %3").arg(first + 1).arg(first + count).arg(total);
}

// A copy of the chart drawn off the screen, showing the bars of `extent`,
// its title naming the brigades shown.
std::unique_ptr<BarChart> PictureOf(BarChart& chart, PictureExtent extent) {
  // Parentless, so the unique_ptr owns it; WA_DontShowOnScreen lets show() lay out and paint it
  // without a window appearing.
  auto picture = std::make_unique<BarChart>(nullptr);
  picture->setAttribute(Qt::WA_DontShowOnScreen);
  // The same font makes labels and marks measure as they do on the source.
  picture->setFont(chart.font());
  if (chart.WindowLook()) picture->SetWindowLook();
  for (int index = 0; index < 2; ++index) {
    ChartSeries& series = picture->Series(index);
    for (const BarChart::Bar& bar : chart.Bars(index)) series.AddBar(bar.x, bar.y, {});
  }
  // Counted on the copy: the distinct x of both series.
  const int total = picture->BarCount();
  QSize size = chart.size();
  int first = 0;
  int count = total;
  // kInView keeps the source's size and window of pairs; the else branch widens so each pair gets
  // kMinPairWidth.
  if (extent == PictureExtent::kInView) {
    first = chart.FirstVisibleBar();
    count = chart.VisibleBarCount();
  } else {
    // margins is what the source spends outside its plot: a 1100-wide chart with a 1000-wide plot
    // gives 100, and 500 pairs then ask for 500 * 16 + 100 = 8100 pixels, never less than the
    // source's width.
    const int margins = chart.width() - static_cast<int>(chart.Chart()->plotArea().width());
    size.setWidth(std::max(size.width(),
                           std::min(total * ChartWindow::kMinPairWidth + margins, kWidestPicture)));
  }
  // count reaches total for kWhole, and 0 is how SetVisibleBars is told to show all.
  picture->SetVisibleBars(first, count >= total ? 0 : count);
  // With no bars the title keeps no range, since BrigadesShown would read 1–0 из 0.
  if (total > 0) {
    picture->Chart()->setTitle(QString::fromUtf8(kTitle) + QStringLiteral(" — ") +
                               BrigadesShown(first, count, total));
  }
  picture->resize(size);
  picture->show();
  // Laid out at its size: the plot, then the labels and marks that fit it.
  QApplication::processEvents();
  QApplication::processEvents();
  return picture;
}

void SaveImageAs(BarChart& chart, PictureExtent extent) {
  QStringList filters;
  for (const ImageKind& kind : kImageKinds) filters << QString::fromUtf8(kind.filter);
  QFileDialog dialog(chart.window(), QStringLiteral("Сохранить изображение"), QDir::currentPath());
  dialog.setObjectName(QStringLiteral("SaveImageDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(QStringLiteral("График.png"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& filter) {
                     for (const ImageKind& kind : kImageKinds) {
                       if (filter == QString::fromUtf8(kind.filter))
                         dialog.setDefaultSuffix(QLatin1String(kind.suffix));
                     }
                   });
  // A cancelled dialog, or one that returns no file, saves nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString path = dialog.selectedFiles().front();
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool known =
      std::any_of(std::begin(kImageKinds), std::end(kImageKinds),
                  [&](const ImageKind& kind) { return suffix == QLatin1String(kind.suffix); });
  // A name without a known suffix gets the suffix of the last chosen filter: "plan" under SVG
  // becomes "plan.svg", and "plan.txt" under PNG becomes "plan.txt.png".
  if (!known) path += QLatin1Char('.') + dialog.defaultSuffix();
  const QString failure = SaveChartImage(chart, path, extent);
  if (!failure.isEmpty()) ShowFailure(chart.window(), path, failure);
}

void PrintWithDialog(QChartView& chart) {
  // Landscape and the document name are set before the dialog, so the dialog opens with them and
  // the user may still change them.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromUtf8(kTitle));
  QPrintDialog dialog(&printer, chart.window());
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  // Cancelling the dialog prints nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  PrintChart(chart, printer);
}

}  // namespace

QString SaveChartImage(BarChart& source, const QString& path, PictureExtent extent) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // The suffix is checked before any picture is built or file touched, so an unknown kind only
  // returns its reason.
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") &&
      suffix != QLatin1String("pdf")) {
    return QStringLiteral("неизвестный вид рисунка «.%1»: нужен .png, .svg или .pdf").arg(suffix);
  }
  // The picture lives until this function returns; every format is rendered from it, not from the
  // source on screen.
  const std::unique_ptr<BarChart> picture = PictureOf(source, extent);
  QChartView& chart = *picture;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (suffix == QLatin1String("png")) {
    // grab paints the off-screen widget at its own size; if encoding fails the reason is returned
    // and no file is written.
    if (!chart.grab().save(&buffer, "PNG")) return QStringLiteral("рисунок не получился");
  } else if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // Size and view box both equal the viewport, so one SVG unit is one pixel of the chart.
    svg.setSize(chart.viewport()->size());
    svg.setViewBox(chart.viewport()->rect());
    svg.setTitle(QString::fromUtf8(kTitle));
    QPainter painter(&svg);
    RenderInto(chart, painter, chart.viewport()->rect());
  } else {
    QPdfWriter pdf(&buffer);
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setTitle(QString::fromUtf8(kTitle));
    QPainter painter(&pdf);
    // The PDF keeps the writer's page size, turned landscape; painter.viewport() is the whole
    // paintable page.
    RenderInto(chart, painter, painter.viewport());
  }
  buffer.close();
  // The stream's state after the single write tells ReplaceFile whether the bytes went out.
  const auto write = [&bytes](std::ostream& out) {
    out.write(bytes.constData(), bytes.size());
    return static_cast<bool>(out);
  };
  DiskFileSystem files;
  // ReplaceFailureText turns ReplaceFile's result into the text this function returns.
  return ReplaceFailureText(ReplaceFile(files, NewFile{path.toStdString(), write}));
}

void PrintChart(QChartView& chart, QPrinter& printer) {
  // Opening a painter on the printer starts the job, and its destruction at the end of the scope
  // finishes it.
  QPainter painter(&printer);
  RenderInto(chart, painter, painter.viewport());
}

// The actions are children of the chart and go after whatever actions the caller already added, in
// the order save, save whole, print.
void AddChartActions(BarChart& chart, bool whole) {
  auto* save = new QAction(QStringLiteral("Сохранить изображение…"), &chart);
  save->setObjectName(QStringLiteral("SaveImageAction"));
  auto* save_whole = new QAction(QStringLiteral("Сохранить изображение всех бригад…"), &chart);
  save_whole->setObjectName(QStringLiteral("SaveWholeImageAction"));
  auto* print = new QAction(QStringLiteral("Печать…"), &chart);
  print->setObjectName(QStringLiteral("PrintAction"));
  for (QAction* action : {save, save_whole, print}) {
    if (action == save_whole && !whole) continue;
    // Shortcuts assigned later, as ChartWindow does, then also show in the context menu.
    action->setShortcutVisibleInContextMenu(true);
    chart.addAction(action);
  }
  // Each connection has the chart as its context, so it ends with the chart the lambda refers to.
  QObject::connect(save, &QAction::triggered, &chart,
                   [&chart] { SaveImageAs(chart, PictureExtent::kInView); });
  QObject::connect(save_whole, &QAction::triggered, &chart,
                   [&chart] { SaveImageAs(chart, PictureExtent::kWhole); });
  QObject::connect(print, &QAction::triggered, &chart, [&chart] { PrintWithDialog(chart); });
  // The context menu is built from the chart's action list, in the order the actions were added.
  chart.setContextMenuPolicy(Qt::ActionsContextMenu);
}

ChartWindow::ChartWindow(BarChart& source, QWidget* parent)
    : QWidget(parent, Qt::Window),
      source_(&source),
      chart_(new BarChart(this)),
      scroll_(new QScrollBar(Qt::Horizontal, this)) {
  setObjectName(QStringLiteral("ChartWindow"));
  setWindowTitle(QStringLiteral("График: ") + QString::fromUtf8(kTitle).toLower());
  // Closing the window destroys it.
  setAttribute(Qt::WA_DeleteOnClose);
  // Only the window takes focus, so arrow, page and zoom keys always reach keyPressEvent rather
  // than the chart or scroll bar.
  setFocusPolicy(Qt::StrongFocus);
  chart_->setObjectName(QStringLiteral("WindowChart"));
  chart_->setFocusPolicy(Qt::NoFocus);
  chart_->SetWindowLook();
  // Wheel events over the plot reach eventFilter before the chart view handles them.
  chart_->viewport()->installEventFilter(this);
  scroll_->setObjectName(QStringLiteral("ChartScrollBar"));
  scroll_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(chart_, 1);
  layout->addWidget(scroll_);

  AddChartActions(*chart_, true);
  const std::pair<const char*, QKeySequence> keys[] = {
      {"SaveImageAction", QKeySequence::Save},
      {"SaveWholeImageAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {"PrintAction", QKeySequence::Print}};
  // The actions are found by the object names AddChartActions gave them; WindowShortcut makes the
  // keys work anywhere in the window although the chart never has focus.
  for (const auto& [name, sequence] : keys) {
    auto* action = chart_->findChild<QAction*>(QLatin1String(name));
    action->setShortcut(sequence);
    action->setShortcutContext(Qt::WindowShortcut);
  }

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // At most 1100x650, else 90% of the available screen: on 1280x720 that is 1100x648; with no
  // screen a 1024x768 area is assumed.
  resize(std::min(1100, room.width() * 9 / 10), std::min(650, room.height() * 9 / 10));

  // source_ is a QPointer, so once the source is gone CopyBars does nothing.
  connect(&source, &BarChart::BarsChanged, this, [this] { CopyBars(); });
  // The scroll value is the first pair shown; the zoom in wanted_ stays as it is.
  connect(scroll_, &QScrollBar::valueChanged, this,
          [this](int value) { ShowBars(value, wanted_); });
  connect(chart_->Chart(), &QChart::plotAreaChanged, this, [this] {
    // A change of plot width can change how many pairs fit, so the window is recomputed whenever
    // that differs from what is shown.
    if (MostVisible() != chart_->VisibleBarCount()) ShowBars(chart_->FirstVisibleBar(), wanted_);
  });
  CopyBars();
}

void ChartWindow::CopyBars() {
  if (source_ == nullptr) return;
  for (int index = 0; index < 2; ++index) {
    ChartSeries& series = chart_->Series(index);
    series.Clear();
    for (const BarChart::Bar& bar : source_->Bars(index)) series.AddBar(bar.x, bar.y, {});
  }
  chart_->BarCount();  // drawn now, not when the window next idles
  // New data starts again at the first pair, keeping the user's zoom.
  ShowBars(0, wanted_);
}

int ChartWindow::MostVisible() const {
  const double plot = chart_->Chart()->plotArea().width();
  // Before the first layout the plot width may be 0 or 1, so the widget's width less 100 stands
  // in; a 992-pixel plot gives 992 / 16 = 62 pairs, never fewer than 1.
  const double width = plot > 1 ? plot : std::max(chart_->width() - 100, 1);
  return std::max(1, static_cast<int>(width / kMinPairWidth));
}

void ChartWindow::ShowBars(int first, int count) {
  const int total = chart_->BarCount();
  const int most = MostVisible();
  // count 0 means as many as fit; with 2000 pairs and 62 fitting, 62 are shown, while with 40
  // pairs shown reaches total and 0 (all) is passed.
  const int shown = count == 0 ? most : std::min(count, most);
  chart_->SetVisibleBars(first, shown >= total ? 0 : std::max(shown, 1));
  UpdateScrollBar();
}

void ChartWindow::UpdateScrollBar() {
  const int total = chart_->BarCount();
  const int shown = chart_->VisibleBarCount();
  // The blocker stops setValue from emitting valueChanged, which would call ShowBars again.
  const QSignalBlocker blocker(scroll_);
  // The value runs over first pairs that keep a full window: 2000 pairs with 62 shown give
  // 0..1938, a page of 62 and a single step of 6.
  scroll_->setRange(0, std::max(total - shown, 0));
  scroll_->setPageStep(std::max(shown, 1));
  scroll_->setSingleStep(std::max(shown / 10, 1));
  scroll_->setValue(chart_->FirstVisibleBar());
  scroll_->setVisible(total > shown);
  QString title = QStringLiteral("График: ") + QString::fromUtf8(kTitle).toLower();
  if (total > shown) {
    const int first = chart_->FirstVisibleBar() + 1;
    title += QStringLiteral(" — бригады %1–%2 из %3").arg(first).arg(first + shown - 1).arg(total);
  }
  setWindowTitle(title);
}

void ChartWindow::ZoomIn() {
  const int shown = chart_->VisibleBarCount();
  if (shown <= 1) return;
  // Halves rounding up (62 becomes 31) and moves the first pair on by half the difference, 15, so
  // the middle pair stays in the middle.
  wanted_ = (shown + 1) / 2;
  ShowBars(chart_->FirstVisibleBar() + (shown - wanted_) / 2, wanted_);
}

void ChartWindow::ZoomOut() {
  const int shown = chart_->VisibleBarCount();
  const int most = MostVisible();
  // At the widest already the view stays where it is.
  if (shown >= std::min(most, chart_->BarCount())) return;
  // Doubles up to what fits; when it reaches that, wanted_ becomes 0 so later resizes keep fitting
  // as many as they can. From 31 with 62 fitting, first moves back 15.
  const int wider = std::min(shown * 2, most);
  wanted_ = wider >= most ? 0 : wider;
  ShowBars(chart_->FirstVisibleBar() - (wider - shown) / 2, wanted_);
}

void ChartWindow::ZoomToFit() {
  wanted_ = 0;
  ShowBars(chart_->FirstVisibleBar(), wanted_);
}

void ChartWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShowBars(chart_->FirstVisibleBar(), wanted_);
}

void ChartWindow::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // angleDelta counts eighths of a degree, 120 per usual wheel notch; the larger axis decides, so
  // tilt wheels work too. A delta under 120 gives 0 notches and the event is left unaccepted.
  const int notches = (std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x()) / 120;
  if (notches == 0) return;
  if ((event->modifiers() & Qt::ControlModifier) != 0) {
    if (notches > 0) {
      ZoomIn();
    } else {
      ZoomOut();
    }
  } else {
    // Wheeling up moves toward the first pair by singleStep pairs per notch; the scroll bar limits
    // the value and its valueChanged calls ShowBars.
    scroll_->setValue(scroll_->value() - notches * scroll_->singleStep());
  }
  event->accept();
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  // The main keyboard's "+" is Shift+=: Ctrl with "=", or with "+" whether
  // Shift is held or not, zooms in as Ctrl with the keypad's "+" does.
  const bool plus = event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal;
  if (event->matches(QKeySequence::ZoomIn) || (control && plus)) {
    ZoomIn();
  } else if (event->matches(QKeySequence::ZoomOut) || (control && event->key() == Qt::Key_Minus)) {
    ZoomOut();
  } else if (control && event->key() == Qt::Key_0) {
    ZoomToFit();
  } else if (event->key() == Qt::Key_Left) {
    // triggerAction moves the scroll bar within its range and emits valueChanged, which calls
    // ShowBars.
    scroll_->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (event->key() == Qt::Key_Right) {
    scroll_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (event->key() == Qt::Key_PageUp) {
    scroll_->triggerAction(QAbstractSlider::SliderPageStepSub);
  } else if (event->key() == Qt::Key_PageDown) {
    scroll_->triggerAction(QAbstractSlider::SliderPageStepAdd);
  } else if (event->key() == Qt::Key_Home) {
    scroll_->triggerAction(QAbstractSlider::SliderToMinimum);
  } else if (event->key() == Qt::Key_End) {
    scroll_->triggerAction(QAbstractSlider::SliderToMaximum);
  } else {
    QWidget::keyPressEvent(event);
  }
}

// The wheel over the chart scrolls or zooms it, as over the rest of the window.
bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chart_->viewport() && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    // Returning true keeps the chart view from handling the wheel as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brigades::ui
