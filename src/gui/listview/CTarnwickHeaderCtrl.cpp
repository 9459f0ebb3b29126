#include "gui/listview/CTarnwickHeaderCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "core/scan/DeviceTable.h"
#include "gui/listview/HeaderGeometry.h"

namespace tarnwick {

namespace {

QRect ToQRect(const HeaderRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// HeaderRect's right and bottom lie one past the last pixel, while QRect::right() is the last
// pixel itself, hence left plus width. A QRect at 10 with width 80 gives right 90, not 89, and
// ToQRect turns that back into width 80.
HeaderRect ToHeaderRect(const QRect& r) {
  return HeaderRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The pixels of a one-pixel line from `from` towards `to`, the end point
// left out (as the geometry expects): Bresenham's walk, stopping one step
// before the end.
std::vector<QPoint> LinePixelsWithoutEnd(HeaderPoint from, HeaderPoint to) {
  // From (0,0) to (4,2) this gives (0,0), (1,1), (2,1) and (3,2). Equal end points give an empty
  // list.
  std::vector<QPoint> pixels;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  int err = dx + dy;
  int x = from.x;
  int y = from.y;
  while (x != to.x || y != to.y) {
    pixels.emplace_back(x, y);
    // Both tests use this saved value, because the first may change err; that lets one pass step
    // in x and y together for a diagonal move.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return pixels;
}

int QtTextAlignment(HeaderTextAlign align) {
  switch (align) {
    case HeaderTextAlign::Center:
      return Qt::AlignHCenter;
    case HeaderTextAlign::Right:
      return Qt::AlignRight;
    case HeaderTextAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

CTarnwickHeaderCtrl::CTarnwickHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setObjectName(QStringLiteral("deviceListHeader"));
  setSectionsClickable(true);
  setSortIndicatorShown(false);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
}

CTarnwickHeaderCtrl::~CTarnwickHeaderCtrl() = default;

// Column -1 means no sorting: it matches no section, so owner-drawn sections lose their sort state
// as well.
void CTarnwickHeaderCtrl::SetSortArrow(int column, bool ascending) {
  m_nSortColumn = column;
  m_bSortAscending = ascending;
  if (IsKeyColumn(column)) {
    // Nothing is taken out of the set here, so a key column stays owner-drawn after the sort moves
    // elsewhere. The built-in indicator is hidden because it may still mark an earlier column that
    // is not a key column.
    m_ownerDrawn.insert(column);
    setSortIndicatorShown(false);
  } else if (column != -1) {
    setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    setSortIndicatorShown(true);
  } else {
    setSortIndicatorShown(false);
  }
  // A header view paints on its viewport, so that is the widget to refresh.
  viewport()->update();
}

// An alignment supplied by the model replaces the header's default entirely. The default set in
// the constructor, Qt::AlignCenter, contains AlignHCenter and so yields Center.
HeaderTextAlign CTarnwickHeaderCtrl::SectionAlign(int section) const {
  Qt::Alignment align = defaultAlignment();
  if (model() != nullptr) {
    const QVariant v = model()->headerData(section, orientation(), Qt::TextAlignmentRole);
    if (v.isValid()) align = Qt::Alignment(v.toInt());
  }
  // Centre wins over right; neither means left.
  if (align & Qt::AlignHCenter) return HeaderTextAlign::Center;
  if (align & Qt::AlignRight) return HeaderTextAlign::Right;
  return HeaderTextAlign::Left;
}

void CTarnwickHeaderCtrl::DrawItem(QPainter& painter, const QRect& rect, int section, bool pressed) const {
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(rect, palette().color(QPalette::Button));

  HeaderItemInput input;
  input.item = ToHeaderRect(rect);
  input.pressed = pressed;
  input.isSortColumn = section == m_nSortColumn;
  input.sortAscending = m_bSortAscending;
  input.align = SectionAlign(section);
  const HeaderItemGeometry g = ComputeHeaderItemGeometry(input);

  if (g.drawText) {
    const QString title =
        model() != nullptr ? model()->headerData(section, orientation(), Qt::DisplayRole).toString() : QString();
    const QRect textRect = ToQRect(g.textRect);
    const QString shown = painter.fontMetrics().elidedText(title, Qt::ElideRight, textRect.width());
    painter.setPen(palette().color(QPalette::ButtonText));
    // No Qt::TextShowMnemonic: an ampersand is drawn as itself.
    painter.drawText(textRect, Qt::TextSingleLine | Qt::AlignVCenter | QtTextAlignment(g.align), shown);
  }

  if (g.hasArrow) {
    for (const HeaderArrowLine& line : g.arrow) {
      const QColor color = palette().color(line.pen == HeaderPen::Light ? QPalette::Light : QPalette::Dark);
      for (const QPoint& p : LinePixelsWithoutEnd(line.from, line.to)) {
        painter.fillRect(QRect(p, QSize(1, 1)), color);
      }
    }
  }
  painter.restore();
}

void CTarnwickHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!m_ownerDrawn.contains(logicalIndex)) {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  DrawItem(*painter, rect, logicalIndex, logicalIndex == m_nPressedSection);
}

void CTarnwickHeaderCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Outside the sections logicalIndexAt gives -1, which is also the value for nothing pressed.
    m_nPressedSection = logicalIndexAt(event->position().toPoint());
    viewport()->update();
  }
  QHeaderView::mousePressEvent(event);
}

void CTarnwickHeaderCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_nPressedSection != -1) {
    m_nPressedSection = -1;
    viewport()->update();
  }
  // The base class runs last, so slots reacting to the section click it may emit already find the
  // pressed state cleared.
  QHeaderView::mouseReleaseEvent(event);
}

}  // namespace tarnwick
