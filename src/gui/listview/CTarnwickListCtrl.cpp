#include "gui/listview/CTarnwickListCtrl.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "gui/listview/CTarnwickHeaderCtrl.h"

namespace tarnwick {

namespace {

int RowAt(const QTableView& view, const QPoint& pos) {
  const QModelIndex index = view.indexAt(pos);
  return index.isValid() ? index.row() : -1;
}

}  // namespace

CTarnwickListCtrl::CTarnwickListCtrl(QWidget* parent) : QTableView(parent), m_header(new CTarnwickHeaderCtrl(this)) {
  setObjectName(QStringLiteral("deviceList"));
  setHorizontalHeader(m_header);
  m_header->setSectionResizeMode(QHeaderView::Interactive);
  m_header->setStretchLastSection(false);

  verticalHeader()->hide();
  // Uniform rows: a fixed height from the font, never measured per row.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setSortingEnabled(false);
  setTabKeyNavigation(false);  // Tab moves on to the next control
  setCornerButtonEnabled(false);

  // The selection stays visible when the list has no focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

CTarnwickListCtrl::~CTarnwickListCtrl() = default;

void CTarnwickListCtrl::setModel(QAbstractItemModel* model) {
  if (this->model() != nullptr) this->model()->disconnect(this);
  QTableView::setModel(model);
  m_bPlaceSaved = false;
  if (selectionModel() != nullptr) {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CTarnwickListCtrl::OnSelectionChanged);
  }
  if (model == nullptr) return;
  connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &CTarnwickListCtrl::SavePlace);
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CTarnwickListCtrl::SavePlace);
  connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &CTarnwickListCtrl::SavePlace);
  connect(model, &QAbstractItemModel::dataChanged, this, &CTarnwickListCtrl::SavePlace);
  // An emptied list has no place to keep; the next answers start at the top.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { m_bPlaceSaved = false; });
}

void CTarnwickListCtrl::SavePlace() {
  if (m_bPlaceSaved) return;  // one batch of answers may change the model up to three times
  m_bPlaceSaved = true;
  // A change that no MakeLastRowVisible follows (a click on a column) must
  // not leave its place behind for the next answers: answers are entered
  // and followed within one call, so the event loop's next turn forgets it.
  QMetaObject::invokeMethod(
      this, [this] { m_bPlaceSaved = false; }, Qt::QueuedConnection);
  m_bFollowTail = IsLastRowVisible();
  m_topRow = m_bFollowTail ? QPersistentModelIndex() : QPersistentModelIndex(indexAt(QPoint(0, 0)));
}

bool CTarnwickListCtrl::IsLastRowVisible() const {
  const int last = LastRow();
  if (last < 0) return true;
  // The row at the bottom edge of the view; -1 when the rows end above it.
  const int bottom = rowAt(viewport()->height() - 1);
  return bottom < 0 || bottom >= last;
}

void CTarnwickListCtrl::ShowRow(int row, ScrollHint hint) {
  if (model() == nullptr || row < 0 || row > LastRow()) return;
  updateGeometries();
  scrollTo(model()->index(row, 1), hint);
}

std::optional<QPoint> CTarnwickListCtrl::SelectedRowMenuPoint() {
  const int row = SelectedRow();
  if (row < 0) return std::nullopt;
  QModelIndex cell = currentIndex();
  if (!cell.isValid() || cell.row() != row || isColumnHidden(cell.column())) {
    cell = model()->index(row, std::max(columnAt(0), 0));
  }
  scrollTo(cell, EnsureVisible);
  const QRect shown = visualRect(cell) & viewport()->rect();
  if (shown.isEmpty()) return std::nullopt;
  return viewport()->mapToGlobal(shown.center());
}

void CTarnwickListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  emit menuRequested(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
  event->accept();
}

int CTarnwickListCtrl::LastRow() const { return (model() != nullptr ? model()->rowCount() : 0) - 1; }

void CTarnwickListCtrl::OnSelectionChanged() { emit rowSelectionChanged(SelectedRow()); }

