#pragma once

#include <QDialog>

#include "core/config/ISetNetworkHost.h"
#include "core/config/SetNetworkForm.h"
#include "core/protocol/DevicePacket.h"
#include "net/SecretGuard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnwick {

class CIpAddressEdit;

// The Set Network dialog ("IP Setting"): DHCP or a static address, the
// server address for models other than 1 to 3, and the device password.
//
// Construction: `new CDlgAutoSet(device, host, parent)` where `device` is
// the selected row's record (copied: later changes of the device table do
// not reach the dialog) and `host` the main window's logic, which must
// outlive the dialog. The form is filled at construction (OnInitDialog);
// the caller opens it with open() and learns the outcome from finished().
// Open it only while a row is selected.
//
// OK: nothing is sent when the host's selection is empty or no longer the
// device's MAC, when OK is pressed or when the request is about to go (a
// warning asks to scan and select again, and the dialog closes as
// rejected), nor when the server port is not a whole number 0 to 65535 (a
// warning; the dialog stays open). In STATIC mode, values that would leave
// the device unreachable, an address another device of the host's list
// announced among them, are listed in a "Send anyway?" question; No keeps
// the dialog open. Otherwise the Set Network button is
// disabled, "Apply Start..." shown, the request sent and the dialog
// accepted, whatever the send gave. Cancel, Escape and the close box send
// nothing and leave the host untouched.
//
// The DHCP/STATIC pair is a single tab stop, entered on the checked button;
// the arrow keys switch the choice as a click on the other button would.
//
// Above the form a line names the device: its MAC, model and address now.
// StartFromTypedValues fills the form with values typed before (a request
// the device refused), says so, and offers a button back to the device's
// own values; the password box stays empty either way.
//
// Widgets carry their member names as objectName (m_radioDhcp, m_ipAddress,
// m_editServerPort, m_editPassword, m_btnOk, m_btnCancel, m_staticDevice,
// m_staticTypedNote, m_btnDeviceValues, ...).
class CDlgAutoSet : public QDialog {
  Q_OBJECT

 public:
  CDlgAutoSet(const DevicePacket& device, ISetNetworkHost& host, QWidget* parent = nullptr);
  ~CDlgAutoSet() override;

  // The form as the controls hold it now.
  SetNetworkForm ReadForm() const;
  // The same without the password.
  SetNetworkForm TypedValues() const;
  // Fills the form with `typed` (its password ignored) and shows why:
  // `refusal` is the device's answer to them.
  void StartFromTypedValues(const SetNetworkForm& typed, const QString& refusal);

  void OnBnClickedDhcp();
  void OnBnClickedStatic();
  void OnBnClickedOk();

 protected:
  void OnOK();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void UpdateRadioTabStop();
  void OnInitDialog();
  void ShowForm(const SetNetworkForm& form);
  QString ReachabilityQuestion() const;
  // False (after telling the operator and closing) when the selection no
  // longer names this dialog's device.
  bool SelectionNamesTheDevice();
  void Send();
  void WipePassword();

  // Controls in template order, which is also the tab order.
  QRadioButton* m_radioDhcp = nullptr;
  QRadioButton* m_radioStatic = nullptr;
  CIpAddressEdit* m_ipAddress = nullptr;
  CIpAddressEdit* m_ipSubnetMask = nullptr;
  CIpAddressEdit* m_ipGateway = nullptr;
  CIpAddressEdit* m_ipServer = nullptr;
  QLineEdit* m_editPassword = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QLineEdit* m_editServerPort = nullptr;
  QLabel* m_staticDevice = nullptr;
  QLabel* m_staticTypedNote = nullptr;
  QPushButton* m_btnDeviceValues = nullptr;

  // The dialog holds the device password from the first key typed.
  SecretGuard m_secretGuard;
  const DevicePacket m_device;
  ISetNetworkHost& m_host;
  CollectedRequest m_request;
  bool m_bStatic = false;
};

}  // namespace tarnwick
