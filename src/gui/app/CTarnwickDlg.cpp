#include "gui/app/CTarnwickDlg.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/scan/ScanController.h"
#include "gui/app/AppIcon.h"
#include "gui/app/CAboutDlg.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowServices.h"
#include "gui/app/WindowSettings.h"
#include "gui/common/MessageBoxes.h"
#include "gui/config/CDlgAutoSet.h"
#include "gui/config/CDlgDeviceInfo.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/PlanTexts.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// The widest texts a column is expected to show: five-digit row numbers,
// every model name with the longest suffix, full addresses.
std::vector<std::string> WidestCellTexts(int column) {
  switch (column) {
    case kColumnNo:
      return {RowNumberText(99998)};
    case kColumnMac:
      return {"DD:DD:DD:DD:DD:DD", "WW:WW:WW:WW:WW:WW"};
    case kColumnIp:
    case kColumnServerIp:
      return {"255.255.255.255"};
    case kColumnIpType:
      return {IpTypeText(0), IpTypeText(1)};
    case kColumnModel: {
      std::vector<std::string> names;
      for (std::uint16_t model = 0; model <= 8; ++model) names.push_back(ModelText(model, 65535));
      return names;
    }
    default:
      return {};
  }
}

// Dialog units of the window's font, as the dialog's template measures.
QSize DialogUnits(const QWidget& widget, int x, int y) {
  const QFontMetrics fm = widget.fontMetrics();
  return QSize(x * fm.averageCharWidth() / 4, y * fm.height() / 8);
}

}  // namespace

CTarnwickDlg::CTarnwickDlg(Parts parts, QWidget* parent)
    : QDialog(parent), m_transport(std::move(parts.transport)), m_openWebPage(std::move(parts.openWebPage)) {
  setObjectName(QStringLiteral("mainWindow"));
  CreateControls();

  m_timer = std::make_unique<QtRefreshTimer>(*this, [this](int id) { m_controller->OnTimer(id); });
  m_debug = std::make_unique<LoggingDebugChannel>();
  m_clock = std::make_unique<SteadyClock>();
  m_controller = std::make_unique<ScanController>(
      ScanController::Services{*this, *m_timer, *m_clock, *m_debug, *m_transport});
  m_model = std::make_unique<DeviceTableModel>(m_controller->Table());
  m_model->SetOutsideText([this](int row) { return m_controller->RowOutsideText(row); });
  m_controller->Table().SetObserver(m_model.get());

  OnInitDialog();
}

CTarnwickDlg::~CTarnwickDlg() {
  // Boxes and dialogs still open would report their closing to the
  // controller while it goes: they go first, unheard.
  for (QDialog* child : findChildren<QDialog*>()) {
    child->disconnect(this);
    delete child;
  }
  // The second close after Exit or Escape is harmless; it also empties the
  // list, so nothing is left to show when the model goes.
  OnDestroy();
  m_listDevices->setModel(nullptr);
  m_controller->Table().SetObserver(nullptr);
}

