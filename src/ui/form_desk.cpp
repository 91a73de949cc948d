// The form's actions beyond its own commands: the table actions of every
// grid, the choice of the data folder (dialog, drop), the chart window, the
// help, and where the window opens.
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QUrl>
#include <optional>
#include <tuple>

#include "ui/assessment_page.h"
#include "ui/bar_chart.h"
#include "ui/chart_window.h"
#include "ui/grid_actions.h"
#include "ui/help_dialog.h"
#include "ui/main_form.h"
#include "ui/plan_document.h"
#include "ui/string_grid_widget.h"
#include "ui/window_place.h"

namespace brigades::ui {
namespace {

// When a folder is opened, Button3Click runs only if the folder holds a file of either name.
constexpr char kWorkersFile[] = "workers.txt";
constexpr char kJobsFile[] = "jobs.txt";
// The window's frame as it stood when it was last closed.
constexpr char kFrameKey[] = "window/frame";

QString FormTitle() { return QStringLiteral("Поиск оптимального распределения рабочего времени"); }

// Each call makes a new QSettings object over the same stored settings, kept under "brigades" as
// both organisation and application.
QSettings Settings() { return QSettings(QStringLiteral("brigades"), QStringLiteral("brigades")); }

// Only regular files whose names match exactly count.
bool IsInputFile(const QFileInfo& file) {
  return file.isFile() && (file.fileName() == QLatin1String(kWorkersFile) ||
                           file.fileName() == QLatin1String(kJobsFile));
}

// The folder that dropped items name: one folder, or input files of one folder.
std::optional<QString> DroppedFolder(const QMimeData* data) {
  // Rejects the drop unless every item is a local path: a lone folder, or input files that share a
  // folder; a folder dropped together with anything else is refused.
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  std::optional<QString> folder;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return std::nullopt;
    const QFileInfo item(url.toLocalFile());
    QString its_folder;
    if (item.isDir()) {
      if (data->urls().size() != 1) return std::nullopt;
      its_folder = item.absoluteFilePath();
    } else if (IsInputFile(item)) {
      its_folder = item.absolutePath();
    } else {
      return std::nullopt;
    }
    // Items naming different folders make the whole drop refused, e.g. workers.txt from one folder
    // with jobs.txt from another.
    if (folder.has_value() && *folder != its_folder) return std::nullopt;
    folder = its_folder;
  }
  return folder;
}

// Where a window with a frame of `size` opens now, by WindowPlace.
QPoint PlaceNow(const QVariant& remembered, const QSize& size) {
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.push_back(screen->availableGeometry());
  }
  // The screen under the pointer, else the primary screen, else an empty rectangle gives the area
  // handed to WindowPlace.
  const QScreen* under_mouse = QGuiApplication::screenAt(QCursor::pos());
  if (under_mouse == nullptr) under_mouse = QGuiApplication::primaryScreen();
  const QRect area = under_mouse != nullptr ? under_mouse->availableGeometry() : QRect();
  std::optional<QRect> frame;
  // The remembered frame is passed only when one was stored by closeEvent.
  if (remembered.isValid()) frame = remembered.toRect();
  return WindowPlace(frame, screens, area, size);
}

}  // namespace
}  // namespace brigades::ui

using brigades::ui::StringGridWidget;

