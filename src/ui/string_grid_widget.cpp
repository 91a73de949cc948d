/*
 * Adapts a StringGridModel to Qt's model/view classes and shows it as a read-only table whose
 * fixed rows are painted in the header. StringGridItemModel holds the grid and turns each write
 * into the begin/end or dataChanged notices that views need. It also emits FixedRowsChanged when
 * the number of fixed rows moves, and FixedCellChanged when a fixed row's text changes.
 * StringGridWidget sends every write through that model. It answers FixedRowsChanged by hiding the
 * fixed rows from the body and sizing the header to them, and FixedCellChanged by repainting the
 * header, where FixedRowsHeader stacks one cell per fixed row in each section. The widget draws
 * its own tooltips and the placeholder text.
 */
#include "ui/string_grid_widget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace brigades::ui {

StringGridItemModel::StringGridItemModel(int col_count, int row_count, QObject* parent)
    : QAbstractTableModel(parent), grid_(col_count, row_count) {}

// The count is clamped to at least one row, so 0 or a negative count leaves row 0 only. For
// example, 5 rows set to 0 removes rows 1 .. 4. Rows are added or dropped at the end, between the
// matching begin/end calls. The fixed-row count is read again after the resize and compared with
// the one taken before, so any change the grid makes to it reaches the widget.
void StringGridItemModel::SetRowCount(int count) {
  const int old_count = grid_.RowCount();
  const int old_fixed = grid_.FixedRows();
  const int new_count = std::max(count, 1);
  if (new_count > old_count) {
    beginInsertRows(QModelIndex(), old_count, new_count - 1);
    grid_.SetRowCount(new_count);
    endInsertRows();
  } else if (new_count < old_count) {
    beginRemoveRows(QModelIndex(), new_count, old_count - 1);
    grid_.SetRowCount(new_count);
    endRemoveRows();
  }
  if (grid_.FixedRows() != old_fixed) emit FixedRowsChanged();
}

// The model index takes (row, col), the grid (col, row). Fixed rows are painted by the header, not
// the body, so a change there also sends FixedCellChanged for the header to repaint.
void StringGridItemModel::SetCell(int col, int row, const std::string& text) {
  grid_.SetCell(col, row, text);
  const QModelIndex changed = index(row, col);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
  if (row < grid_.FixedRows()) emit FixedCellChanged();
}

// The signal goes out only when the count the grid keeps differs, so setting the same count again
// causes no relayout.
void StringGridItemModel::SetFixedRows(int count) {
  const int old_fixed = grid_.FixedRows();
  grid_.SetFixedRows(count);
  if (grid_.FixedRows() != old_fixed) emit FixedRowsChanged();
}

void StringGridItemModel::SetNumberedRows(const std::vector<int>& values) {
  // Everything but row 0 goes first, so with no values the grid is left with row 0 alone.
  SetRowCount(1);
  if (values.empty()) return;
  // The grid refuses before any row is announced, so the views never hear of
  // rows that did not come.
  StringGridModel numbered = grid_;
  numbered.SetNumberedRows(values);
  // The copy kept row 0, so its rows from 1 to the end are the new ones.
  beginInsertRows(QModelIndex(), 1, numbered.RowCount() - 1);
  grid_ = std::move(numbered);
  endInsertRows();
}

// Any cell's alignment may change, so the whole grid is announced for TextAlignmentRole only, and
// the texts are not reread.
void StringGridItemModel::SetTextColumns(TextColumns columns) {
  text_columns_ = std::move(columns);
  if (grid_.RowCount() > 0) {
    emit dataChanged(index(0, 0), index(grid_.RowCount() - 1, grid_.ColCount() - 1),
                     {Qt::TextAlignmentRole});
  }
}

bool StringGridItemModel::IsTextColumn(int col) const {
  return std::find(text_columns_.begin(), text_columns_.end(), col) != text_columns_.end();
}

int StringGridItemModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has children.
  return parent.isValid() ? 0 : grid_.RowCount();
}

int StringGridItemModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColCount();
}

QVariant StringGridItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(grid_.Cell(index.column(), index.row()));
    // Right-aligned when the cell's text passes StartsWithNumber and its column is not a text
    // column, otherwise left-aligned. Both are vertically centred.
    case Qt::TextAlignmentRole: {
      const bool number = !IsTextColumn(index.column()) &&
                          StartsWithNumber(grid_.Cell(index.column(), index.row()));
      return QVariant::fromValue(
          Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
      return {};
  }
}

