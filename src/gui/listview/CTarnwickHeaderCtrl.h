#pragma once

#include <QHeaderView>
#include <QSet>

#include "core/listview/HeaderGeometry.h"

class QPainter;

namespace tarnwick {

// The device list's header. A section named once by SetSortArrow is drawn
// by the header itself from then on (flat button face, title, and on the
// sort column an arrow: of light and shadow lines on the key columns 1 and
// 2, a triangle filled in the text colour on the others); every other
// section is drawn by Qt as usual. Qt's own sort indicator is never used.
class CTarnwickHeaderCtrl : public QHeaderView {
  Q_OBJECT

 public:
  explicit CTarnwickHeaderCtrl(QWidget* parent = nullptr);
  ~CTarnwickHeaderCtrl() override;

  // Marks the section owner-drawn for good, stores the arrow and repaints.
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
