#include "gui/app/CTarnwickDlg.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "core/scan/ScanController.h"
#include "gui/app/AppIcon.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/ScanControls.h"
#include "gui/app/ScanViewAdapter.h"
#include "gui/app/WatchControls.h"
#include "gui/app/WindowServices.h"
#include "gui/app/WindowSettings.h"
#include "gui/common/AccessibleNames.h"
#include "gui/common/MessageBoxes.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceListMenus.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/plan/HandoverTexts.h"
#include "gui/plan/PlanTexts.h"
#include "gui/site/SiteControls.h"
#include "gui/site/SiteSession.h"
#include "gui/site/SiteTexts.h"
#include "net/MessageText.h"

namespace tarnwick {

namespace {

// Dialog units of the window's font, as the dialog's template measures.
QSize DialogUnits(const QWidget& widget, int x, int y) {
  const QFontMetrics fm = widget.fontMetrics();
  return QSize(x * fm.averageCharWidth() / 4, y * fm.height() / 8);
}

}  // namespace

CTarnwickDlg::CTarnwickDlg(Parts parts, QWidget* parent) : QDialog(parent), m_transport(std::move(parts.transport)) {
  setObjectName(QStringLiteral("mainWindow"));
  CreateControls();

  if (parts.timer) {
    m_timer = std::move(parts.timer);
  } else {
    auto timer = std::make_unique<QtRefreshTimer>(*this, [this](int id) { OnTimer(id); });
    m_pQtTimer = timer.get();
    m_timer = std::move(timer);
  }
  m_debug = std::make_unique<LoggingDebugChannel>();
  m_clock = parts.clock ? std::move(parts.clock) : std::make_unique<SteadyClock>();
  // The browser is asked through the dialogs, made once the controller is.
  m_view = std::make_unique<ScanViewAdapter>([this](const std::string& url) { return m_dialogs->OpenWebPage(url); });
  m_controller =
      std::make_unique<ScanController>(ScanController::Services{*m_view, *m_timer, *m_clock, *m_debug, *m_transport});
  m_model = std::make_unique<DeviceTableModel>(m_controller->Table());
  m_controller->Table().SetObserver(m_model.get());
  m_shownRows = std::make_unique<DeviceFilterModel>();
  m_shownRows->setSourceModel(m_model.get());

  m_list = new DeviceListMenus(
      {*this, *m_listDevices, *m_editFilter, *m_staticShown, *m_btnSetNetwork, *m_menuSystem, *m_menuColumns},
      *m_controller, *m_model, *m_shownRows);
  m_scanControls =
      new ScanControls({*m_comboCards, *m_btnSetNetwork, *m_staticStatus, *m_staticScanState}, *m_controller, this);
  m_dialogs = new WindowDialogs(*this, *m_controller, *m_transport, *m_clock, *m_list, *m_scanControls,
                                std::move(parts.openWebPage));
  m_watchControls = new WatchControls({*m_btnKeepScanning, *m_listDevices, *m_model, *m_scanControls,
                                       [this] { m_list->ShowColumn(kColumnLastSeen, true); }},
                                      *m_controller, *m_timer, parts.watchIntervalMs, this);
  m_site = new SiteSession(this);
  m_model->SetSite(m_site, [this](const Message& error) {
    MessageBoxes::Warn(this, SiteTexts::CannotEdit(MessageText(error)));
  });
  m_dialogs->SetSite(m_site);
  // The core's use cases record into the open site file; the window
  // records nothing itself. What answered since the last record goes into
  // a file before it closes.
  connect(m_site, &SiteSession::siteClosing, this, [this] {
    m_controller->RecordSeen();
    m_controller->SetRecorder(nullptr);
  });
  connect(m_site, &SiteSession::siteChanged, this, [this] {
    m_controller->SetRecorder(m_site->IsOpen() && !m_site->ReadOnly() ? m_site->File() : nullptr);
  });
  ConnectView();

  OnInitDialog();
  m_siteControls = new SiteControls(
      {*this, *m_menuBar, *m_staticFound, *m_list, *m_model, [this] { return m_controller->ChangeRunning(); }}, *m_site,
      this);
  // A change starts as the Set Network dialog closes and ends with what the
  // controller shows of its end: the Site menu follows both.
  connect(m_dialogs, &WindowDialogs::setNetworkClosed, m_siteControls, &SiteControls::UpdateChangeRunning);
  connect(m_view.get(), &ScanViewAdapter::setNetworkEnabled, m_siteControls, &SiteControls::UpdateChangeRunning);
  connect(m_view.get(), &ScanViewAdapter::statusTextChanged, m_siteControls, &SiteControls::UpdateChangeRunning);
  connect(m_view.get(), &ScanViewAdapter::changeAnswered, m_siteControls, &SiteControls::UpdateChangeRunning);
  connect(m_view.get(), &ScanViewAdapter::scanStateChanged, m_siteControls, &SiteControls::UpdateChangeRunning);
  // The site file of the command line opens once the window is up, so
  // its boxes and the operator's question stand over the window.
  if (!parts.siteFile.isEmpty()) {
    QTimer::singleShot(0, this, [this, path = parts.siteFile] { OpenSite(path); });
  }
}

void CTarnwickDlg::ConnectView() {
  const ScanViewAdapter* view = m_view.get();
  connect(view, &ScanViewAdapter::statusTextChanged, m_scanControls, &ScanControls::SetStatusText);
  connect(view, &ScanViewAdapter::setNetworkEnabled, m_scanControls, &ScanControls::EnableSetNetwork);
  connect(view, &ScanViewAdapter::setNetworkEnabled, m_list, &DeviceListMenus::EnableSetNetwork);
  connect(view, &ScanViewAdapter::networkCardsRead, m_scanControls, &ScanControls::ShowNetworkCards);
  // Keep Scanning shows the scan's state while it is off, its own while on.
  connect(view, &ScanViewAdapter::scanStateChanged, m_watchControls, &WatchControls::ShowScanState);
  connect(view, &ScanViewAdapter::sortArrowChanged, &m_listDevices->Header(), &CTarnwickHeaderCtrl::SetSortArrow);
  connect(view, &ScanViewAdapter::lastRowKeptInView, m_listDevices, &CTarnwickListCtrl::MakeLastRowVisible);
  connect(view, &ScanViewAdapter::messageBoxRequested, m_dialogs, &WindowDialogs::ShowMessageBox);
  connect(view, &ScanViewAdapter::deviceInfoRequested, m_dialogs, &WindowDialogs::OpenDeviceInfo);
  connect(view, &ScanViewAdapter::changeAnswered, m_dialogs, &WindowDialogs::ChangeAnswered);
  connect(view, &ScanViewAdapter::changeConfirmed, m_dialogs, &WindowDialogs::ShowChangeConfirmed);
}

CTarnwickDlg::~CTarnwickDlg() {
  // Boxes and dialogs still open would report their closing to the
  // controller while it goes: they go first, unheard. A box inside another
  // dialog (a file dialog in the plan dialog) goes with that dialog, so
  // each is deleted only while it is still there.
  const QList<QDialog*> open = findChildren<QDialog*>();
  std::vector<QPointer<QDialog>> left;
  for (QDialog* child : open) {
    child->disconnect(this);
    child->disconnect(m_dialogs);
    left.emplace_back(child);
  }
  for (const QPointer<QDialog>& child : left) delete child.data();
  // The second close after Exit or Escape is harmless; it also empties the
  // list, so nothing is left to show when the model goes.
  OnDestroy();
  // What the controller still had to record went into the site file as
  // its sockets closed; it lets go of the file now, before the file goes
  // with the window's children.
  m_site->disconnect(this);
  m_controller->SetRecorder(nullptr);
  delete m_watchControls;
  m_watchControls = nullptr;
  // What is left of the scan's state goes to the scan controls.
  connect(m_view.get(), &ScanViewAdapter::scanStateChanged, m_scanControls, &ScanControls::ShowScanState);
  m_listDevices->setModel(nullptr);
  m_shownRows->setSourceModel(nullptr);
  m_controller->Table().SetObserver(nullptr);
}

// The controls, in the order of the dialog's template, and their layout.
void CTarnwickDlg::CreateControls() {
  setWindowTitle(texts::MainCaption());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  NameSizeGrip(*this);

  m_comboCards = new QComboBox(this);
  m_comboCards->setObjectName(QStringLiteral("cardChoice"));
  NameComboBox(*m_comboCards, texts::CardChoiceName());
  m_comboCards->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_comboCards->setMinimumContentsLength(8);
  m_comboCards->setToolTip(texts::CardChoiceTip());
  m_comboCards->addItem(texts::AllNetworkCards(), QString());
  m_btnScan = new QPushButton(texts::ScanButton(), this);
  m_btnScan->setObjectName(QStringLiteral("scanButton"));
  m_btnKeepScanning = new QPushButton(texts::KeepScanningButton(), this);
  m_btnKeepScanning->setObjectName(QStringLiteral("keepScanningButton"));
  m_btnExit = new QPushButton(texts::ExitButton(), this);
  m_btnExit->setObjectName(QStringLiteral("exitButton"));
  m_editFilter = new QLineEdit(this);
  m_editFilter->setObjectName(QStringLiteral("filterEdit"));
  m_editFilter->setPlaceholderText(texts::FilterPlaceholder());
  m_editFilter->setToolTip(texts::FilterTip());
  m_editFilter->setClearButtonEnabled(true);
  m_editFilter->installEventFilter(this);
  m_listDevices = new CTarnwickListCtrl(this);
  m_staticStatus = new QLabel(this);
  m_staticStatus->setObjectName(QStringLiteral("statusLabel"));
  m_staticStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_staticStatus->setTextFormat(Qt::PlainText);
  m_staticStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_staticStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_btnSetNetwork = new QPushButton(texts::SetNetworkButton(), this);
  m_btnSetNetwork->setObjectName(QStringLiteral("setNetworkButton"));
  // How many rows the filter shows, and where the scan stands. The status
  // line keeps its own texts.
  m_staticShown = new QLabel(this);
  m_staticShown->setObjectName(QStringLiteral("shownLabel"));
  m_staticScanState = new QLabel(this);
  m_staticScanState->setObjectName(QStringLiteral("scanStateLabel"));
  // With a site file open: how many of its panels answered.
  m_staticFound = new QLabel(this);
  for (QLabel* label : {m_staticShown, m_staticScanState, m_staticFound}) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->hide();
  }
  // A narrow window cuts the state's sentence rather than widen for it;
  // the short count stays whole.
  m_staticScanState->setMinimumWidth(1);

