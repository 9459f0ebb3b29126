#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "core/scan/DeviceTable.h"
#include "core/scan/KeepScanning.h"
#include "gui/listview/ListColumns.h"

namespace tarnwick {

// The device table as a Qt model: one row per device, every column of the
// device list (the window hides those the operator has not asked for). The table announces every change; the model
// passes it on as the matching model signals, so views keep selection and scroll state (a reorder moves persistent
// indexes with their devices). Every cell is read from the row itself, which carries its card and whether it lies
// outside this computer's networks from the moment it was entered.
class DeviceTableModel : public QAbstractTableModel, public IDeviceTableObserver {
  Q_OBJECT

 public:
  explicit DeviceTableModel(const DeviceTable& table, QObject* parent = nullptr);
  ~DeviceTableModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A cell's text exactly as the list shows it.
  QString CellString(int row, int column) const;

  // What Keep Scanning knows of a row's device (nullptr: nothing): its
  // Last Seen time; an offline row shows greyed, a marked one (appeared,
  // back, changed) in bold, each with its note in the row's tooltip.
  void SetWatchInfo(std::function<const WatchedDevice*(int row)> watchInfo);
  // Rows [first, last] have new marks or times.
  void WatchedRowsChanged(int first, int last);

  // IDeviceTableObserver
  void TableAboutToChange(const TableChange& change) override;
  void TableChanged(const TableChange& change) override;

 private:
  QVariant ConflictMark(const QModelIndex& index, int role) const;
  QVariant OutsideMark(const QModelIndex& index, int role) const;
  const WatchedDevice* Watched(int row) const;
  QString WatchNote(int row) const;

  const DeviceTable& m_table;
  std::function<const WatchedDevice*(int row)> m_fnWatchInfo;
};

}  // namespace tarnwick
