#include "gui/config/CIpAddressEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A window with a line edit on each side of the address box, shown and
// active so that focus moves can be followed.
class CIpAddressEditTest : public ::testing::Test {
 protected:
  // The creation order sets the Tab order: line edit, address box, line edit. The window is the
  // parent of all three and deletes them, so the fixture's pointers only borrow them.
  void SetUp() override {
    auto* layout = new QVBoxLayout(&m_window);
    m_before = new QLineEdit(&m_window);
    m_edit = new CIpAddressEdit(&m_window);
    m_after = new QLineEdit(&m_window);
    layout->addWidget(m_before);
    layout->addWidget(m_edit);
    layout->addWidget(m_after);
    m_window.show();
    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_edit->Field(0)->setFocus();
  }

  // Keys go to whatever holds the focus, as a person's typing would.
  void Type(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  // Digits and dots as typed; B is Backspace, L and R the arrows, V Ctrl+V.
  void Keys(const char* keys) {
    for (const char* c = keys; *c != '\0'; ++c) {
      switch (*c) {
        case 'B':
          Press(Qt::Key_Backspace);
          break;
        case 'L':
          Press(Qt::Key_Left);
          break;
        case 'R':
          Press(Qt::Key_Right);
          break;
        case 'V':
          Press(Qt::Key_V, Qt::ControlModifier);
          break;
        default:
          QTest::keyClick(QApplication::focusWidget(), *c);
          break;
      }
    }
  }
  int FocusedField() const {
    for (int i = 0; i < CIpAddressEdit::kFields; ++i) {
      if (m_edit->Field(i)->hasFocus()) return i;
    }
    return -1;
  }
  QStringList FieldTexts() const {
    QStringList texts;
    for (int i = 0; i < CIpAddressEdit::kFields; ++i) texts << m_edit->Field(i)->text();
    return texts;
  }

  QWidget m_window;
  QLineEdit* m_before = nullptr;
  CIpAddressEdit* m_edit = nullptr;
  QLineEdit* m_after = nullptr;
};

// A blank box has two readings: GetAddress tells it apart from a real address with nullopt, while
// AddressText gives zeros.
TEST_F(CIpAddressEditTest, StartsBlankAndReadsAsZeros) {
  EXPECT_TRUE(m_edit->IsBlank());
  EXPECT_EQ(m_edit->GetAddress(), std::nullopt);
  EXPECT_EQ(m_edit->AddressText(), "0.0.0.0");
}

TEST_F(CIpAddressEditTest, TypingFillsFieldsByDotsAndThirdDigits) {
  struct Case {
    const char* typed;
    QStringList fields;
    Octets address;
  };
  // A third digit moves on by itself, and the dot typed after it does not skip a field: "300."
  // becomes 255 in the first field, and 999 starts in the second. A dot in an empty field does
  // nothing, so "1..2" puts the 2 in the second field.
  const Case cases[] = {
      {"192.168.1.10", {"192", "168", "1", "10"}, {192, 168, 1, 10}},
      {"192168001010", {"192", "168", "001", "010"}, {192, 168, 1, 10}},
      {"10.0.0.1", {"10", "0", "0", "1"}, {10, 0, 0, 1}},
      {"1..2", {"1", "2", "", ""}, {1, 2, 0, 0}},  // a blank field reads 0
      {"300.999.256.1", {"255", "255", "255", "1"}, {255, 255, 255, 1}},
      {"1a2b.x3", {"12", "3", "", ""}, {12, 3, 0, 0}},  // digits only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m_edit->ClearAddress();
    m_edit->Field(0)->setFocus();
    Type(c.typed);
    // Both the texts and the octets are compared, since "001" and "1" read as the same octet but
    // look different in the field.
    EXPECT_EQ(FieldTexts(), c.fields);
    EXPECT_EQ(m_edit->GetAddress(), c.address);
  }
}

TEST_F(CIpAddressEditTest, ThirdDigitAndDotMoveFocus) {
  Type("19");
  EXPECT_EQ(FocusedField(), 0);
  Type("2");
  EXPECT_EQ(FocusedField(), 1);
  Type("1.");
  EXPECT_EQ(FocusedField(), 2);
  Type("9.");
  EXPECT_EQ(FocusedField(), 3);
  Type("255");  // the last field keeps the focus
  EXPECT_EQ(FocusedField(), 3);
  EXPECT_EQ(m_edit->AddressText(), "192.1.9.255");
}

// How the operator gets to the box before typing.
enum class Start {
  kTabIn,          // Tab from the line edit before the box
  kClickIn,        // one click into field `field`, the focus elsewhere before
  kDoubleClickIn,  // a double click into field `field`, the focus elsewhere before
  kCursorAt,       // the box already focused, cursor at `pos` in field `field`
};

TEST_F(CIpAddressEditTest, TypingOverAShownAddressGivesWhatWasTyped) {
  struct Case {
    const char* what;
    std::optional<Octets> shown;
    Start start;
    int field;
    int pos;
    const char* keys;
    Octets result;
    const char* clipboard = "";
  };
  const Octets shown{192, 168, 1, 14};
  const Case cases[] = {
      {"double click on the first field", shown, Start::kDoubleClickIn, 0, 0, "192.168.5.20", {192, 168, 5, 20}},
      {"one click into the first field", shown, Start::kClickIn, 0, 0, "192.168.1.50", {192, 168, 1, 50}},
      {"one click into the third field", shown, Start::kClickIn, 2, 0, "7.8", {192, 168, 7, 8}},
      // A full field takes no fourth digit; the dot then moves on as usual.
      {"cursor at the end of the first field", shown, Start::kCursorAt, 0, 3, "192.168.1.50", {192, 168, 1, 50}},
      {"cursor after a short first field", Octets{10, 1, 1, 1}, Start::kCursorAt, 0, 2, "0.0.0.1", {100, 0, 0, 1}},
      {"tab in, three-digit octets", shown, Start::kTabIn, 0, 0, "192.168.100.200", {192, 168, 100, 200}},
      {"tab in, mixed lengths", shown, Start::kTabIn, 0, 0, "10.200.3.44", {10, 200, 3, 44}},
      {"tab in, blank box", std::nullopt, Start::kTabIn, 0, 0, "172.16.0.1", {172, 16, 0, 1}},
      {"tab in, third digits without dots", shown, Start::kTabIn, 0, 0, "010020030040", {10, 20, 30, 40}},
      {"value cut back to 255, then a dot", shown, Start::kTabIn, 0, 0, "300.1.2.3", {255, 1, 2, 3}},
      {"dot after a third digit, then one in an empty field",
       std::nullopt,
       Start::kTabIn,
       0,
       0,
       "192..5",
       {192, 5, 0, 0}},
      {"backspace from a field start into a full field", shown, Start::kCursorAt, 1, 0, "BB9.2", {199, 2, 1, 14}},
      {"backspace back into the first field, then on", shown, Start::kTabIn, 0, 0, "10.2BBB72.16.0.1", {172, 16, 0, 1}},
      {"right arrow into the next field", Octets{1, 2, 3, 4}, Start::kCursorAt, 0, 1, "R5", {1, 52, 3, 4}},
      {"typing after a paste", shown, Start::kTabIn, 0, 0, "VBB7", {10, 20, 30, 7}, "10.20.30.40"},
      {"left arrows back after a paste", shown, Start::kTabIn, 0, 0, "VLLLB5", {10, 20, 35, 40}, "10.20.30.40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_edit->SetAddress(c.shown);
    QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    m_before->setFocus();
    QLineEdit* field = m_edit->Field(c.field);
    switch (c.start) {
      case Start::kTabIn:
        Press(Qt::Key_Tab);
        break;
      case Start::kClickIn:
        QTest::mouseClick(field, Qt::LeftButton);
        break;
      case Start::kDoubleClickIn:
        QTest::mouseDClick(field, Qt::LeftButton);
        break;
      case Start::kCursorAt:
        field->setFocus();
        field->setCursorPosition(c.pos);
        break;
    }
    ASSERT_EQ(FocusedField(), c.field);
    Keys(c.keys);
    EXPECT_EQ(m_edit->GetAddress(), c.result);
  }
}

TEST_F(CIpAddressEditTest, ClickIntoAFieldSelectsItAndAFurtherClickPlacesTheCursor) {
  m_edit->SetAddress(Octets{192, 168, 1, 14});
  m_before->setFocus();
  // The focus comes from outside the box here and from a neighbouring field below; both ways of
  // entering have to select the whole octet.
  QTest::mouseClick(m_edit->Field(1), Qt::LeftButton);
  ASSERT_EQ(FocusedField(), 1);
  EXPECT_EQ(m_edit->Field(1)->selectedText(), "168");
  QTest::mouseClick(m_edit->Field(0), Qt::LeftButton);  // from field to field
  ASSERT_EQ(FocusedField(), 0);
  EXPECT_EQ(m_edit->Field(0)->selectedText(), "192");
  // The field has the focus now: a click is an ordinary edit-field click.
  QTest::mouseClick(m_edit->Field(0), Qt::LeftButton);
  EXPECT_EQ(FocusedField(), 0);
  EXPECT_FALSE(m_edit->Field(0)->hasSelectedText());
}

TEST_F(CIpAddressEditTest, BackspaceAtFieldStartMovesBack) {
  Type("12.34");
  ASSERT_EQ(FocusedField(), 1);
  // These two delete the 4 and the 3, which leaves the focus in the now empty second field.
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(m_edit->Field(1)->text(), "");
  EXPECT_EQ(FocusedField(), 1);
  Press(Qt::Key_Backspace);  // at the start of an empty field: back to the first
  EXPECT_EQ(FocusedField(), 0);
  // Position 2 is the end of "12": moving back deletes nothing by itself.
  EXPECT_EQ(m_edit->Field(0)->cursorPosition(), 2);
  Press(Qt::Key_Backspace);  // deletes the "2" of "12"
  EXPECT_EQ(m_edit->Field(0)->text(), "1");
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Backspace);  // first field: stays
  EXPECT_EQ(FocusedField(), 0);
  EXPECT_TRUE(m_edit->IsBlank());
  EXPECT_EQ(m_edit->GetAddress(), std::nullopt);
}

TEST_F(CIpAddressEditTest, PasteOfAWholeAddressFillsAllFour) {
  struct Case {
    const char* clipboard;
    std::optional<Octets> address;  // nullopt: the box stays blank
  };
  const Case cases[] = {
      {"10.20.30.40", Octets{10, 20, 30, 40}},
      {" 172.16.0.254\n", Octets{172, 16, 0, 254}},
      {"1.2.3", std::nullopt},
      {"1.2.3.256", std::nullopt},
      {"a.b.c.d", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipboard);
    m_edit->ClearAddress();
    m_edit->Field(0)->setFocus();
    QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_edit->GetAddress(), c.address);
  }
}

