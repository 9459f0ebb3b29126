#pragma once

#include <array>

namespace tarnwick {

// Where the parts of an owner-drawn header item go: the inset, the title's
// rectangle and alignment, and the three lines of the sort arrow. Pure
// arithmetic on the item rectangle, so the drawing side only paints.
//
// Coordinates are pixels of the header window. A rectangle runs from
// (left, top) to (right, bottom), right and bottom exclusive, as the
// platform's item rectangle does.

struct HeaderRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const HeaderRect&, const HeaderRect&) = default;
};

struct HeaderPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const HeaderPoint&, const HeaderPoint&) = default;
};

enum class HeaderPen { Light, Shadow };  // button highlight / button shadow

// One arrow line, drawn as "move to `from`, line to `to`". The platform does
// not paint a line's end point: the drawing side must leave the pixel at
// `to` out (for example by shortening the line by one pixel towards `from`).
struct HeaderArrowLine {
  HeaderPen pen = HeaderPen::Light;
  HeaderPoint from;
  HeaderPoint to;
  friend bool operator==(const HeaderArrowLine&, const HeaderArrowLine&) = default;
};

enum class HeaderTextAlign { Left, Center, Right };

struct HeaderItemInput {
  HeaderRect item;                                // the item rectangle, unshifted
  bool pressed = false;                           // the mouse holds the item down
  bool isSortColumn = false;                      // the item carries the arrow
  bool sortAscending = true;                      // arrow up (true) or down (false)
  HeaderTextAlign align = HeaderTextAlign::Left;  // the title's alignment
};

struct HeaderItemGeometry {
  int inset = 0;          // o = item height / 4, remainder dropped
  HeaderRect textRect;    // where the title goes
  bool drawText = false;  // textRect.left < textRect.right
  HeaderTextAlign align = HeaderTextAlign::Left;
  bool hasArrow = false;                   // the item is the sort column
  std::array<HeaderArrowLine, 3> arrow{};  // in drawing order; valid if hasArrow
};

// o = (bottom - top) / 4 of the unshifted item rectangle.
int HeaderInset(const HeaderRect& item);

// The arrow's three lines for an item rectangle. y is counted from the
// item's top (which is the header's top: header items start at y = 0). The
// arrow is placed from the unshifted rectangle, so pressing does not move it.
std::array<HeaderArrowLine, 3> HeaderArrowLines(const HeaderRect& item, bool ascending);

HeaderItemGeometry ComputeHeaderItemGeometry(const HeaderItemInput& input);

}  // namespace tarnwick