  // Names for screen readers where no caption or label gives one (the card
  // choice has its own, above); the two labels are read by their text, and
  // Qt announces it as it changes.
  m_editFilter->setAccessibleName(texts::FilterName());
  for (QToolButton* clear : m_editFilter->findChildren<QToolButton*>()) {
    clear->setAccessibleName(texts::ClearFilterName());
  }
  m_listDevices->setAccessibleName(texts::DeviceListName());
  m_listDevices->setAccessibleDescription(texts::DeviceListDescription());
  m_staticStatus->setAccessibleDescription(texts::StatusLineDescription());
  m_staticScanState->setAccessibleDescription(texts::ScanStateDescription());

  // Enter must never press a button: no button is a default button.
  const QSize buttonSize = DialogUnits(*this, 50, 14);
  for (QPushButton* button : {m_btnScan, m_btnKeepScanning, m_btnExit, m_btnSetNetwork}) {
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumSize(buttonSize);
  }

  // The card choice sits right above the buttons, so the row of buttons
  // and the status line keep their width at any scale.
  // The shown count and the scan's state sit above the status line, left
  // of the card choice, so the status line keeps its whole width.
  auto* stateRow = new QHBoxLayout;
  stateRow->addWidget(m_staticFound);
  stateRow->addWidget(m_staticShown);
  stateRow->addWidget(m_staticScanState);
  stateRow->addStretch(1);
  auto* bottom = new QGridLayout;
  bottom->addLayout(stateRow, 0, 0);
  // Keep Scanning stands right above Scan, which it repeats; a fourth
  // button in the row would not fit a small screen at a large font.
  bottom->addWidget(m_btnKeepScanning, 0, 1);
  bottom->addWidget(m_comboCards, 0, 2, 1, 2);
  bottom->addWidget(m_staticStatus, 1, 0);
  bottom->addWidget(m_btnScan, 1, 1);
  bottom->addWidget(m_btnSetNetwork, 1, 2);
  bottom->addWidget(m_btnExit, 1, 3);
  bottom->setColumnStretch(0, 1);
  auto* layout = new QVBoxLayout(this);
  // The Site menu stands above everything else, as a menu bar does.
  m_menuBar = new QMenuBar(this);
  m_menuBar->setObjectName(QStringLiteral("menuBar"));
  layout->setMenuBar(m_menuBar);
  layout->addWidget(m_editFilter);
  layout->addWidget(m_listDevices, 1);
  layout->addLayout(bottom);

