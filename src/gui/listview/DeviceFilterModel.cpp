/*
 * Translates rows between a source table and its filtered view through two mirror tables, m_shown
 * (shown row to source row) and m_shownOf (source row to shown row); with an empty filter both
 * stay empty and row numbers pass unchanged. The source's signals drive it: rows appended at the
 * end extend the tables in place, while moved rows and changed matches go through a layout change
 * and a reset builds them anew. Every layout change keeps one order: announce it, save the
 * persistent indexes while the old tables still hold, rebuild, restore, then report it done.
 */
#include "gui/listview/DeviceFilterModel.h"

#include <algorithm>
#include <utility>

namespace tarnwick {

DeviceFilterModel::DeviceFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

DeviceFilterModel::~DeviceFilterModel() = default;

void DeviceFilterModel::setSourceModel(QAbstractItemModel* source) {
  beginResetModel();
  // Without this a replaced source would go on driving the handlers, and its row numbers would be
  // applied to the new source's tables.
  if (sourceModel() != nullptr) sourceModel()->disconnect(this);
  QAbstractProxyModel::setSourceModel(source);
  // Needs the new source already set, and must finish before endResetModel, when views read the
  // rows again.
  RebuildShown();
  if (source != nullptr) {
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
      RebuildShown();
      endResetModel();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &DeviceFilterModel::OnRowsAboutToBeInserted);
    connect(source, &QAbstractItemModel::rowsInserted, this, &DeviceFilterModel::OnRowsInserted);
    // The device table removes rows only all at once (a reset); a removal
    // is still followed correctly, as a layout change.
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { OnLayoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { OnLayoutChanged(); });
    connect(source, &QAbstractItemModel::dataChanged, this, &DeviceFilterModel::OnDataChanged);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &DeviceFilterModel::OnLayoutAboutToBeChanged);
    connect(source, &QAbstractItemModel::layoutChanged, this, &DeviceFilterModel::OnLayoutChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &DeviceFilterModel::headerDataChanged);
  }
  endResetModel();
}

void DeviceFilterModel::SetFilter(const QString& text) {
  // Only the ends are trimmed, so typing a blank after "10.0" changes nothing and returns on the
  // next line; blanks inside the text are part of the match.
  const QString wanted = text.trimmed();
  if (wanted == m_filter) return;
  emit layoutAboutToBeChanged();
  // Must run before m_filter changes: the saved rows are mapped with the filter and tables that
  // were valid when the indexes were made.
  SavePersistent();
  m_filter = wanted;
  RebuildShown();
  RestorePersistent();
  emit layoutChanged();
}

bool DeviceFilterModel::Accepts(int sourceRow) const {
  if (m_filter.isEmpty()) return true;
  const QAbstractItemModel& source = *sourceModel();
  // With no filter columns set this is false for every row, so a typed filter then hides them all.
  return std::any_of(m_columns.begin(), m_columns.end(), [&](int column) {
    return source.index(sourceRow, column).data().toString().contains(m_filter, Qt::CaseInsensitive);
  });
}

void DeviceFilterModel::RebuildShown() {
  m_shown.clear();
  m_shownOf.clear();
  if (m_filter.isEmpty() || sourceModel() == nullptr) return;
  const int rows = sourceModel()->rowCount();
  // Hidden is the default and only accepted rows are overwritten. With four source rows of which 1
  // and 3 match, m_shown becomes {1, 3} and m_shownOf {-1, 0, -1, 1}.
  m_shownOf.assign(static_cast<std::size_t>(rows), -1);
  for (int row = 0; row < rows; ++row) {
    if (!Accepts(row)) continue;
    m_shownOf[static_cast<std::size_t>(row)] = static_cast<int>(m_shown.size());
    m_shown.push_back(row);
  }
}

int DeviceFilterModel::SourceRow(int row) const {
  if (row < 0 || row >= rowCount()) return -1;
  return m_filter.isEmpty() ? row : m_shown[static_cast<std::size_t>(row)];
}

int DeviceFilterModel::ShownRow(int sourceRow) const {
  if (sourceModel() == nullptr || sourceRow < 0) return -1;
  if (m_filter.isEmpty()) return sourceRow < sourceModel()->rowCount() ? sourceRow : -1;
  // The table can be shorter than the source: after an insert the source has already grown, but
  // m_shownOf grows only in OnRowsInserted.
  return static_cast<std::size_t>(sourceRow) < m_shownOf.size() ? m_shownOf[static_cast<std::size_t>(sourceRow)] : -1;
}

// --- Persistent indexes across a layout change ---------------------------------

void DeviceFilterModel::SavePersistent() {
  // Taken after layoutAboutToBeChanged went out, because listeners such as a selection model may
  // create persistent indexes in answer to it. The source-side copies are persistent too, so they
  // follow their rows while the source moves them.
  m_savedProxy = persistentIndexList();
  m_savedSource.clear();
  m_savedSource.reserve(m_savedProxy.size());
  for (const QModelIndex& index : m_savedProxy) m_savedSource.append(QPersistentModelIndex(mapToSource(index)));
}

void DeviceFilterModel::RestorePersistent() {
  QModelIndexList to;
  to.reserve(m_savedSource.size());
  // Appends an entry even when the row is hidden or gone (an invalid index), so both lists stay
  // matched position by position.
  for (const QPersistentModelIndex& source : m_savedSource) to.append(mapFromSource(source));
  changePersistentIndexList(m_savedProxy, to);
  m_savedProxy.clear();
  m_savedSource.clear();
}

// --- The source's changes --------------------------------------------------------

