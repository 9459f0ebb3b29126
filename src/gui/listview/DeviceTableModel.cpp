#include "gui/listview/DeviceTableModel.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

#include "core/protocol/VisibleText.h"
#include "core/scan/ScanController.h"
#include "gui/app/GuiTexts.h"
#include "gui/site/SiteSession.h"
#include "gui/site/SiteTexts.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// A time the device answered, in local time; the date too when it is not
// today's.
QString LastSeenText(const QDateTime& time) {
  const QDateTime local = time.toLocalTime();
  if (local.date() == QDate::currentDate()) return local.toString(QStringLiteral("HH:mm:ss"));
  return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString LastSeenText(WatchEvent::Time time) {
  if (time == WatchEvent::Time{}) return {};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  return LastSeenText(QDateTime::fromMSecsSinceEpoch(ms));
}

// The new mark: a small filled disc in the palette's highlight with a
// plus, drawn once.
QIcon NewMarkIcon() {
  static const QIcon icon = [] {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QApplication::palette().color(QPalette::Highlight));
    painter.drawEllipse(1, 1, 14, 14);
    painter.setPen(QPen(QApplication::palette().color(QPalette::HighlightedText), 2));
    painter.drawLine(8, 4, 8, 12);
    painter.drawLine(4, 8, 12, 8);
    return QIcon(pixmap);
  }();
  return icon;
}

// A panel the site knows, as the list shows a device: its last values.
DevicePacket RecordOf(const SitePanel& panel) {
  DevicePacket record;
  record.macAddress.assign(panel.mac.toStdString());
  record.model = panel.model;
  record.modelSuffix = panel.modelSuffix;
  if (panel.settings) {
    record.ipType = panel.settings->ipType;
    record.ipAddress.assign(panel.settings->ip);
    record.subnetMask.assign(panel.settings->mask);
    record.gateway.assign(panel.settings->gateway);
    record.serverIp.assign(panel.settings->serverIp);
    record.serverPort = panel.settings->serverPort;
  }
  return record;
}

}  // namespace

DeviceTableModel::DeviceTableModel(const DeviceTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

DeviceTableModel::~DeviceTableModel() = default;

int DeviceTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_table.RowCount() + static_cast<int>(m_notSeen.size());
}

int DeviceTableModel::TableRowCount() const { return m_table.RowCount(); }

bool DeviceTableModel::IsNotSeen(int row) const { return row >= m_table.RowCount() && row < rowCount(); }

std::string DeviceTableModel::MacOfRow(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  if (!IsNotSeen(row)) return m_table.Row(row).macAddress.str();
  return m_site->Roster().KnownMac(m_notSeen[static_cast<std::size_t>(row - m_table.RowCount())]);
}

int DeviceTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumnCount; }

QVariant DeviceTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return CellString(index.row(), index.column());
    case Qt::EditRole:
      return IsSiteColumn(index.column()) ? SiteCell(index.row(), index.column()) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::DecorationRole:
      if (IsNotSeen(index.row())) return {};
      if (index.column() == kColumnNo) return OutsideMark(index, role);
      if (index.column() == kColumnDoor) return NewMark(index, role);
      return ConflictMark(index, role);
    case Qt::ToolTipRole: {
      // Every note that applies, a line each: the conflict, the reason it
      // may not be reached, what the watch saw, what the site knows.
      QStringList notes;
      for (const QString& note : {ConflictMark(index, role).toString(), OutsideMark(index, role).toString(),
                                  WatchNote(index.row()), NewMark(index, role).toString()}) {
        if (!note.isEmpty()) notes << note;
      }
      if (notes.isEmpty()) return {};
      return notes.join(QLatin1Char('\n'));
    }
    case Qt::ForegroundRole: {
      // Offline, or a site's panel not seen: the text colour of what is
      // not there, readable in light and dark palettes alike.
      const WatchedDevice* device = Watched(index.row());
      if (!IsNotSeen(index.row()) && (device == nullptr || !device->bOffline)) return {};
      return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    }
    case Qt::FontRole: {
      const WatchedDevice* device = Watched(index.row());
      if (device == nullptr || device->bOffline || device->mark == WatchedDevice::Mark::None) return {};
      QFont font;
      font.setBold(true);
      return font;
    }
    default:
      return {};
  }
}

QString DeviceTableModel::CellString(int row, int column) const {
  // Column 0 follows the row's position, so a reorder renumbers it.
  // Bytes that would not show as themselves are written as \xNN.
  if (IsSiteColumn(column)) return SiteCell(row, column);
  if (IsNotSeen(row)) return NotSeenCell(row, column);
  if (column == kColumnLastSeen) {
    const WatchedDevice* device = Watched(row);
    return device != nullptr ? LastSeenText(device->lastSeen) : QString();
  }
  if (column == kColumnInterface) return VisibleWireText(m_table.Interface(row));
  if (column == kColumnIpType) return texts::IpTypeText(m_table.Row(row).ipType);
  return VisibleWireText(CellText(m_table.Row(row), row, column));
}

