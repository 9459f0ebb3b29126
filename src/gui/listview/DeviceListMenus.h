#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;

namespace tarnwick {

class CTarnwickListCtrl;
class DeviceFilterModel;
class DeviceTableModel;
class ScanController;

// The main window's device list at work: its columns, the filter above it,
// the selected row's actions in the window's context menu, and the header's
// menu of columns. It tells the controller which device the operator picks,
// clicks or double-clicks, by MAC. The window owns the controls; this part
// is made once they and the controller exist.
class DeviceListMenus : public QObject {
  Q_OBJECT

 public:
  struct Controls {
    QWidget& window;
    CTarnwickListCtrl& list;
    QLineEdit& filter;
    QLabel& shownCount;
    QPushButton& setNetworkButton;
    QMenu& rowMenu;     // the window's context menu
    QMenu& columnMenu;  // the header's menu
  };
  // What the row's menu does beyond the list: Set Network and the row's
  // details open dialogs of the window.
  struct Commands {
    std::function<void()> setNetwork;
    std::function<void()> showDetails;
    std::function<void()> assignAddresses;  // for several selected rows
    std::function<void()> history;          // the selected row's journal (a site open)
  };

  DeviceListMenus(const Controls& controls, ScanController& controller, DeviceTableModel& devices,
                  DeviceFilterModel& shownRows);
  ~DeviceListMenus() override;

  // The row actions (and Ctrl+F, Ctrl+C) and the header's menu.
  void CreateMenus(const Commands& commands);
  // Columns of fitted widths, the defaults shown; the width they take.
  int InitDeviceColumns();
  int FittedColumnWidth(int column) const;
  void ShowColumn(int column, bool shown);

  // At the pointer; opened by the Menu key, at the selected row when there
  // is one (`globalPos` without).
  void ShowRowMenu(const QPoint& globalPos, bool byKeyboard);
  void UpdateRowActions();
  // Set Network in the row's menu follows the button, with a selected row.
  void EnableSetNetwork(bool enabled);

  // A site file opened (`open`; `writable`: not read-only) or closed: the
  // Door and Location columns are shown and offered in the header's menu
  // only with one open, and edited only in a writable one.
  void SetSiteOpen(bool open, bool writable);
  // The selected row's door or location cell opened for typing (F2, the
  // row's menu); false without one selected row or a writable site.
  bool EditSelectedCell(int column);
  // The MAC of the selected row, a site's panel not seen included; empty
  // without one selected row.
  std::string SelectedSiteMac() const;

  // Escape in the filter empties it; true when the event was that.
  bool FilterEscaped(QObject* watched, QEvent* event);
  int ShownRowCount() const;
  // The table's rows the list shows, top to bottom.
  std::vector<int> ShownTableRows() const;
  // The table's row of the selected row, or -1.
  int SelectedTableRow() const;
  // The table's rows of every selected row, in the list's order.
  std::vector<int> SelectedTableRows() const;
  // A cell of the table's row `row` as the list shows it.
  QString CellString(int row, int column) const;
  // Selects the device's row as a click would, emptying the filter when
  // it hides the row; false when the list does not have the device.
  bool SelectDevice(const std::string& mac);

  void CopyMacAddress();
  void CopyIpAddress();
  void CopyRow();  // the shown columns, in their order, tab-separated, without padding
  void OpenSelectedWebPage();

 private:
  void ConnectList();
  void ShowColumnMenu(const QPoint& globalPos);
  void OnFilterChanged();
  // A column just shown: the window grows by what the list now lacks, at
  // most the column's width, as far as the screen leaves room.
  void WidenWindowFor(int column);
  void DropHiddenSelection();
  void UpdateShownCount();
  void CopyCells(const std::vector<int>& columns);
  // Tells the controller of every selected device after a click or key
  // (ScanController::OnSelectDevices); the row actions follow.
  void ReportSelection();
  // Whether a row the list shows is a site's panel not seen.
  bool IsNotSeenRow(int row) const;
  // The MAC of a row the list shows, or empty (-1, no such row, or a site's
  // panel not seen: the controller has no device for it).
  std::string MacOfRow(int row) const;

  Controls m_controls;
  ScanController& m_controller;
  DeviceTableModel& m_devices;
  DeviceFilterModel& m_shownRows;
  std::vector<QAction*> m_rowActions;  // enabled only with a selected row
  QAction* m_actionSetNetwork = nullptr;
  QAction* m_actionDetails = nullptr;
  QAction* m_actionWebPage = nullptr;
  QAction* m_actionAssign = nullptr;
  QAction* m_actionNumericIp = nullptr;
  QAction* m_actionEditDoor = nullptr;
  QAction* m_actionEditLocation = nullptr;
  QAction* m_actionHistory = nullptr;
  // The header menu's item of every column, by column (Door and Location
  // are in the menu only with a site open).
  std::vector<QAction*> m_columnActions;
  QAction* m_columnsEnd = nullptr;  // the separator after the column items
  bool m_bSiteOpen = false;
  bool m_bSiteWritable = false;
  std::string m_macBeforeLayout;        // the selected device when the shown rows began to change
  bool m_bSeveralBeforeLayout = false;  // several rows were selected then
};

}  // namespace tarnwick
