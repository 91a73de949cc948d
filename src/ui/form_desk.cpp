// The form's actions beyond its own commands: the table actions of every
// grid, the choice of the data folder (dialog, drop), the chart window, the
// help, and the window's remembered position.
#include <QAction>
#include <QCloseEvent>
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

#include "ui/assessment_page.h"
#include "ui/bar_chart.h"
#include "ui/chart_window.h"
#include "ui/grid_actions.h"
#include "ui/help_dialog.h"
#include "ui/main_form.h"
#include "ui/string_grid_widget.h"

namespace brigades::ui {
namespace {

constexpr char kWorkersFile[] = "workers.txt";
constexpr char kJobsFile[] = "jobs.txt";
constexpr char kPositionKey[] = "window/position";

QString FormTitle() { return QStringLiteral("Поиск оптимального распределения рабочего времени"); }

QSettings Settings() { return QSettings(QStringLiteral("brigades"), QStringLiteral("brigades")); }

bool IsInputFile(const QFileInfo& file) {
  return file.isFile() && (file.fileName() == QLatin1String(kWorkersFile) ||
                           file.fileName() == QLatin1String(kJobsFile));
}

// The folder that dropped items name: one folder, or input files of one folder.
std::optional<QString> DroppedFolder(const QMimeData* data) {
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
    if (folder.has_value() && *folder != its_folder) return std::nullopt;
    folder = its_folder;
  }
  return folder;
}

}  // namespace
}  // namespace brigades::ui

using brigades::ui::StringGridWidget;

void Tfr::CreateDeskActions() {
  // The tasks of a brigade are a list, not a number.
  StringGrid3->SetTextColumns({2});
  const std::pair<StringGridWidget*, QString> grids[] = {
      {StringGrid1, QStringLiteral("Бригады.csv")},
      {StringGrid2, QStringLiteral("Задания.csv")},
      {StringGrid3, QStringLiteral("Распределение.csv")},
      {TabSheet4->findChild<StringGridWidget*>(QStringLiteral("StringGrid4")),
       QStringLiteral("Оценка решения.csv")}};
  for (const auto& [grid, file_name] : grids) {
    if (grid != nullptr) brigades::ui::AddTableActions(*grid, file_name);
  }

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

  setAcceptDrops(true);

  const QPoint saved =
      brigades::ui::Settings().value(QLatin1String(brigades::ui::kPositionKey)).toPoint();
  // A place on no screen (a monitor since removed) is forgotten.
  if (!saved.isNull() && QGuiApplication::screenAt(saved) != nullptr) move(saved);
}

bool Tfr::OpenDataFolder(const QString& folder) {
  const QString path = QFileInfo(folder).absoluteFilePath();
  if (!QFileInfo(path).isDir() || !QDir::setCurrent(path)) {
    MessageBox(("Не удалось открыть папку «" + QDir::toNativeSeparators(path) + "»").toStdString(),
               "Информация");
    return false;
  }
  setWindowTitle(brigades::ui::FormTitle() + QStringLiteral(" — ") +
                 QDir::toNativeSeparators(path));
  const QDir dir(path);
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
  if (chart_window_ == nullptr) chart_window_ = new brigades::ui::ChartWindow(*Chart1, this);
  chart_window_->show();
  chart_window_->raise();
  chart_window_->activateWindow();
  return chart_window_;
}

void Tfr::ShowHelp() {
  auto* help = findChild<brigades::ui::HelpDialog*>(QStringLiteral("HelpDialog"));
  if (help == nullptr) {
    help = new brigades::ui::HelpDialog(this);
  }
  help->show();
  help->raise();
  help->activateWindow();
}

void Tfr::dragEnterEvent(QDragEnterEvent* event) {
  if (brigades::ui::DroppedFolder(event->mimeData()).has_value()) event->acceptProposedAction();
}

void Tfr::dropEvent(QDropEvent* event) {
  const std::optional<QString> folder = brigades::ui::DroppedFolder(event->mimeData());
  if (!folder.has_value()) return;
  event->acceptProposedAction();
  OpenDataFolder(*folder);
}

void Tfr::closeEvent(QCloseEvent* event) {
  if (!ConfirmClose()) {
    event->ignore();
    return;
  }
  brigades::ui::Settings().setValue(QLatin1String(brigades::ui::kPositionKey), pos());
  QWidget::closeEvent(event);
}
