#include "gui/listview/DeviceTableModel.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QPalette>
#include <QStyle>

#include "core/protocol/VisibleText.h"
#include "core/scan/ScanController.h"
#include "gui/app/GuiTexts.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// A time the device answered, in local time; the date too when it is not
// today's.
QString LastSeenText(WatchEvent::Time time) {
  if (time == WatchEvent::Time{}) return {};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
  if (local.date() == QDate::currentDate()) return local.toString(QStringLiteral("HH:mm:ss"));
  return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

DeviceTableModel::DeviceTableModel(const DeviceTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

DeviceTableModel::~DeviceTableModel() = default;

int DeviceTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_table.RowCount(); }

int DeviceTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumnCount; }

QVariant DeviceTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return CellString(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::DecorationRole:
      if (index.column() == kColumnNo) return OutsideMark(index, role);
      return ConflictMark(index, role);
    case Qt::ToolTipRole: {
      // Every note that applies, a line each: the conflict, the reason it
      // may not be reached, what the watch saw.
      QStringList notes;
      for (const QString& note :
           {ConflictMark(index, role).toString(), OutsideMark(index, role).toString(), WatchNote(index.row())}) {
        if (!note.isEmpty()) notes << note;
      }
      if (notes.isEmpty()) return {};
      return notes.join(QLatin1Char('\n'));
    }
    case Qt::ForegroundRole: {
      // Offline: the text colour of what is not there, readable in light
      // and dark palettes alike.
      const WatchedDevice* device = Watched(index.row());
      if (device == nullptr || !device->bOffline) return {};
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
  const std::optional<Message> outside = m_table.OutsideMessage(index.row());
  if (!outside) return {};
  if (role == Qt::ToolTipRole) return MessageText(*outside);
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

void DeviceTableModel::SetWatchInfo(std::function<const WatchedDevice*(int row)> watchInfo) {
  m_fnWatchInfo = std::move(watchInfo);
}

const WatchedDevice* DeviceTableModel::Watched(int row) const { return m_fnWatchInfo ? m_fnWatchInfo(row) : nullptr; }

// An offline device says since when; a marked one what happened to it.
QString DeviceTableModel::WatchNote(int row) const {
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
  if (first < 0 || first > last || last >= rowCount()) return;
  emit dataChanged(index(first, 0), index(last, kListColumnCount - 1));
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount) {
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
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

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
      emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
      break;
  }
}

void DeviceTableModel::TableChanged(const TableChange& change) {
  switch (change.kind) {
    case TableChange::Kind::Cleared:
      endResetModel();
      break;
    case TableChange::Kind::RowsAppended:
      endInsertRows();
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