TEST_F(CIpAddressEditTest, PasteOfDigitsGoesIntoTheField) {
  Type("1.");
  // Two digits are no whole address, so they go into the focused second field like typed ones and
  // leave the first field alone.
  QApplication::clipboard()->setText(QStringLiteral("77"));
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FieldTexts(), (QStringList{"1", "77", "", ""}));
}

TEST_F(CIpAddressEditTest, SetAndGetOctets) {
  m_edit->SetAddress(Octets{0, 255, 7, 10});
  EXPECT_EQ(FieldTexts(), (QStringList{"0", "255", "7", "10"}));
  EXPECT_FALSE(m_edit->IsBlank());
  EXPECT_EQ(m_edit->GetAddress(), (Octets{0, 255, 7, 10}));
  m_edit->SetAddress(std::nullopt);
  EXPECT_TRUE(m_edit->IsBlank());
  EXPECT_TRUE(m_edit->SetAddressText(QStringLiteral("8.8.4.4")));
  // A refused text returns false and leaves the earlier address in place, as the next check shows.
  EXPECT_FALSE(m_edit->SetAddressText(QStringLiteral("8.8.4")));
  EXPECT_EQ(m_edit->AddressText(), "8.8.4.4");
}

TEST_F(CIpAddressEditTest, TabEntersAtFirstFieldAndLeavesInOneStep) {
  m_before->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(FocusedField(), 0);
  // The four fields count as one Tab stop: from the first field the focus goes straight to the
  // line edit behind the box, not to the second field.
  Press(Qt::Key_Tab);
  EXPECT_TRUE(m_after->hasFocus());
}

TEST_F(CIpAddressEditTest, DisabledIsSkippedAndTakesNoInput) {
  m_edit->SetAddress(Octets{1, 2, 3, 4});
  m_edit->setEnabled(false);
  for (int i = 0; i < CIpAddressEdit::kFields; ++i) EXPECT_FALSE(m_edit->Field(i)->isEnabled());
  m_before->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_TRUE(m_after->hasFocus());
  // A click on a disabled field must not bring the focus in either, so no field reports it.
  QTest::mouseClick(m_edit->Field(0), Qt::LeftButton);
  EXPECT_EQ(FocusedField(), -1);
  EXPECT_EQ(m_edit->AddressText(), "1.2.3.4");  // still shown
}

}  // namespace
}  // namespace tarnwick
