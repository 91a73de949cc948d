// «План…»: a large plan at a glance, in a window of its own, resizable, that
// remembers its place. One row per brigade (number, working time, load,
// share, shortage, excess, penalty, whether its tasks changed, its tasks),
// sorted by any column (a second click reverses), filtered to the brigades
// with a penalty, an excess or a shortage, and searched by number (Ctrl+F,
// Ctrl+G). Under it the plan's penalty, dispersion, bound, verdict and
// origin, and the tasks of the selected brigade. Beside it «Решения», every
// plan of the session: choosing one makes it the current plan of every
// view; one can be compared with the current plan, saved as a file, and a
// plan file opened. Tasks are moved and swapped by hand (Ctrl+M), pinned
// to their brigade and unpinned; every such step, and every choice of a
// plan, can be undone (Ctrl+Z) and redone (Ctrl+Y), and the steps are
// listed under «Шаги». Everything drawn comes from the plan document.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "output/assessment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QUndoView;

namespace brigades::ui {

class PlanDocument;

// The current plan of the document, one row per brigade. Display texts are
// those of the assessment; Qt::UserRole gives the number a column sorts by.
class PlanTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kNumber, kTime, kLoad, kShare, kShortage, kExcess, kPenalty, kChanged, kTasks };
  static constexpr int kColumns = 9;

  explicit PlanTableModel(PlanDocument& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The tasks (from 0) of brigade `brigade` (from 0), ascending.
  const std::vector<int>& TasksOf(int brigade) const;
  bool Marked(int brigade) const;

 private:
  void Reload();
  void Remark();

  PlanDocument& document_;
  Table texts_;  // the assessment's table, header row first
  std::vector<std::vector<int>> tasks_;
  std::vector<std::string> task_texts_;
  std::vector<bool> marked_;
  std::vector<bool> pinned_;  // every task of the brigade is pinned
};

// Sorting by number, stably, and the filter «Все / Со штрафом / С
// переработкой / С недогрузкой».
class PlanFilterModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  enum Filter { kAll, kWithPenalty, kWithExcess, kWithShortage };

  PlanFilterModel(PlanDocument& document, QObject* parent = nullptr);
  void SetFilter(Filter filter);

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  PlanDocument& document_;
  Filter filter_ = kAll;
};

class PlanWindow : public QWidget {
  Q_OBJECT

 public:
  PlanWindow(PlanDocument& document, QWidget* parent = nullptr);

  QTableView& Table() const { return *table_; }
  // Sorts by `column`; the same column again reverses the order.
  void SortBy(int column);
  void SetFilter(PlanFilterModel::Filter filter);
  // Selects and shows the row of brigade `number` (from 1); false when there is none.
  bool GoToBrigade(int number);
  // The selection as tab-separated text, rows in the order shown.
  QString SelectionText() const;
  void CopySelection() const;

  // «Сохранить отчёт»: the current plan to "result.txt".
  bool SaveReport();
  // «Сохранить решение как…» and «Открыть решение…» for a given file; a
  // failure is told in a message box and changes nothing. `format` counts
  // in PlanExports(): 0 is the report's format.
  bool SavePlanAs(int index, const QString& path, int format = 0);
  bool OpenPlanFile(const QString& path);
  // «Сравнить с текущим»: marks the brigades whose tasks differ from plan
  // `index` and lists the tasks that moved.
  void Compare(int index);

  // Changes by hand, numbers from 1. Each is a step of the undo stack; a
  // refusal is told in a message box and returned, empty when done.
  // «Переместить задание…»: task `task` to brigade `brigade`.
  QString MoveTask(int task, int brigade);
  // «Поменять местами…»: each task goes to the brigade of the other.
  QString SwapTasks(int first, int second);
  // «Закрепить задание» pins a task to the brigade it is on now, «Закрепить
  // бригаду» all the tasks on a brigade; «Открепить» frees a task, or all
  // the tasks pinned to a brigade.
  QString PinTask(int task);
  QString PinBrigade(int brigade);
  QString UnpinTask(int task);
  QString UnpinBrigade(int brigade);
  // What moving `task` to `brigade` (from 1) would do to the penalty, as a
  // drag of the task over that brigade's row shows it: «штраф +7700»,
  // «штраф −120», «штраф не изменится»; empty when the move is not possible.
  QString DropText(int task, int brigade) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  QWidget* CreatePlanSide();
  QWidget* CreateListSide();
  void RedrawFigures();
  void RedrawList();
  void RedrawTitle();
  void RedrawMoved();
  void ShowTasksOfSelected();
  void ChooseSelected();
  int SelectedEntry() const;
  void SavePlanAsDialog();
  void OpenPlanDialog();
  void SaveTableDialog();
  void Tell(const QString& text);
  QString Refuse(const QString& text);
  QString CheckTask(int task) const;
  QString CheckBrigade(int brigade) const;
  // The task chosen in the list under the table, else the first of the
  // brigade chosen in the table (from 1); 0 for none.
  int SelectedTask() const;
  int SelectedBrigade() const;
  void MoveDialog();
  void SwapDialog();
  void PinSelected(bool whole_brigade);
  void UnpinSelected();

  PlanDocument& document_;
  PlanTableModel* model_;
  PlanFilterModel* proxy_;
  QTableView* table_ = nullptr;
  QComboBox* filter_ = nullptr;
  QLineEdit* go_to_ = nullptr;
  QLabel* figures_ = nullptr;
  QLabel* tasks_title_ = nullptr;
  QTableWidget* tasks_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPlainTextEdit* moved_ = nullptr;
  QUndoView* steps_ = nullptr;
  int kept_brigade_ = 0;  // chosen while the table is redrawn, from 1
  int sort_column_ = -1;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};

}  // namespace brigades::ui
