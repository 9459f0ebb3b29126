#include "gui/listview/DeviceListMenus.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "core/protocol/DeviceFacts.h"
#include "core/scan/ScanController.h"
#include "gui/app/GuiTexts.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/CTarnwickListCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/plan/AssignTexts.h"
#include "gui/site/SiteTexts.h"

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
    case kColumnLastSeen:
      return {"00:00:00", "2026-12-31 23:59:59"};
    case kColumnDoor:
      return {"Door 2-214"};
    case kColumnLocation:
      return {"North Wing, 2nd floor"};
    case kColumnIpType:
      return {std::string(IpModeListText(IpMode::Dhcp)), std::string(IpModeListText(IpMode::Static))};
    case kColumnModel: {
      std::vector<std::string> names;
      for (std::uint16_t model = 0; model <= 8; ++model) names.push_back(ModelText(model, 65535));
      return names;
    }
    default:
      return {};
  }
}

}  // namespace

DeviceListMenus::DeviceListMenus(const Controls& controls, ScanController& controller, DeviceTableModel& devices,
                                 DeviceFilterModel& shownRows)
    : QObject(&controls.window),
      m_controls(controls),
      m_controller(controller),
      m_devices(devices),
      m_shownRows(shownRows) {
  m_shownRows.SetFilterColumns({kColumnMac, kColumnIp, kColumnModel, kColumnServerIp, kColumnDoor, kColumnLocation});
  m_controls.list.Header().setContextMenuPolicy(Qt::CustomContextMenu);
  ConnectList();
}

DeviceListMenus::~DeviceListMenus() = default;

void DeviceListMenus::ConnectList() {
  CTarnwickListCtrl& list = m_controls.list;
  connect(&list, &CTarnwickListCtrl::rowSelectionChanged, this, [this](int row) {
    m_controller.OnItemChangedDeviceList(MacOfRow(row));
    ReportSelection();
  });
  connect(&list, &CTarnwickListCtrl::rowClicked, this, [this](int row) {
    m_controller.OnClickDeviceList(MacOfRow(row));
    ReportSelection();
  });
  connect(&list, &CTarnwickListCtrl::rowDoubleClicked, this,
          [this](int row) { m_controller.OnDblClickDeviceList(MacOfRow(row)); });
  connect(&list.Header(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Last Seen, Door and Location are the list's own and do not sort:
    // the order stays.
    if (section < kColumnCount) m_controller.OnColumnClickDeviceList(section);
  });
  connect(&list, &CTarnwickListCtrl::menuRequested, this, &DeviceListMenus::ShowRowMenu);
  connect(&list.Header(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowColumnMenu(m_controls.list.Header().mapToGlobal(pos)); });
  connect(&m_controls.filter, &QLineEdit::textChanged, this, &DeviceListMenus::OnFilterChanged);
}

