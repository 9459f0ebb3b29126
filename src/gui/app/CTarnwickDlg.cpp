#include "gui/app/CTarnwickDlg.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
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
#include "net/DeviceRecords.h"
#include "gui/plan/CDlgApplyPlan.h"
#include "gui/plan/PlanTexts.h"
#include "net/WireText.h"
#include "tarnwick/Version.h"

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
    case kColumnSubnetMask:
    case kColumnGateway:
      return {"255.255.255.255"};
    case kColumnServerPort:
    case kColumnWebPort:
      return {"65535"};
    case kColumnInterface:
      return {"enp0s31f6"};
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
  m_model->SetOutsideText([this](int row) {
    const auto outside = m_controller->RowOutsideMessage(row);
    return outside ? MessageText(*outside) : QString();
  });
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
  m_editFilter = new QLineEdit(this);
  m_editFilter->setObjectName(QStringLiteral("filterEdit"));
  m_editFilter->setPlaceholderText(texts::FilterPlaceholder());
  m_editFilter->setToolTip(texts::FilterTip());
  m_editFilter->setClearButtonEnabled(true);
  m_editFilter->installEventFilter(this);
  m_listDevices = new CTarnwickListCtrl(this);
  m_listDevices->setContextMenuPolicy(Qt::CustomContextMenu);
  m_listDevices->Header().setContextMenuPolicy(Qt::CustomContextMenu);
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
  for (QLabel* label : {m_staticShown, m_staticScanState}) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->hide();
  }
  // A narrow window cuts the state's sentence rather than widen for it;
  // the short count stays whole.
  m_staticScanState->setMinimumWidth(1);

  // Enter must never press a button: no button is a default button.
  const QSize buttonSize = DialogUnits(*this, 50, 14);
  for (QPushButton* button : {m_btnScan, m_btnExit, m_btnSetNetwork}) {
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setMinimumSize(buttonSize);
  }

  // The card choice sits right above the buttons it goes with, so the
  // row of buttons and the status line keep their width at any scale.
  // The shown count and the scan's state sit above the status line, left
  // of the card choice, so the status line keeps its whole width.
  auto* stateRow = new QHBoxLayout;
  stateRow->addWidget(m_staticShown);
  stateRow->addWidget(m_staticScanState);
  stateRow->addStretch(1);
  auto* bottom = new QGridLayout;
  bottom->addLayout(stateRow, 0, 0);
  bottom->addWidget(m_comboCards, 0, 1, 1, 3);
  bottom->addWidget(m_staticStatus, 1, 0);
  bottom->addWidget(m_btnScan, 1, 1);
  bottom->addWidget(m_btnSetNetwork, 1, 2);
  bottom->addWidget(m_btnExit, 1, 3);
  bottom->setColumnStretch(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editFilter);
  layout->addWidget(m_listDevices, 1);
  layout->addLayout(bottom);

  setTabOrder(m_comboCards, m_btnScan);
  setTabOrder(m_btnScan, m_btnExit);
  setTabOrder(m_btnExit, m_editFilter);
  setTabOrder(m_editFilter, m_listDevices);
  setTabOrder(m_listDevices, m_btnSetNetwork);

  resize(DialogUnits(*this, 387, 215));

  m_menuSystem = new QMenu(this);
  m_menuSystem->setObjectName(QStringLiteral("systemMenu"));
  m_menuColumns = new QMenu(this);
  m_menuColumns->setObjectName(QStringLiteral("columnMenu"));

  connect(m_comboCards, &QComboBox::activated, this, &CTarnwickDlg::OnCardChosen);
  connect(m_btnScan, &QPushButton::clicked, this, [this] { m_controller->OnBnClickedScan(); });
  connect(m_btnSetNetwork, &QPushButton::clicked, this, [this] { OnBnClickedSetNetwork(); });
  connect(m_btnExit, &QPushButton::clicked, this, &CTarnwickDlg::OnOK);
  connect(m_listDevices, &CTarnwickListCtrl::rowSelectionChanged, this, [this](int row) {
    m_controller->OnItemChangedDeviceList(row);
    UpdateRowActions();
  });
  connect(m_listDevices, &CTarnwickListCtrl::rowClicked, this,
          [this](int row) { m_controller->OnClickDeviceList(row); });
  connect(m_listDevices, &CTarnwickListCtrl::rowDoubleClicked, this,
          [this](int row) { m_controller->OnDblClickDeviceList(row); });
  connect(&m_listDevices->Header(), &QHeaderView::sectionClicked, this,
          [this](int section) { m_controller->OnColumnClickDeviceList(section); });
  connect(m_listDevices, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowContextMenu(m_listDevices->viewport()->mapToGlobal(pos)); });
  connect(&m_listDevices->Header(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowColumnMenu(m_listDevices->Header().mapToGlobal(pos)); });
  connect(m_editFilter, &QLineEdit::textChanged, this, &CTarnwickDlg::OnFilterChanged);
}