Qt::ItemFlags StringGridItemModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Enabled and selectable, never editable.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

FixedRowsHeader::FixedRowsHeader(const StringGridItemModel& model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), model_(model) {
  // Sections do not react to clicks or follow the selection. Interactive mode lets the user drag
  // column widths, and a minimum of 1 keeps narrow widths given by the widget.
  setSectionsClickable(false);
  setSectionsMovable(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  setMinimumSectionSize(1);
  setSectionResizeMode(QHeaderView::Interactive);
}

// Paints each fixed row as its own header cell stacked inside the section, with the section's
// height shared evenly. For example, 50 px and 2 fixed rows give two 25 px cells at y and y + 25.
void FixedRowsHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
  const StringGridModel& grid = model_.Grid();
  const int fixed = grid.FixedRows();
  if (fixed <= 0) return;
  const int height = rect.height() / fixed;
  for (int row = 0; row < fixed; ++row) {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(rect.x(), rect.y() + row * height, rect.width(), height);
    option.section = logical_index;
    option.text = QString::fromStdString(grid.Cell(logical_index, row));
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.position = QStyleOptionHeader::Middle;
    // Saving and restoring around each drawControl keeps one cell's painter state from carrying
    // into the next.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
  }
}

StringGridWidget::StringGridWidget(const std::vector<int>& col_widths, int row_count,
                                   QWidget* parent)
    : QTableView(parent),
      model_(new StringGridItemModel(static_cast<int>(col_widths.size()), row_count, this)),
      header_(new FixedRowsHeader(*model_, this)) {
  // The model and header are children of the widget, so Qt deletes them with it.
  setHorizontalHeader(header_);
  setModel(model_);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Body rows have the same fixed height as each stacked header cell.
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  for (int col = 0; col < static_cast<int>(col_widths.size()); ++col) {
    // The widths exclude the grid line, so 1 px is added for it.
    header_->resizeSection(col, col_widths[static_cast<std::size_t>(col)] + 1);
  }
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With Tab navigation off, Tab leaves the grid for the next control.
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setShowGrid(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(model_, &StringGridItemModel::FixedRowsChanged, this, [this] { ShowFixedRows(); });
  connect(model_, &StringGridItemModel::FixedCellChanged, header_,
          [this] { header_->viewport()->update(); });
  // Applies the fixed rows the grid already has, since no signal has fired yet.
  ShowFixedRows();
}

int StringGridWidget::RowCount() const { return model_->Grid().RowCount(); }

void StringGridWidget::SetRowCount(int count) { model_->SetRowCount(count); }

void StringGridWidget::SetCell(int col, int row, const std::string& text) {
  model_->SetCell(col, row, text);
}

void StringGridWidget::SetFixedRows(int count) { model_->SetFixedRows(count); }

void StringGridWidget::SetNumberedRows(const std::vector<int>& values) {
  model_->SetNumberedRows(values);
}

std::vector<std::string> StringGridWidget::Row(int row) const {
  std::vector<std::string> texts;
  for (int col = 0; col < Grid().ColCount(); ++col) texts.push_back(Grid().Cell(col, row));
  return texts;
}

// Builds a row-major mask of the selected body cells, then takes the rows holding any selected
// cell and the column span from the leftmost to the rightmost selected column. For example, with 4
// columns and cells (row 3, col 1) and (row 5, col 3) selected, the span is 1 .. 3. Row 3 gives
// [cell, "", ""] and row 5 gives ["", "", cell], with no header rows.
StringGridWidget::Selection StringGridWidget::SelectedRows() const {
  const int fixed = Grid().FixedRows();
  const int rows = RowCount();
  const int cols = Grid().ColCount();
  const auto at = [cols](int row, int col) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
           static_cast<std::size_t>(col);
  };
  // at(rows, 0) equals rows × cols, the size of the mask.
  std::vector<char> selected(at(rows, 0), 0);
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    // Ranges are clipped to the body rows from `fixed` on and to existing columns, so fixed rows
    // never enter the mask.
    for (int row = std::max(range.top(), fixed); row <= std::min(range.bottom(), rows - 1); ++row) {
      for (int col = range.left(); col <= std::min(range.right(), cols - 1); ++col) {
        selected[at(row, col)] = 1;
      }
    }
  }
  std::vector<int> chosen_rows;
  int first_col = cols;
  int last_col = -1;
  bool whole_rows = true;
  for (int row = fixed; row < rows; ++row) {
    int count = 0;
    for (int col = 0; col < cols; ++col) {
      if (selected[at(row, col)] == 0) continue;
      ++count;
      first_col = std::min(first_col, col);
      last_col = std::max(last_col, col);
    }
    if (count == 0) continue;
    chosen_rows.push_back(row);
    // Stays true only if every chosen row has all `cols` cells selected.
    whole_rows = whole_rows && count == cols;
  }
  Selection selection;
  if (chosen_rows.empty()) return selection;
  for (int col : TextColumnList()) {
    // Text columns are renumbered from the span's first column. For example, column 2 in a span
    // starting at 1 becomes 1.
    if (col >= first_col && col <= last_col) selection.text_columns.push_back(col - first_col);
  }
  TextRows& texts = selection.rows;
  if (whole_rows) {
    // Header rows are copied whole. This lines them up only because whole rows make the span 0 ..
    // cols - 1.
    for (int row = 0; row < fixed; ++row) texts.push_back(Row(row));
  }
  for (int row : chosen_rows) {
    std::vector<std::string> line;
    for (int col = first_col; col <= last_col; ++col) {
      line.push_back(selected[at(row, col)] != 0 ? Grid().Cell(col, row) : std::string());
    }
    texts.push_back(std::move(line));
  }
  return selection;
}

