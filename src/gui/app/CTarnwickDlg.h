#pragma once

#include <QDialog>
#include <memory>

#include "net/UdpTransport.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tarnwick {

class CTarnwickListCtrl;
class DeviceTableModel;
class IBrowserLauncher;
class IDeviceInfoDialog;
class ScanController;

// The main window: the device list, Scan, Set Network, Exit, the status line
// and the hidden field that carries the selected device's MAC address. The
// scan cycle, reply handling, sorting and selection rules live in the
// ScanController; this window builds the controls, implements the ports the
// controller talks through and forwards what the operator does.
class CTarnwickDlg : public QDialog {
  Q_OBJECT

 public:
  // The probe a second start sends, and this window's answer to it.
  static constexpr int WM_INSTANCE_PROBE = 0x402;
  // The about box's menu command.
  static constexpr int kCommandAbout = 16;

  explicit CTarnwickDlg(const UdpEndpoints& endpoints = {}, QWidget* parent = nullptr);
  ~CTarnwickDlg() override;

  // Answers a second start's probe with WM_INSTANCE_PROBE; nothing else.
  int OnInstanceProbe() const;
  void OnSysCommand(int id);
  // Exit: sockets closed, dialog ended with the OK result.
  void OnOK();
  // Opens the Set Network dialog.
  virtual void OnBnClickedSetNetwork();

  // Replaces the browser start (nullptr: the system's default browser).
  void SetBrowserLauncher(IBrowserLauncher* launcher);
  // Replaces the Device Information dialog (nullptr: the built-in one).
  void SetDeviceInfoDialog(IDeviceInfoDialog* dialog);

  ScanController& Controller() const;
  UdpTransport& Transport() const;
  CTarnwickListCtrl& DeviceList() const;
  DeviceTableModel& Model() const;
  bool IsRefreshTimerActive() const;

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Ports;

  void CreateControls();
  void OnInitDialog();
  void InitDeviceColumns();
  int FittedColumnWidth(int column) const;
  void OnDestroy();

  // Controls, in the order of the dialog's template.
  QPushButton* m_btnScan = nullptr;
  QPushButton* m_btnExit = nullptr;
  CTarnwickListCtrl* m_listDevices = nullptr;
  QLabel* m_staticStatus = nullptr;
  QLineEdit* m_editMacAddress = nullptr;
  QPushButton* m_btnSetNetwork = nullptr;
  QMenu* m_menuSystem = nullptr;

  std::unique_ptr<UdpTransport> m_transport;
  std::unique_ptr<Ports> m_ports;
  std::unique_ptr<ScanController> m_controller;
  std::unique_ptr<DeviceTableModel> m_model;
};

}  // namespace tarnwick
