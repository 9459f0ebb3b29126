#include "gui/config/CDlgAutoSet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/protocol/DeviceFacts.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/DeviceTable.h"
#include "gui/app/Translations.h"
#include "gui/common/MessageBoxes.h"
#include "gui/common/Named.h"
#include "gui/common/PasswordBox.h"
#include "gui/common/ScreenFit.h"
#include "gui/config/CIpAddressEdit.h"
#include "gui/config/ConfigTexts.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

QLabel* Label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

CDlgAutoSet::CDlgAutoSet(const DevicePacket& device, ISetNetworkHost& host, QWidget* parent)
    : QDialog(parent), m_device(device), m_host(host) {
  setObjectName(QStringLiteral("CDlgAutoSet"));
  setWindowTitle(ConfigTexts::SetNetworkCaption());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  FitToScreen(*this);
  BuildControls();
  OnInitDialog();
}

CDlgAutoSet::~CDlgAutoSet() = default;

void CDlgAutoSet::BuildControls() {
  // Widgets are created in template order: that order is the focus chain,
  // so Tab runs DHCP/STATIC, IP Address, Subnet Mask, Gateway, Server IP,
  // password, OK, Cancel, Server Port. The radio pair is one tab stop (the
  // checked button, see UpdateRadioTabStop) and the arrow keys switch it.
  m_radioDhcp = Named(new QRadioButton(ConfigTexts::Dhcp(), this), "m_radioDhcp");
  m_radioStatic = Named(new QRadioButton(ConfigTexts::Static(), this), "m_radioStatic");
  m_radioDhcp->installEventFilter(this);
  m_radioStatic->installEventFilter(this);

  auto* network = Named(new QGroupBox(ConfigTexts::NetworkInformation(), this), "groupNetwork");
  auto* ipLabel = Label(ConfigTexts::IpAddressLabel(), network);
  m_ipAddress = Named(new CIpAddressEdit(network), "m_ipAddress");
  auto* maskLabel = Label(ConfigTexts::SubnetMaskLabel(), network);
  m_ipSubnetMask = Named(new CIpAddressEdit(network), "m_ipSubnetMask");
  auto* gatewayLabel = Label(ConfigTexts::GatewayLabel(), network);
  m_ipGateway = Named(new CIpAddressEdit(network), "m_ipGateway");

  auto* server = Named(new QGroupBox(ConfigTexts::ServerInfo(), this), "groupServer");
  m_ipServer = Named(new CIpAddressEdit(server), "m_ipServer");

  auto* password = Named(new QGroupBox(ConfigTexts::Password(), this), "groupPassword");
  m_editPassword = Named(new QLineEdit(password), "m_editPassword");
  MakePasswordBox(*m_editPassword);
  m_editPassword->setAlignment(Qt::AlignCenter);

  m_btnOk = Named(new QPushButton(ConfigTexts::Ok(), this), "m_btnOk");
  m_btnCancel = Named(new QPushButton(ConfigTexts::Cancel(), this), "m_btnCancel");
  m_btnOk->setDefault(true);

  // Not in the focus chain: labels and one button after the form's own.
  m_staticDevice = Named(new QLabel(this), "m_staticDevice");
  m_staticDevice->setTextFormat(Qt::PlainText);
  m_staticTypedNote = Named(new QLabel(this), "m_staticTypedNote");
  m_staticTypedNote->setTextFormat(Qt::PlainText);
  m_staticTypedNote->setWordWrap(true);
  m_staticTypedNote->hide();
  m_btnDeviceValues = Named(new QPushButton(ConfigTexts::DeviceValues(), this), "m_btnDeviceValues");
  m_btnDeviceValues->setAutoDefault(false);
  m_btnDeviceValues->hide();

  auto* serverIpLabel = Label(ConfigTexts::ServerIpLabel(), server);
  m_editServerPort = Named(new QLineEdit(server), "m_editServerPort");
  m_editServerPort->setAlignment(Qt::AlignCenter);
  auto* serverPortLabel = Label(ConfigTexts::ServerPort(), server);

  ipLabel->setBuddy(m_ipAddress->Field(0));
  maskLabel->setBuddy(m_ipSubnetMask->Field(0));
  gatewayLabel->setBuddy(m_ipGateway->Field(0));
  serverIpLabel->setBuddy(m_ipServer->Field(0));
  serverPortLabel->setBuddy(m_editServerPort);
  // A screen reader names each box by its label, each field by its place.
  m_ipAddress->SetLabel(ConfigTexts::IpAddress());
  m_ipSubnetMask->SetLabel(ConfigTexts::SubnetMask());
  m_ipGateway->SetLabel(ConfigTexts::Gateway());
  m_ipServer->SetLabel(ConfigTexts::ServerIp());

  // Layouts: placement only, the focus chain stays as created above.
  auto* radios = new QHBoxLayout;
  radios->addWidget(m_radioDhcp);
  radios->addWidget(m_radioStatic);
  radios->addStretch(1);

  auto* networkGrid = new QGridLayout(network);
  networkGrid->addWidget(ipLabel, 0, 0);
  networkGrid->addWidget(m_ipAddress, 0, 1);
  networkGrid->addWidget(maskLabel, 1, 0);
  networkGrid->addWidget(m_ipSubnetMask, 1, 1);
  networkGrid->addWidget(gatewayLabel, 2, 0);
  networkGrid->addWidget(m_ipGateway, 2, 1);
  networkGrid->setColumnStretch(1, 1);

  auto* serverGrid = new QGridLayout(server);
  serverGrid->addWidget(serverIpLabel, 0, 0);
  serverGrid->addWidget(m_ipServer, 0, 1);
  serverGrid->addWidget(serverPortLabel, 1, 0);
  serverGrid->addWidget(m_editServerPort, 1, 1);
  serverGrid->setColumnStretch(1, 1);

  auto* passwordRow = new QHBoxLayout(password);
  passwordRow->addWidget(m_editPassword);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_btnOk);
  buttons->addWidget(m_btnCancel);
  buttons->addStretch(1);

  auto* typed = new QHBoxLayout;
  typed->addWidget(m_staticTypedNote, 1);
  typed->addWidget(m_btnDeviceValues);

  auto* main = new QVBoxLayout(this);
  main->addWidget(m_staticDevice);
  main->addLayout(typed);
  main->addLayout(radios);
  main->addWidget(network);
  main->addWidget(server);
  main->addWidget(password);
  main->addLayout(buttons);
  main->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_radioDhcp, &QRadioButton::toggled, this, &CDlgAutoSet::UpdateRadioTabStop);
  connect(m_radioDhcp, &QRadioButton::clicked, this, &CDlgAutoSet::OnBnClickedDhcp);
  connect(m_radioStatic, &QRadioButton::clicked, this, &CDlgAutoSet::OnBnClickedStatic);
  connect(m_btnOk, &QPushButton::clicked, this, &CDlgAutoSet::OnBnClickedOk);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_btnDeviceValues, &QPushButton::clicked, this, [this] {
    ShowForm(InitSetNetworkForm(m_device));
    m_staticTypedNote->hide();
    m_btnDeviceValues->hide();
  });
}