  setTabOrder(m_comboCards, m_btnScan);
  setTabOrder(m_btnScan, m_btnKeepScanning);
  setTabOrder(m_btnKeepScanning, m_btnExit);
  setTabOrder(m_btnExit, m_editFilter);
  setTabOrder(m_editFilter, m_listDevices);
  setTabOrder(m_listDevices, m_btnSetNetwork);

  resize(DialogUnits(*this, 387, 215));

  m_menuSystem = new QMenu(this);
  m_menuSystem->setObjectName(QStringLiteral("systemMenu"));
  m_menuColumns = new QMenu(this);
  m_menuColumns->setObjectName(QStringLiteral("columnMenu"));

  connect(m_btnScan, &QPushButton::clicked, this, [this] { m_controller->OnBnClickedScan(); });
  connect(m_btnSetNetwork, &QPushButton::clicked, this, [this] { OnBnClickedSetNetwork(); });
  connect(m_btnExit, &QPushButton::clicked, this, &CTarnwickDlg::OnOK);
}

void CTarnwickDlg::OnInitDialog() {
  m_list->CreateMenus({[this] { OnBnClickedSetNetwork(); }, [this] { ShowSelectedDetails(); },
                       [this] { OnAssignAddresses(); },
                       [this] { m_siteControls->ShowHistory(m_list->SelectedSiteMac()); }});
  // The window's own items in its context menu, after the row's actions.
  m_menuSystem->addSeparator();
  QAction* save = m_menuSystem->addAction(texts::SaveListAs());
  save->setObjectName(QStringLiteral("saveListAction"));
  save->setShortcut(QKeySequence::Save);
  save->setShortcutContext(Qt::WindowShortcut);
  connect(save, &QAction::triggered, this, &CTarnwickDlg::SaveListAs);
  addAction(save);
  QAction* savePlan = m_menuSystem->addAction(texts::SaveAsPlan());
  savePlan->setObjectName(QStringLiteral("savePlanAction"));
  connect(savePlan, &QAction::triggered, this, &CTarnwickDlg::SaveAsPlan);
  QAction* handover = m_menuSystem->addAction(HandoverTexts::MenuItem());
  handover->setObjectName(QStringLiteral("saveHandoverAction"));
  connect(handover, &QAction::triggered, this, &CTarnwickDlg::SaveHandoverReport);
  QAction* plan = m_menuSystem->addAction(PlanTexts::MenuItem());
  plan->setObjectName(QStringLiteral("applyPlanAction"));
  plan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  plan->setShortcutContext(Qt::WindowShortcut);
  connect(plan, &QAction::triggered, this, &CTarnwickDlg::OnApplyPlan);
  addAction(plan);
  // The about box's item; on Windows it would go into the system menu, here
  // it is the window's context menu, and F1 opens it too.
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
  FitFirstSize(m_list->InitDeviceColumns());
  RestoreWindowSettings(*this, m_listDevices->Header(), *m_controller);
  m_controller->OpenSockets();
  m_controller->OnScan();
  m_btnSetNetwork->setEnabled(false);
  m_btnScan->setFocus();
}

