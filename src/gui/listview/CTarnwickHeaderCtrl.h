#pragma once

#include <QHeaderView>
#include <QSet>

#include "gui/listview/HeaderGeometry.h"

class QPainter;

namespace tarnwick {

// The device list's header. The two key columns (MAC Address, IP Address)
// keep their own look: once sorted by, such a section is drawn by the header
// itself from then on (flat button face, title, and while it is the sort
// column an arrow of light and shadow lines). Every other section is drawn
// by Qt as usual, and when it is the sort column it shows Qt's own sort
// indicator.
class CTarnwickHeaderCtrl : public QHeaderView {
  Q_OBJECT

 public:
  explicit CTarnwickHeaderCtrl(QWidget* parent = nullptr);
  ~CTarnwickHeaderCtrl() override;

  // Stores the sort column and direction (-1: none) and repaints: a key
  // column becomes owner-drawn for good and carries the drawn arrow, any
  // other shows Qt's sort indicator.
  void SetSortArrow(int column, bool ascending);

  int SortColumn() const { return m_nSortColumn; }
  bool SortAscending() const { return m_bSortAscending; }
  bool IsOwnerDrawn(int section) const { return m_ownerDrawn.contains(section); }

  // Draws one owner-drawn section into `rect` (header coordinates, the
  // section's top at y = rect.top()). Public so that it can be rendered
  // into an image on its own.
  void DrawItem(QPainter& painter, const QRect& rect, int section, bool pressed) const;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  HeaderTextAlign SectionAlign(int section) const;

  int m_nSortColumn = -1;
  bool m_bSortAscending = true;
  QSet<int> m_ownerDrawn;
  int m_nPressedSection = -1;
};

}  // namespace tarnwick
