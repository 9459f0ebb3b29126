#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "core/protocol/DevicePacket.h"

class QLineEdit;
class QPushButton;

namespace tarnwick {

class CIpAddressEdit;

// The Device Information dialog: shows the MAC address, IP address, subnet
// mask and gateway of a REPLY_DEVICE_INFO record, read-only. The five PORT
// boxes are never filled. It sends nothing.
//
// Construction: `CDlgDeviceInfo dlg(setStatusText, parent);` where
// `setStatusText` is the main window's SetStatusText (may be empty). Then
// `dlg.SetPacket(reply)` and `dlg.open()`. OnInitDialog runs when the dialog
// is first shown. OK sets the status to 16 blanks through `setStatusText`
// and accepts; Escape and the close box reject without touching it.
//
// Widgets carry their member names as objectName (m_editMacAddress,
// m_ipAddress, m_ipSubnetMask, m_ipGateway, m_editHttpPort,
// m_editDevicePort, m_editTcpPort, m_editUdpPort, m_editUploadPort, m_btnOk).
class CDlgDeviceInfo : public QDialog {
  Q_OBJECT

 public:
  using StatusSetter = std::function<void(const QString&)>;

  explicit CDlgDeviceInfo(StatusSetter setStatusText, QWidget* parent = nullptr);
  ~CDlgDeviceInfo() override;

  // Copies the record; call once before the dialog is shown.
  void SetPacket(const DevicePacket& packet);

  void ShowPacket(const DevicePacket& packet);

  void accept() override;  // OK

 protected:
  void OnInitDialog();
  void OnOK();
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();

  QLineEdit* m_editMacAddress = nullptr;
  CIpAddressEdit* m_ipSubnetMask = nullptr;
  CIpAddressEdit* m_ipGateway = nullptr;
  CIpAddressEdit* m_ipAddress = nullptr;
  QLineEdit* m_editHttpPort = nullptr;
  QLineEdit* m_editDevicePort = nullptr;
  QLineEdit* m_editTcpPort = nullptr;
  QLineEdit* m_editUdpPort = nullptr;
  QLineEdit* m_editUploadPort = nullptr;
  QPushButton* m_btnOk = nullptr;

  StatusSetter m_setStatusText;
  DevicePacket m_packet;
  bool m_bInitialised = false;
};

}  // namespace tarnwick