void DeviceFilterModel::OnRowsAboutToBeInserted(const QModelIndex& parent, int first, int last) {
  if (parent.isValid()) return;
  // Remembered so that OnRowsInserted closes exactly what was opened here.
  m_insertPassed = !IsFiltering();
  if (m_insertPassed) {
    // Unfiltered, rowCount is the source's own, so the insert has to be announced before the
    // source grows.
    beginInsertRows({}, first, last);
  } else if (first < sourceModel()->rowCount()) {
    // Rows put between others renumber the source: followed as a layout.
    OnLayoutAboutToBeChanged();
  }
}

void DeviceFilterModel::OnRowsInserted(const QModelIndex& parent, int first, int last) {
  if (parent.isValid()) return;
  if (m_insertPassed) {
    m_insertPassed = false;
    endInsertRows();
    return;
  }
  // Same case as first < rowCount before the insert: source rows remain behind the new ones, so
  // the layout change opened there is closed here.
  if (last + 1 < sourceModel()->rowCount()) {
    OnLayoutChanged();
    return;
  }
  // Appended, as answers arrive: those that match are shown at the end.
  std::vector<int> accepted;
  for (int row = first; row <= last; ++row) {
    if (Accepts(row)) accepted.push_back(row);
  }
  // New rows start as hidden, and the table covers them even when none matches.
  m_shownOf.resize(static_cast<std::size_t>(last) + 1, -1);
  if (accepted.empty()) return;
  const int at = static_cast<int>(m_shown.size());
  // Announced before m_shown grows, since rowCount is its size. With 4 rows shown and source rows
  // 10 to 12 appended, of which 10 and 12 match, rows 4 to 5 are inserted and m_shownOf[10] = 4,
  // [11] = -1, [12] = 5.
  beginInsertRows({}, at, at + static_cast<int>(accepted.size()) - 1);
  for (const int row : accepted) {
    m_shownOf[static_cast<std::size_t>(row)] = static_cast<int>(m_shown.size());
    m_shown.push_back(row);
  }
  endInsertRows();
}

void DeviceFilterModel::OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                      const QList<int>& roles) {
  if (!topLeft.isValid() || topLeft.parent().isValid()) return;
  if (IsFiltering()) {
    // A device whose new values match or no longer match comes into or
    // goes out of view.
    bool flipped = false;
    for (int row = topLeft.row(); row <= bottomRight.row() && !flipped; ++row) {
      // Compares the new values with the old table; one difference is enough, as the rebuild tests
      // every row anyway.
      flipped = Accepts(row) != (ShownRow(row) >= 0);
    }
    if (flipped) {
      emit layoutAboutToBeChanged();
      SavePersistent();
      RebuildShown();
      RestorePersistent();
      emit layoutChanged();
    }
  }
  // The shown rows between the two corners.
  int first = -1;
  int last = -1;
  // Runs after a possible rebuild, so the positions are the new ones. m_shown is ascending, so the
  // shown rows of a source range lie together: if of source rows 2 to 5 only 3 and 5 are shown, at
  // 1 and 2, the signal covers 1 to 2. Unfiltered, the corners suffice and the loop ends at once.
  for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
    const int shown = ShownRow(row);
    if (shown < 0) continue;
    if (first < 0) first = shown;
    last = shown;
    if (!IsFiltering()) {
      last = ShownRow(bottomRight.row());
      break;
    }
  }
  if (first >= 0) emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
}

void DeviceFilterModel::OnLayoutAboutToBeChanged(const QList<QPersistentModelIndex>&, LayoutChangeHint hint) {
  // Without a filter the source's hint holds for our rows too (a sort moves
  // rows, never columns, and views can skip what it rules out); with one,
  // rows may come and go.
  m_layoutHint = IsFiltering() ? NoLayoutChangeHint : hint;
  // The source's parent list is not passed on, as its indexes belong to the source; an empty list
  // stands for the whole model.
  emit layoutAboutToBeChanged({}, m_layoutHint);
  SavePersistent();
}

void DeviceFilterModel::OnLayoutChanged() {
  // Without a filter every row maps to itself: nothing to rebuild.
  RebuildShown();
  RestorePersistent();
  // Sends the same hint as the announcement and resets it for the next change.
  emit layoutChanged({}, std::exchange(m_layoutHint, NoLayoutChangeHint));
}

// --- The model ---------------------------------------------------------------------

int DeviceFilterModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no row has children.
  if (parent.isValid() || sourceModel() == nullptr) return 0;
  return m_filter.isEmpty() ? sourceModel()->rowCount() : static_cast<int>(m_shown.size());
}

int DeviceFilterModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || sourceModel() == nullptr) return 0;
  return sourceModel()->columnCount();
}

QModelIndex DeviceFilterModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
  return createIndex(row, column);
}

QModelIndex DeviceFilterModel::parent(const QModelIndex&) const { return {}; }

QModelIndex DeviceFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
  if (!proxyIndex.isValid() || sourceModel() == nullptr) return {};
  const int row = SourceRow(proxyIndex.row());
  return row < 0 ? QModelIndex() : sourceModel()->index(row, proxyIndex.column());
}

QModelIndex DeviceFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
  if (!sourceIndex.isValid()) return {};
  const int row = ShownRow(sourceIndex.row());
  return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QVariant DeviceFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (sourceModel() == nullptr) return {};
  // The columns are the source's; a row's header is its source row's.
  if (orientation == Qt::Vertical) section = SourceRow(section);
  // A vertical section outside the shown rows arrives here as -1.
  return sourceModel()->headerData(section, orientation, role);
}

}  // namespace tarnwick
