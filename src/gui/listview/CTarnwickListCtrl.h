#pragma once

#include <QTableView>
#include <optional>
#include <vector>

namespace tarnwick {

class CTarnwickHeaderCtrl;

// The device list: a report-style table with full-row selection of one or
// several rows (Ctrl/Shift-click, Shift+arrows, Ctrl+A),
// grid lines, uniform row heights and the owner-drawn header. It decides
// nothing; it reports what the operator does with rows by row index
// (-1 for "beside the rows") and leaves the rules to the window's logic.
class CTarnwickListCtrl : public QTableView {
  Q_OBJECT

 public:
  explicit CTarnwickListCtrl(QWidget* parent = nullptr);
  ~CTarnwickListCtrl() override;

  CTarnwickHeaderCtrl& Header() const { return *m_header; }

  void setModel(QAbstractItemModel* model) override;

  // The first selected row from the top, or -1.
  int SelectedRow() const;
  // Every selected row, top to bottom.
  std::vector<int> SelectedRows() const;
  // Called after new answers went into the list: scrolls to the last row
  // when the view showed the last row before they came (following the
  // tail, as a log viewer does); otherwise keeps the rows the operator is
  // reading where they are, even when the sort moved new rows above them.
  void MakeLastRowVisible();
  bool IsLastRowVisible() const;
  // Scrolls to the row (column 1) once the view knows how many rows it has
  // now: right after the rows changed, the scroll range is still the old.
  void ShowRow(int row, ScrollHint hint);
  // Where a menu opened by the keyboard belongs: the middle of the selected
  // row's current cell (the first column in view when the current cell is
  // elsewhere), in global coordinates, after scrolling the cell into view.
  // nullopt without a selected row.
  std::optional<QPoint> SelectedRowMenuPoint();
  // A cell is open for typing.
  bool IsEditing() const { return state() == EditingState; }

 signals:
  // A left click: the row under the mouse, or -1 beside the rows or when
  // the click leaves no row selected (Ctrl+click on the selected row); a
  // click that unselects its row reports the first row still selected, and
  // a release that changes the selection reports again. A right click on
  // the (first) selected row reports that row too (its menu acts on it).
  // A key that changes the selected rows reports the first of them.
  void rowClicked(int row);
  // A left double click: the row under the mouse, or -1; none on a cell
  // the model lets the operator edit, which opens for typing instead.
  void rowDoubleClicked(int row);
  // The selection changed (mouse, keyboard or program): the selected row
  // now, or -1.
  void rowSelectionChanged(int row);
  // A right click (at the pointer) or the Menu key asks for the row's menu.
  void menuRequested(const QPoint& globalPos, bool byKeyboard);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Home and End go to the first and last row, as in a report list.
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

 private:
  void OnSelectionChanged();
  void SavePlace();
  int LastRow() const;  // -1 without rows

  CTarnwickHeaderCtrl* m_header;
  // The last press reported a row; its release reports -1 if that click
  // ended with no row selected.
  bool m_pressReportedRow = false;
  std::vector<int> m_rowsAfterPress;
  // Where the view was before the first change since the last
  // MakeLastRowVisible: following the tail, or showing m_topRow at the top.
  bool m_bPlaceSaved = false;
  bool m_bFollowTail = true;
  QPersistentModelIndex m_topRow;
};

}  // namespace tarnwick
