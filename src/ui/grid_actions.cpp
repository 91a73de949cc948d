#include "ui/grid_actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <ostream>
#include <string>

#include "output/table_text.h"
#include "platform/files.h"
#include "ui/string_grid_widget.h"

namespace brigades::ui {
namespace {

QAction* AddAction(StringGridWidget& grid, const char* name, const QString& text,
                   const QKeySequence& keys) {
  auto* action = new QAction(text, &grid);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(keys);
  // The keys act on the grid that has the focus, not on every grid of the window.
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  grid.addAction(action);
  return action;
}

constexpr char kWorkbookFilter[] = "Книга Excel (*.xlsx)";
constexpr char kCsvFilter[] = "Таблица CSV (*.csv)";

// `file_name` with the suffix `suffix` in place of its own.
QString WithSuffix(const QString& file_name, const QString& suffix) {
  return QFileInfo(file_name).completeBaseName() + QLatin1Char('.') + suffix;
}

}  // namespace

void AddTableActions(StringGridWidget& grid, const QString& file_name, TableWorkbook workbook) {
  QAction* copy = AddAction(grid, "CopyAction", QStringLiteral("Копировать"), QKeySequence::Copy);
  QAction* select_all =
      AddAction(grid, "SelectAllAction", QStringLiteral("Выделить всё"), QKeySequence::SelectAll);
  QAction* save = AddAction(grid, "SaveTableAction", QStringLiteral("Сохранить таблицу…"), {});
  QObject::connect(copy, &QAction::triggered, &grid, [&grid] { CopySelection(grid); });
  QObject::connect(select_all, &QAction::triggered, &grid, [&grid] { grid.selectAll(); });
  QObject::connect(save, &QAction::triggered, &grid,
                   [&grid, file_name, workbook] { SaveTableAs(grid, file_name, workbook); });
  grid.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CopySelection(const StringGridWidget& grid) {
  const StringGridWidget::Selection selection = grid.SelectedRows();
  if (selection.rows.empty()) return;
  const std::string text = TabSeparatedText(selection.rows, selection.text_columns);
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

QString SaveTable(const StringGridWidget& grid, const QString& path) {
  // Row by row, so that a table of millions of rows is never held whole as text.
  const auto write = [&grid](std::ostream& out) {
    out << kUtf8Bom;
    for (int row = 0; row < grid.RowCount() && out; ++row) {
      out << CsvRecord(grid.Row(row), grid.TextColumnList());
    }
    return static_cast<bool>(out);
  };
  DiskFileSystem files;
  return ReplaceFailureText(ReplaceFile(files, NewFile{path.toStdString(), write}));
}

QString ReplaceFailureText(const ReplaceResult& result) {
  QString text;
  switch (result.status.code()) {
    case Status::Code::kOk:
      return {};
    case Status::Code::kNotCreated:
      text = QStringLiteral("на этом месте нельзя создать файл");
      break;
    case Status::Code::kWriteFailed:
      text = QStringLiteral("запись не удалась, прежний файл не тронут");
      break;
    default:
      text = QStringLiteral("новый файл не удалось поставить на место прежнего");
      break;
  }
  const std::string& reason = result.status.Reason();
  if (!reason.empty()) text += QStringLiteral(" (%1)").arg(QString::fromStdString(reason));
  return text;
}

QString SaveWorkbook(const Plan& plan, PlanSheet shown, const QString& path) {
  std::string failure;
  const auto write = [&](std::ostream& out) {
    failure = WritePlanXlsx(plan, out, shown);
    return failure.empty();
  };
  DiskFileSystem files;
  const ReplaceResult result = ReplaceFile(files, NewFile{path.toStdString(), write});
  if (result.Replaced()) return {};
  return failure.empty() ? ReplaceFailureText(result) : QString::fromStdString(failure);
}

void SaveTableAs(StringGridWidget& grid, const QString& file_name, const TableWorkbook& workbook) {
  const Plan* plan = workbook.plan ? workbook.plan() : nullptr;
  QStringList filters;
  if (plan != nullptr) filters << QString::fromUtf8(kWorkbookFilter);
  filters << QString::fromUtf8(kCsvFilter);
  const QString suffix = plan != nullptr ? QStringLiteral("xlsx") : QStringLiteral("csv");
  QFileDialog dialog(grid.window(), QStringLiteral("Сохранить таблицу"), QDir::currentPath());
  dialog.setObjectName(QStringLiteral("SaveTableDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(WithSuffix(file_name, suffix));
  // The kind chosen in the dialog changes the suffix of the name it proposes.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QString kind = filter == QString::fromUtf8(kWorkbookFilter) ? QStringLiteral("xlsx")
                                                                          : QStringLiteral("csv");
        dialog.setDefaultSuffix(kind);
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
          dialog.selectFile(WithSuffix(QFileInfo(chosen.front()).fileName(), kind));
      });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  const bool as_workbook = plan != nullptr && QFileInfo(path).suffix().compare(
                                                  QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
  const QString failure =
      as_workbook ? SaveWorkbook(*plan, workbook.shown, path) : SaveTable(grid, path);
  if (failure.isEmpty()) return;
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Информация"),
                  QStringLiteral("Не удалось записать файл «%1»: %2")
                      .arg(QDir::toNativeSeparators(path), failure),
                  QMessageBox::Ok, grid.window());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace brigades::ui
