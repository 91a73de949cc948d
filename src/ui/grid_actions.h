// What a planner does with a table besides looking at it: copy the selection
// to a spreadsheet, select everything, save the whole table as a CSV file,
// or, for a table that shows a plan, the plan's workbook (.xlsx). The actions
// stand in the grid's context menu and answer their keys while the grid has
// the focus.
#pragma once

#include <QString>
#include <functional>

#include "output/plan.h"
#include "output/plan_xlsx.h"

class QWidget;

namespace brigades {
struct ReplaceResult;
}

namespace brigades::ui {

class StringGridWidget;

// The plan a table shows, for its workbook: where to find it (nullptr while
// the table shows none) and the sheet the workbook opens at.
struct TableWorkbook {
  std::function<const Plan*()> plan;
  PlanSheet shown = PlanSheet::kResult;
};

// Gives `grid` the actions «Копировать» (Ctrl+C), «Выделить всё» (Ctrl+A) and
// «Сохранить таблицу…», with the object names CopyAction, SelectAllAction and
// SaveTableAction, and shows its actions as its context menu. `file_name` is
// the name the save dialog proposes; with a `workbook` the dialog offers the
// plan's workbook first, then the CSV file.
void AddTableActions(StringGridWidget& grid, const QString& file_name, TableWorkbook workbook = {});

// Puts the grid's selection on the clipboard as tab-separated text; with an
// empty selection, the clipboard is left as it was.
void CopySelection(const StringGridWidget& grid);

// Writes the whole grid, fixed rows first, as a CSV file to `path`, replacing
// any file there only once the new one is complete. Returns the reason in
// Russian when it could not, an empty text when it did.
QString SaveTable(const StringGridWidget& grid, const QString& path);

// Why a file was not replaced, in Russian; empty when it was.
QString ReplaceFailureText(const ReplaceResult& result);

// Writes the workbook of `plan` to `path`, opening at `shown`, replacing any
// file there only once the new one is complete. Returns the reason in
// Russian when it could not, an empty text when it did.
QString SaveWorkbook(const Plan& plan, PlanSheet shown, const QString& path);

// «Сохранить таблицу…»: asks for the file in the save dialog (object name
// SaveTableDialog) and writes it, by the file's suffix the workbook (.xlsx,
// when the table shows a plan) or the CSV file; a failure is told in a
// message box.
void SaveTableAs(StringGridWidget& grid, const QString& file_name,
                 const TableWorkbook& workbook = {});

}  // namespace brigades::ui