void CTarnwickDlg::CreateControls() {
  setWindowTitle(texts::MainCaption());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  m_comboCards = new QComboBox(this);
  m_comboCards->setObjectName(QStringLiteral("cardChoice"));
  m_comboCards->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_comboCards->setMinimumContentsLength(8);
  m_comboCards->setToolTip(texts::CardChoiceTip());
  m_comboCards->addItem(texts::AllNetworkCards(), QString());
  m_btnScan = new QPushButton(texts::ScanButton(), this);
  m_btnScan->setObjectName(QStringLiteral("scanButton"));
  m_btnExit = new QPushButton(texts::ExitButton(), this);
  m_btnExit->setObjectName(QStringLiteral("exitButton"));
  m_listDevices = new CTarnwickListCtrl(this);
  m_staticStatus = new QLabel(this);
  m_staticStatus->setObjectName(QStringLiteral("statusLabel"));
  m_staticStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_staticStatus->setTextFormat(Qt::PlainText);
  m_staticStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_staticStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_btnSetNetwork = new QPushButton(texts::SetNetworkButton(), this);
  m_btnSetNetwork->setObjectName(QStringLiteral("setNetworkButton"));

  // Enter must never press a button: no button is a default button.
  const QSize buttonSize = DialogUnits(*this, 50, 14);
  for (QPushButton* button : {m_btnScan, m_btnExit, m_btnSetNetwork}) {
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumSize(buttonSize);
  }

  // The card choice sits right above the buttons it goes with, so the
  // row of buttons and the status line keep their width at any scale.
  auto* bottom = new QGridLayout;
  bottom->addWidget(m_comboCards, 0, 1, 1, 3);
  bottom->addWidget(m_staticStatus, 1, 0);
  bottom->addWidget(m_btnScan, 1, 1);
  bottom->addWidget(m_btnSetNetwork, 1, 2);
  bottom->addWidget(m_btnExit, 1, 3);
  bottom->setColumnStretch(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_listDevices, 1);
  layout->addLayout(bottom);

  setTabOrder(m_comboCards, m_btnScan);
  setTabOrder(m_btnScan, m_btnExit);
  setTabOrder(m_btnExit, m_listDevices);
  setTabOrder(m_listDevices, m_btnSetNetwork);

  resize(DialogUnits(*this, 387, 215));

  m_menuSystem = new QMenu(this);
  m_menuSystem->setObjectName(QStringLiteral("systemMenu"));

  connect(m_comboCards, &QComboBox::activated, this, &CTarnwickDlg::OnCardChosen);
  connect(m_btnScan, &QPushButton::clicked, this, [this] { m_controller->OnBnClickedScan(); });
  connect(m_btnSetNetwork, &QPushButton::clicked, this, [this] { OnBnClickedSetNetwork(); });
  connect(m_btnExit, &QPushButton::clicked, this, &CTarnwickDlg::OnOK);
  connect(m_listDevices, &CTarnwickListCtrl::rowSelectionChanged, this,
          [this](int row) { m_controller->OnItemChangedDeviceList(row); });
  connect(m_listDevices, &CTarnwickListCtrl::rowClicked, this,
          [this](int row) { m_controller->OnClickDeviceList(row); });
  connect(m_listDevices, &CTarnwickListCtrl::rowDoubleClicked, this,
          [this](int row) { m_controller->OnDblClickDeviceList(row); });
  connect(&m_listDevices->Header(), &QHeaderView::sectionClicked, this,
          [this](int section) { m_controller->OnColumnClickDeviceList(section); });
}

void CTarnwickDlg::OnInitDialog() {
  // The about box's item; on Windows it would go into the system menu, here
  // it is the window's context menu, and F1 opens it too.
  QAction* plan = m_menuSystem->addAction(PlanTexts::MenuItem());
  plan->setObjectName(QStringLiteral("applyPlanAction"));
  plan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  plan->setShortcutContext(Qt::WindowShortcut);
  connect(plan, &QAction::triggered, this, &CTarnwickDlg::OnApplyPlan);
  addAction(plan);
  const QString item = texts::AboutMenuItem();
  if (!item.isEmpty()) {
    m_menuSystem->addSeparator();
    QAction* about = m_menuSystem->addAction(item);
    about->setObjectName(QStringLiteral("aboutAction"));
    about->setShortcut(QKeySequence(Qt::Key_F1));
    about->setShortcutContext(Qt::WindowShortcut);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(kCommandAbout); });
    addAction(about);
  }
  setWindowIcon(AppIcon());
  InitDeviceColumns();
  m_controller->OpenSockets();
  m_controller->OnScan();
  m_btnSetNetwork->setEnabled(false);
  m_btnScan->setFocus();
}