// A MAC claimed by two hosts: a warning sign on its MAC cell, and the
// whole row's tooltip names both.
QVariant DeviceTableModel::ConflictMark(const QModelIndex& index, int role) const {
  if (IsNotSeen(index.row())) return {};
  const std::string& other = m_table.OtherSender(index.row());
  if (other.empty()) return {};
  if (role == Qt::ToolTipRole) {
    const DevicePacket& device = m_table.Row(index.row());
    return MessageText(ConflictMessage(device.macAddress.str(), m_table.Sender(index.row()), other));
  }
  if (index.column() != kColumnMac) return {};
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

// A device outside every network card's subnet (the row says so): a sign
// in its first cell, and the reason as the row's tooltip.
QVariant DeviceTableModel::OutsideMark(const QModelIndex& index, int role) const {
  if (IsNotSeen(index.row())) return {};
  const std::optional<Message> outside = m_table.OutsideMessage(index.row());
  if (!outside) return {};
  if (role == Qt::ToolTipRole) return MessageText(*outside);
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

void DeviceTableModel::SetWatchInfo(std::function<const WatchedDevice*(int row)> watchInfo) {
  m_fnWatchInfo = std::move(watchInfo);
}

const WatchedDevice* DeviceTableModel::Watched(int row) const {
  return m_fnWatchInfo && row < m_table.RowCount() ? m_fnWatchInfo(row) : nullptr;
}

// An offline device says since when; a marked one what happened to it; a
// site's panel not seen when it last answered.
QString DeviceTableModel::WatchNote(int row) const {
  if (IsNotSeen(row)) {
    const SitePanel* panel = SitePanelOfRow(row);
    if (panel == nullptr || !panel->lastSeen) return SiteTexts::MarkNeverSeen();
    return SiteTexts::MarkNotSeen(LastSeenText(*panel->lastSeen));
  }
  const WatchedDevice* device = Watched(row);
  if (device == nullptr) return {};
  if (device->bOffline) return texts::MarkOffline(LastSeenText(device->lastSeen));
  switch (device->mark) {
    case WatchedDevice::Mark::Appeared:
      return texts::MarkAppeared();
    case WatchedDevice::Mark::Back:
      return texts::MarkBack();
    case WatchedDevice::Mark::Changed:
      return texts::MarkChanged(VisibleWireText(device->before));
    case WatchedDevice::Mark::Conflict:
      return texts::MarkConflict(VisibleWireText(device->source));
    case WatchedDevice::Mark::None:
      break;
  }
  return {};
}

void DeviceTableModel::WatchedRowsChanged(int first, int last) {
  // Drops an empty or outlying range, for which index() would give invalid corners: with 5 rows, 0
  // to 4 passes and 0 to 5 does not. No roles are named in the signal, which tells views that
  // text, colour, font and tooltip may all have changed.
  if (first < 0 || first > last || last >= rowCount()) return;
  emit dataChanged(index(first, 0), index(last, kListColumnCount - 1));
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount) {
    // Row headers and sections out of range get Qt's default answer, which numbers sections from
    // 1.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole:
      return texts::ColumnTitle(section);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
      return {};
  }
}

Qt::ItemFlags DeviceTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (IsSiteColumn(index.column()) && m_site != nullptr && m_site->IsOpen() && !m_site->ReadOnly()) {
    return flags | Qt::ItemIsEditable;
  }
  return flags;
}

bool DeviceTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // The site file trims the text and writes nothing for one that changes nothing.
  const PanelField field = index.column() == kColumnDoor ? PanelField::Door : PanelField::Location;
  Message error{};
  if (m_site->Edit(QString::fromStdString(MacOfRow(index.row())), field, value.toString(), &error)) return true;
  if (m_fnEditFailed) m_fnEditFailed(error);
  return false;
}

// --- The site's view of the survey -----------------------------------------------------

void DeviceTableModel::SetSite(SiteSession* site, std::function<void(const Message&)> editFailed) {
  if (m_site != nullptr) m_site->disconnect(this);
  m_site = site;
  m_fnEditFailed = std::move(editFailed);
  if (m_site != nullptr) {
    connect(m_site, &SiteSession::siteChanged, this, &DeviceTableModel::SiteReset);
    // Only the two site columns change; a row's place stays.
    connect(m_site, &SiteSession::panelEdited, this, [this] {
      if (rowCount() > 0) emit dataChanged(index(0, kColumnDoor), index(rowCount() - 1, kColumnLocation));
    });
  }
  SiteReset();
}

void DeviceTableModel::SiteReset() {
  beginResetModel();
  m_notSeen.clear();
  if (m_site != nullptr && m_site->IsOpen()) {
    m_site->Roster().Merge(m_table);
    m_notSeen = m_site->Roster().NotSeen();
  }
  endResetModel();
  emit siteCountsChanged();
}