void CDlgAutoSet::OnInitDialog() {
  const SetNetworkForm form = InitSetNetworkForm(m_device);
  m_staticDevice->setText(
      ConfigTexts::DeviceLine().arg(VisibleWireText(m_device.macAddress.str()),
                                    QString::fromStdString(ModelText(m_device.model, m_device.modelSuffix)),
                                    VisibleWireText(m_device.ipAddress.str())));
  ShowForm(form);
  m_editPassword->clear();
}

void CDlgAutoSet::ShowForm(const SetNetworkForm& form) {
  m_ipAddress->setEnabled(false);
  m_ipSubnetMask->setEnabled(false);
  m_ipGateway->setEnabled(false);

  if (!form.m_bStatic) {
    m_radioDhcp->setChecked(true);
    OnBnClickedDhcp();
  } else {
    m_radioStatic->setChecked(true);
    OnBnClickedStatic();
  }
  UpdateRadioTabStop();

  m_ipAddress->SetAddress(form.ipAddress);
  m_ipSubnetMask->SetAddress(form.subnetMask);
  m_ipGateway->SetAddress(form.gateway);

  m_ipServer->setEnabled(form.serverBoxesEnabled);
  m_editServerPort->setEnabled(form.serverBoxesEnabled);
  m_ipServer->SetAddress(form.serverIp);
  m_editServerPort->setText(QString::fromStdString(form.serverPortText));
}

void CDlgAutoSet::StartFromTypedValues(const SetNetworkForm& typed, const QString& refusal) {
  SetNetworkForm form = typed;
  form.password.clear();
  // The model decides the server boxes, not what was typed.
  form.serverBoxesEnabled = InitSetNetworkForm(m_device).serverBoxesEnabled;
  ShowForm(form);
  m_staticTypedNote->setText(ConfigTexts::TypedValuesNote().arg(refusal));
  m_staticTypedNote->show();
  m_btnDeviceValues->show();
}

SetNetworkForm CDlgAutoSet::TypedValues() const {
  SetNetworkForm form = ReadForm();
  WipeSecret(form.password);
  return form;
}

