#pragma once

#include <QTableView>

namespace tarnwick {

class CTarnwickHeaderCtrl;

// The device list: a report-style table with full-row, single selection,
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
  void MakeLastRowVisible();

 signals:
  // A left click: the row under the mouse, or -1 beside the rows or when
  // the click leaves no row selected (Ctrl+click on the selected row).
  void rowClicked(int row);
  // A left double click: the row under the mouse, or -1.
  void rowDoubleClicked(int row);
  // A row gained or lost the selection (mouse or keyboard).
  void rowSelectionChanged(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Home and End go to the first and last row, as in a report list.
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

 private:
  void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

  CTarnwickHeaderCtrl* m_header;
  // The last press reported a row; its release reports -1 if that click
  // ended with no row selected.
  bool m_pressReportedRow = false;
};

}  // namespace tarnwick