// The described widths were chosen for a small bitmap font; with the
// desktop's font a full MAC or address would be cut off. A column is
// therefore never narrower than its widest usual text needs.
int CTarnwickDlg::FittedColumnWidth(int column) const {
  const QFontMetrics metrics(m_listDevices->font());
  int widest = 0;
  for (const std::string& text : WidestCellTexts(column)) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)));
  }
  const int padding = 2 * (m_listDevices->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_listDevices) + 1) + 8;
  return std::max(texts::ColumnWidth(column), widest + padding);
}

void CTarnwickDlg::InitDeviceColumns() {
  m_listDevices->setModel(m_model.get());
  int total = 0;
  for (int column = 0; column < kColumnCount; ++column) {
    const int width = FittedColumnWidth(column);
    m_listDevices->horizontalHeader()->resizeSection(column, width);
    total += width;
  }
  // Wide enough at first for every column beside a vertical scroll bar,
  // but never larger than the screen: there the list scrolls sideways.
  const QMargins margins = layout()->contentsMargins();
  const int needed = total + 2 * m_listDevices->frameWidth() +
                     m_listDevices->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right();
  QSize first(std::max(width(), needed), height());
  if (const QScreen* screen = this->screen()) {
    // Room for the window manager's frame and title bar around the window.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room = screen->availableGeometry().size() - QSize(frame / 2, frame * 3 / 2);
    first = first.boundedTo(room).expandedTo(minimumSizeHint());
  }
  resize(first);
}

int CTarnwickDlg::OnInstanceProbe() const { return WM_INSTANCE_PROBE; }