void DeviceListMenus::CreateMenus(const Commands& commands) {
  // The selected row's actions, in the window's context menu before the
  // window's own items.
  QMenu& menu = m_controls.rowMenu;
  const auto add = [this, &menu](const QString& text, const char* name, auto slot) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    m_rowActions.push_back(action);
    return action;
  };
  add(texts::CopyMac(), "copyMacAction", &DeviceListMenus::CopyMacAddress);
  add(texts::CopyIp(), "copyIpAction", &DeviceListMenus::CopyIpAddress);
  QAction* copyRow = add(texts::CopyRow(), "copyRowAction", &DeviceListMenus::CopyRow);
  // Ctrl+C copies the selected row while the list has the focus; in the
  // filter box it copies text as usual.
  copyRow->setShortcut(QKeySequence::Copy);
  copyRow->setShortcutContext(Qt::WidgetShortcut);
  m_controls.list.addAction(copyRow);
  menu.addSeparator();
  m_actionWebPage = add(texts::OpenWebPage(), "openWebPageAction", &DeviceListMenus::OpenSelectedWebPage);
  m_actionSetNetwork = add(texts::SetNetworkItem(), "setNetworkAction", commands.setNetwork);
  m_actionDetails = add(texts::DeviceDetails(), "detailsAction", commands.showDetails);
  m_actionAssign = add(AssignTexts::MenuItem(), "assignAddressesAction", commands.assignAddresses);
  // With a site open (the menu holds them only then): the row's door and
  // location, typed in place (F2 while the list has the focus), and its
  // journal.
  const auto siteAction = [this, &menu](const QString& text, const char* name, auto slot) {
    auto* action = new QAction(text, &menu);
    action->setObjectName(QLatin1String(name));
    action->setVisible(false);
    connect(action, &QAction::triggered, this, slot);
    m_rowActions.push_back(action);
    return action;
  };
  m_actionEditDoor = siteAction(SiteTexts::EditDoor(), "editDoorAction", [this] {
    EditSelectedCell(m_controls.list.currentIndex().column() == kColumnLocation ? kColumnLocation : kColumnDoor);
  });
  m_actionEditDoor->setShortcut(QKeySequence(Qt::Key_F2));
  m_actionEditDoor->setShortcutContext(Qt::WidgetShortcut);
  m_controls.list.addAction(m_actionEditDoor);
  m_actionEditLocation =
      siteAction(SiteTexts::EditLocation(), "editLocationAction", [this] { EditSelectedCell(kColumnLocation); });
  m_actionHistory = siteAction(SiteTexts::History(), "historyAction", commands.history);
  // A disabled item says why (a site's panel that did not answer).
  m_controls.rowMenu.setToolTipsVisible(true);
  UpdateRowActions();

  // Ctrl+F goes to the filter from anywhere in the window.
  auto* find = new QAction(&m_controls.window);
  find->setObjectName(QStringLiteral("findAction"));
  find->setShortcut(QKeySequence::Find);
  find->setShortcutContext(Qt::WindowShortcut);
  connect(find, &QAction::triggered, this, [this] {
    m_controls.filter.setFocus(Qt::ShortcutFocusReason);
    m_controls.filter.selectAll();
  });
  m_controls.window.addAction(find);

  // The header's menu: which columns the list shows, and how addresses sort.
  QMenu& columns = m_controls.columnMenu;
  for (int column = 0; column < kListColumnCount; ++column) {
    auto* action = new QAction(texts::ColumnTitle(column), &columns);
    action->setObjectName(QStringLiteral("showColumn%1").arg(column));
    action->setCheckable(true);
    action->setChecked(column < kDefaultColumnCount);
    // The MAC address names the device: it is always shown. Door and
    // Location are offered with a site file (SetSiteOpen).
    action->setEnabled(column != kColumnMac);
    if (!IsSiteColumn(column)) columns.addAction(action);
    connect(action, &QAction::toggled, this, [this, column](bool shown) { ShowColumn(column, shown); });
    m_columnActions.push_back(action);
  }
  m_columnsEnd = columns.addSeparator();
  QAction* defaults = columns.addAction(texts::DefaultColumns());
  defaults->setObjectName(QStringLiteral("defaultColumnsAction"));
  connect(defaults, &QAction::triggered, this, [this] {
    for (int column = 0; column < kListColumnCount; ++column) {
      ShowColumn(column, column < kDefaultColumnCount || (IsSiteColumn(column) && m_bSiteOpen));
    }
  });
  m_actionNumericIp = columns.addAction(texts::NumericIpOrder());
  m_actionNumericIp->setObjectName(QStringLiteral("numericIpAction"));
  m_actionNumericIp->setCheckable(true);
  connect(m_actionNumericIp, &QAction::toggled, this,
          [this](bool numeric) { m_controller.Table().SetNumericIpOrder(numeric); });
}

// --- Columns ------------------------------------------------------------------------

// The described widths were chosen for a small bitmap font; with the
// desktop's font a full MAC or address would be cut off. A column is
// therefore never narrower than its widest usual text needs.
int DeviceListMenus::FittedColumnWidth(int column) const {
  const CTarnwickListCtrl& list = m_controls.list;
  const QFontMetrics metrics(list.font());
  int widest = 0;
  for (const std::string& text : WidestCellTexts(column)) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)));
  }
  int padding = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1) + 8;
  // The first column may carry a mark (a device outside every card's subnet).
  if (column == kColumnNo) padding += list.style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
  // The title beside the sort arrow (about a header's height wide) stays whole too.
  const QFontMetrics header(list.Header().font());
  const int titled = header.horizontalAdvance(texts::ColumnTitle(column)) + 2 * header.height() + padding;
  return std::max({texts::ColumnWidth(column), widest + padding, titled});
}

