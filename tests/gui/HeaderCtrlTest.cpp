// The owner-drawn header items: background, arrow lines without their end
// points, pressed state, and which items are drawn by the header itself.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>

#include "core/scan/DeviceTable.h"
#include "gui/listview/CTarnwickHeaderCtrl.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/listview/DeviceTableModel.h"
#include "gui/listview/HeaderGeometry.h"

namespace tarnwick {
namespace {

// Each palette role has its own colour, so the colour of a pixel tells which role painted it.
// kOutside fills the image before drawing and marks pixels the item never touched.
const QColor kButton(200, 200, 200);
const QColor kLight(255, 255, 0);  // hues no antialiased title pixel has
const QColor kDark(0, 0, 255);
const QColor kText(0, 0, 0);
const QColor kOutside(255, 0, 255);

enum class Expect { Button, Light, Shadow };

// The coordinates are those of the image, for an item that starts at x 100, not offsets within the
// item.
struct PixelCase {
  const char* name;
  bool ascending;
  int x;
  int y;
  Expect expect;
};

class HeaderCtrlTest : public ::testing::Test {
 protected:
  HeaderCtrlTest() : m_model(m_table) {
    m_header.setModel(&m_model);
    QPalette pal = m_header.palette();
    // The header is never shown in these tests, so both groups get the same colours and the result
    // does not depend on which one the drawing reads.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(group, QPalette::Button, kButton);
      pal.setColor(group, QPalette::Light, kLight);
      pal.setColor(group, QPalette::Dark, kDark);
      pal.setColor(group, QPalette::ButtonText, kText);
    }
    m_header.setPalette(pal);
  }

  // Draws section `section` into the item rectangle x 100..180, y 0..20 of
  // a 200 x 20 image (the header's coordinates).
  QImage Render(int section, bool pressed, const QRect& item = QRect(100, 0, 80, 20)) {
    // QRect::bottom() is the last row inside the rectangle, so an item of y 0 and height 20 has
    // bottom 19 and needs an image 20 rows high.
    QImage image(200, item.bottom() + 1, QImage::Format_RGB32);
    image.fill(kOutside);
    QPainter painter(&image);
    // The item is drawn directly, without a paint event, so the pressed state is simply what the
    // caller passes.
    m_header.DrawItem(painter, item, section, pressed);
    painter.end();
    return image;
  }

  // The order of these three matters: the model is built on the table and the header views the
  // model, so each must outlive the one declared after it.
  DeviceTable m_table;
  DeviceTableModel m_model;
  CTarnwickHeaderCtrl m_header;
};

QColor ColorOf(Expect e) {
  switch (e) {
    case Expect::Button:
      return kButton;
    case Expect::Light:
      return kLight;
    case Expect::Shadow:
      return kDark;
  }
  // Reached only for a value outside the enum; an invalid colour equals no pixel, so such a case
  // would fail its comparison.
  return {};
}

// The item x 100..180, y 0..20 (o = 5). Ascending: light (170,5)-(175,14)
// and on to (163,14), shadow (164,14)-(170,4). Descending: light
// (174,5)-(169,15), shadow (168,15)-(164,5) and on to (174,5). The end
// point of each line is not painted.
const PixelCase kArrowPixels[] = {
    {"up: light flank starts", true, 170, 5, Expect::Light},
    {"up: light flank middle", true, 172, 9, Expect::Light},
    {"up: base starts where the flank ends", true, 175, 14, Expect::Light},
    {"up: base middle", true, 169, 14, Expect::Light},
    {"up: base end point left out", true, 163, 14, Expect::Button},
    {"up: shadow flank starts over the base", true, 164, 14, Expect::Shadow},
    {"up: shadow flank middle", true, 167, 9, Expect::Shadow},
    {"up: shadow flank end point left out", true, 170, 4, Expect::Button},
    {"up: inside the arrow", true, 170, 11, Expect::Button},
    {"down: light flank starts", false, 174, 5, Expect::Light},
    {"down: light flank end point left out", false, 169, 15, Expect::Button},
    {"down: shadow flank starts", false, 168, 15, Expect::Shadow},
    {"down: shadow flank middle", false, 166, 10, Expect::Shadow},
    {"down: top starts", false, 164, 5, Expect::Shadow},
    {"down: top middle", false, 170, 5, Expect::Shadow},
    {"down: top end point is the light flank's start", false, 174, 5, Expect::Light},
    {"down: below the arrow", false, 170, 17, Expect::Button},
};

TEST_F(HeaderCtrlTest, ArrowPixelsOfBothDirections) {
  for (const PixelCase& c : kArrowPixels) {
    // Set again for each case, since the table holds both directions and the arrow depends on the
    // last call.
    m_header.SetSortArrow(kColumnMac, c.ascending);
    const QImage image = Render(kColumnMac, false);
    EXPECT_EQ(image.pixelColor(c.x, c.y), ColorOf(c.expect)) << c.name << " at " << c.x << "," << c.y;
  }
}

TEST_F(HeaderCtrlTest, ArrowStaysInsideItsLinesBoundingBox) {
  for (bool ascending : {true, false}) {
    m_header.SetSortArrow(kColumnMac, ascending);
    const QImage image = Render(kColumnMac, false);
    // HeaderRect takes left, top, right and bottom, whereas QRect takes a width and a height: 100,
    // 0, 180, 20 is the same item as the default in Render.
    const auto lines = HeaderArrowLines(HeaderRect{100, 0, 180, 20}, ascending);
    // The start values lie beyond any real coordinate, so the first point replaces all four. For
    // the ascending arrow the box comes to x 163 to 175 and y 4 to 14; it includes the unpainted
    // end points.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (const auto& line : lines) {
      for (const auto& p : {line.from, line.to}) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      }
    }
    int arrowPixels = 0;
    // The title ends left of x 160; right of it only the arrow may draw.
    for (int y = 0; y < 20; ++y) {
      for (int x = 160; x < 180; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == kButton) continue;
        ++arrowPixels;
        EXPECT_TRUE(c == kLight || c == kDark) << x << "," << y;
        EXPECT_TRUE(x >= minX && x <= maxX && y >= minY && y <= maxY) << x << "," << y;
      }
    }
    // Without a minimum, an item with no arrow at all would pass the loop above.
    EXPECT_GT(arrowPixels, 20) << (ascending ? "up" : "down");
    // The item is filled, nothing outside it is touched.
    EXPECT_EQ(image.pixelColor(100, 0), kButton);
    // The item covers x 100 to 179 and y 0 to 19, so this is its last pixel, and x 99 and x 180
    // are the first columns outside it.
    EXPECT_EQ(image.pixelColor(179, 19), kButton);
    EXPECT_EQ(image.pixelColor(99, 10), kOutside);
    EXPECT_EQ(image.pixelColor(180, 10), kOutside);
  }
}

