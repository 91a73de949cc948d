/*
 * Shows the plan document's current plan in a window of its own. PlanTableModel turns the plan
 * into one row per brigade, PlanFilterModel filters those rows and sorts them by numbers kept
 * under Qt::UserRole, and a QTableView draws them, with the tasks of the chosen brigade listed
 * below. A side panel lists every plan of the session, the comparison with a chosen plan and the
 * undo steps of the document's history. Moves, swaps, drags of a task and pins all go through
 * PlanDocument::Edit and SetPins, which push undo steps; the window never changes a plan itself
 * but redraws from the document's signals.
 */
#include "ui/plan_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QUndoView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "output/plan_compare.h"
#include "output/plan_file.h"
#include "output/results.h"
#include "output/table_text.h"
#include "platform/convert.h"
#include "platform/window.h"
#include "platform/files.h"
#include "ui/grid_actions.h"
#include "ui/plan_document.h"
#include "ui/plan_extensions.h"

namespace brigades::ui {
namespace {

// Settings key for the window's geometry: written in closeEvent and read back in the constructor.
constexpr char kGeometryKey[] = "planWindow/geometry";
// The tasks column, handed to the tab-separated and CSV writers when whole rows are written.
const TextColumns kTextColumns{PlanTableModel::kTasks};

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// Indexes the nine headers directly, so `column` must be below nine, in the model's column order.
QString HeaderText(int column) {
  static const char* const kHeaders[] = {"№ бригады",   "Время работы", "Загрузка",
                                         "Загрузка, %", "Недостаток",   "Избыток",
                                         "Штраф",       "Изменена",     "Задания"};
  return QString::fromUtf8(kHeaders[column]);
}

// The number a column sorts by.
double SortValue(const Plan& plan, int brigade, int column, bool marked, std::size_t tasks) {
  const assess::BrigadeFigures& figures = plan.brigades[static_cast<std::size_t>(brigade)];
  switch (column) {
    case PlanTableModel::kNumber:
      return brigade;
    case PlanTableModel::kTime:
      return figures.time;
    case PlanTableModel::kLoad:
      return static_cast<double>(figures.load);
    case PlanTableModel::kShare:
      return figures.share;
    case PlanTableModel::kShortage:
      return figures.exact_shortage;
    case PlanTableModel::kExcess:
      return static_cast<double>(figures.excess);
    case PlanTableModel::kPenalty:
      return static_cast<double>(figures.penalty);
    case PlanTableModel::kChanged:
      return marked ? 1 : 0;
    default:
      return static_cast<double>(tasks);
  }
}

// The same organization and application names each time, so the constructor and closeEvent read
// and write one store.
QSettings Settings() { return QSettings(QStringLiteral("brigades"), QStringLiteral("brigades")); }

// The mark of a pinned task after its number, and of a brigade whose every
// task is pinned after its.
constexpr char kPinnedTask[] = "*";
// Appended to the brigade number in the first column when every task of that brigade is pinned.
constexpr char kPinnedBrigade[] = " (з)";

// A small dialog asking for two numbers, each from 1 to its most; nullopt
// when cancelled.
struct NumberField {
  QString label;
  int most;
  int value;
};
// Each box ranges from 1 to max(1, most), so a zero maximum still gives a usable box, and the
// start value is clamped into that range. For example, SelectedTask returns 0 when nothing is
// chosen, and the box then shows 1.
std::optional<std::pair<int, int>> AskTwoNumbers(QWidget* parent, const QString& title,
                                                 const char* name, const NumberField& first,
                                                 const NumberField& second) {
  QDialog dialog(parent);
  dialog.setObjectName(QLatin1String(name));
  dialog.setWindowTitle(title);
  auto* form = new QFormLayout(&dialog);
  QSpinBox* boxes[2];
  int i = 0;
  for (const NumberField* field : {&first, &second}) {
    boxes[i] = new QSpinBox(&dialog);
    boxes[i]->setObjectName(QStringLiteral("Number%1").arg(i + 1));
    boxes[i]->setRange(1, std::max(1, field->most));
    boxes[i]->setValue(std::clamp(field->value, 1, std::max(1, field->most)));
    form->addRow(field->label, boxes[i]);
    ++i;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // The first number is selected, so typing replaces it.
  boxes[0]->selectAll();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return std::pair{boxes[0]->value(), boxes[1]->value()};
}

}  // namespace

// ---- the table ----

PlanTableModel::PlanTableModel(PlanDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
  // The model connects to the document before the window does, so on CurrentChanged and
  // PinsChanged it has already reloaded when the window's own handlers read TasksOf.
  connect(&document_, &PlanDocument::CurrentChanged, this, [this] { Reload(); });
  connect(&document_, &PlanDocument::ComparedChanged, this, [this] { Remark(); });
  connect(&document_, &PlanDocument::PinsChanged, this, [this] { Reload(); });
  Reload();
}

// Rebuilds every row between beginResetModel and endResetModel. texts_ is the plan's described
// table, and tasks_ lists each brigade's task indices in ascending order, since tasks are visited
// from 0 upwards.
void PlanTableModel::Reload() {
  beginResetModel();
  texts_.clear();
  tasks_.clear();
  task_texts_.clear();
  if (const Plan* plan = document_.Current()) {
    // The described table starts with a header row; data() therefore reads row + 1.
    texts_ = DescribePlan(*plan, DecimalSeparator()).table;
    tasks_.assign(plan->brigades.size(), {});
    for (std::size_t t = 0; t < plan->assign.size(); ++t) {
      tasks_[static_cast<std::size_t>(plan->assign[t])].push_back(static_cast<int>(t));
    }
    task_texts_.reserve(tasks_.size());
    pinned_.assign(tasks_.size(), false);
    for (std::size_t b = 0; b < tasks_.size(); ++b) {
      std::string text;
      // A brigade with no tasks never counts as wholly pinned.
      bool all_pinned = !tasks_[b].empty();
      for (int task : tasks_[b]) {
        const bool pinned = document_.IsPinned(task);
        all_pinned = all_pinned && pinned;
        // Builds e.g. "3*,7,12" for tasks 3, 7 and 12 when only task 3 is pinned: numbers from 1,
        // commas between, the pin mark after a pinned task.
        text += (text.empty() ? "" : ",") + IntToStr(task + 1) + (pinned ? kPinnedTask : "");
      }
      pinned_[b] = all_pinned;
      task_texts_.push_back(std::move(text));
    }
  }
  endResetModel();
  // The changed column depends on the comparison, so it is recomputed after every reload.
  Remark();
}

// Marks the brigades whose tasks differ from the compared plan or, with no comparison, the
// brigades the plan itself lists as changed. Only the changed column is reported as changed.
void PlanTableModel::Remark() {
  const Plan* plan = document_.Current();
  marked_.assign(plan != nullptr ? plan->brigades.size() : 0, false);
  if (plan == nullptr) return;
  const int compared = document_.ComparedIndex();
  const std::vector<int> marked = compared >= 0
                                      ? DifferingBrigades(document_.At(compared).plan, *plan)
                                      : plan->changed_brigades;
  for (int b : marked) marked_[static_cast<std::size_t>(b)] = true;
  if (rowCount() > 0) {
    emit dataChanged(index(0, kChanged), index(rowCount() - 1, kChanged));
  }
}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(tasks_.size());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

const std::vector<int>& PlanTableModel::TasksOf(int brigade) const {
  return tasks_[static_cast<std::size_t>(brigade)];
}

bool PlanTableModel::Marked(int brigade) const {
  return marked_[static_cast<std::size_t>(brigade)];
}

// There are rows only while a current plan exists, so Current() is not null when a valid index
// arrives. The display and tooltip roles give the same text, so a cut-off cell can be read in full
// from its tooltip.
QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int col = index.column();
  if (role == Qt::UserRole) {
    return SortValue(*document_.Current(), row, col, Marked(row),
                     tasks_[static_cast<std::size_t>(row)].size());
  }
  if (role == Qt::TextAlignmentRole) {
    return col == kTasks || col == kChanged ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  if (col == kChanged) return Marked(row) ? QStringLiteral("да") : QString();
  if (col == kTasks) return ToQt(task_texts_[static_cast<std::size_t>(row)]);
  if (col == kNumber && pinned_[static_cast<std::size_t>(row)]) {
    return QString::number(row + 1) + QString::fromUtf8(kPinnedBrigade);
  }
  // Columns beyond the described row, such as the changed and tasks columns, were handled above or
  // give an empty value.
  const auto& cells = texts_[static_cast<std::size_t>(row) + 1];
  return static_cast<std::size_t>(col) < cells.size() ? ToQt(cells[static_cast<std::size_t>(col)])
                                                      : QVariant();
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return HeaderText(section);
}

// ---- sorting and filter ----

PlanFilterModel::PlanFilterModel(PlanDocument& document, QObject* parent)
    : QSortFilterProxyModel(parent), document_(document) {
  // Sorts by the numbers data() gives under Qt::UserRole, not by the shown text.
  setSortRole(Qt::UserRole);
}

void PlanFilterModel::SetFilter(Filter filter) {
  filter_ = filter;
  invalidateFilter();
}

// With no plan or the "all" filter every row passes. The other filters test the brigade's penalty,
// excess or exact shortage for being above zero.
bool PlanFilterModel::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const Plan* plan = document_.Current();
  if (plan == nullptr || filter_ == kAll) return true;
  const assess::BrigadeFigures& figures = plan->brigades[static_cast<std::size_t>(source_row)];
  switch (filter_) {
    case kWithPenalty:
      return figures.penalty > 0;
    case kWithExcess:
      return figures.excess > 0;
    case kWithShortage:
      return figures.exact_shortage > 0;
    case kAll:
      break;
  }
  return true;
}

// Ties keep the brigades' order: the proxy sorts stably from brigade order.
bool PlanFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  // Compares the numeric sort values of the two rows.
  return left.data(Qt::UserRole).toDouble() < right.data(Qt::UserRole).toDouble();
}