void CTarnwickDlg::FitFirstSize(int total) {
  // Wide enough at first for every column beside a vertical scroll bar,
  // but never larger than the screen: there the list scrolls sideways.
  const QMargins margins = layout()->contentsMargins();
  const int needed = total + 2 * m_listDevices->frameWidth() + m_listDevices->verticalScrollBar()->sizeHint().width() +
                     margins.left() + margins.right();
  QSize first(std::max(width(), needed), height());
  if (const QScreen* screen = this->screen()) {
    // Room for the window manager's frame and title bar around the window.
    const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize room = screen->availableGeometry().size() - QSize(frame / 2, frame * 3 / 2);
    first = FirstWindowSize(size(), needed, room).expandedTo(minimumSizeHint());
  }
  resize(first);
}

int CTarnwickDlg::OnInstanceProbe() const { return WM_INSTANCE_PROBE; }

void CTarnwickDlg::OnSysCommand(int id) {
  if (id == kCommandAbout) m_dialogs->OpenAbout();
}

void CTarnwickDlg::OnOK() {
  m_controller->CloseSockets();
  accept();
}

void CTarnwickDlg::OnDestroy() {
  // An ended window that still exists must not go on refreshing: each tick
  // would send on the closed socket and report the failure in a box.
  if (m_watchControls != nullptr) m_watchControls->Shutdown();
  m_timer->Stop(SCAN_TIMER_ID);
  m_controller->CloseSockets();
}