void CTarnwickDlg::CreateMenus() {
  // The selected row's actions, in the window's context menu before the
  // about item.
  const auto add = [this](const QString& text, const char* name, auto slot) {
    QAction* action = m_menuSystem->addAction(text);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    m_rowActions.push_back(action);
    return action;
  };
  add(texts::CopyMac(), "copyMacAction", &CTarnwickDlg::CopyMacAddress);
  add(texts::CopyIp(), "copyIpAction", &CTarnwickDlg::CopyIpAddress);
  QAction* copyRow = add(texts::CopyRow(), "copyRowAction", &CTarnwickDlg::CopyRow);
  // Ctrl+C copies the selected row while the list has the focus; in the
  // filter box it copies text as usual.
  copyRow->setShortcut(QKeySequence::Copy);
  copyRow->setShortcutContext(Qt::WidgetShortcut);
  m_listDevices->addAction(copyRow);
  m_menuSystem->addSeparator();
  add(texts::OpenWebPage(), "openWebPageAction", &CTarnwickDlg::OpenSelectedWebPage);
  m_actionSetNetwork = add(texts::SetNetworkItem(), "setNetworkAction", &CTarnwickDlg::OnBnClickedSetNetwork);
  add(texts::DeviceDetails(), "detailsAction", &CTarnwickDlg::ShowSelectedDetails);
  UpdateRowActions();
  m_menuSystem->addSeparator();
  QAction* save = m_menuSystem->addAction(texts::SaveListAs());
  save->setObjectName(QStringLiteral("saveListAction"));
  save->setShortcut(QKeySequence::Save);
  save->setShortcutContext(Qt::WindowShortcut);
  connect(save, &QAction::triggered, this, &CTarnwickDlg::SaveListAs);
  addAction(save);

  // Ctrl+F goes to the filter from anywhere in the window.
  auto* find = new QAction(this);
  find->setObjectName(QStringLiteral("findAction"));
  find->setShortcut(QKeySequence::Find);
  find->setShortcutContext(Qt::WindowShortcut);
  connect(find, &QAction::triggered, this, [this] {
    m_editFilter->setFocus(Qt::ShortcutFocusReason);
    m_editFilter->selectAll();
  });
  addAction(find);

  // The header's menu: which columns the list shows, and how addresses sort.
  for (int column = 0; column < kColumnCount; ++column) {
    QAction* action = m_menuColumns->addAction(texts::ColumnTitle(column));
    action->setObjectName(QStringLiteral("showColumn%1").arg(column));
    action->setCheckable(true);
    action->setChecked(column < kDefaultColumnCount);
    // The MAC address names the device: it is always shown.
    action->setEnabled(column != kColumnMac);
    connect(action, &QAction::toggled, this, [this, column](bool shown) { ShowColumn(column, shown); });
  }
  m_menuColumns->addSeparator();
  QAction* defaults = m_menuColumns->addAction(texts::DefaultColumns());
  defaults->setObjectName(QStringLiteral("defaultColumnsAction"));
  connect(defaults, &QAction::triggered, this, [this] {
    for (int column = 0; column < kColumnCount; ++column) ShowColumn(column, column < kDefaultColumnCount);
  });
  m_actionNumericIp = m_menuColumns->addAction(texts::NumericIpOrder());
  m_actionNumericIp->setObjectName(QStringLiteral("numericIpAction"));
  m_actionNumericIp->setCheckable(true);
  connect(m_actionNumericIp, &QAction::toggled, this, [this](bool numeric) {
    m_controller->Table().SetNumericIpOrder(numeric);
  });
}

void CTarnwickDlg::OnInitDialog() {
  CreateMenus();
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
  InitDeviceColumns();
  RestoreSettings();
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
  int padding = 2 * (m_listDevices->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_listDevices) + 1) + 8;
  // The first column may carry a mark (a device outside every card's subnet).
  if (column == kColumnNo) padding += m_listDevices->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
  // The title beside the sort arrow (about a header's height wide) stays whole too.
  const QFontMetrics header(m_listDevices->Header().font());
  const int titled = header.horizontalAdvance(texts::ColumnTitle(column)) + 2 * header.height() + padding;
  return std::max({texts::ColumnWidth(column), widest + padding, titled});
}