// ---- the window ----

PlanWindow::PlanWindow(PlanDocument& document, QWidget* parent)
    : QWidget(parent, Qt::Window),
      document_(document),
      model_(new PlanTableModel(document, this)),
      proxy_(new PlanFilterModel(document, this)) {
  // The window deletes itself when closed.
  setObjectName(QStringLiteral("PlanWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  proxy_->setSourceModel(model_);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("PlanSplitter"));
  splitter->addWidget(CreatePlanSide());
  splitter->addWidget(CreateListSide());
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(splitter);
  CreateActions();

  // A new current plan redraws the figures, the list with its bold current entry, the comparison
  // text and the tasks of the chosen brigade.
  connect(&document_, &PlanDocument::CurrentChanged, this, [this] {
    RedrawFigures();
    RedrawList();
    RedrawMoved();
    ShowTasksOfSelected();
  });
  connect(&document_, &PlanDocument::PlansChanged, this, [this] { RedrawList(); });
  connect(&document_, &PlanDocument::PinsChanged, this, [this] { ShowTasksOfSelected(); });
  // A new plan or new pins redraw the table: the brigade chosen stays chosen.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { kept_brigade_ = SelectedBrigade(); });
  // Restores the brigade chosen before the reset, by its 1-based number. A brigade that no longer
  // exists, or that the filter hides, leaves no row chosen.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (kept_brigade_ < 1 || kept_brigade_ > model_->rowCount()) return;
    const QModelIndex row = proxy_->mapFromSource(model_->index(kept_brigade_ - 1, 0));
    if (!row.isValid()) return;
    table_->setCurrentIndex(row);
    table_->selectionModel()->select(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  connect(&document_, &PlanDocument::SavedChanged, this, [this] { RedrawTitle(); });
  connect(&document_, &PlanDocument::ComparedChanged, this, [this] { RedrawMoved(); });
  RedrawFigures();
  RedrawList();
  RedrawTitle();
  RedrawMoved();

  // Default size, replaced by the remembered geometry when there is one.
  resize(1000, 640);
  const QByteArray saved = Settings().value(QLatin1String(kGeometryKey)).toByteArray();
  if (!saved.isEmpty()) restoreGeometry(saved);
}

QWidget* PlanWindow::CreatePlanSide() {
  auto* side = new QWidget(this);
  filter_ = new QComboBox(side);
  filter_->setObjectName(QStringLiteral("PlanFilter"));
  filter_->addItems({QStringLiteral("Все"), QStringLiteral("Со штрафом"),
                     QStringLiteral("С переработкой"), QStringLiteral("С недогрузкой")});
  // The combo's item index is cast straight to the filter, so its items must keep the enum's
  // order: all, penalty, excess, shortage.
  connect(filter_, &QComboBox::currentIndexChanged, this,
          [this](int index) { proxy_->SetFilter(static_cast<PlanFilterModel::Filter>(index)); });
  go_to_ = new QLineEdit(side);
  go_to_->setObjectName(QStringLiteral("GoToBrigade"));
  go_to_->setPlaceholderText(QStringLiteral("№ бригады (Ctrl+G)"));
  go_to_->setClearButtonEnabled(true);
  // Text that is not a number, or a number outside 1 to the row count, is refused with a message
  // that gives the valid range.
  connect(go_to_, &QLineEdit::returnPressed, this, [this] {
    bool ok = false;
    const int number = go_to_->text().trimmed().toInt(&ok);
    if (!ok || !GoToBrigade(number)) {
      Tell(QStringLiteral("Бригады «%1» нет: номера бригад от 1 до %2.")
               .arg(go_to_->text().trimmed())
               .arg(model_->rowCount()));
    }
  });
  auto* tools = new QHBoxLayout();
  tools->addWidget(new QLabel(QStringLiteral("Показать:"), side));
  tools->addWidget(filter_);
  tools->addStretch(1);
  tools->addWidget(new QLabel(QStringLiteral("Перейти к бригаде:"), side));
  tools->addWidget(go_to_);

  table_ = new QTableView(side);
  table_->setObjectName(QStringLiteral("PlanTable"));
  table_->setModel(proxy_);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  // Row height is the font's height plus 6 pixels; the task list below uses the same height.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionsClickable(true);
  table_->horizontalHeader()->setSortIndicatorShown(true);
  // Nothing is sorted at first, so rows stand in brigade order.
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table_->horizontalHeader()->setStretchLastSection(true);
  // Columns as wide as their headers: sizing them by their contents would
  // read every row of a large plan.
  for (int col = 0; col < PlanTableModel::kTasks; ++col) {
    table_->horizontalHeader()->resizeSection(
        col, table_->fontMetrics().horizontalAdvance(HeaderText(col)) + 28);
  }
  table_->setWordWrap(false);
  table_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // A click on a header sorts; it does not select the column as well.
  disconnect(table_->horizontalHeader(), &QHeaderView::sectionPressed, nullptr, nullptr);
  disconnect(table_->horizontalHeader(), &QHeaderView::sectionEntered, nullptr, nullptr);
  // The window does its own sorting in SortBy rather than turning on the view's sorting.
  connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortBy(column); });
  // Moving the current row of the table refills the task list below.
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowTasksOfSelected(); });

  figures_ = new QLabel(side);
  figures_->setObjectName(QStringLiteral("PlanFigures"));
  figures_->setWordWrap(true);
  figures_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Plain text, so figures containing markup characters are shown as they are.
  figures_->setTextFormat(Qt::PlainText);
  figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  tasks_title_ = new QLabel(side);
  tasks_ = new QTableWidget(0, 2, side);
  tasks_->setObjectName(QStringLiteral("BrigadeTasks"));
  tasks_->setHorizontalHeaderLabels({QStringLiteral("Задание"), QStringLiteral("Длительность")});
  tasks_->verticalHeader()->hide();
  tasks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tasks_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tasks_->setSelectionMode(QAbstractItemView::SingleSelection);
  tasks_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // A task dragged onto a brigade's row of the table moves there.
  tasks_->setDragEnabled(true);
  tasks_->setDragDropMode(QAbstractItemView::DragOnly);
  table_->setAcceptDrops(true);
  table_->viewport()->setAcceptDrops(true);
  // Drops on the table are handled in eventFilter, not by the models, which take no drops.
  table_->viewport()->installEventFilter(this);
  tasks_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  tasks_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
  tasks_->setMinimumWidth(220);
  auto* below = new QHBoxLayout();
  below->addWidget(figures_, 3);
  auto* task_box = new QVBoxLayout();
  task_box->addWidget(tasks_title_);
  task_box->addWidget(tasks_);
  below->addLayout(task_box, 1);

  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(tools);
  layout->addWidget(table_, 1);
  layout->addLayout(below);
  tasks_->setMaximumHeight(160);
  return side;
}