void CTarnwickDlg::SaveSettings() const { SaveWindowSettings(*this, m_listDevices->Header(), *m_controller); }

void CTarnwickDlg::done(int result) {
  SaveSettings();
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
  m_list->ShowRowMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

bool CTarnwickDlg::eventFilter(QObject* watched, QEvent* event) {
  if (m_list != nullptr && m_list->FilterEscaped(watched, event)) return true;
  return QDialog::eventFilter(watched, event);
}

// --- The operator's commands, done by the window's parts ----------------------------

void CTarnwickDlg::OnBnClickedSetNetwork() {
  // Nothing opens without a selected row.
  if (!m_dialogs->OpenSetNetwork()) m_btnSetNetwork->setEnabled(false);
}

void CTarnwickDlg::OnApplyPlan() { m_dialogs->OnApplyPlan(); }

void CTarnwickDlg::OpenPlan(const QString& path) { m_dialogs->OpenPlan(path); }

void CTarnwickDlg::OnAssignAddresses() { m_dialogs->OpenAssignAddresses(); }

void CTarnwickDlg::SaveListAs() { m_dialogs->SaveListAs(); }
void CTarnwickDlg::SaveAsPlan() { m_dialogs->SaveAsPlan(); }
void CTarnwickDlg::SaveHandoverReport() { m_dialogs->SaveHandoverReport(); }
bool CTarnwickDlg::ExportPlan(const QString& path) { return m_dialogs->ExportPlan(path); }

bool CTarnwickDlg::ExportList(const QString& path, ListFormat format) { return m_dialogs->ExportList(path, format); }

QString CTarnwickDlg::ListDocument(ListFormat format, const QDateTime& date) const {
  return m_dialogs->ListDocument(format, date);
}

void CTarnwickDlg::ShowSelectedDetails() { m_dialogs->ShowSelectedDetails(); }

void CTarnwickDlg::CopyMacAddress() { m_list->CopyMacAddress(); }

void CTarnwickDlg::CopyIpAddress() { m_list->CopyIpAddress(); }

void CTarnwickDlg::CopyRow() { m_list->CopyRow(); }

void CTarnwickDlg::OpenSelectedWebPage() { m_list->OpenSelectedWebPage(); }

void CTarnwickDlg::ShowColumn(int column, bool shown) { m_list->ShowColumn(column, shown); }

int CTarnwickDlg::ShownRowCount() const { return m_list->ShownRowCount(); }

SiteControls& CTarnwickDlg::Site() const { return *m_siteControls; }

SiteSession& CTarnwickDlg::OpenedSite() const { return *m_site; }

bool CTarnwickDlg::OpenSite(const QString& path) { return m_siteControls->OpenSite(path); }

QMenuBar& CTarnwickDlg::MenuBar() const { return *m_menuBar; }

// --- Parts and controls ------------------------------------------------------------

QComboBox& CTarnwickDlg::CardChoice() const { return *m_comboCards; }

QLineEdit& CTarnwickDlg::Filter() const { return *m_editFilter; }

QMenu& CTarnwickDlg::ContextMenu() const { return *m_menuSystem; }

QMenu& CTarnwickDlg::ColumnMenu() const { return *m_menuColumns; }

ScanController& CTarnwickDlg::Controller() const { return *m_controller; }

ScanViewAdapter& CTarnwickDlg::View() const { return *m_view; }

ITransport& CTarnwickDlg::Transport() const { return *m_transport; }

CTarnwickListCtrl& CTarnwickDlg::DeviceList() const { return *m_listDevices; }

DeviceFilterModel& CTarnwickDlg::Model() const { return *m_shownRows; }

DeviceTableModel& CTarnwickDlg::DeviceModel() const { return *m_model; }

bool CTarnwickDlg::IsRefreshTimerActive() const { return m_pQtTimer != nullptr && m_pQtTimer->IsActive(SCAN_TIMER_ID); }

void CTarnwickDlg::OnTimer(int id) {
  if (id == WATCH_TIMER_ID) {
    m_watchControls->OnTimer(id);
  } else {
    m_controller->OnTimer(id);
  }
}

WatchControls& CTarnwickDlg::Watching() const { return *m_watchControls; }

}  // namespace tarnwick
