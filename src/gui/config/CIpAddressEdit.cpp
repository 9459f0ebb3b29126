#include "gui/config/CIpAddressEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <algorithm>

#include "gui/config/ConfigTexts.h"

namespace tarnwick {

namespace {

constexpr int kMaxOctet = 255;

// A screen reader meets the box as one group of four fields (a plain frame
// would be a border, which readers pass over).
QAccessibleInterface* AddressBoxInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(CIpAddressEdit::staticMetaObject.className()) || !object->isWidgetType()) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

}  // namespace

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  // The frame itself never holds the focus: Tab lands on the first field.
  setFocusPolicy(Qt::NoFocus);
  static const bool kGroupRole = [] {
    QAccessible::installFactory(&AddressBoxInterface);
    return true;
  }();
  Q_UNUSED(kGroupRole);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(0);
  auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
  // Room for the dot painted between two fields (paintEvent).
  const int dotWidth = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
  for (int i = 0; i < kFields; ++i) {
    if (i > 0) layout->addSpacing(dotWidth);
    auto* field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("octet%1").arg(i));
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(3);
    field->setValidator(validator);
    field->setContextMenuPolicy(Qt::NoContextMenu);  // paste goes through Ctrl+V
    // Only the first field is a tab stop, so Tab leaves the box in one step.
    field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
    layout->addWidget(field, 1);
    m_fields[static_cast<std::size_t>(i)] = field;
  }
}

QLineEdit* CIpAddressEdit::Field(int index) const { return m_fields.at(static_cast<std::size_t>(index)); }

void CIpAddressEdit::SetLabel(const QString& label) {
  setAccessibleName(label);
  for (int i = 0; i < kFields; ++i) {
    Field(i)->setAccessibleName(ConfigTexts::AddressField().arg(label).arg(i + 1).arg(kFields));
  }
}

void CIpAddressEdit::SetAddress(const std::optional<Octets>& octets) {
  for (int i = 0; i < kFields; ++i) {
    Field(i)->setText(octets ? QString::number((*octets)[static_cast<std::size_t>(i)]) : QString());
  }
}

std::optional<Octets> CIpAddressEdit::GetAddress() const {
  if (IsBlank()) return std::nullopt;
  Octets octets{};
  for (int i = 0; i < kFields; ++i) {
    const int value = Field(i)->text().toInt();  // empty field: 0
    octets[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::min(value, kMaxOctet));
  }
  return octets;
}

void CIpAddressEdit::ClearAddress() { SetAddress(std::nullopt); }

bool CIpAddressEdit::IsBlank() const {
  for (const QLineEdit* field : m_fields) {
    if (!field->text().isEmpty()) return false;
  }
  return true;
}

QString CIpAddressEdit::AddressText() const {
  return QString::fromStdString(FormatDottedQuad(GetAddress().value_or(Octets{0, 0, 0, 0})));
}

bool CIpAddressEdit::SetAddressText(const QString& text) {
  const auto octets = ParseDottedQuadLeadingZerosAllowed(text.trimmed().toStdString());
  if (!octets) return false;
  SetAddress(octets);
  return true;
}

int CIpAddressEdit::IndexOf(QObject* field) const {
  for (int i = 0; i < kFields; ++i) {
    if (Field(i) == field) return i;
  }
  return -1;
}

void CIpAddressEdit::MoveTo(int index, bool selectAll, bool cursorAtEnd) {
  if (index < 0 || index >= kFields) return;
  QLineEdit* field = Field(index);
  field->setFocus(Qt::OtherFocusReason);
  if (selectAll) {
    field->selectAll();
  } else {
    field->setCursorPosition(cursorAtEnd ? static_cast<int>(field->text().size()) : 0);
  }
}

void CIpAddressEdit::OnFieldEdited(int index) {
  QLineEdit* field = Field(index);
  if (field->text().toInt() > kMaxOctet) {
    field->setText(QString::number(kMaxOctet));
  }
  if (field->text().size() == 3 && field->cursorPosition() == 3 && index + 1 < kFields) {
    MoveTo(index + 1, true, false);
    // The operator may well type the dot anyway; it must not skip a field.
    m_dotAfterAdvancePending = true;
  }
}

