/*
 * Divides a header item between its title and sort arrow: one inset, a quarter of the item's
 * height, spaces both, and only the title shifts while the item is pressed.
 */
#include "gui/listview/HeaderGeometry.h"

namespace tarnwick {

int HeaderInset(const HeaderRect& item) { return (item.bottom - item.top) / 4; }

std::array<HeaderArrowLine, 3> HeaderArrowLines(const HeaderRect& item, bool ascending) {
  const int o = HeaderInset(item);
  const int r = item.right;
  const int b = item.bottom;
  const int t = item.top;  // 0 for every header item
  using P = HeaderPoint;
  // For an item from (0, 0) to (100, 20), o is 5: the base runs from x = 95 towards 83, so its
  // last painted pixel is 84, where the shadow flank starts.
  if (ascending) {
    // Points up: light right flank and base, shadow left flank.
    return {{
        {HeaderPen::Light, P{r - 2 * o, t + o}, P{r - o, b - o - 1}},
        {HeaderPen::Light, P{r - o, b - o - 1}, P{r - 3 * o - 2, b - o - 1}},
        {HeaderPen::Shadow, P{r - 3 * o - 1, b - o - 1}, P{r - 2 * o, t + o - 1}},
    }};
  }
  // Points down: light right flank, shadow left flank and top.
  return {{
      {HeaderPen::Light, P{r - o - 1, t + o}, P{r - 2 * o - 1, b - o}},
      {HeaderPen::Shadow, P{r - 2 * o - 2, b - o}, P{r - 3 * o - 1, t + o}},
      {HeaderPen::Shadow, P{r - 3 * o - 1, t + o}, P{r - o - 1, t + o}},
  }};
}

HeaderItemGeometry ComputeHeaderItemGeometry(const HeaderItemInput& input) {
  HeaderItemGeometry g;
  g.align = input.align;
  g.inset = HeaderInset(input.item);
  const int o = g.inset;

  HeaderRect text = input.item;
  if (input.pressed) {
    text.left += 1;
    text.top += 2;
    text.right += 1;
  }
  // Keeps the title off the arrow: in that item it ends at 100 - 15 - 5 = 80, or 81 when pressed.
  if (input.isSortColumn) text.right -= 3 * o;
  text.left += o;
  text.right -= o;
  g.textRect = text;
  g.drawText = text.left < text.right;

  g.hasArrow = input.isSortColumn;
  if (g.hasArrow) g.arrow = HeaderArrowLines(input.item, input.sortAscending);
  return g;
}

}  // namespace tarnwick