TEST_F(HeaderCtrlTest, PressingShiftsTheTitleButNotTheArrow) {
  m_header.SetSortArrow(kColumnMac, true);
  const QImage normal = Render(kColumnMac, false);
  const QImage pressed = Render(kColumnMac, true);
  for (int y = 0; y < 20; ++y) {
    // Starts one column further right than the arrow test, which leaves column 160 free for a
    // title that shifts when pressed.
    for (int x = 161; x < 180; ++x) {
      ASSERT_EQ(normal.pixelColor(x, y), pressed.pixelColor(x, y)) << x << "," << y;
    }
  }
  // The centred title moves right and down.
  const auto textBox = [](const QImage& image) {
    // Starts as a null rectangle, which uniting ignores, so the result is the smallest box around
    // the title's pixels, or an empty one if there are none. Stopping at x 160 keeps the arrow out
    // of it.
    QRect box;
    for (int y = 0; y < 20; ++y) {
      for (int x = 100; x < 160; ++x) {
        if (image.pixelColor(x, y) != kButton) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  };
  const QRect a = textBox(normal);
  const QRect b = textBox(pressed);
  // If no title were drawn, the two boxes would be empty and comparing their edges would say
  // nothing.
  ASSERT_FALSE(a.isEmpty());
  // A move in either direction is enough to pass, so the exact size of the shift is not pinned
  // down.
  EXPECT_TRUE(b.left() > a.left() || b.top() > a.top()) << "title did not move when pressed";
}

TEST_F(HeaderCtrlTest, NarrowSortItemDrawsArrowWithoutTitle) {
  m_header.SetSortArrow(kColumnMac, true);
  // 20 px wide: o = 5, the text rectangle is empty.
  const QImage image = Render(kColumnMac, false, QRect(100, 0, 20, 20));
  int light = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 100; x < 120; ++x) {
      const QColor c = image.pixelColor(x, y);
      // Title pixels would be black or a shade between black and the button grey, and so match
      // none of the three colours allowed here.
      EXPECT_TRUE(c == kButton || c == kLight || c == kDark) << "title pixel at " << x << "," << y;
      if (c == kLight) ++light;
    }
  }
  EXPECT_GT(light, 0);
}

TEST_F(HeaderCtrlTest, OwnerDrawnItemThatIsNotTheSortColumnHasNoArrow) {
  m_header.SetSortArrow(kColumnMac, true);
  // The second call moves the arrow to the IP column, but the MAC column stays owner-drawn. A
  // column never passed to SetSortArrow is left to the header's normal drawing.
  m_header.SetSortArrow(kColumnIp, true);
  EXPECT_TRUE(m_header.IsOwnerDrawn(kColumnMac));
  EXPECT_TRUE(m_header.IsOwnerDrawn(kColumnIp));
  EXPECT_FALSE(m_header.IsOwnerDrawn(kColumnNo));
  const QImage image = Render(kColumnMac, false);
  // The whole image is searched, not just the item, so an arrow drawn in the wrong place would be
  // found too.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      ASSERT_TRUE(c != kLight && c != kDark) << "arrow pixel at " << x << "," << y;
    }
  }
}

TEST_F(HeaderCtrlTest, OwnerDrawnItemShowsItsTitle) {
  // With the arrow on another column, any pixel that differs from the background in the MAC item
  // has to come from its title.
  m_header.SetSortArrow(kColumnIp, true);
  const QImage image = Render(kColumnMac, false);
  int text = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 105; x < 160; ++x) {
      if (image.pixelColor(x, y) != kButton) ++text;
    }
  }
  EXPECT_GT(text, 10) << "no title drawn";
}

}  // namespace
}  // namespace tarnwick