const SitePanel* DeviceTableModel::SitePanelOfRow(int row) const {
  if (m_site == nullptr || !m_site->IsOpen() || row < 0 || row >= rowCount()) return nullptr;
  if (IsNotSeen(row)) return &m_site->KnownPanel(m_notSeen[static_cast<std::size_t>(row - m_table.RowCount())]);
  return m_site->Panel(m_table.Row(row).macAddress.view());
}

QString DeviceTableModel::SiteCell(int row, int column) const {
  const SitePanel* panel = SitePanelOfRow(row);
  if (panel == nullptr) return {};
  return column == kColumnDoor ? panel->door : panel->location;
}

// A site's panel that did not answer shows what was last seen of it; it
// has no place in the scan's numbering.
QString DeviceTableModel::NotSeenCell(int row, int column) const {
  const SitePanel* panel = SitePanelOfRow(row);
  if (panel == nullptr) return {};
  switch (column) {
    case kColumnNo:
    case kColumnWebPort:
      return {};
    case kColumnLastSeen:
      return panel->lastSeen ? LastSeenText(*panel->lastSeen) : QString();
    case kColumnInterface:
      return panel->interfaceName;
    case kColumnMac:
      return panel->mac;
    default:
      break;
  }
  if (!panel->settings)
    return column == kColumnModel && panel->model != 0
               ? QString::fromStdString(ModelText(panel->model, panel->modelSuffix))
               : QString();
  if (column == kColumnIpType) return texts::IpTypeText(panel->settings->ipType);
  return VisibleWireText(CellText(RecordOf(*panel), row, column));
}

// A row of a panel the site file did not know: a mark in its Door cell,
// and a line in the row's tooltip.
QVariant DeviceTableModel::NewMark(const QModelIndex& index, int role) const {
  if (m_site == nullptr || !m_site->IsOpen() || IsNotSeen(index.row())) return {};
  if (!m_site->Roster().IsNew(m_table, index.row())) return {};
  if (role == Qt::ToolTipRole) return SiteTexts::MarkNew();
  return NewMarkIcon();
}

// The table's rows [first, last] came in: the site's panels among them
// leave the rows not seen.
void DeviceTableModel::FoundRowsLeave(int first, int last) {
  if (m_site == nullptr || !m_site->IsOpen()) return;
  const std::vector<int> found = m_site->Roster().Entered(m_table, first, last);
  // From the bottom up, so the places still to go stay where they are.
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    const auto place = std::lower_bound(m_notSeen.begin(), m_notSeen.end(), *it);
    if (place == m_notSeen.end() || *place != *it) continue;
    const int row = m_table.RowCount() + static_cast<int>(place - m_notSeen.begin());
    beginRemoveRows({}, row, row);
    m_notSeen.erase(place);
    endRemoveRows();
  }
  emit siteCountsChanged();
}

// Qt needs the begin call while rowCount() still gives the old count, and each begin here has its
// matching end in TableChanged under the same kind.
void DeviceTableModel::TableAboutToChange(const TableChange& change) {
  switch (change.kind) {
    case TableChange::Kind::Cleared:
      beginResetModel();
      break;
    case TableChange::Kind::RowsAppended:
      beginInsertRows({}, change.first, change.last);
      break;
    case TableChange::Kind::RowsChanged:
      break;
    case TableChange::Kind::Reordered:
      // Lets views and proxies save their selection as persistent indexes while the old order
      // still holds.
      emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
      break;
  }
}

void DeviceTableModel::TableChanged(const TableChange& change) {
  switch (change.kind) {
    case TableChange::Kind::Cleared:
      // A new scan: every panel of the site is expected again, as the
      // file has them now (the last scan recorded what it saw).
      m_notSeen.clear();
      if (m_site != nullptr && m_site->IsOpen()) {
        m_site->ReloadPanels();
        m_notSeen = m_site->Roster().NotSeen();
      }
      endResetModel();
      emit siteCountsChanged();
      break;
    case TableChange::Kind::RowsAppended:
      endInsertRows();
      FoundRowsLeave(change.first, change.last);
      break;
    case TableChange::Kind::RowsChanged:
      if (change.first <= change.last) {
        emit dataChanged(index(change.first, 0), index(change.last, kListColumnCount - 1), {Qt::DisplayRole});
      }
      break;
    case TableChange::Kind::Reordered: {
      const QModelIndexList from = persistentIndexList();
      QModelIndexList to;
      to.reserve(from.size());
      const auto moved = change.newRowOfOld;
      for (const QModelIndex& old : from) {
        const auto oldRow = static_cast<std::size_t>(old.row());
        const int newRow = oldRow < moved.size() ? moved[oldRow] : old.row();
        to.append(index(newRow, old.column()));
      }
      changePersistentIndexList(from, to);
      emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
      break;
    }
  }
}

}  // namespace tarnwick