QWidget* PlanWindow::CreateListSide() {
  auto* side = new QWidget(this);
  list_ = new QTreeWidget(side);
  list_->setObjectName(QStringLiteral("PlanList"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Решение"), QStringLiteral("Время"),
                          QStringLiteral("Штраф"), QStringLiteral("Дисперсия"),
                          QStringLiteral("Оценка")});
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Activating an entry, by double click or Enter, makes it the current plan.
  connect(list_, &QTreeWidget::itemActivated, this, [this] { ChooseSelected(); });

  auto* choose = new QPushButton(QStringLiteral("Сделать текущим"), side);
  choose->setObjectName(QStringLiteral("ChoosePlanButton"));
  connect(choose, &QPushButton::clicked, this, [this] { ChooseSelected(); });
  auto* compare = new QPushButton(QStringLiteral("Сравнить с текущим"), side);
  compare->setObjectName(QStringLiteral("ComparePlanButton"));
  connect(compare, &QPushButton::clicked, this, [this] { Compare(SelectedEntry()); });
  auto* save = new QPushButton(QStringLiteral("Сохранить отчёт"), side);
  save->setObjectName(QStringLiteral("SaveReportButton"));
  save->setToolTip(QStringLiteral("Записать текущее решение в «result.txt» (Ctrl+S)"));
  connect(save, &QPushButton::clicked, this, [this] { SaveReport(); });
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(choose);
  buttons->addWidget(compare);
  buttons->addWidget(save);
  // The button appears only when PlanViews lists any view.
  if (!PlanViews().empty()) {
    auto* views = new QPushButton(QStringLiteral("Виды"), side);
    views->setObjectName(QStringLiteral("PlanViewsButton"));
    auto* menu = new QMenu(views);
    for (const PlanView& view : PlanViews()) {
      // `view` refers to an element of the function-local static list returned by PlanViews, which
      // lives until the program ends, so the reference stays valid for the menu's lifetime.
      menu->addAction(view.title, this, [this, &view] { view.create(document_, this)->show(); });
    }
    views->setMenu(menu);
    buttons->addWidget(views);
  }

  moved_ = new QPlainTextEdit(side);
  moved_->setObjectName(QStringLiteral("MovedTasks"));
  moved_->setReadOnly(true);

  // Shows the document's undo steps; choosing an entry moves the history to that step.
  steps_ = new QUndoView(&document_.History(), side);
  steps_->setObjectName(QStringLiteral("PlanSteps"));
  steps_->setEmptyLabel(QStringLiteral("Начало"));

  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("Решения"), side));
  layout->addWidget(list_, 2);
  layout->addLayout(buttons);
  layout->addWidget(moved_, 1);
  layout->addWidget(
      new QLabel(QStringLiteral("Шаги (Ctrl+Z — отменить, Ctrl+Y — повторить)"), side));
  layout->addWidget(steps_, 1);
  return side;
}

