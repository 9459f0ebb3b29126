#include "gui/listview/DeviceTableModel.h"

#include <QApplication>
#include <QStyle>

#include "core/protocol/VisibleText.h"
#include "core/scan/ScanController.h"
#include "gui/app/GuiTexts.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {


DeviceTableModel::DeviceTableModel(const DeviceTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

DeviceTableModel::~DeviceTableModel() = default;

int DeviceTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_table.RowCount();
}

int DeviceTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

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
      // Both notes when both apply, the conflict first.
      const QString conflict = ConflictMark(index, role).toString();
      const QString outside = OutsideMark(index, role).toString();
      if (conflict.isEmpty() && outside.isEmpty()) return {};
      if (conflict.isEmpty() || outside.isEmpty()) return conflict + outside;
      return conflict + QLatin1Char('\n') + outside;
    }
    default:
      return {};
  }
}

QString DeviceTableModel::CellString(int row, int column) const {
  // Column 0 follows the row's position, so a reorder renumbers it.
  // Bytes that would not show as themselves are written as \xNN.
  if (column == kColumnInterface) return FromWireText(VisibleText(m_table.Interface(row)));
  if (column == kColumnIpType) return texts::IpTypeText(m_table.Row(row).ipType);
  return FromWireText(VisibleText(CellText(m_table.Row(row), row, column)));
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

void DeviceTableModel::SetOutsideText(std::function<QString(int row)> outsideText) {
  m_fnOutsideText = std::move(outsideText);
}

// A device outside every network card's subnet: a sign in its first cell,
// and the reason as the row's tooltip.
QVariant DeviceTableModel::OutsideMark(const QModelIndex& index, int role) const {
  if (!m_fnOutsideText) return {};
  const QString text = m_fnOutsideText(index.row());
  if (text.isEmpty()) return {};
  if (role == Qt::ToolTipRole) return text;
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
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
        emit dataChanged(index(change.first, 0), index(change.last, kColumnCount - 1),
                         {Qt::DisplayRole});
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