void CTarnwickDlg::InitDeviceColumns() {
  m_listDevices->setModel(m_model.get());
  int total = 0;
  for (int column = 0; column < kColumnCount; ++column) {
    const int width = FittedColumnWidth(column);
    m_listDevices->horizontalHeader()->resizeSection(column, width);
    // The further columns are there for whoever asks for them.
    m_listDevices->horizontalHeader()->setSectionHidden(column, column >= kDefaultColumnCount);
    if (column < kDefaultColumnCount) total += width;
  }
  // The filter follows the rows as they come, change and move.
  connect(m_model.get(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { FilterRows(first, last); });
  connect(m_model.get(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            FilterRows(topLeft.row(), bottomRight.row());
          });
  connect(m_model.get(), &QAbstractItemModel::layoutChanged, this, [this] { FilterAllRows(); });
  connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] { UpdateShownCount(); });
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
  const std::string mac = m_controller->SelectedDeviceMac();
  // The device refused the values sent last time: the dialog starts from
  // them (never from a password) so that one mistyped box is one fix.
  if (const auto it = m_refusedValues.find(mac); it != m_refusedValues.end()) {
    const auto& refusal = it->second.refusal;
    dialog->StartFromTypedValues(it->second.form, refusal ? MessageText(*refusal) : QString());
  }
  connect(dialog, &QDialog::finished, this, [this, dialog, mac](int result) {
    OnSetNetworkFinished(mac, dialog->TypedValues(), result == QDialog::Accepted);
  });
  dialog->open();
}

void CTarnwickDlg::OnSetNetworkFinished(const std::string& mac, const SetNetworkForm& typed, bool accepted) {
  // Accepted: the request went out with these values.
  if (accepted) m_sentValues[mac] = TypedValues{typed, std::nullopt};
}

void CTarnwickDlg::ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error) {
  if (applied) {
    m_refusedValues.erase(mac);
    m_appliedMac = mac;
    return;
  }
  const auto sent = m_sentValues.find(mac);
  if (sent != m_sentValues.end()) m_refusedValues[mac] = TypedValues{sent->second.form, error};
}

void CTarnwickDlg::ShowScanState(const ScanState& state) {
  m_scanState = state;
  const QString text = texts::ScanStateText(state);
  // Beside a status line that says the same already, nothing more.
  m_staticScanState->setText(text);
  m_staticScanState->setVisible(!text.isEmpty() && text != m_staticStatus->text().trimmed());
  if (state.phase == ScanState::Phase::Done) SelectAppliedDevice();
}

// After a change took effect and the rescan has ended with the device in
// the list, its row is selected (as a click would) and the status line
// says so. Waiting for the end lets every other device answer first: a
// selected row stops the list from taking announcements.
void CTarnwickDlg::SelectAppliedDevice() {
  if (m_appliedMac.empty()) return;
  const int row = m_controller->Table().FindRow(m_appliedMac);
  if (row < 0) return;
  if (m_listDevices->isRowHidden(row)) m_editFilter->clear();
  m_listDevices->selectRow(row);
  m_listDevices->scrollTo(m_model->index(row, kColumnMac));
  m_controller->OnClickDeviceList(row);
  const QString mac = m_model->CellString(row, kColumnMac);
  m_appliedMac.clear();
  m_staticStatus->setText(QStringLiteral("    ") + texts::SettingsApplied(mac));
  m_staticScanState->setVisible(!m_staticScanState->text().isEmpty());
}

// --- Save List As -----------------------------------------------------------------

void CTarnwickDlg::SaveListAs() {
  auto* dialog = new QFileDialog(this, texts::SaveListCaption());
  dialog->setObjectName(QStringLiteral("saveListDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  const QString csv = texts::CsvFiles();
  const QString json = texts::JsonFiles();
  dialog->setNameFilters({csv, json});
  // The name is offered without a suffix: the file type chosen adds its
  // own (before the dialog asks about replacing a file). A name typed with
  // .csv or .json keeps it and is written so.
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, json](const QString& filter) {
    dialog->setDefaultSuffix(filter == json ? QStringLiteral("json") : QStringLiteral("csv"));
  });
  dialog->selectFile(QStringLiteral("tarnwick-devices-%1")
                         .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
  connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, json](const QString& chosen) {
    QString path = chosen;
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool asJson = dialog->selectedNameFilter() == json;
    if (suffix == QLatin1String("json") || suffix == QLatin1String("csv")) {
      asJson = suffix == QLatin1String("json");
    } else {
      path += asJson ? QStringLiteral(".json") : QStringLiteral(".csv");
    }
    ExportList(path, asJson ? ListFormat::Json : ListFormat::Csv);
  });
  dialog->open();
}

