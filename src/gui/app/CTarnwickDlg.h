#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/protocol/Clock.h"
#include "core/scan/RefreshTimer.h"
#include "gui/app/WindowDialogs.h"

class QDateTime;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace tarnwick {

class CTarnwickListCtrl;
class DeviceFilterModel;
class DeviceListMenus;
class DeviceTableModel;
class ITransport;
class LoggingDebugChannel;
class QtRefreshTimer;
class ScanControls;
class ScanController;
class ScanViewAdapter;
class SiteControls;
class SiteSession;
class WatchControls;

// The main window: the filter, the device list, Scan, Set Network, Exit and
// the status row (status line, shown count, scan state). The scan cycle,
// reply handling, sorting and selection rules live in the ScanController;
// this window builds the controls and its parts and wires them. The
// controller's view is a ScanViewAdapter whose signals go straight to the
// parts that show them: the list and its menus (DeviceListMenus), the scan
// controls (ScanControls), Keep Scanning (WatchControls) and the dialogs it
// opens (WindowDialogs); the remembered settings are WindowSettings. Its
// public operations are the entry points for all of them. Boxes and
// dialogs open window-modal with open(); nothing here runs an event loop
// of its own.
//
// The list shows the device model through the filter's proxy; the window
// tells the controller which device the operator acts on by its MAC, never
// by a row number. A row that the filter hides is never the selected one.
class CTarnwickDlg : public QDialog {
  Q_OBJECT

 public:
  // The probe a second start sends, and this window's answer to it.
  static constexpr int WM_INSTANCE_PROBE = 0x402;
  // The about box's menu command.
  static constexpr int kCommandAbout = 16;

  // What the window is made with.
  struct Parts {
    std::unique_ptr<ITransport> transport;  // the window owns it
    // Opens a web address; false when no browser could be started. Empty:
    // the desktop's default browser (OpenInBrowser).
    std::function<bool(const std::string& url)> openWebPage;
    // Keep Scanning's interval in milliseconds; 0: the remembered one
    // (15 s unless set). Tests make it short.
    int watchIntervalMs = 0;
    // The time the scan, Keep Scanning and the plan dialogs run on. Empty:
    // the steady clock and QTimers. A test passes its own and moves time on
    // itself; its timer's ticks go to OnTimer.
    std::unique_ptr<IClock> clock = nullptr;
    std::unique_ptr<IRefreshTimer> timer = nullptr;
    // A site file to open as the window starts (--site-file); empty: none.
    QString siteFile = QString();
  };

  explicit CTarnwickDlg(Parts parts, QWidget* parent = nullptr);
  ~CTarnwickDlg() override;

  // Answers a second start's probe with WM_INSTANCE_PROBE; nothing else.
  int OnInstanceProbe() const;
  void OnSysCommand(int id);
  // Exit: sockets closed, dialog ended with the OK result.
  void OnOK();
  // Keeps the window's remembered choices (WindowSettings); done() does
  // it whichever way the window ends, a session's end asks for it too.
  void SaveSettings() const;
  // Opens the Set Network dialog on the selected device.
  void OnBnClickedSetNetwork();
  // "Apply Plan..." (context menu, Ctrl+P): asks for a plan file, then
  // opens the plan dialog on it (OpenPlan). While that dialog is open it
  // takes the datagrams and the list rests; when it closes, a scan.
  void OnApplyPlan();
  void OpenPlan(const QString& path);
  // "Assign Addresses..." (row menu, with several rows selected): the
  // dialog on a snapshot of those devices.
  void OnAssignAddresses();

  ScanController& Controller() const;
  // The controller's view: its calls reach the parts as this adapter's signals.
  ScanViewAdapter& View() const;
  ITransport& Transport() const;
  CTarnwickListCtrl& DeviceList() const;
  // The list's model: the rows it shows, as it shows them.
  DeviceFilterModel& Model() const;
  // Every device, in the sort's order, whatever the filter shows.
  DeviceTableModel& DeviceModel() const;
  // Whether the scan's QTimer runs (false on a timer passed in Parts).
  bool IsRefreshTimerActive() const;
  // A tick of the timer `id`: Keep Scanning's or the scan's.
  void OnTimer(int id);
  // Keep Scanning (the button beside Scan).
  WatchControls& Watching() const;

