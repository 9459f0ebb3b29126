#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <string>

#include "core/protocol/Message.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/KeepScanning.h"
#include "gui/listview/ListColumns.h"

namespace tarnwick {

class SiteSession;
struct SitePanel;

// The device table as a Qt model: one row per device, every column of the
// device list (the window hides those the operator has not asked for). The table announces every change; the model
// passes it on as the matching model signals, so views keep selection and scroll state (a reorder moves persistent
// indexes with their devices). Every cell is read from the row itself, which carries its card and whether it lies
// outside this computer's networks from the moment it was entered.
//
// With a site file open the list is the site's view of the survey: after
// the table's rows come the site's panels that did not answer (not seen,
// greyed, with the time they were last seen), a row the site did not know
// carries the new mark, and every row shows its door and location, which
// the operator edits in place. Which rows those are is the core's roster's
// (SiteRoster); the model only shows it.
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
  // A door or location typed in place: written into the site file.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // A cell's text exactly as the list shows it.
  QString CellString(int row, int column) const;

  // What Keep Scanning knows of a row's device (nullptr: nothing): its
  // Last Seen time; an offline row shows greyed, a marked one (appeared,
  // back, changed) in bold, each with its note in the row's tooltip.
  void SetWatchInfo(std::function<const WatchedDevice*(int row)> watchInfo);
  // Rows [first, last] have new marks or times.
  void WatchedRowsChanged(int first, int last);

  // The open site (nullptr: none), followed as it opens, closes and is
  // edited. `editFailed` shows why the file did not take an edit.
  void SetSite(SiteSession* site, std::function<void(const Message&)> editFailed = {});
  // Rows of the table; the rows after them are the site's panels not seen.
  int TableRowCount() const;
  bool IsNotSeen(int row) const;
  // The MAC of any row of the list (the table's spelling, or the site's
  // for a panel not seen); empty for no row.
  std::string MacOfRow(int row) const;

  // IDeviceTableObserver
  void TableAboutToChange(const TableChange& change) override;
  void TableChanged(const TableChange& change) override;

 signals:
  // The site's counts of found, not seen and new panels may have changed.
  void siteCountsChanged();

 private:
  QVariant ConflictMark(const QModelIndex& index, int role) const;
  QVariant OutsideMark(const QModelIndex& index, int role) const;
  const WatchedDevice* Watched(int row) const;
  QString WatchNote(int row) const;
  QVariant NewMark(const QModelIndex& index, int role) const;
  QString SiteCell(int row, int column) const;
  QString NotSeenCell(int row, int column) const;
  const SitePanel* SitePanelOfRow(int row) const;
  void SiteReset();
  void FoundRowsLeave(int first, int last);

  const DeviceTable& m_table;
  std::function<const WatchedDevice*(int row)> m_fnWatchInfo;
  SiteSession* m_site = nullptr;
  std::function<void(const Message&)> m_fnEditFailed;
  // The site's panels not in the table (their roster indexes), in the
  // order they follow the table's rows.
  std::vector<int> m_notSeen;
};

}  // namespace tarnwick