QString CTarnwickDlg::ListDocument(ListFormat format, const QDateTime& date) const {
  // The rows as the list shows them, ordered as tarnwick-cli orders them.
  const DeviceTable& table = m_controller->Table();
  std::vector<FoundDevice> devices;
  for (int row = 0; row < table.RowCount(); ++row) {
    if (m_listDevices->isRowHidden(row)) continue;
    devices.push_back({table.Row(row), QString::fromStdString(table.Sender(row))});
  }
  SortByIpAddress(devices);
  const std::vector<NetworkCard>& cards = m_controller->Cards();
  if (format == ListFormat::Csv) return FormatDeviceRecords(devices, RecordFormat::Csv, cards);
  QStringList interfaces;
  for (const NetworkCard& card : m_controller->SendingCards()) {
    interfaces << QStringLiteral("{\"name\": %1, \"address\": %2}")
                      .arg(JsonString(QString::fromStdString(card.name)),
                           JsonString(QString::fromStdString(card.AddressText())));
  }
  return QStringLiteral("{\n  \"program\": %1,\n  \"version\": %2,\n  \"date\": %3,\n  \"interfaces\": [%4],\n"
                        "  \"devices\": %5}\n")
      .arg(JsonString(QStringLiteral("tarnwick")), JsonString(QStringLiteral(TARNWICK_VERSION)),
           JsonString(date.toOffsetFromUtc(date.offsetFromUtc()).toString(Qt::ISODate)),
           interfaces.join(QStringLiteral(", ")), FormatDeviceRecords(devices, RecordFormat::Json, cards));
}

bool CTarnwickDlg::ExportList(const QString& path, ListFormat format) {
  const QString text = ListDocument(format, QDateTime::currentDateTime());
  // Written whole or not at all: a failed save leaves an older file as it was.
  QSaveFile file(path);
  const QByteArray bytes = text.toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    MessageBoxes::Warn(this, texts::CannotSaveList(QDir::toNativeSeparators(path), file.errorString()));
    return false;
  }
  int devices = 0;
  for (int row = 0; row < m_model->rowCount(); ++row) devices += m_listDevices->isRowHidden(row) ? 0 : 1;
  m_staticStatus->setText(QStringLiteral("    ") + texts::ListSaved(QDir::toNativeSeparators(path), devices));
  return true;
}

// --- Remembered between runs -----------------------------------------------------

void CTarnwickDlg::RestoreSettings() {
  const auto settings = OpenWindowSettings();
  const QByteArray geometry = settings->value(QLatin1String(kSettingGeometry)).toByteArray();
  // Qt puts a window that would be off every screen back on one.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  QHeaderView& header = m_listDevices->Header();
  const QStringList widths = settings->value(QLatin1String(kSettingColumnWidths)).toStringList();
  for (int column = 0; column < kColumnCount && column < widths.size(); ++column) {
    const int width = widths[column].toInt();
    if (width > 0) header.resizeSection(column, width);
  }
  if (settings->contains(QLatin1String(kSettingShownColumns))) {
    const QStringList shown = settings->value(QLatin1String(kSettingShownColumns)).toStringList();
    for (int column = 0; column < kColumnCount; ++column) {
      header.setSectionHidden(column, column != kColumnMac && !shown.contains(QString::number(column)));
    }
  }
  m_controller->Table().SetNumericIpOrder(settings->value(QLatin1String(kSettingNumericIp), false).toBool());
  const int sortColumn = settings->value(QLatin1String(kSettingSortColumn), -1).toInt();
  if (sortColumn >= 0 && sortColumn < kColumnCount) {
    m_controller->SortDeviceList(sortColumn, settings->value(QLatin1String(kSettingSortAscending), true).toBool());
  }
}

