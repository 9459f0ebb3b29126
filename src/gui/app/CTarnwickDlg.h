#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/WindowPorts.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace tarnwick {

class CTarnwickListCtrl;
class DeviceTableModel;
class ITransport;
class LoggingDebugChannel;
class QtRefreshTimer;
class ScanController;
class SteadyClock;

// The main window: the device list, Scan, Set Network, Exit and the status
// line. The scan cycle, reply handling, sorting and selection rules live in
// the ScanController; this window builds the controls, is the controller's
// view and forwards what the operator does. Boxes and dialogs open
// window-modal with open(); nothing here runs an event loop of its own.
class CTarnwickDlg : public QDialog, public IScanView {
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
    // the desktop's default browser.
    std::function<bool(const std::string& url)> openWebPage;
  };

  explicit CTarnwickDlg(Parts parts, QWidget* parent = nullptr);
  ~CTarnwickDlg() override;

  // Answers a second start's probe with WM_INSTANCE_PROBE; nothing else.
  int OnInstanceProbe() const;
  void OnSysCommand(int id);
  // Exit: sockets closed, dialog ended with the OK result.
  void OnOK();
  // Opens the Set Network dialog on the selected device.
  void OnBnClickedSetNetwork();
  // "Apply Plan..." (context menu, Ctrl+P): asks for a plan file, then
  // opens the plan dialog on it (OpenPlan). While that dialog is open it
  // takes the datagrams and the list rests; when it closes, a scan.
  void OnApplyPlan();
  void OpenPlan(const QString& path);

  ScanController& Controller() const;
  ITransport& Transport() const;
  CTarnwickListCtrl& DeviceList() const;
  DeviceTableModel& Model() const;
  bool IsRefreshTimerActive() const;

  // IScanView
  void SetStatusText(const std::string& text) override;
  void EnableSetNetwork(bool enabled) override;
  void SetSortArrow(int column, bool ascending) override;
  void KeepLastRowInView() override;
  void ShowMessageBox(const std::string& text) override;
  void OpenDeviceInfo(const DevicePacket& packet) override;
  bool OpenWebPage(const std::string& url) override;
  void ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) override;

  // The network card choice beside Scan: "All network cards" or one card.
  QComboBox& CardChoice() const;

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreateControls();
  void OnInitDialog();
  void InitDeviceColumns();
  int FittedColumnWidth(int column) const;
  void OnDestroy();
  void OnCardChosen(int index);

  // Controls, in the order of the dialog's template.
  QComboBox* m_comboCards = nullptr;
  QPushButton* m_btnScan = nullptr;
  QPushButton* m_btnExit = nullptr;
  CTarnwickListCtrl* m_listDevices = nullptr;
  QLabel* m_staticStatus = nullptr;
  QPushButton* m_btnSetNetwork = nullptr;
  QMenu* m_menuSystem = nullptr;

  std::unique_ptr<ITransport> m_transport;
  std::function<bool(const std::string&)> m_openWebPage;
  std::unique_ptr<QtRefreshTimer> m_timer;
  std::unique_ptr<LoggingDebugChannel> m_debug;
  std::unique_ptr<SteadyClock> m_clock;
  std::unique_ptr<ScanController> m_controller;
  std::unique_ptr<DeviceTableModel> m_model;
};

}  // namespace tarnwick