void PlanWindow::CreateActions() {
  // Makes an action, puts it in the owner's context menu and connects it. A shortcut works across
  // the window for the window's own actions, but only with focus on the owner for table and list
  // actions, so Ctrl+C copies the table only when the table has focus.
  const auto add = [this](QWidget* owner, const char* name, const QString& text,
                          const QKeySequence& keys, auto slot) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    if (!keys.isEmpty()) {
      action->setShortcut(keys);
      action->setShortcutContext(owner == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
      action->setShortcutVisibleInContextMenu(true);
    }
    connect(action, &QAction::triggered, this, slot);
    owner->addAction(action);
    return action;
  };
  add(table_, "PlanCopyAction", QStringLiteral("Копировать"), QKeySequence::Copy,
      [this] { CopySelection(); });
  add(table_, "PlanSelectAllAction", QStringLiteral("Выделить всё"), QKeySequence::SelectAll,
      [this] { table_->selectAll(); });
  add(table_, "PlanSaveTableAction", QStringLiteral("Сохранить таблицу…"), QKeySequence(),
      [this] { SaveTableDialog(); });
  add(list_, "ChoosePlanAction", QStringLiteral("Сделать текущим"), QKeySequence(),
      [this] { ChooseSelected(); });
  add(list_, "ComparePlanAction", QStringLiteral("Сравнить с текущим"), QKeySequence(),
      [this] { Compare(SelectedEntry()); });
  add(list_, "SavePlanAsAction", QStringLiteral("Сохранить решение как…"), QKeySequence(),
      [this] { SavePlanAsDialog(); });
  add(this, "SaveReportAction", QStringLiteral("Сохранить отчёт"), QKeySequence::Save,
      [this] { SaveReport(); });
  add(this, "OpenPlanAction", QStringLiteral("Открыть решение…"), QKeySequence::Open,
      [this] { OpenPlanDialog(); });
  // The open action belongs to the window but also appears in the list's context menu.
  list_->addAction(findChild<QAction*>(QStringLiteral("OpenPlanAction")));
  add(this, "ClosePlanWindowAction", QStringLiteral("Закрыть"), QKeySequence::Close,
      [this] { close(); });
  // Both Find and Ctrl+G put the focus in the go-to field with its text selected.
  for (const QKeySequence& keys :
       {QKeySequence(QKeySequence::Find), QKeySequence(Qt::CTRL | Qt::Key_G)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this] {
      go_to_->setFocus(Qt::ShortcutFocusReason);
      go_to_->selectAll();
    });
  }
  // The undo stack's own actions, which enable themselves and carry the name of the step they
  // would undo or redo.
  QAction* undo = document_.History().createUndoAction(this, QStringLiteral("Отменить"));
  undo->setObjectName(QStringLiteral("PlanUndoAction"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = document_.History().createRedoAction(this, QStringLiteral("Повторить"));
  redo->setObjectName(QStringLiteral("PlanRedoAction"));
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // Added to the window so their shortcuts work anywhere in it, and then to the context menus of
  // the table and the task list.
  addActions({undo, redo});
  const auto separator = [](QWidget* owner) {
    auto* line = new QAction(owner);
    line->setSeparator(true);
    owner->addAction(line);
  };
  separator(table_);
  separator(tasks_);
  for (QWidget* owner : {static_cast<QWidget*>(table_), static_cast<QWidget*>(tasks_)}) {
    owner->addAction(undo);
    owner->addAction(redo);
  }
  QAction* move = add(this, "MoveTaskAction", QStringLiteral("Переместить задание…"),
                      QKeySequence(Qt::CTRL | Qt::Key_M), [this] { MoveDialog(); });
  QAction* swap = add(this, "SwapTasksAction", QStringLiteral("Поменять местами…"), QKeySequence(),
                      [this] { SwapDialog(); });
  QAction* pin_task = add(this, "PinTaskAction", QStringLiteral("Закрепить задание"),
                          QKeySequence(), [this] { PinSelected(false); });
  QAction* pin_brigade = add(this, "PinBrigadeAction", QStringLiteral("Закрепить бригаду"),
                             QKeySequence(), [this] { PinSelected(true); });
  QAction* unpin = add(this, "UnpinAction", QStringLiteral("Открепить"), QKeySequence(),
                       [this] { UnpinSelected(); });
  // Both context menus end with the same hand-change and pin actions, after a separator.
  for (QWidget* owner : {static_cast<QWidget*>(table_), static_cast<QWidget*>(tasks_)}) {
    separator(owner);
    owner->addActions({move, swap, pin_task, pin_brigade, unpin});
  }
}

void PlanWindow::SortBy(int column) {
  // A second click on the same ascending column turns it descending; any other click sorts
  // ascending. For example, Штраф, Штраф, Штраф gives ascending, descending, ascending.
  sort_order_ = column == sort_column_ && sort_order_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                            : Qt::AscendingOrder;
  sort_column_ = column;
  // From brigade order each time, so that ties stand in brigade order.
  proxy_->sort(-1);
  proxy_->sort(column, sort_order_);
  // The header shows the window's own sort state, since the view does not sort.
  table_->horizontalHeader()->setSortIndicator(column, sort_order_);
}

void PlanWindow::SetFilter(PlanFilterModel::Filter filter) { filter_->setCurrentIndex(filter); }

bool PlanWindow::GoToBrigade(int number) {
  // `number` counts from 1. A brigade hidden by the filter switches the filter to "all" through
  // the combo, whose signal updates the proxy before the second lookup.
  if (number < 1 || number > model_->rowCount()) return false;
  QModelIndex row = proxy_->mapFromSource(model_->index(number - 1, 0));
  if (!row.isValid()) {  // filtered out: show every brigade
    SetFilter(PlanFilterModel::kAll);
    row = proxy_->mapFromSource(model_->index(number - 1, 0));
  }
  table_->setCurrentIndex(row);
  table_->selectionModel()->select(row,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table_->scrollTo(row, QAbstractItemView::PositionAtCenter);
  table_->setFocus(Qt::OtherFocusReason);
  return true;
}

QString PlanWindow::SelectionText() const {
  // The maps order cells by proxy row and then column, so the copied text follows the table's
  // displayed order whatever order the cells were selected in.
  std::map<int, std::map<int, std::string>> cells;  // proxy row, column
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
    cells[index.row()][index.column()] = index.data().toString().toStdString();
  }
  if (cells.empty()) return {};
  // A header row is added only when every selected row is complete. For example, two cells of one
  // row copy as a single line of two fields with no header.
  bool whole_rows = true;
  for (const auto& [row, columns] : cells) {
    whole_rows = whole_rows && static_cast<int>(columns.size()) == PlanTableModel::kColumns;
  }
  TextRows rows;
  if (whole_rows) {
    rows.emplace_back();
    for (int col = 0; col < PlanTableModel::kColumns; ++col) {
      rows.back().push_back(HeaderText(col).toStdString());
    }
  }
  for (const auto& [row, columns] : cells) {
    rows.emplace_back();
    for (const auto& [col, text] : columns) rows.back().push_back(text);
  }
  return QString::fromStdString(TabSeparatedText(rows, whole_rows ? kTextColumns : TextColumns{}));
}

void PlanWindow::CopySelection() const {
  const QString text = SelectionText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

// Writes the proxy's rows as displayed, so the file holds only the filtered brigades, in the
// sorted order, with their shown text.
void PlanWindow::SaveTableDialog() {
  QFileDialog dialog(this, QStringLiteral("Сохранить таблицу"), QStringLiteral("План.csv"),
                     QStringLiteral("CSV (*.csv)"));
  dialog.setObjectName(QStringLiteral("PlanSaveTableDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  TextRows rows(1);
  for (int col = 0; col < PlanTableModel::kColumns; ++col) {
    rows[0].push_back(HeaderText(col).toStdString());
  }
  for (int row = 0; row < proxy_->rowCount(); ++row) {
    rows.emplace_back();
    for (int col = 0; col < PlanTableModel::kColumns; ++col) {
      rows.back().push_back(proxy_->index(row, col).data().toString().toStdString());
    }
  }
  const std::string bytes = CsvText(rows, kTextColumns);
  DiskFileSystem disk;
  // The bytes are built first and then handed to ReplaceFile as the file's writer; a failure is
  // reported with its text.
  const ReplaceResult result = ReplaceFile(
      disk, NewFile{dialog.selectedFiles().front().toStdString(),
                    [&bytes](std::ostream& out) { return static_cast<bool>(out << bytes); }});
  if (!result.Replaced()) Tell(ReplaceFailureText(result));
}

void PlanWindow::RedrawFigures() {
  const SessionPlan* entry = document_.CurrentEntry();
  // With no current plan, only a hint about where to find one is shown.
  if (entry == nullptr) {
    figures_->setText(
        QStringLiteral("Решения ещё нет: найдите его на странице «Распределение по "
                       "исполнителям»."));
    return;
  }
  const Assessment assessment = DescribePlan(entry->plan, DecimalSeparator());
  QString text = ToQt(assessment.penalty_text);
  // Shows why the plan could not be judged, right after its penalty line.
  if (!entry->judge_error.empty()) text += "\n" + ToQt("Оценка невозможна: " + entry->judge_error);
  for (const std::string& line : {assessment.bound_text, assessment.verdict_text}) {
    if (!line.empty()) text += "\n" + ToQt(line);
  }
  // Ends with where the plan came from and when it joined the session.
  text += QStringLiteral("\nОткуда: %1, %2")
              .arg(OriginText(*entry), entry->time.toString(QStringLiteral("HH:mm:ss")));
  figures_->setText(text);
}

void PlanWindow::RedrawList() {
  // Signals are blocked while the list is rebuilt, so clearing it and setting its current item
  // trigger no handlers.
  const QSignalBlocker blocker(list_);
  const int selected = SelectedEntry();
  list_->clear();
  for (int i = 0; i < document_.Count(); ++i) {
    const SessionPlan& entry = document_.At(i);
    const Assessment assessment = DescribePlan(entry.plan, DecimalSeparator());
    auto* item = new QTreeWidgetItem(
        list_, {OriginText(entry), entry.time.toString(QStringLiteral("HH:mm:ss")),
                QString::number(entry.plan.penalty),
                ToQt(CutDecimals(FloatToStr(entry.plan.dispersion, DecimalSeparator()), 5)),
                ToQt(assessment.verdict_text)});
    // Each item keeps its index in the document, which SelectedEntry reads back.
    item->setData(0, Qt::UserRole, i);
    if (i == document_.CurrentIndex()) {
      QFont bold = item->font(0);
      bold.setBold(true);
      for (int col = 0; col < list_->columnCount(); ++col) item->setFont(col, bold);
      item->setToolTip(0, QStringLiteral("Текущее решение"));
    }
  }
  // The entry chosen before the rebuild stays chosen if it still exists; otherwise the current
  // plan is chosen.
  const int keep =
      selected >= 0 && selected < document_.Count() ? selected : document_.CurrentIndex();
  if (keep >= 0) list_->setCurrentItem(list_->topLevelItem(keep));
  for (int col = 0; col < list_->columnCount(); ++col) list_->resizeColumnToContents(col);
}

void PlanWindow::RedrawTitle() {
  QString title = QStringLiteral("План");
  if (const Plan* plan = document_.Current()) {
    title += QStringLiteral(" — бригад: %1, заданий: %2")
                 .arg(plan->brigades.size())
                 .arg(plan->assign.size());
  }
  if (!document_.CurrentIsSaved()) title += QStringLiteral(" *");
  setWindowTitle(title);
}

void PlanWindow::RedrawMoved() {
  // The title is redrawn here too, since this runs on both CurrentChanged and ComparedChanged.
  RedrawTitle();
  const int compared = document_.ComparedIndex();
  const Plan* plan = document_.Current();
  if (compared < 0 || plan == nullptr) {
    moved_->setPlainText(
        QStringLiteral("«Сравнить с текущим» отмечает бригады, задания которых "
                       "отличаются, и перечисляет перемещённые задания."));
    return;
  }
  // Lists each task whose brigade differs between the compared plan and the current one, with task
  // and brigade numbers shown from 1.
  const std::vector<MovedTask> moved = MovedTasks(document_.At(compared).plan, *plan);
  QString text = QStringLiteral("Сравнение: «%1» → текущее. Перемещено заданий: %2.\n")
                     .arg(OriginText(document_.At(compared)))
                     .arg(moved.size());
  text += QStringLiteral("Задание\tБыло\tСтало\n");
  for (const MovedTask& task : moved) {
    text += QStringLiteral("%1\t%2\t%3\n").arg(task.task + 1).arg(task.from + 1).arg(task.to + 1);
  }
  moved_->setPlainText(text);
}

void PlanWindow::ShowTasksOfSelected() {
  // The current row is mapped back to the model, so the brigade stays right under any sort or
  // filter.
  const QModelIndex current = proxy_->mapToSource(table_->currentIndex());
  tasks_->setRowCount(0);
  if (!current.isValid() || document_.Current() == nullptr) {
    tasks_title_->setText(QStringLiteral("Задания бригады"));
    return;
  }
  const int brigade = current.row();
  const std::vector<int>& tasks = model_->TasksOf(brigade);
  tasks_title_->setText(
      QStringLiteral("Задания бригады %1 (%2)").arg(brigade + 1).arg(tasks.size()));
  tasks_->setRowCount(static_cast<int>(tasks.size()));
  // Durations come from the data's task times, indexed by task.
  const std::vector<int>& durations = document_.Data().task_times;
  for (int row = 0; row < static_cast<int>(tasks.size()); ++row) {
    const int task = tasks[static_cast<std::size_t>(row)];
    for (const auto& [col, value] :
         {std::pair{0, task + 1}, std::pair{1, durations[static_cast<std::size_t>(task)]}}) {
      const bool pinned = col == 0 && document_.IsPinned(task);
      auto* item = new QTableWidgetItem(QString::number(value) +
                                        (pinned ? QLatin1String(kPinnedTask) : QLatin1String()));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tasks_->setItem(row, col, item);
    }
  }
}

int PlanWindow::SelectedEntry() const {
  const QTreeWidgetItem* item = list_->currentItem();
  // -1 when no entry is chosen; Choose and Compare then do nothing.
  return item != nullptr ? item->data(0, Qt::UserRole).toInt() : -1;
}

void PlanWindow::ChooseSelected() { document_.Choose(SelectedEntry()); }

void PlanWindow::Compare(int index) {
  if (index < 0) return;
  document_.SetCompared(index);
}

// Returns whether the report was written, after telling the planner why when it was not.
bool PlanWindow::SaveReport() {
  const Status status = document_.SaveReport();
  if (status.Ok()) return true;
  Tell(ToQt(ReportFailureText(status)));
  return false;
}

// `format` is an index into PlanExports. An index outside the document gives false without a
// message.
bool PlanWindow::SavePlanAs(int index, const QString& path, int format) {
  if (index < 0 || index >= document_.Count()) return false;
  const std::string bytes = PlanExports()[static_cast<std::size_t>(format)].bytes(
      document_.At(index).plan, document_.Data());
  DiskFileSystem disk;
  const ReplaceResult result = ReplaceFile(
      disk, NewFile{path.toStdString(),
                    [&bytes](std::ostream& out) { return static_cast<bool>(out << bytes); }});
  if (result.Replaced()) return true;
  Tell(ReplaceFailureText(result));
  return false;
}

// The plan file is read against the document's data. A plan that reads well joins the list and is
// chosen, as one undo step; undoing it keeps the plan in the list.
bool PlanWindow::OpenPlanFile(const QString& path) {
  DiskFileSystem disk;
  std::unique_ptr<std::istream> in;
  const QString name = QFileInfo(path).fileName();
  if (const Status opened = disk.OpenForReading(path.toStdString(), &in); !opened.Ok()) {
    Tell(ToQt(OpenFailureText(opened, name.toStdString())));
    return false;
  }
  PlanFileRead read = ReadPlanFile(*in, name.toStdString(), document_.Data());
  if (!read.Read()) {
    Tell(ToQt(read.message));
    return false;
  }
  document_.Choose(document_.Add(*read.plan, name));
  return true;
}

void PlanWindow::SavePlanAsDialog() {
  // Saves the entry chosen in the list, or the current plan when none is chosen.
  const int index = SelectedEntry() >= 0 ? SelectedEntry() : document_.CurrentIndex();
  if (index < 0) return;
  QStringList filters;
  for (const PlanExport& format : PlanExports()) filters << format.title;
  QFileDialog dialog(this, QStringLiteral("Сохранить решение как"), QStringLiteral("решение.txt"),
                     filters.join(QStringLiteral(";;")));
  dialog.setObjectName(QStringLiteral("SavePlanDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(PlanExports().front().suffix);
  // Changing the file type changes the suffix added to a bare name; for example, with the CSV type
  // chosen, "план" is saved as "план.csv".
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    dialog.setDefaultSuffix(PlanExports()[static_cast<std::size_t>(filters.indexOf(f))].suffix);
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SavePlanAs(index, dialog.selectedFiles().front(),
             std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))));
}

void PlanWindow::OpenPlanDialog() {
  QFileDialog dialog(this, QStringLiteral("Открыть решение"), QString(),
                     QStringLiteral("Решения (*.txt);;Все файлы (*)"));
  dialog.setObjectName(QStringLiteral("OpenPlanDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenPlanFile(dialog.selectedFiles().front());
}

// ---- changes by hand and pins ----

QString PlanWindow::Refuse(const QString& text) {
  // Shows a refusal and passes it back. An empty text means success and shows nothing, so each
  // command below can end with return Refuse(problem).
  if (!text.isEmpty()) Tell(text);
  return text;
}

// Task numbers count from 1 here, up to the data's number of tasks.
QString PlanWindow::CheckTask(int task) const {
  const int tasks = static_cast<int>(document_.Data().task_times.size());
  if (task >= 1 && task <= tasks) return {};
  return QStringLiteral("Задания %1 нет: номера заданий от 1 до %2.").arg(task).arg(tasks);
}

QString PlanWindow::CheckBrigade(int brigade) const {
  const int brigades = static_cast<int>(document_.Data().brigade_times.size());
  if (brigade >= 1 && brigade <= brigades) return {};
  return QStringLiteral("Бригады %1 нет: номера бригад от 1 до %2.").arg(brigade).arg(brigades);
}

// The user's numbers count from 1; the move given to Edit counts from 0. A move to the task's own
// brigade returns empty and makes no step.
QString PlanWindow::MoveTask(int task, int brigade) {
  if (document_.Current() == nullptr) return Refuse(QStringLiteral("Решения ещё нет."));
  QString problem = CheckTask(task);
  if (problem.isEmpty()) problem = CheckBrigade(brigade);
  if (problem.isEmpty()) {
    problem = document_.Edit({TaskMove{task - 1, brigade - 1}},
                             QStringLiteral("Задание %1 → бригада %2").arg(task).arg(brigade));
  }
  return Refuse(problem);
}

QString PlanWindow::SwapTasks(int first, int second) {
  const Plan* plan = document_.Current();
  if (plan == nullptr) return Refuse(QStringLiteral("Решения ещё нет."));
  QString problem = CheckTask(first);
  if (problem.isEmpty()) problem = CheckTask(second);
  if (problem.isEmpty()) {
    // Each task takes the other's brigade. For example, task 3 in brigade index 0 and task 8 in
    // index 3 give the moves {2 to 3, 7 to 0}. Two tasks of one brigade, or a task swapped with
    // itself, make two no-op moves and no step.
    const int first_brigade = plan->assign[static_cast<std::size_t>(first - 1)];
    const int second_brigade = plan->assign[static_cast<std::size_t>(second - 1)];
    problem =
        document_.Edit({TaskMove{first - 1, second_brigade}, TaskMove{second - 1, first_brigade}},
                       QStringLiteral("Задания %1 и %2 поменяны местами").arg(first).arg(second));
  }
  return Refuse(problem);
}

QString PlanWindow::PinTask(int task) {
  const Plan* plan = document_.Current();
  if (plan == nullptr) return Refuse(QStringLiteral("Решения ещё нет."));
  if (const QString problem = CheckTask(task); !problem.isEmpty()) return Refuse(problem);
  std::vector<int> pins = document_.Pins();
  // The pins are padded to one entry per task, with -1 for free, since Pins() is empty when
  // nothing is pinned.
  pins.resize(plan->assign.size(), -1);
  const int brigade = plan->assign[static_cast<std::size_t>(task - 1)];
  // The task is pinned to the brigade it has now. For example, task 5 in brigade index 2 gives
  // pins[4] = 2, under the step name "Задание 5 закреплено за бригадой 3".
  pins[static_cast<std::size_t>(task - 1)] = brigade;
  return Refuse(document_.SetPins(
      std::move(pins),
      QStringLiteral("Задание %1 закреплено за бригадой %2").arg(task).arg(brigade + 1)));
}

QString PlanWindow::PinBrigade(int brigade) {
  const Plan* plan = document_.Current();
  if (plan == nullptr) return Refuse(QStringLiteral("Решения ещё нет."));
  if (const QString problem = CheckBrigade(brigade); !problem.isEmpty()) return Refuse(problem);
  std::vector<int> pins = document_.Pins();
  pins.resize(plan->assign.size(), -1);
  for (std::size_t t = 0; t < plan->assign.size(); ++t) {
    // Pins every task now in the brigade; tasks pinned to other brigades keep their pins.
    if (plan->assign[t] == brigade - 1) pins[t] = brigade - 1;
  }
  return Refuse(
      document_.SetPins(std::move(pins), QStringLiteral("Закреплена бригада %1").arg(brigade)));
}

QString PlanWindow::UnpinTask(int task) {
  if (const QString problem = CheckTask(task); !problem.isEmpty()) return Refuse(problem);
  // A task that is already free makes no step.
  if (!document_.IsPinned(task - 1)) return {};
  std::vector<int> pins = document_.Pins();
  pins[static_cast<std::size_t>(task - 1)] = -1;
  // When no pin is left, the vector is emptied, keeping Pins() empty whenever nothing is pinned.
  if (std::all_of(pins.begin(), pins.end(), [](int pin) { return pin < 0; })) pins.clear();
  return Refuse(
      document_.SetPins(std::move(pins), QStringLiteral("Задание %1 откреплено").arg(task)));
}

QString PlanWindow::UnpinBrigade(int brigade) {
  if (const QString problem = CheckBrigade(brigade); !problem.isEmpty()) return Refuse(problem);
  std::vector<int> pins = document_.Pins();
  // Frees every task pinned to this brigade, wherever that task now sits in the plan.
  for (int& pin : pins) {
    if (pin == brigade - 1) pin = -1;
  }
  if (std::all_of(pins.begin(), pins.end(), [](int pin) { return pin < 0; })) pins.clear();
  return Refuse(
      document_.SetPins(std::move(pins), QStringLiteral("Откреплена бригада %1").arg(brigade)));
}

int PlanWindow::SelectedBrigade() const {
  const QModelIndex current = proxy_->mapToSource(table_->currentIndex());
  // A 1-based brigade number, or 0 when no row is current.
  return current.isValid() ? current.row() + 1 : 0;
}

int PlanWindow::SelectedTask() const {
  const int brigade = SelectedBrigade();
  if (brigade == 0) return 0;
  const std::vector<int>& tasks = model_->TasksOf(brigade - 1);
  // Rows of the task list follow TasksOf's order, because ShowTasksOfSelected fills them in that
  // order. With no row chosen, the brigade's first task is used; the result is 0 for an empty
  // brigade or no brigade.
  const int row = tasks_->currentRow();
  if (row >= 0 && row < static_cast<int>(tasks.size()))
    return tasks[static_cast<std::size_t>(row)] + 1;
  return tasks.empty() ? 0 : tasks.front() + 1;
}

void PlanWindow::MoveDialog() {
  const Plan* plan = document_.Current();
  if (plan == nullptr) return;
  // The dialog starts with the chosen task and brigade; a 0 is clamped to 1 by AskTwoNumbers.
  const auto numbers = AskTwoNumbers(
      this, QStringLiteral("Переместить задание"), "MoveTaskDialog",
      {QStringLiteral("Задание:"), static_cast<int>(plan->assign.size()), SelectedTask()},
      {QStringLiteral("В бригаду:"), static_cast<int>(plan->brigades.size()), SelectedBrigade()});
  if (numbers) MoveTask(numbers->first, numbers->second);
}

void PlanWindow::SwapDialog() {
  const Plan* plan = document_.Current();
  if (plan == nullptr) return;
  const int tasks = static_cast<int>(plan->assign.size());
  // The second task starts at 1, since no other task is chosen.
  const auto numbers = AskTwoNumbers(this, QStringLiteral("Поменять местами"), "SwapTasksDialog",
                                     {QStringLiteral("Задание:"), tasks, SelectedTask()},
                                     {QStringLiteral("С заданием:"), tasks, 1});
  if (numbers) SwapTasks(numbers->first, numbers->second);
}

void PlanWindow::PinSelected(bool whole_brigade) {
  if (whole_brigade) {
    if (const int brigade = SelectedBrigade(); brigade > 0) PinBrigade(brigade);
  } else if (const int task = SelectedTask(); task > 0) {
    PinTask(task);
  }
}

// A task chosen in the list under the table frees that task; else every
// pin of the brigade chosen in the table goes.
void PlanWindow::UnpinSelected() {
  // The task list must have focus, so opening the menu over the table unpins the whole brigade
  // even when a task row is still chosen below.
  if (tasks_->currentRow() >= 0 && tasks_->hasFocus()) {
    if (const int task = SelectedTask(); task > 0) UnpinTask(task);
  } else if (const int brigade = SelectedBrigade(); brigade > 0) {
    UnpinBrigade(brigade);
  }
}

// Previews a move's effect on the penalty by editing a copy of the plan; the document is not
// touched. Empty means the drop is not allowed: no plan, a bad number or a pinned task. For
// example, a penalty going from 120 to 95 gives "штраф −25".
QString PlanWindow::DropText(int task, int brigade) const {
  const Plan* plan = document_.Current();
  if (plan == nullptr || !CheckTask(task).isEmpty() || !CheckBrigade(brigade).isEmpty() ||
      document_.IsPinned(task - 1)) {
    return {};
  }
  const std::int64_t change =
      EditPlan(*plan, document_.Data(), {TaskMove{task - 1, brigade - 1}}).penalty - plan->penalty;
  // A drop on the task's own brigade is allowed; MoveTask then makes no step.
  if (change == 0) return QStringLiteral("штраф не изменится");
  return change > 0 ? QStringLiteral("штраф +%1").arg(change)
                    : QStringLiteral("штраф −%1").arg(-change);
}

bool PlanWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only drag events on the table's viewport are handled here; anything else goes to the base
  // class.
  if (watched != table_->viewport() ||
      (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)) {
    return QWidget::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const int task = SelectedTask();
  const QModelIndex row = proxy_->mapToSource(table_->indexAt(drop->position().toPoint()));
  // A drag that did not start in the task list, or with no task chosen there, is refused and
  // consumed.
  if (drop->source() != tasks_ || task == 0 || tasks_->currentRow() < 0) {
    drop->ignore();
    return true;
  }
  if (type == QEvent::DragEnter) {
    // Entry is accepted before any row is checked, so move events follow and decide per row.
    drop->acceptProposedAction();
    return true;
  }
  const QString text = row.isValid() ? DropText(task, row.row() + 1) : QString();
  if (type == QEvent::DragMove) {
    // Ignoring the move shows the no-drop cursor over rows where the task cannot go.
    if (text.isEmpty()) {
      drop->ignore();
      QToolTip::hideText();
    } else {
      drop->acceptProposedAction();
      QToolTip::showText(
          table_->viewport()->mapToGlobal(drop->position().toPoint()),
          QStringLiteral("Задание %1 → бригада %2: %3").arg(task).arg(row.row() + 1).arg(text),
          table_->viewport());
    }
    return true;
  }
  QToolTip::hideText();
  // An invalid target is consumed without a move.
  if (text.isEmpty()) return true;
  drop->acceptProposedAction();
  // After the drag has ended: the move redraws the list the drag came from.
  QTimer::singleShot(0, this, [this, task, brigade = row.row() + 1] { MoveTask(task, brigade); });
  return true;
}

void PlanWindow::Tell(const QString& text) {
  // No icon, the shared information caption, and plain text, so the message is shown as written.
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kInformationCaption), text,
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void PlanWindow::closeEvent(QCloseEvent* event) {
  // Saves the geometry on every close; the window is then deleted, since it deletes itself on
  // close.
  Settings().setValue(QLatin1String(kGeometryKey), saveGeometry());
  QWidget::closeEvent(event);
}

}  // namespace brigades::ui
