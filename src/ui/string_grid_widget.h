// The string grids of the window: a table view over StringGridModel whose
// fixed rows are drawn, shaded and still, in the view's header while the other
// rows scroll beneath them. Cells can be selected but never edited; a range
// is selected by dragging, Shift+click, Shift+arrows or Ctrl+A. Tab leaves
// the grid for the next control, Ctrl+Tab for the page control, the arrow
// keys move between cells; a cell too narrow for its text shows the
// whole text as a tooltip, and the columns can be widened by dragging.
// Numbers stand at the right of their cells, except in text columns.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <string>
#include <utility>
#include <vector>

#include "output/table_text.h"
#include "platform/string_grid.h"
#include "platform/window.h"

namespace brigades::ui {

// One Qt row per grid row, fixed rows included; every change goes through here
// so that the views hear of it.
class StringGridItemModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  StringGridItemModel(int col_count, int row_count, QObject* parent);

  const StringGridModel& Grid() const { return grid_; }
  void SetRowCount(int count);
  void SetCell(int col, int row, const std::string& text);
  void SetFixedRows(int count);
  // The rows are kept as numbers and formatted when a view asks for them.
  void SetNumberedRows(const std::vector<int>& values);
  // Columns whose cells are text even where they look like numbers (task
  // lists): they stand at the left and are copied as text.
  void SetTextColumns(TextColumns columns);
  const TextColumns& TextColumnList() const { return text_columns_; }
  bool IsTextColumn(int col) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void FixedRowsChanged();
  void FixedCellChanged();

 private:
  StringGridModel grid_;
  TextColumns text_columns_;
};

// Draws the grid's fixed rows, one stacked cell per fixed row in every section.
class FixedRowsHeader : public QHeaderView {
  Q_OBJECT

 public:
  FixedRowsHeader(const StringGridItemModel& model, QWidget* parent);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;

 private:
  const StringGridItemModel& model_;
};

class StringGridWidget : public QTableView, public StringGrid {
  Q_OBJECT

 public:
  // Pixel height of a row, grid line included.
  static constexpr int kRowHeight = 25;

  // `col_widths` gives the column count and each column's width without its grid line.
  StringGridWidget(const std::vector<int>& col_widths, int row_count, QWidget* parent);

  int RowCount() const override;
  void SetRowCount(int count) override;
  void SetCell(int col, int row, const std::string& text) override;
  void SetFixedRows(int count) override;
  void SetNumberedRows(const std::vector<int>& values) override;

  const StringGridModel& Grid() const { return model_->Grid(); }

  void SetTextColumns(TextColumns columns) { model_->SetTextColumns(std::move(columns)); }
  const TextColumns& TextColumnList() const { return model_->TextColumnList(); }

  // The selected cells as rows of texts, in grid order, the columns between
  // selected ones empty. When every selected row is selected whole, the
  // fixed rows come first as the header. Fixed rows themselves are never
  // part of a selection.
  struct Selection {
    TextRows rows;
    TextColumns text_columns;  // the text columns, counted within the selection
  };
  Selection SelectedRows() const;
  // Every row, fixed ones included, and every column.
  std::vector<std::string> Row(int row) const;

  // The whole text of a body cell that its column is too narrow to show;
  // empty for a cell that fits.
  QString CellToolTip(const QModelIndex& index) const;

  // A text shown in the empty space under a grid of a single row (the header
  // row alone), saying why there is nothing to show; none when empty.
  void SetPlaceholderText(const QString& text);
  // The placeholder text when it is shown now, else empty.
  QString ShownPlaceholder() const;

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowFixedRows();

  StringGridItemModel* model_;
  FixedRowsHeader* header_;
  int hidden_rows_ = 0;  // rows 0 .. hidden_rows_ - 1 are hidden from the body
  QString placeholder_;
};

}  // namespace brigades::ui