// The text is measured with the delegate's sizeHint, margins included. For example, a text needing
// 130 px in a 100 px column returns the text, and one needing 90 px returns empty.
QString StringGridWidget::CellToolTip(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const QString text = model_->data(index, Qt::DisplayRole).toString();
  // The delegate's own measure, margins included, against the cell's width.
  QStyleOptionViewItem cell;
  initViewItemOption(&cell);
  cell.text = text;
  cell.features |= QStyleOptionViewItem::HasDisplay;
  const int needed = itemDelegateForIndex(index)->sizeHint(cell, index).width();
  return needed > columnWidth(index.column()) ? text : QString();
}

bool StringGridWidget::viewportEvent(QEvent* event) {
  // Only tooltip events are handled here; all others go to QTableView.
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = CellToolTip(indexAt(help->pos()));
  // An empty tip hides any tooltip still shown from a previous cell.
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    // Passing the cell's rect makes Qt hide the tooltip once the mouse leaves that cell.
    QToolTip::showText(help->globalPos(), tip, viewport(), visualRect(indexAt(help->pos())));
  }
  // The event is consumed either way, so the base view shows no tooltip of its own.
  return true;
}

void StringGridWidget::SetPlaceholderText(const QString& text) {
  placeholder_ = text;
  viewport()->update();
}

QString StringGridWidget::ShownPlaceholder() const {
  // Shown only while the grid has exactly one row.
  return RowCount() == 1 ? placeholder_ : QString();
}

void StringGridWidget::paintEvent(QPaintEvent* event) {
  // Drawn after the table so the text lies over the empty body.
  QTableView::paintEvent(event);
  const QString text = ShownPlaceholder();
  if (text.isEmpty()) return;
  // Under the header row, wherever it stands (fixed in the header or in the body).
  const int top = isRowHidden(0) ? 0 : rowViewportPosition(0) + rowHeight(0);
  QRect area = viewport()->rect();
  area.setTop(top);
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::PlaceholderText));
  // Inset 4 px on each side, centred and wrapped.
  painter.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
}

// The fixed rows leave the body for the header, so they stay put while the
// body scrolls.
void StringGridWidget::ShowFixedRows() {
  const int fixed = model_->Grid().FixedRows();
  // hidden_rows_ is the count the last call hid. The loop also covers those rows, so rows that are
  // no longer fixed are shown again. For example, going from 2 fixed rows to 1 with 10 rows gives
  // last = 2: row 0 stays hidden and row 1 reappears. Capping at RowCount keeps the loop within
  // existing rows.
  const int last = std::min(std::max(fixed, hidden_rows_), RowCount());
  for (int row = 0; row < last; ++row) setRowHidden(row, row < fixed);
  hidden_rows_ = fixed;
  // One kRowHeight per fixed row, so each stacked cell in paintSection gets a row's height.
  header_->setFixedHeight(fixed * kRowHeight);
  header_->setVisible(fixed > 0);
  header_->viewport()->update();
  // Recomputes the viewport's place for the new header height.
  updateGeometries();
}

}  // namespace brigades::ui
