#include "gui/app/GuiTexts.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <array>

#include "core/scan/DeviceTable.h"
#include "tarnwick/Version.h"

namespace tarnwick::texts {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Tarnwick", text); }

struct ColumnLayout {
  const char* title;
  int width;
};

constexpr std::array<ColumnLayout, kColumnCount> kColumns{{
    {QT_TRANSLATE_NOOP("Tarnwick", "No"), 30},
    {QT_TRANSLATE_NOOP("Tarnwick", "MAC Address"), 120},
    {QT_TRANSLATE_NOOP("Tarnwick", "IP Address"), 100},
    {QT_TRANSLATE_NOOP("Tarnwick", "IP Type"), 80},
    {QT_TRANSLATE_NOOP("Tarnwick", "Device Model"), 130},
    {QT_TRANSLATE_NOOP("Tarnwick", "Server IP"), 100},
}};

}  // namespace

QString MainCaption() { return Tr("Vantor Tarnwick"); }
QString ScanButton() { return Tr("Scan"); }
QString SetNetworkButton() { return Tr("Set Network"); }
QString ExitButton() { return Tr("Exit"); }
QString AboutMenuItem() { return Tr("Tarnwick(&A)..."); }
QString AboutCaption() { return Tr("Tarnwick Information"); }
QString AboutProduct() { return Tr("Tarnwick 1.00 for IP Camera"); }
QString AboutVersionLine() {
  return Tr("Version %1, Qt %2").arg(QStringLiteral(TARNWICK_VERSION), QString::fromLatin1(qVersion()));
}

QString ColumnTitle(int column) {
  if (column < 0 || column >= kColumnCount) return {};
  return Tr(kColumns[static_cast<std::size_t>(column)].title);
}

int ColumnWidth(int column) {
  if (column < 0 || column >= kColumnCount) return 0;
  return kColumns[static_cast<std::size_t>(column)].width;
}

}  // namespace tarnwick::texts
