/*
 * Pins down, in whole pixels, the title rectangle and the arrow lines computed for a list header
 * item. SortItem builds the input for a sorted column on the shared rectangle kItem, and the tests
 * vary one thing at a time: direction, pressed state, height or width. The expected numbers follow
 * from an inset o, a quarter of the item's height, which is 5 for kItem.
 */
#include "gui/listview/HeaderGeometry.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using P = HeaderPoint;
constexpr HeaderRect kItem{100, 0, 180, 20};

HeaderItemInput SortItem(bool ascending, bool pressed = false) {
  HeaderItemInput in;
  in.item = kItem;
  in.pressed = pressed;
  in.isSortColumn = true;
  in.sortAscending = ascending;
  return in;
}

TEST(HeaderGeometryTest, AscendingSortItem) {
  const auto g = ComputeHeaderItemGeometry(SortItem(true));
  EXPECT_EQ(g.inset, 5);
  // Left is 100 + 5 and right is 180 - 4 * 5 = 160; the arrow uses the room given up on the right.
  EXPECT_EQ(g.textRect, (HeaderRect{105, 0, 160, 20}));
  EXPECT_TRUE(g.drawText);
  ASSERT_TRUE(g.hasArrow);
  EXPECT_EQ(g.arrow[0], (HeaderArrowLine{HeaderPen::Light, P{170, 5}, P{175, 14}}));
  EXPECT_EQ(g.arrow[1], (HeaderArrowLine{HeaderPen::Light, P{175, 14}, P{163, 14}}));
  EXPECT_EQ(g.arrow[2], (HeaderArrowLine{HeaderPen::Shadow, P{164, 14}, P{170, 4}}));
}

TEST(HeaderGeometryTest, DescendingSortItem) {
  const auto g = ComputeHeaderItemGeometry(SortItem(false));
  EXPECT_EQ(g.textRect, (HeaderRect{105, 0, 160, 20}));
  ASSERT_TRUE(g.hasArrow);
  EXPECT_EQ(g.arrow[0], (HeaderArrowLine{HeaderPen::Light, P{174, 5}, P{169, 15}}));
  EXPECT_EQ(g.arrow[1], (HeaderArrowLine{HeaderPen::Shadow, P{168, 15}, P{164, 5}}));
  EXPECT_EQ(g.arrow[2], (HeaderArrowLine{HeaderPen::Shadow, P{164, 5}, P{174, 5}}));
}

TEST(HeaderGeometryTest, PressedShiftsTextButNotArrow) {
  for (bool ascending : {true, false}) {
    SCOPED_TRACE(ascending);
    const auto pressed = ComputeHeaderItemGeometry(SortItem(ascending, true));
    const auto normal = ComputeHeaderItemGeometry(SortItem(ascending, false));
    // Against the normal {105, 0, 160, 20}, left and right move by 1 and top by 2, while bottom
    // stays at 20.
    EXPECT_EQ(pressed.textRect, (HeaderRect{106, 2, 161, 20}));
    EXPECT_EQ(pressed.inset, 5);
    EXPECT_EQ(pressed.arrow, normal.arrow);
  }
}

TEST(HeaderGeometryTest, InsetDropsTheRemainder) {
  // A quarter of the height, rounded down: 18 and 19 give 4, 20 gives 5, and 3 gives 0.
  EXPECT_EQ(HeaderInset({0, 0, 50, 18}), 4);
  EXPECT_EQ(HeaderInset({0, 0, 50, 19}), 4);
  EXPECT_EQ(HeaderInset({0, 0, 50, 20}), 5);
  EXPECT_EQ(HeaderInset({0, 0, 50, 3}), 0);
}

TEST(HeaderGeometryTest, NarrowSortItemDrawsArrowButNoText) {
  HeaderItemInput in = SortItem(true);
  in.item = {100, 0, 120, 20};
  const auto g = ComputeHeaderItemGeometry(in);
  EXPECT_EQ(g.textRect.left, 105);
  // 120 - 4 * 5 = 100 lies left of 105, so the rectangle is inverted and drawText must be false.
  // The arrow hangs from the right edge, 120 - 2 * 5 = 110, and needs no title room.
  EXPECT_EQ(g.textRect.right, 100);
  EXPECT_FALSE(g.drawText);
  ASSERT_TRUE(g.hasArrow);
  EXPECT_EQ(g.arrow[0].from, (P{110, 5}));
}

TEST(HeaderGeometryTest, TextJustWideEnoughIsDrawnEmptyIsNot) {
  // A sort item loses 5o of its width (o left, 3o + o right): width 5o + 1
  // leaves one pixel for the title, width 5o leaves none.
  HeaderItemInput in = SortItem(true);
  in.item = {0, 0, 26, 20};
  EXPECT_TRUE(ComputeHeaderItemGeometry(in).drawText);
  in.item = {0, 0, 25, 20};
  EXPECT_FALSE(ComputeHeaderItemGeometry(in).drawText);
}

TEST(HeaderGeometryTest, ItemWithoutSortGetsNoArrowAndFullText) {
  HeaderItemInput in;
  in.item = kItem;
  const auto g = ComputeHeaderItemGeometry(in);
  EXPECT_FALSE(g.hasArrow);
  // Without an arrow the right side loses one inset, 180 - 5 = 175, not four.
  EXPECT_EQ(g.textRect, (HeaderRect{105, 0, 175, 20}));
}

}  // namespace
}  // namespace tarnwick