int DeviceListMenus::InitDeviceColumns() {
  CTarnwickListCtrl& list = m_controls.list;
  list.setModel(&m_shownRows);
  int total = 0;
  for (int column = 0; column < kListColumnCount; ++column) {
    const int width = FittedColumnWidth(column);
    list.horizontalHeader()->resizeSection(column, width);
    // The further columns are there for whoever asks for them.
    list.horizontalHeader()->setSectionHidden(column, column >= kDefaultColumnCount);
    if (column < kDefaultColumnCount) total += width;
  }
  // The count of shown rows follows the rows as they come and change.
  connect(&m_devices, &QAbstractItemModel::rowsInserted, this, [this] { UpdateShownCount(); });
  connect(&m_devices, &QAbstractItemModel::modelReset, this, [this] { UpdateShownCount(); });
  connect(&m_shownRows, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
    m_macBeforeLayout = m_controller.SelectedDeviceMac();
    m_bSeveralBeforeLayout = m_controller.SelectedDeviceMacs().size() > 1;
  });
  connect(&m_shownRows, &QAbstractItemModel::layoutChanged, this, [this] {
    DropHiddenSelection();
    UpdateShownCount();
  });
  return total;
}

void DeviceListMenus::ShowColumn(int column, bool shown) {
  if (column < 0 || column >= kListColumnCount || column == kColumnMac) return;
  QHeaderView& header = m_controls.list.Header();
  if (header.isSectionHidden(column) == !shown) return;
  header.setSectionHidden(column, !shown);
  // A column shown for the first time gets a width that fits its texts.
  if (shown && header.sectionSize(column) < FittedColumnWidth(column) / 2) {
    header.resizeSection(column, FittedColumnWidth(column));
  }
  if (shown) WidenWindowFor(column);
}

void DeviceListMenus::WidenWindowFor(int column) {
  QWidget& window = m_controls.window;
  const QScreen* screen = window.screen();
  if (screen == nullptr || window.isMaximized() || window.isFullScreen()) return;
  const CTarnwickListCtrl& list = m_controls.list;
  const int lacking = list.Header().length() - list.viewport()->width();
  const int grow = std::min(lacking, list.Header().sectionSize(column));
  if (grow <= 0) return;
  // The window's frame counts: it all stays on the screen, moved left
  // where its right edge would leave it.
  const QRect room = screen->availableGeometry();
  const int frame = window.frameGeometry().width() - window.width();
  const int width = std::min(window.width() + grow, room.width() - frame);
  if (width <= window.width()) return;
  window.resize(width, window.height());
  const int overhang = window.frameGeometry().right() - room.right();
  if (overhang > 0) window.move(std::max(room.left(), window.x() - overhang), window.y());
}

// --- Menus --------------------------------------------------------------------------

void DeviceListMenus::ShowRowMenu(const QPoint& globalPos, bool byKeyboard) {
  UpdateRowActions();
  // The Menu key belongs to the row being read, never to wherever the
  // mouse pointer happens to rest.
  const std::optional<QPoint> atRow = byKeyboard ? m_controls.list.SelectedRowMenuPoint() : std::nullopt;
  m_controls.rowMenu.popup(atRow.value_or(globalPos));
}

void DeviceListMenus::UpdateRowActions() {
  const std::vector<int> selected = m_controls.list.SelectedRows();
  const std::size_t rows = selected.size();
  // A site's panel that did not answer has nothing to talk to: no web page,
  // no details, no change; the items say so.
  const bool notSeen = rows == 1 && IsNotSeenRow(selected.front());
  for (QAction* action : m_rowActions) action->setEnabled(rows > 0);
  // One device's actions with one row; Assign Addresses with several.
  for (QAction* action : {m_actionWebPage, m_actionDetails}) {
    if (action != nullptr) action->setEnabled(rows == 1 && !notSeen);
  }
  if (m_actionAssign != nullptr) m_actionAssign->setEnabled(rows > 1);
  if (m_actionSetNetwork != nullptr) {
    m_actionSetNetwork->setEnabled(rows == 1 && !notSeen && m_controls.setNetworkButton.isEnabled());
  }
  const QString why = notSeen ? SiteTexts::NotSeenNoAction() : QString();
  for (QAction* action : {m_actionWebPage, m_actionDetails, m_actionSetNetwork}) {
    if (action != nullptr) action->setToolTip(why.isEmpty() ? action->text().remove(QLatin1Char('&')) : why);
  }
  m_controls.setNetworkButton.setToolTip(why);
  for (QAction* action : {m_actionEditDoor, m_actionEditLocation, m_actionHistory}) {
    if (action == nullptr) continue;
    action->setVisible(m_bSiteOpen);
    action->setEnabled(m_bSiteOpen && rows == 1 && (action == m_actionHistory || m_bSiteWritable));
  }
}