void Tfr::CreateDeskActions() {
  // The tasks of a brigade are a list, not a number.
  StringGrid3->SetTextColumns({2});
  // The tables of a plan also save its workbook: the current plan, judged
  // where the instance allows.
  const auto shown_plan = [this]() -> const brigades::Plan* { return document_->Current(); };
  const brigades::ui::TableWorkbook result_book{shown_plan, brigades::PlanSheet::kResult};
  const brigades::ui::TableWorkbook assessment_book{shown_plan, brigades::PlanSheet::kAssessment};
  // The input grids get an empty workbook; StringGrid4 is found by name under TabSheet4 and
  // skipped at the loop if absent.
  const std::tuple<StringGridWidget*, QString, brigades::ui::TableWorkbook> grids[] = {
      {StringGrid1, QStringLiteral("Бригады.csv"), {}},
      {StringGrid2, QStringLiteral("Задания.csv"), {}},
      {StringGrid3, QStringLiteral("Распределение.csv"), result_book},
      {TabSheet4->findChild<StringGridWidget*>(QStringLiteral("StringGrid4")),
       QStringLiteral("Оценка решения.csv"), assessment_book}};
  for (const auto& [grid, file_name, workbook] : grids) {
    if (grid != nullptr) brigades::ui::AddTableActions(*grid, file_name, workbook);
  }

  // One action serves both the form, through its window-wide Open shortcut, and the context menus
  // of both input grids, each after a separator.
  auto* open_folder = new QAction(QStringLiteral("Открыть папку с данными…"), this);
  open_folder->setObjectName(QStringLiteral("OpenFolderAction"));
  open_folder->setShortcut(QKeySequence::Open);
  open_folder->setShortcutContext(Qt::WindowShortcut);
  open_folder->setShortcutVisibleInContextMenu(true);
  connect(open_folder, &QAction::triggered, this, [this] { ChooseDataFolder(); });
  addAction(open_folder);
  for (StringGridWidget* grid : {StringGrid1, StringGrid2}) {
    auto* separator = new QAction(grid);
    separator->setSeparator(true);
    grid->addAction(separator);
    grid->addAction(open_folder);
  }

  // Chart1's menu starts with this action and a separator, then the save and print actions,
  // without the whole-plan picture.
  auto* open_chart = new QAction(QStringLiteral("Открыть в отдельном окне"), Chart1);
  open_chart->setObjectName(QStringLiteral("OpenChartWindowAction"));
  connect(open_chart, &QAction::triggered, this, [this] { OpenChartWindow(); });
  Chart1->addAction(open_chart);
  auto* separator = new QAction(Chart1);
  separator->setSeparator(true);
  Chart1->addAction(separator);
  brigades::ui::AddChartActions(*Chart1);
  connect(Chart1, &brigades::ui::BarChart::DoubleClicked, this, [this] { OpenChartWindow(); });

  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });

  // Drags are then offered to dragEnterEvent and dropEvent.
  setAcceptDrops(true);

  const QVariant remembered =
      brigades::ui::Settings().value(QLatin1String(brigades::ui::kFrameKey));
  // The frame size used is the one the form has at this point.
  move(brigades::ui::PlaceNow(remembered, frameGeometry().size()));
}

bool Tfr::OpenDataFolder(const QString& folder) {
  const QString path = QFileInfo(folder).absoluteFilePath();
  // Opening makes the folder current, which is where the folder and image dialogs start; a path
  // that is not a folder, or cannot become current, gives a message and false.
  if (!QFileInfo(path).isDir() || !QDir::setCurrent(path)) {
    MessageBox(("Не удалось открыть папку «" + QDir::toNativeSeparators(path) + "»").toStdString(),
               "Информация");
    return false;
  }
  setWindowTitle(brigades::ui::FormTitle() + QStringLiteral(" — ") +
                 QDir::toNativeSeparators(path));
  const QDir dir(path);
  // A folder holding neither input file only becomes current and names the window; Button3Click is
  // not called.
  if (dir.exists(QLatin1String(brigades::ui::kWorkersFile)) ||
      dir.exists(QLatin1String(brigades::ui::kJobsFile))) {
    Button3Click();
  }
  return true;
}

void Tfr::ChooseDataFolder() {
  QFileDialog dialog(this, QStringLiteral("Папка с данными"), QDir::currentPath());
  dialog.setObjectName(QStringLiteral("DataFolderDialog"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenDataFolder(dialog.selectedFiles().front());
}

brigades::ui::ChartWindow* Tfr::OpenChartWindow() {
  // One window is created on first use, parented to the form, and shown and brought forward on
  // every later call.
  if (chart_window_ == nullptr) chart_window_ = new brigades::ui::ChartWindow(*Chart1, this);
  chart_window_->show();
  chart_window_->raise();
  chart_window_->activateWindow();
  return chart_window_;
}

void Tfr::ShowHelp() {
  // A help dialog is made only when no child named HelpDialog is found; otherwise the existing one
  // is shown again.
  auto* help = findChild<brigades::ui::HelpDialog*>(QStringLiteral("HelpDialog"));
  if (help == nullptr) {
    help = new brigades::ui::HelpDialog(this);
  }
  help->show();
  help->raise();
  help->activateWindow();
}

void Tfr::dragEnterEvent(QDragEnterEvent* event) {
  // Only drops that name one folder are accepted, so other drags show as refused.
  if (brigades::ui::DroppedFolder(event->mimeData()).has_value()) event->acceptProposedAction();
}

void Tfr::dropEvent(QDropEvent* event) {
  // The data are checked again on drop, and anything not naming one folder is left unaccepted.
  const std::optional<QString> folder = brigades::ui::DroppedFolder(event->mimeData());
  if (!folder.has_value()) return;
  event->acceptProposedAction();
  OpenDataFolder(*folder);
}

void Tfr::closeEvent(QCloseEvent* event) {
  // If ConfirmClose refuses, the close is ignored and the frame is not stored.
  if (!ConfirmClose()) {
    event->ignore();
    return;
  }
  // frameGeometry includes the title bar, the same kind of frame whose size PlaceNow is given when
  // the form opens.
  brigades::ui::Settings().setValue(QLatin1String(brigades::ui::kFrameKey), frameGeometry());
  QWidget::closeEvent(event);
}