  // The network card choice beside Scan: "All network cards" or one card.
  QComboBox& CardChoice() const;
  QLineEdit& Filter() const;
  // Rows the filter leaves shown.
  int ShownRowCount() const;
  // The window's context menu: the selected row's actions, then the about
  // item. The row's actions act on the selected row.
  QMenu& ContextMenu() const;
  QMenu& ColumnMenu() const;
  void CopyMacAddress();
  void CopyIpAddress();
  void CopyRow();  // the shown columns, tab-separated
  void OpenSelectedWebPage();
  void ShowSelectedDetails();
  // Save List As (Ctrl+S): a file dialog, then ExportList by the chosen
  // file type.
  void SaveListAs();
  using ListFormat = WindowDialogs::ListFormat;
  // Writes the rows the list shows, in the records tarnwick-cli scan
  // writes (net/DeviceRecords): CSV as it is; JSON in an object that also
  // names the program, its version, the date and the network cards the
  // requests went out by, the devices under "devices". Says on the status
  // line how many were saved, or in a box why nothing was. True on success.
  bool ExportList(const QString& path, ListFormat format);
  // The JSON document ExportList writes, for `devices` and the date.
  QString ListDocument(ListFormat format, const QDateTime& date) const;
  // Save as Plan: a file dialog, then ExportPlan, which writes a plan of the
  // rows the list shows with the values they have now (Apply Plan reads it
  // as it is; edited cells are the changes).
  void SaveAsPlan();
  bool ExportPlan(const QString& path);
  // Save Handover Report: the PDF of the rows the list shows, with the
  // site's name (asked once) and the network cards; no plan part.
  void SaveHandoverReport();
  // A column shown or hidden, as the header's menu does it.
  void ShowColumn(int column, bool shown);

  // The Site menu (SiteControls) and the site file open in the window, if
  // any. OpenSite: as Open Site... does once the file is chosen.
  SiteControls& Site() const;
  SiteSession& OpenedSite() const;
  bool OpenSite(const QString& path);
  QMenuBar& MenuBar() const;

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void OnInitDialog();
  void FitFirstSize(int columnsWidth);
  void OnDestroy();
  // The view's signals to the parts that show them.
  void ConnectView();

  // Controls, in the order of the dialog's template.
  QComboBox* m_comboCards = nullptr;
  QPushButton* m_btnScan = nullptr;
  QPushButton* m_btnKeepScanning = nullptr;
  QPushButton* m_btnExit = nullptr;
  CTarnwickListCtrl* m_listDevices = nullptr;
  QLabel* m_staticStatus = nullptr;
  QPushButton* m_btnSetNetwork = nullptr;
  QMenu* m_menuSystem = nullptr;
  QLineEdit* m_editFilter = nullptr;
  QLabel* m_staticShown = nullptr;
  QLabel* m_staticScanState = nullptr;
  QMenu* m_menuColumns = nullptr;
  QMenuBar* m_menuBar = nullptr;
  QLabel* m_staticFound = nullptr;

  // The window's parts (children of the window, made with the controller).
  DeviceListMenus* m_list = nullptr;
  ScanControls* m_scanControls = nullptr;
  WatchControls* m_watchControls = nullptr;
  WindowDialogs* m_dialogs = nullptr;
  SiteSession* m_site = nullptr;
  SiteControls* m_siteControls = nullptr;

  std::unique_ptr<ITransport> m_transport;
  // The controller's view; it outlives the controller.
  std::unique_ptr<ScanViewAdapter> m_view;
  std::unique_ptr<IRefreshTimer> m_timer;
  QtRefreshTimer* m_pQtTimer = nullptr;  // m_timer, where it is the window's own
  std::unique_ptr<LoggingDebugChannel> m_debug;
  std::unique_ptr<IClock> m_clock;
  std::unique_ptr<ScanController> m_controller;
  std::unique_ptr<DeviceTableModel> m_model;
  std::unique_ptr<DeviceFilterModel> m_shownRows;
};

}  // namespace tarnwick