void CTarnwickDlg::SaveSettings() const {
  // The filter is not remembered: a new start shows every device.
  const auto settings = OpenWindowSettings();
  settings->setValue(QLatin1String(kSettingGeometry), saveGeometry());
  const QHeaderView& header = m_listDevices->Header();
  QStringList widths;
  QStringList shown;
  for (int column = 0; column < kColumnCount; ++column) {
    widths << QString::number(header.sectionSize(column));
    if (!header.isSectionHidden(column)) shown << QString::number(column);
  }
  settings->setValue(QLatin1String(kSettingColumnWidths), widths);
  settings->setValue(QLatin1String(kSettingShownColumns), shown);
  int column = -1;
  bool ascending = true;
  m_controller->Table().GetSortState(column, ascending);
  settings->setValue(QLatin1String(kSettingSortColumn), column);
  settings->setValue(QLatin1String(kSettingSortAscending), ascending);
  settings->setValue(QLatin1String(kSettingNumericIp), m_controller->Table().NumericIpOrder());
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

void CTarnwickDlg::contextMenuEvent(QContextMenuEvent* event) { ShowContextMenu(event->globalPos()); }

void CTarnwickDlg::ShowContextMenu(const QPoint& globalPos) {
  UpdateRowActions();
  m_menuSystem->popup(globalPos);
}

void CTarnwickDlg::UpdateRowActions() {
  const bool row = m_listDevices->SelectedRow() >= 0;
  for (QAction* action : m_rowActions) action->setEnabled(row);
  m_actionSetNetwork->setEnabled(row && m_btnSetNetwork->isEnabled());
}

void CTarnwickDlg::ShowColumnMenu(const QPoint& globalPos) {
  const QList<QAction*> actions = m_menuColumns->actions();
  for (int column = 0; column < kColumnCount; ++column) {
    const QSignalBlocker blocker(actions[column]);
    actions[column]->setChecked(!m_listDevices->isColumnHidden(column));
  }
  const QSignalBlocker blocker(m_actionNumericIp);
  m_actionNumericIp->setChecked(m_controller->Table().NumericIpOrder());
  m_menuColumns->popup(globalPos);
}

void CTarnwickDlg::ShowColumn(int column, bool shown) {
  if (column < 0 || column >= kColumnCount || column == kColumnMac) return;
  QHeaderView& header = m_listDevices->Header();
  if (header.isSectionHidden(column) == !shown) return;
  header.setSectionHidden(column, !shown);
  // A column shown for the first time gets a width that fits its texts.
  if (shown && header.sectionSize(column) < FittedColumnWidth(column) / 2) {
    header.resizeSection(column, FittedColumnWidth(column));
  }
}

bool CTarnwickDlg::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the filter empties it and never ends the window.
  if (watched == m_editFilter && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    m_editFilter->clear();
    m_listDevices->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- The filter ----------------------------------------------------------------

bool CTarnwickDlg::RowMatchesFilter(int row) const {
  const QString wanted = m_editFilter->text().trimmed();
  if (wanted.isEmpty()) return true;
  for (const int column : {kColumnMac, kColumnIp, kColumnModel, kColumnServerIp}) {
    if (m_model->CellString(row, column).contains(wanted, Qt::CaseInsensitive)) return true;
  }
  return false;
}

void CTarnwickDlg::FilterRows(int first, int last) {
  const bool active = !m_editFilter->text().trimmed().isEmpty();
  const int rows = m_model->rowCount();
  bool selectedHidden = false;
  for (int row = std::max(first, 0); active && row <= last && row < rows; ++row) {
    const bool hide = !RowMatchesFilter(row);
    if (m_listDevices->isRowHidden(row) == hide) continue;
    m_listDevices->setRowHidden(row, hide);
    selectedHidden = selectedHidden || (hide && m_listDevices->SelectedRow() == row);
  }
  if (selectedHidden) {
    // The operator cannot act on a row they do not see.
    m_listDevices->clearSelection();
    m_controller->OnClickDeviceList(-1);
  }
  UpdateShownCount();
}

void CTarnwickDlg::FilterAllRows() {
  if (m_editFilter->text().trimmed().isEmpty()) {
    for (int row = 0; row < m_model->rowCount(); ++row) {
      if (m_listDevices->isRowHidden(row)) m_listDevices->setRowHidden(row, false);
    }
    UpdateShownCount();
    return;
  }
  FilterRows(0, m_model->rowCount() - 1);
}

void CTarnwickDlg::OnFilterChanged() {
  // The rows being read stay in view: the selected one, else the top one.
  const QModelIndex top = m_listDevices->indexAt(QPoint(0, 0));
  FilterAllRows();
  const int selected = m_listDevices->SelectedRow();
  if (selected >= 0) {
    m_listDevices->scrollTo(m_model->index(selected, kColumnMac), QAbstractItemView::EnsureVisible);
  } else if (top.isValid() && !m_listDevices->isRowHidden(top.row())) {
    m_listDevices->scrollTo(m_model->index(top.row(), kColumnMac), QAbstractItemView::PositionAtTop);
  }
}

int CTarnwickDlg::ShownRowCount() const {
  int shown = 0;
  for (int row = 0; row < m_model->rowCount(); ++row) {
    if (!m_listDevices->isRowHidden(row)) ++shown;
  }
  return shown;
}

void CTarnwickDlg::UpdateShownCount() {
  const bool active = !m_editFilter->text().trimmed().isEmpty();
  m_staticShown->setVisible(active);
  if (active) m_staticShown->setText(texts::ShownOfTotal(ShownRowCount(), m_model->rowCount()));
}

// --- The selected row's actions ----------------------------------------------

void CTarnwickDlg::CopyCells(const std::vector<int>& columns) {
  const int row = m_listDevices->SelectedRow();
  if (row < 0) return;
  QStringList cells;
  for (const int column : columns) cells << m_model->CellString(row, column);
  QGuiApplication::clipboard()->setText(cells.join(QLatin1Char('\t')));
}

void CTarnwickDlg::CopyMacAddress() { CopyCells({kColumnMac}); }

void CTarnwickDlg::CopyIpAddress() { CopyCells({kColumnIp}); }

void CTarnwickDlg::CopyRow() {
  // The columns as the operator sees them: shown ones, in their order.
  const QHeaderView& header = m_listDevices->Header();
  std::vector<int> columns;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    if (!header.isSectionHidden(column)) columns.push_back(column);
  }
  CopyCells(columns);
}

void CTarnwickDlg::OpenSelectedWebPage() {
  const int row = m_listDevices->SelectedRow();
  if (row >= 0) m_controller->OnDblClickDeviceList(row);
}

void CTarnwickDlg::ShowSelectedDetails() {
  const int row = m_listDevices->SelectedRow();
  if (row < 0) return;
  // The row's record in the Device Information dialog; only looking, so
  // the scan is not told and nothing is sent.
  auto* dialog = new CDlgDeviceInfo({}, this);
  dialog->SetPacket(m_controller->Table().Row(row));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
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

QLineEdit& CTarnwickDlg::Filter() const { return *m_editFilter; }

QMenu& CTarnwickDlg::ContextMenu() const { return *m_menuSystem; }

QMenu& CTarnwickDlg::ColumnMenu() const { return *m_menuColumns; }

ScanController& CTarnwickDlg::Controller() const { return *m_controller; }

ITransport& CTarnwickDlg::Transport() const { return *m_transport; }

CTarnwickListCtrl& CTarnwickDlg::DeviceList() const { return *m_listDevices; }

DeviceTableModel& CTarnwickDlg::Model() const { return *m_model; }

bool CTarnwickDlg::IsRefreshTimerActive() const { return m_timer->IsActive(SCAN_TIMER_ID); }

// --- The controller's view ---------------------------------------------------

void CTarnwickDlg::SetStatusText(const Message& text) { ShowStatusLine(MessageText(text)); }

void CTarnwickDlg::ShowStatusLine(const QString& text) {
  m_staticStatus->setText(QStringLiteral("    ") + text);
  const QString state = m_staticScanState->text();
  m_staticScanState->setVisible(!state.isEmpty() && state != m_staticStatus->text().trimmed());
}

void CTarnwickDlg::EnableSetNetwork(bool enabled) {
  m_btnSetNetwork->setEnabled(enabled);
  if (m_actionSetNetwork != nullptr) m_actionSetNetwork->setEnabled(enabled && m_listDevices->SelectedRow() >= 0);
}

void CTarnwickDlg::SetSortArrow(int column, bool ascending) {
  m_listDevices->Header().SetSortArrow(column, ascending);
}

void CTarnwickDlg::KeepLastRowInView() { m_listDevices->MakeLastRowVisible(); }

void CTarnwickDlg::ShowMessageBox(const Message& text) {
  MessageBoxes::Warn(this, MessageText(text), [this] { m_controller->OnMessageBoxClosed(); });
}

void CTarnwickDlg::OpenDeviceInfo(const DevicePacket& packet) {
  auto* dialog = new CDlgDeviceInfo(
      [this](const QString& text) { ShowStatusLine(text); }, this);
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
