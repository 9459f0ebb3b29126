#pragma once

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <QString>
#include <vector>

namespace tarnwick {

// The rows of the device model that the filter box leaves shown, in the
// model's order (the sort's). The filter hides rows, it never drops a
// device: the model keeps every device, this proxy maps the shown ones.
//
// A proxy of our own rather than a QSortFilterProxyModel: the device model
// reorders its rows after every batch of answers (a layout change), and a
// QSortFilterProxyModel answers each layout change by filtering every row
// again and rebuilding its mapping, which made taking 100,000 answers more
// than three times slower even with no filter typed. Here, with no filter
// typed, rows map to themselves and every change passes straight through.
class DeviceFilterModel : public QAbstractProxyModel {
  Q_OBJECT

 public:
  explicit DeviceFilterModel(QObject* parent = nullptr);
  ~DeviceFilterModel() override;

  void setSourceModel(QAbstractItemModel* source) override;

  // Rows whose text in one of `columns` contains `text` (blanks around it
  // do not count, any letter case) are shown; an empty text shows all.
  // Rows that go out of view lose their persistent indexes, so a view's
  // selection of a hidden row goes with it.
  void SetFilter(const QString& text);
  QString FilterText() const { return m_filter; }
  bool IsFiltering() const { return !m_filter.isEmpty(); }
  void SetFilterColumns(std::vector<int> columns) { m_columns = std::move(columns); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The source's row of a shown row, or -1; the shown row of a source row,
  // or -1 when the filter hides it.
  int SourceRow(int row) const;
  int ShownRow(int sourceRow) const;

 private:
  bool Accepts(int sourceRow) const;
  // Every source row tested again; persistent indexes follow their rows,
  // those of rows now hidden become invalid. Announced as a layout change.
  void Refilter();
  void OnRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
  void OnRowsInserted(const QModelIndex& parent, int first, int last);
  void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
  void OnLayoutAboutToBeChanged(const QList<QPersistentModelIndex>& parents = {},
                                LayoutChangeHint hint = NoLayoutChangeHint);
  void OnLayoutChanged();
  void SavePersistent();
  void RestorePersistent();
  void RebuildShown();

  QString m_filter;
  std::vector<int> m_columns;
  // While filtering: the shown source rows, ascending, and the shown row of
  // every source row (-1: hidden). Unused without a filter.
  std::vector<int> m_shown;
  std::vector<int> m_shownOf;
  // Across a layout change: our persistent indexes and where their rows are
  // in the source.
  QModelIndexList m_savedProxy;
  QList<QPersistentModelIndex> m_savedSource;
  bool m_insertPassed = false;                         // the source's insert is announced as ours
  LayoutChangeHint m_layoutHint = NoLayoutChangeHint;  // of the layout change under way
};

}  // namespace tarnwick