int CTarnwickListCtrl::SelectedRow() const {
  if (selectionModel() == nullptr) return -1;
  int first = -1;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    if (first == -1 || index.row() < first) first = index.row();
  }
  return first;
}

std::vector<int> CTarnwickListCtrl::SelectedRows() const {
  std::vector<int> rows;
  if (selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::ranges::sort(rows);
  return rows;
}

void CTarnwickListCtrl::MakeLastRowVisible() {
  const bool follow = m_bPlaceSaved ? m_bFollowTail : IsLastRowVisible();
  const QPersistentModelIndex top = m_topRow;
  m_bPlaceSaved = false;
  m_topRow = QPersistentModelIndex();
  const int last = LastRow();
  if (last < 0) return;
  // The scroll range follows the rows only at the next layout; scrolling
  // before it would stop at the old end.
  updateGeometries();
  if (follow) {
    scrollTo(model()->index(last, 0), QAbstractItemView::EnsureVisible);
  } else if (top.isValid()) {
    scrollTo(model()->index(top.row(), 0), QAbstractItemView::PositionAtTop);
  }
}

void CTarnwickListCtrl::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  if (event->button() == Qt::RightButton) {
    // A right click on a row picks it for its context menu, as a click
    // does; beside the rows it leaves the selection alone.
    const int row = RowAt(*this, event->position().toPoint());
    if (row >= 0 && SelectedRow() == row) emit rowClicked(row);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  int row = RowAt(*this, event->position().toPoint());
  // A click beside the rows takes the selection away, as in a report list.
  if (row < 0) clearSelection();
  // A Ctrl+click that takes its row out of several leaves the others.
  if (row >= 0 && !selectionModel()->isRowSelected(row, QModelIndex())) row = SelectedRow();
  // A click that leaves no row selected counts as one beside the rows.
  if (SelectedRow() < 0) row = -1;
  m_pressReportedRow = row >= 0;
  m_rowsAfterPress = SelectedRows();
  emit rowClicked(row);
}

void CTarnwickListCtrl::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !m_pressReportedRow) return;
  m_pressReportedRow = false;
  // Some clicks change the selection only when the button goes up: Ctrl+click
  // on the selected row takes it away, a click on one of several selected
  // rows keeps only that one. The window must see what is selected now.
  if (SelectedRows() != m_rowsAfterPress) emit rowClicked(SelectedRow());
}

void CTarnwickListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // A cell the model lets the operator type in (a site's door or location)
  // opens for typing; everywhere else a double click is the row's.
  const QModelIndex cell = indexAt(event->position().toPoint());
  if (cell.isValid() && (cell.flags() & Qt::ItemIsEditable)) {
    setCurrentIndex(cell);
    edit(cell);
    return;
  }
  emit rowDoubleClicked(RowAt(*this, event->position().toPoint()));
}

void CTarnwickListCtrl::keyPressEvent(QKeyEvent* event) {
  // Copying is the window's (the selected row, every shown column); the
  // view's own would copy one cell, even of a row that is not selected.
  if (event->matches(QKeySequence::Copy)) {
    event->accept();
    return;
  }
  const std::vector<int> before = SelectedRows();
  QTableView::keyPressEvent(event);
  // A move that lands on the row that already has the focus (Home on the
  // first row) changes nothing in Qt; in a report list it selects that row.
  static constexpr int kMoves[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                   Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
  if (SelectedRow() < 0 && currentIndex().isValid() && std::ranges::find(kMoves, event->key()) != std::end(kMoves)) {
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Arrows, Home/End, Page keys, type-ahead and Ctrl+Space select as a
  // click does, and must have the same effect.
  if (SelectedRows() != before) emit rowClicked(SelectedRow());
}

QModelIndex CTarnwickListCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  if (LastRow() >= 0 && (cursorAction == MoveHome || cursorAction == MoveEnd)) {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(cursorAction == MoveHome ? 0 : LastRow(), column);
  }
  return QTableView::moveCursor(cursorAction, modifiers);
}

}  // namespace tarnwick