void CTarnwickDlg::OnSysCommand(int id) {
  if (id == kCommandAbout) {
    auto* about = new CAboutDlg(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
  }
}

void CTarnwickDlg::OnOK() {
  m_controller->CloseSockets();
  accept();
}

void CTarnwickDlg::OnBnClickedSetNetwork() {
  // Nothing opens without a selected row. The dialog works on a copy of the
  // row's record: a rescan while it is open empties the table, not the form.
  const int row = m_controller->Table().FindRow(m_controller->SelectedDeviceMac());
  if (row < 0) {
    m_btnSetNetwork->setEnabled(false);
    return;
  }
  auto* dialog = new CDlgAutoSet(m_controller->Table().Row(row), *m_controller, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

void CTarnwickDlg::OnApplyPlan() {
  auto* files = new QFileDialog(this, PlanTexts::OpenCaption(), QString(), PlanTexts::CsvFilter());
  files->setObjectName(QStringLiteral("planFileDialog"));
  files->setAcceptMode(QFileDialog::AcceptOpen);
  files->setFileMode(QFileDialog::ExistingFile);
  files->setAttribute(Qt::WA_DeleteOnClose);
  connect(files, &QFileDialog::fileSelected, this, &CTarnwickDlg::OpenPlan);
  files->open();
}

void CTarnwickDlg::OpenPlan(const QString& path) {
  auto* dialog = new CDlgApplyPlan(path, *m_controller, *m_transport, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  if (dialog->Runner() != nullptr) {
    // The plan's run changed devices, or its scan took the answers: the
    // list is made anew.
    connect(dialog, &QDialog::finished, this, [this] { m_controller->OnScan(); });
  }
  dialog->open();
}

void CTarnwickDlg::OnDestroy() {
  // An ended window that still exists must not go on refreshing: each tick
  // would send on the closed socket and report the failure in a box.
  m_timer->Stop(SCAN_TIMER_ID);
  m_controller->CloseSockets();
}

void CTarnwickDlg::done(int result) {
  QDialog::done(result);
  // Whichever way the dialog ends (Exit, Escape, close box), its refresh
  // timer stops and its sockets go.
  OnDestroy();
}

void CTarnwickDlg::keyPressEvent(QKeyEvent* event) {
  // Enter reaches the focused control as an ordinary key and goes no
  // further: it never presses a button and never ends the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CTarnwickDlg::contextMenuEvent(QContextMenuEvent* event) {
  if (m_menuSystem->actions().isEmpty()) {
    QDialog::contextMenuEvent(event);
    return;
  }
  m_menuSystem->popup(event->globalPos());
}

void CTarnwickDlg::OnCardChosen(int index) {
  // The operator's choice: requests go by it from the next send on, and
  // the next start begins with it.
  const QString name = m_comboCards->itemData(index).toString();
  std::vector<std::string> names;
  if (!name.isEmpty()) names.push_back(name.toStdString());
  m_controller->ChooseCards(names);
  OpenWindowSettings()->setValue(QLatin1String(kSettingNetworkCard), name);
}

// --- Network cards -------------------------------------------------------------

void CTarnwickDlg::ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) {
  if (!byCards) {
    m_comboCards->setEnabled(false);
    m_comboCards->setToolTip(texts::FixedDestinationTip());
    return;
  }
  // One item a card, its addresses together: "eth0 — 10.0.0.5/24".
  std::vector<std::pair<QString, QString>> items;  // name, label
  for (const NetworkCard& card : cards) {
    const QString name = QString::fromStdString(card.name);
    const QString address = QString::fromStdString(card.AddressText());
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
    if (it == items.end()) {
      items.emplace_back(name, name + QStringLiteral(" \u2014 ") + address);
    } else {
      it->second += QStringLiteral(", ") + address;
    }
  }
  // The choice stays when its card is still there; a card remembered from
  // an earlier run is chosen again when it is back. Otherwise all cards.
  QString wanted = m_comboCards->currentData().toString();
  if (m_comboCards->count() <= 1) {
    wanted = OpenWindowSettings()->value(QLatin1String(kSettingNetworkCard)).toString();
  }
  const QSignalBlocker blocker(m_comboCards);
  m_comboCards->clear();
  m_comboCards->addItem(texts::AllNetworkCards(), QString());
  for (const auto& [name, label] : items) m_comboCards->addItem(label, name);
  const int found = wanted.isEmpty() ? 0 : m_comboCards->findData(wanted);
  m_comboCards->setCurrentIndex(std::max(found, 0));
  std::vector<std::string> names;
  if (found > 0) names.push_back(wanted.toStdString());
  m_controller->ChooseCards(names);
}

QComboBox& CTarnwickDlg::CardChoice() const { return *m_comboCards; }

ScanController& CTarnwickDlg::Controller() const { return *m_controller; }

ITransport& CTarnwickDlg::Transport() const { return *m_transport; }

CTarnwickListCtrl& CTarnwickDlg::DeviceList() const { return *m_listDevices; }

DeviceTableModel& CTarnwickDlg::Model() const { return *m_model; }

bool CTarnwickDlg::IsRefreshTimerActive() const { return m_timer->IsActive(SCAN_TIMER_ID); }

// --- The controller's view ---------------------------------------------------

void CTarnwickDlg::SetStatusText(const std::string& text) { m_staticStatus->setText(TranslateCoreText(text)); }

void CTarnwickDlg::EnableSetNetwork(bool enabled) { m_btnSetNetwork->setEnabled(enabled); }

void CTarnwickDlg::SetSortArrow(int column, bool ascending) {
  m_listDevices->Header().SetSortArrow(column, ascending);
}

void CTarnwickDlg::KeepLastRowInView() { m_listDevices->MakeLastRowVisible(); }

void CTarnwickDlg::ShowMessageBox(const std::string& text) {
  MessageBoxes::Warn(this, TranslateCoreText(text), [this] { m_controller->OnMessageBoxClosed(); });
}

void CTarnwickDlg::OpenDeviceInfo(const DevicePacket& packet) {
  auto* dialog = new CDlgDeviceInfo(
      [this](const QString& text) { m_controller->SetStatusText(ToWireText(text)); }, this);
  dialog->SetPacket(packet);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::finished, this,
          [this](int result) { m_controller->OnDeviceInfoClosed(result == QDialog::Accepted); });
  dialog->open();
}

bool CTarnwickDlg::OpenWebPage(const std::string& url) {
  if (m_openWebPage) return m_openWebPage(url);
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace tarnwick