bool CIpAddressEdit::PasteInto(int index) {
  const QString text = QApplication::clipboard()->text();
  if (SetAddressText(text)) {
    MoveTo(kFields - 1, false, true);
    return true;
  }
  // Anything else goes to the field as usual (the validator keeps digits).
  Field(index)->paste();
  OnFieldEdited(index);
  return true;
}

bool CIpAddressEdit::FilterFocusAndMouse(int index, QEvent* event) {
  QLineEdit* field = Field(index);
  switch (event->type()) {
    case QEvent::FocusOut:
      m_dotAfterAdvancePending = false;
      break;
    case QEvent::FocusIn:
      // A click that gives a field the focus selects it, as Tab does: what
      // is typed next replaces the old octet instead of landing somewhere
      // inside it. A further click into the focused field places the cursor.
      m_selectOnRelease = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      m_dotAfterAdvancePending = false;
      break;
    case QEvent::MouseButtonRelease:
      // A drag that selected part of the text is left as the operator made it.
      if (m_selectOnRelease && !field->hasSelectedText()) field->selectAll();
      m_selectOnRelease = false;
      break;
    default:
      break;
  }
  return QFrame::eventFilter(field, event);
}

bool CIpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
  const int index = IndexOf(watched);
  if (index < 0) return QFrame::eventFilter(watched, event);
  if (event->type() != QEvent::KeyPress) return FilterFocusAndMouse(index, event);

  auto* key = static_cast<QKeyEvent*>(event);
  QLineEdit* field = Field(index);
  const bool atStart = field->cursorPosition() == 0 && !field->hasSelectedText();
  const bool atEnd = field->cursorPosition() == field->text().size() && !field->hasSelectedText();
  // Only the very next key may be the dot that follows a third digit.
  const bool dotAfterAdvance = m_dotAfterAdvancePending;
  m_dotAfterAdvancePending = false;
  m_selectOnRelease = false;

  if (key->matches(QKeySequence::Paste)) return PasteInto(index);
  if (key->text() == QStringLiteral(".")) {
    // The third digit already moved on, so this dot is the one the operator
    // types between octets anyway; and a dot in an empty field has nothing
    // to finish. Otherwise it finishes this field and selects the next, so
    // that "192.168.1.10" typed over an old address gives exactly that.
    if (!dotAfterAdvance && !field->text().isEmpty()) MoveTo(index + 1, true, false);
    return true;
  }
  switch (key->key()) {
    case Qt::Key_Backspace:
      if (atStart && index > 0) {
        MoveTo(index - 1, false, true);
        return true;
      }
      break;
    case Qt::Key_Left:
      if (atStart && index > 0 && key->modifiers() == Qt::NoModifier) {
        MoveTo(index - 1, false, true);
        return true;
      }
      break;
    case Qt::Key_Right:
      if (atEnd && index + 1 < kFields && key->modifiers() == Qt::NoModifier) {
        MoveTo(index + 1, false, false);
        return true;
      }
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

void CIpAddressEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Greyed like a disabled line edit: the window colour behind the fields.
    setBackgroundRole(isEnabled() ? QPalette::Base : QPalette::Window);
  }
  QFrame::changeEvent(event);
}

void CIpAddressEdit::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // The dots, centred in the gaps the layout leaves between the fields.
  QPainter painter(this);
  for (int i = 1; i < kFields; ++i) {
    const QRect before = Field(i - 1)->geometry();
    const QRect gap(before.right() + 1, before.top(), Field(i)->geometry().left() - before.right() - 1,
                    before.height());
    style()->drawItemText(&painter, gap, Qt::AlignCenter, palette(), isEnabled(), QStringLiteral("."),
                          foregroundRole());
  }
}

}  // namespace tarnwick