void CDlgAutoSet::UpdateRadioTabStop() {
  // Only the checked button takes Tab, so Tab enters the pair on the current
  // choice and the next Tab leaves it; the other stays clickable.
  const bool dhcp = m_radioDhcp->isChecked();
  m_radioDhcp->setFocusPolicy(dhcp ? Qt::StrongFocus : Qt::ClickFocus);
  m_radioStatic->setFocusPolicy(dhcp ? Qt::ClickFocus : Qt::StrongFocus);
}

bool CDlgAutoSet::eventFilter(QObject* watched, QEvent* event) {
  const bool onRadio = watched == m_radioDhcp || watched == m_radioStatic;
  if (!onRadio || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) {
    return QDialog::eventFilter(watched, event);
  }
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Two choices: every arrow goes to the other one, checked by a click
      // so that it does exactly what the mouse does.
      QRadioButton* other = watched == m_radioDhcp ? m_radioStatic : m_radioDhcp;
      if (other->isEnabled()) {
        other->click();
        other->setFocus(Qt::OtherFocusReason);
      }
      return true;
    }
    default:
      return QDialog::eventFilter(watched, event);
  }
}

void CDlgAutoSet::OnBnClickedDhcp() {
  m_bStatic = false;
  m_ipAddress->setEnabled(false);
  m_ipGateway->setEnabled(false);
  m_ipSubnetMask->setEnabled(false);
}

void CDlgAutoSet::OnBnClickedStatic() {
  m_bStatic = true;
  m_ipAddress->setEnabled(true);
  m_ipGateway->setEnabled(true);
  m_ipSubnetMask->setEnabled(true);
}

void CDlgAutoSet::OnBnClickedOk() { OnOK(); }

SetNetworkForm CDlgAutoSet::ReadForm() const {
  SetNetworkForm form;
  form.m_bStatic = m_bStatic;
  form.addressBoxesEnabled = m_bStatic;
  form.ipAddress = m_ipAddress->GetAddress();
  form.subnetMask = m_ipSubnetMask->GetAddress();
  form.gateway = m_ipGateway->GetAddress();
  form.serverIp = m_ipServer->GetAddress();
  form.serverBoxesEnabled = m_editServerPort->isEnabled();
  form.serverPortText = m_editServerPort->text().toStdString();
  form.password = m_editPassword->text().toStdString();
  return form;
}

// The reasons why the values would leave the device unreachable, as one
// question's text; empty when there are none.
QString CDlgAutoSet::ReachabilityQuestion() const {
  // The list as it is now: it may have changed while the dialog was open.
  auto reasons =
      ReachabilityWarnings(m_request, m_device.macAddress.view(), m_host.AnnouncedDevices(), m_host.RequestCards());
  // Whatever the mode: two hosts answering for the device is worth a question.
  QString text;
  if (const auto conflict = m_host.SelectedDeviceConflict()) {
    text = MessageText(*conflict);
  }
  if (reasons.empty() && text.isEmpty()) return {};
  for (const Message& reason : reasons) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += MessageText(reason);
  }
  return text + QStringLiteral("\n\n") + ConfigTexts::SendAnyway();
}

bool CDlgAutoSet::SelectionNamesTheDevice() {
  // The request names its target only by the selected device's MAC; after
  // a rescan the selection no longer names this dialog's device.
  const std::string mac = m_host.SelectedDeviceMac();
  if (!mac.empty() && mac == m_device.macAddress.view()) return true;
  WipePassword();
  // The box belongs to the main window: this dialog goes away now.
  MessageBoxes::Warn(parentWidget(), ConfigTexts::DeviceChanged());
  reject();
  return false;
}

void CDlgAutoSet::WipePassword() { WipeSecret(m_request.password); }

void CDlgAutoSet::OnOK() {
  if (!SelectionNamesTheDevice()) return;

  SetNetworkForm form = ReadForm();
  m_request = CollectRequest(form);
  WipeSecret(form.password);
  if (!m_request.ok()) {
    WipePassword();
    MessageBoxes::Warn(this, MessageText(*m_request.error));
    return;
  }
  const QString question = ReachabilityQuestion();
  if (question.isEmpty()) {
    Send();
    return;
  }
  MessageBoxes::Ask(this, question, [this](bool yes) {
    if (yes) {
      Send();
    } else {
      WipePassword();
    }
  });
}

void CDlgAutoSet::Send() {
  // Checked again: answers handled while the question was open may have
  // started a rescan that emptied the selection.
  if (!SelectionNamesTheDevice()) return;
  m_host.DisableSetNetworkButton();
  m_host.SetStatusText(MessageId::ApplyStart);
  m_host.SendSetNetworkRequest(m_request);
  // The password has done its job; do not keep it in the dialog's memory.
  WipePassword();
  m_editPassword->clear();
  accept();
}

}  // namespace tarnwick
