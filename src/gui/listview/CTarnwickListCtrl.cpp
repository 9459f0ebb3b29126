#include "gui/listview/CTarnwickListCtrl.h"

#include <QHeaderView>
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

CTarnwickListCtrl::CTarnwickListCtrl(QWidget* parent)
    : QTableView(parent), m_header(new CTarnwickHeaderCtrl(this)) {
  setObjectName(QStringLiteral("deviceList"));
  setHorizontalHeader(m_header);
  m_header->setSectionResizeMode(QHeaderView::Interactive);
  m_header->setStretchLastSection(false);

  verticalHeader()->hide();
  // Uniform rows: a fixed height from the font, never measured per row.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(true);
  setWordWrap(false);
  setSortingEnabled(false);
  setTabKeyNavigation(false);  // Tab moves on to the next control
  setCornerButtonEnabled(false);

  // The selection stays visible when the list has no focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

CTarnwickListCtrl::~CTarnwickListCtrl() = default;

void CTarnwickListCtrl::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  if (selectionModel() != nullptr) {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CTarnwickListCtrl::OnSelectionChanged);
  }
}

void CTarnwickListCtrl::OnSelectionChanged(const QItemSelection& selected,
                                           const QItemSelection& deselected) {
  const int rows = model() != nullptr ? model()->rowCount() : 0;
  // The row that lost the selection first, then the one that gained it.
  for (const QItemSelection* part : {&deselected, &selected}) {
    int last = -1;
    for (const QModelIndex& index : part->indexes()) {
      if (index.row() == last || index.row() >= rows) continue;
      last = index.row();
      emit rowSelectionChanged(index.row());
    }
  }
}

int CTarnwickListCtrl::SelectedRow() const {
  if (selectionModel() == nullptr) return -1;
  int first = -1;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    if (first == -1 || index.row() < first) first = index.row();
  }
  return first;
}

void CTarnwickListCtrl::MakeLastRowVisible() {
  if (model() == nullptr || model()->rowCount() == 0) return;
  scrollTo(model()->index(model()->rowCount() - 1, 0), QAbstractItemView::EnsureVisible);
}

void CTarnwickListCtrl::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  int row = RowAt(*this, event->position().toPoint());
  // A click beside the rows takes the selection away, as in a report list.
  if (row < 0) clearSelection();
  // A click that leaves no row selected counts as one beside the rows.
  if (SelectedRow() < 0) row = -1;
  m_pressReportedRow = row >= 0;
  emit rowClicked(row);
}

void CTarnwickListCtrl::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !m_pressReportedRow) return;
  m_pressReportedRow = false;
  // Ctrl+click on the selected row takes its selection away only when the
  // button goes up; the window must not keep treating it as selected.
  if (SelectedRow() < 0) emit rowClicked(-1);
}

void CTarnwickListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
  emit rowDoubleClicked(RowAt(*this, event->position().toPoint()));
}

QModelIndex CTarnwickListCtrl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  if (model() != nullptr && model()->rowCount() > 0 &&
      (cursorAction == MoveHome || cursorAction == MoveEnd)) {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(cursorAction == MoveHome ? 0 : model()->rowCount() - 1, column);
  }
  return QTableView::moveCursor(cursorAction, modifiers);
}

}  // namespace tarnwick