bool DeviceListMenus::IsNotSeenRow(int row) const { return m_devices.IsNotSeen(m_shownRows.SourceRow(row)); }

void DeviceListMenus::SetSiteOpen(bool open, bool writable) {
  m_bSiteOpen = open;
  m_bSiteWritable = open && writable;
  QMenu& columns = m_controls.columnMenu;
  QMenu& rows = m_controls.rowMenu;
  const std::vector<QAction*> siteRows = {m_actionEditDoor, m_actionEditLocation, m_actionHistory};
  for (const int column : {kColumnDoor, kColumnLocation}) {
    QAction* action = m_columnActions[static_cast<std::size_t>(column)];
    columns.removeAction(action);
    if (open) columns.insertAction(m_columnsEnd, action);
    ShowColumn(column, open);
  }
  // The row's site items go after Assign Addresses, before the window's own.
  for (QAction* action : siteRows) rows.removeAction(action);
  if (open) {
    const QList<QAction*> items = rows.actions();
    const qsizetype assign = items.indexOf(m_actionAssign);
    QAction* before = assign >= 0 && assign + 1 < items.size() ? items[assign + 1] : nullptr;
    for (QAction* action : siteRows) rows.insertAction(before, action);
  }
  UpdateRowActions();
}

bool DeviceListMenus::EditSelectedCell(int column) {
  CTarnwickListCtrl& list = m_controls.list;
  if (!m_bSiteWritable || !IsSiteColumn(column) || list.SelectedRows().size() != 1) return false;
  ShowColumn(column, true);
  const QModelIndex cell = m_shownRows.index(list.SelectedRow(), column);
  list.scrollTo(cell);
  list.setCurrentIndex(cell);
  list.edit(cell);
  return list.IsEditing();
}

std::string DeviceListMenus::SelectedSiteMac() const {
  const std::vector<int> rows = m_controls.list.SelectedRows();
  if (rows.size() != 1) return {};
  return m_devices.MacOfRow(m_shownRows.SourceRow(rows.front()));
}

void DeviceListMenus::EnableSetNetwork(bool enabled) {
  if (m_actionSetNetwork != nullptr) {
    m_actionSetNetwork->setEnabled(enabled && m_controls.list.SelectedRows().size() == 1);
  }
}

void DeviceListMenus::ReportSelection() {
  std::vector<std::string> macs;
  for (const int row : m_controls.list.SelectedRows()) {
    if (std::string mac = MacOfRow(row); !mac.empty()) macs.push_back(std::move(mac));
  }
  m_controller.OnSelectDevices(macs);
  UpdateRowActions();
}

void DeviceListMenus::ShowColumnMenu(const QPoint& globalPos) {
  for (int column = 0; column < kListColumnCount; ++column) {
    QAction* action = m_columnActions[static_cast<std::size_t>(column)];
    const QSignalBlocker blocker(action);
    action->setChecked(!m_controls.list.isColumnHidden(column));
  }
  const QSignalBlocker blocker(m_actionNumericIp);
  m_actionNumericIp->setChecked(m_controller.Table().NumericIpOrder());
  m_controls.columnMenu.popup(globalPos);
}

// --- The filter ----------------------------------------------------------------------

bool DeviceListMenus::FilterEscaped(QObject* watched, QEvent* event) {
  // Escape in the filter empties it and never ends the window.
  if (watched != &m_controls.filter || event->type() != QEvent::KeyPress ||
      static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
    return false;
  }
  m_controls.filter.clear();
  m_controls.list.setFocus(Qt::OtherFocusReason);
  return true;
}

void DeviceListMenus::OnFilterChanged() {
  // The selected row stays in view. Otherwise a typed filter shows its
  // matches from the first; an emptied one keeps the top row being read.
  CTarnwickListCtrl& list = m_controls.list;
  const QPersistentModelIndex top = m_shownRows.mapToSource(list.indexAt(QPoint(0, 0)));
  m_shownRows.SetFilter(m_controls.filter.text());
  const int selected = list.SelectedRow();
  if (selected >= 0) {
    list.ShowRow(selected, QAbstractItemView::EnsureVisible);
  } else if (m_shownRows.IsFiltering()) {
    list.scrollToTop();
  } else if (const QModelIndex shownTop = m_shownRows.mapFromSource(top); shownTop.isValid()) {
    list.ShowRow(shownTop.row(), QAbstractItemView::PositionAtTop);
  }
}

