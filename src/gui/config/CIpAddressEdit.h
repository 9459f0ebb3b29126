#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <optional>

#include "core/protocol/DottedQuad.h"

class QLineEdit;

namespace tarnwick {

// An IPv4 address box: four octet fields with dots between them.
//
// - Digits only; a field never holds more than 255 (a larger number is
//   cut back to 255 as it is typed).
// - Typing a dot, or the third digit of a field, moves to the next field and
//   selects its text, so the digits typed next replace it. A dot right after
//   a third digit, and a dot in an empty field, are ignored: typing a whole
//   dotted address after entering the box gives exactly that address.
// - Tab, and a click that gives a field the focus, select that field's text;
//   a click into the field that already has the focus places the cursor.
// - Backspace at the start of a field moves to the end of the one before;
//   Left at the start and Right at the end move between fields too.
// - Pasting "a.b.c.d" (each 0 to 255) fills all four fields.
// - All four fields empty is the blank state: GetAddress() gives nullopt and
//   AddressText() "0.0.0.0". A single empty field counts as 0.
// - Disabled, it is greyed and takes no focus. Tab enters it at the first
//   field and leaves it from any field, like one control.
// - For a screen reader it is a group named after its label (SetLabel),
//   with four fields named "IP Address, part 1 of 4" and so on. The dots are
//   drawn between the fields, so they are no elements of their own.
//
// Construct it with its parent only: `CIpAddressEdit edit(parent);`.
class CIpAddressEdit : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kFields = 4;

  explicit CIpAddressEdit(QWidget* parent = nullptr);

  // nullopt makes the box blank.
  void SetAddress(const std::optional<Octets>& octets);
  std::optional<Octets> GetAddress() const;
  void ClearAddress();
  bool IsBlank() const;
  // "%d.%d.%d.%d" of the four fields, blank fields as 0.
  QString AddressText() const;

  // Fills all four fields from "a.b.c.d" (blanks around it allowed). False,
  // and nothing changes, when the text is not such an address.
  bool SetAddressText(const QString& text);

  // The octet fields, for focus handling and tests.
  QLineEdit* Field(int index) const;

  // Names the box and its fields after the label beside it ("IP Address").
  void SetLabel(const QString& label);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int IndexOf(QObject* field) const;
  void OnFieldEdited(int index);
  void MoveTo(int index, bool selectAll, bool cursorAtEnd);
  bool PasteInto(int index);
  bool FilterFocusAndMouse(int index, QEvent* event);

  std::array<QLineEdit*, kFields> m_fields{};
  // The last key moved to the next field by a third digit.
  bool m_dotAfterAdvancePending = false;
  // A mouse press just gave a field the focus.
  bool m_selectOnRelease = false;
};

}  // namespace tarnwick
