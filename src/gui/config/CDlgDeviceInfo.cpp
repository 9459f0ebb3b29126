/*
 * Builds the device information dialog once in the constructor and fills it later, from a stored
 * copy of a device record. SetPacket just keeps that copy; the first show event runs OnInitDialog,
 * which greys the address boxes and passes the copy to ShowPacket. A record set after that first
 * show therefore stays invisible until ShowPacket is called directly. The OK button goes through
 * the accept override to OnOK, which reports to the status callback and then closes the dialog.
 */
#include "gui/config/CDlgDeviceInfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "net/WireText.h"

#include "core/protocol/DottedQuad.h"
#include "gui/common/Named.h"
#include "gui/common/ScreenFit.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/config/ConfigTexts.h"

namespace tarnwick {

namespace {

// Read-only, but it can take the focus so its text can be selected and copied.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::StrongFocus);
  return edit;
}

}  // namespace

CDlgDeviceInfo::CDlgDeviceInfo(StatusSetter setStatusText, QWidget* parent)
    : QDialog(parent), m_setStatusText(std::move(setStatusText)) {
  setObjectName(QStringLiteral("CDlgDeviceInfo"));
  setWindowTitle(ConfigTexts::DeviceInfoCaption());
  // Replaces the whole flag set, so the title bar keeps its close button but asks for no minimise
  // or maximise button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  FitToScreen(*this);
  BuildControls();
}

CDlgDeviceInfo::~CDlgDeviceInfo() = default;

void CDlgDeviceInfo::BuildControls() {
  // Created in template order, which is the tab order.
  auto* address = Named(new QGroupBox(ConfigTexts::Address(), this), "groupAddress");
  m_editMacAddress = ReadOnlyEdit(address, "m_editMacAddress");
  m_ipSubnetMask = Named(new CIpAddressEdit(address), "m_ipSubnetMask");
  m_ipGateway = Named(new CIpAddressEdit(address), "m_ipGateway");
  m_ipAddress = Named(new CIpAddressEdit(address), "m_ipAddress");

  auto* port = Named(new QGroupBox(ConfigTexts::Port(), this), "groupPort");
  auto* macLabel = new QLabel(ConfigTexts::MacAddress(), address);
  auto* ipLabel = new QLabel(ConfigTexts::IpAddress(), address);
  auto* maskLabel = new QLabel(ConfigTexts::SubnetMask(), address);
  auto* gatewayLabel = new QLabel(ConfigTexts::Gateway(), address);
  auto* httpLabel = new QLabel(ConfigTexts::HttpPort(), port);
  auto* deviceLabel = new QLabel(ConfigTexts::DevicePort(), port);
  auto* tcpLabel = new QLabel(ConfigTexts::TcpPort(), port);
  auto* udpLabel = new QLabel(ConfigTexts::UdpPort(), port);
  auto* uploadLabel = new QLabel(ConfigTexts::UploadPort(), port);
  m_editHttpPort = ReadOnlyEdit(port, "m_editHttpPort");
  m_editDevicePort = ReadOnlyEdit(port, "m_editDevicePort");
  m_editTcpPort = ReadOnlyEdit(port, "m_editTcpPort");
  m_editUdpPort = ReadOnlyEdit(port, "m_editUdpPort");
  m_editUploadPort = ReadOnlyEdit(port, "m_editUploadPort");
  m_btnOk = Named(new QPushButton(ConfigTexts::Ok(), this), "m_btnOk");
  m_btnOk->setDefault(true);

  // Only the MAC label in this group gets a buddy. The address boxes are frames that refuse the
  // focus themselves, so SetLabel passes the name on to the box and its four fields instead.
  macLabel->setBuddy(m_editMacAddress);
  m_ipAddress->SetLabel(ConfigTexts::IpAddress());
  m_ipSubnetMask->SetLabel(ConfigTexts::SubnetMask());
  m_ipGateway->SetLabel(ConfigTexts::Gateway());

  auto* addressGrid = new QGridLayout(address);
  addressGrid->addWidget(macLabel, 0, 0);
  addressGrid->addWidget(m_editMacAddress, 0, 1);
  addressGrid->addWidget(ipLabel, 1, 0);
  addressGrid->addWidget(m_ipAddress, 1, 1);
  addressGrid->addWidget(maskLabel, 2, 0);
  addressGrid->addWidget(m_ipSubnetMask, 2, 1);
  addressGrid->addWidget(gatewayLabel, 3, 0);
  addressGrid->addWidget(m_ipGateway, 3, 1);
  // Spare width goes to the value column, so the labels keep their natural width.
  addressGrid->setColumnStretch(1, 1);

  auto* portGrid = new QGridLayout(port);
  // The array order is the row order on screen: HTTP lands in row 0 and upload in row 4. A new
  // port needs just one more pair here.
  const std::pair<QLabel*, QLineEdit*> rows[] = {{httpLabel, m_editHttpPort},
                                                 {deviceLabel, m_editDevicePort},
                                                 {tcpLabel, m_editTcpPort},
                                                 {udpLabel, m_editUdpPort},
                                                 {uploadLabel, m_editUploadPort}};
  int row = 0;
  for (const auto& [label, edit] : rows) {
    label->setBuddy(edit);
    portGrid->addWidget(label, row, 0);
    portGrid->addWidget(edit, row, 1);
    ++row;
  }

  auto* groups = new QHBoxLayout;
  // The two groups share the width at a ratio of 3 to 2, as far as their minimum sizes allow.
  groups->addWidget(address, 3);
  groups->addWidget(port, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_btnOk);
  buttons->addStretch(1);

  auto* main = new QVBoxLayout(this);
  main->addLayout(groups);
  main->addLayout(buttons);
  // Ties the dialog to the layout's size hint, so the user cannot resize it.
  main->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_btnOk, &QPushButton::clicked, this, &CDlgDeviceInfo::accept);
}

void CDlgDeviceInfo::SetPacket(const DevicePacket& packet) { m_packet = packet; }

// Show events can arrive more than once, for example after hiding and showing again, so the flag
// limits the setup to the first. It is set before OnInitDialog, so a nested show event could not
// start the setup twice.
void CDlgDeviceInfo::showEvent(QShowEvent* event) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

// The address boxes have no read-only mode, so disabling them is what blocks typing. Setting their
// text from code still works afterwards. The MAC field stays enabled so that it can be selected.
void CDlgDeviceInfo::OnInitDialog() {
  m_ipAddress->setEnabled(false);
  m_ipSubnetMask->setEnabled(false);
  m_ipGateway->setEnabled(false);
  ShowPacket(m_packet);
}

void CDlgDeviceInfo::ShowPacket(const DevicePacket& packet) {
  // Single-byte text as the device sent it, bounded by the field's width.
  const std::string_view mac = packet.macAddress.view();
  m_editMacAddress->setText(FromWireText(mac));
  m_ipAddress->SetAddress(ReadDottedQuad(packet.ipAddress.view()));
  m_ipSubnetMask->SetAddress(ReadDottedQuad(packet.subnetMask.view()));
  m_ipGateway->SetAddress(ReadDottedQuad(packet.gateway.view()));
}

void CDlgDeviceInfo::accept() { OnOK(); }

void CDlgDeviceInfo::OnOK() {
  // The callback may be empty, and calling an empty std::function throws.
  if (m_setStatusText) m_setStatusText(ConfigTexts::ClearedStatus());
  // The base class must be named here: a plain accept() would come back to OnOK and recurse
  // without end.
  QDialog::accept();
}

}  // namespace tarnwick