// The operator cannot act on a row they do not see: a selected device that
// the filter hides is no longer selected.
void DeviceListMenus::DropHiddenSelection() {
  // The view may have let go of the hidden row already (and told the
  // controller the selection changed): what counts is what was selected
  // before the rows changed.
  const std::string mac = std::exchange(m_macBeforeLayout, {});
  const bool several = std::exchange(m_bSeveralBeforeLayout, false);
  if (several && !m_controls.list.SelectedRows().empty()) {
    // Of several rows, those the filter left shown stay selected: the
    // window goes on with them as after a click.
    m_controller.OnClickDeviceList(MacOfRow(m_controls.list.SelectedRow()));
    ReportSelection();
    return;
  }
  if (mac.empty() || m_shownRows.ShownRow(m_controller.Table().FindRow(mac)) >= 0) return;
  m_controls.list.clearSelection();
  m_controller.OnClickDeviceList({});
}

int DeviceListMenus::ShownRowCount() const { return m_shownRows.rowCount(); }

std::vector<int> DeviceListMenus::ShownTableRows() const {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(m_shownRows.rowCount()));
  // A site's panel not seen is no row of the table: only the survey's rows.
  for (int shown = 0; shown < m_shownRows.rowCount(); ++shown) {
    const int row = m_shownRows.SourceRow(shown);
    if (!m_devices.IsNotSeen(row)) rows.push_back(row);
  }
  return rows;
}

int DeviceListMenus::SelectedTableRow() const {
  const int row = m_shownRows.SourceRow(m_controls.list.SelectedRow());
  return m_devices.IsNotSeen(row) ? -1 : row;
}

std::vector<int> DeviceListMenus::SelectedTableRows() const {
  std::vector<int> rows;
  for (const int shown : m_controls.list.SelectedRows()) {
    const int row = m_shownRows.SourceRow(shown);
    if (!m_devices.IsNotSeen(row)) rows.push_back(row);
  }
  return rows;
}

void DeviceListMenus::UpdateShownCount() {
  const bool active = m_shownRows.IsFiltering();
  m_controls.shownCount.setVisible(active);
  if (active) m_controls.shownCount.setText(texts::ShownOfTotal(ShownRowCount(), m_devices.rowCount()));
}

std::string DeviceListMenus::MacOfRow(int row) const {
  const int source = m_shownRows.SourceRow(row);
  if (source < 0 || m_devices.IsNotSeen(source)) return {};
  return m_controller.Table().Row(source).macAddress.str();
}

QString DeviceListMenus::CellString(int row, int column) const { return m_devices.CellString(row, column); }

bool DeviceListMenus::SelectDevice(const std::string& mac) {
  const int row = m_controller.Table().FindRow(mac);
  if (row < 0) return false;
  if (m_shownRows.ShownRow(row) < 0) m_controls.filter.clear();
  const int shown = m_shownRows.ShownRow(row);
  m_controls.list.selectRow(shown);
  m_controls.list.scrollTo(m_shownRows.index(shown, kColumnMac));
  m_controller.OnClickDeviceList(mac);
  return true;
}

// --- The selected row's actions ------------------------------------------------------

void DeviceListMenus::CopyCells(const std::vector<int>& columns) {
  // A line per selected row, in the list's order; one row gives its line
  // without a line end.
  QStringList lines;
  // A site's panel not seen copies what the list shows of it.
  for (const int shown : m_controls.list.SelectedRows()) {
    const int row = m_shownRows.SourceRow(shown);
    if (row < 0) continue;
    QStringList cells;
    // The values alone: the blanks the list pads a cell with (the row
    // number's) stay in the list.
    for (const int column : columns) cells << m_devices.CellString(row, column).trimmed();
    lines << cells.join(QLatin1Char('\t'));
  }
  if (lines.isEmpty()) return;
  QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void DeviceListMenus::CopyMacAddress() { CopyCells({kColumnMac}); }

void DeviceListMenus::CopyIpAddress() { CopyCells({kColumnIp}); }

void DeviceListMenus::CopyRow() {
  // The columns as the operator sees them: shown ones, in their order.
  const QHeaderView& header = m_controls.list.Header();
  std::vector<int> columns;
  for (int visual = 0; visual < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    if (!header.isSectionHidden(column)) columns.push_back(column);
  }
  CopyCells(columns);
}

void DeviceListMenus::OpenSelectedWebPage() {
  const std::string mac = MacOfRow(m_controls.list.SelectedRow());
  if (!mac.empty()) m_controller.OnDblClickDeviceList(mac);
}

}  // namespace tarnwick
