#include "gui/app/GuiTexts.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <array>

#include "core/scan/DeviceTable.h"
#include "tarnwick/Version.h"

namespace tarnwick::texts {

namespace {

// The column titles are marked with QT_TRANSLATE_NOOP below and translated
// when asked for; every other literal sits in its own translate() call so
// lupdate finds it (context Tarnwick).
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

QString MainCaption() { return QCoreApplication::translate("Tarnwick", "Vantor Tarnwick"); }
QString ScanButton() { return QCoreApplication::translate("Tarnwick", "Scan"); }
QString SetNetworkButton() { return QCoreApplication::translate("Tarnwick", "Set Network"); }
QString ExitButton() { return QCoreApplication::translate("Tarnwick", "Exit"); }
QString AboutMenuItem() { return QCoreApplication::translate("Tarnwick", "Tarnwick(&A)..."); }
QString AboutCaption() { return QCoreApplication::translate("Tarnwick", "Tarnwick Information"); }
QString AboutProduct() { return QCoreApplication::translate("Tarnwick", "Tarnwick 1.00 for IP Camera"); }
QString AboutVersionLine() {
  return QCoreApplication::translate("Tarnwick", "Version %1, Qt %2").arg(QStringLiteral(TARNWICK_VERSION), QString::fromLatin1(qVersion()));
}

QString AllNetworkCards() { return QCoreApplication::translate("Tarnwick", "All network cards"); }
QString CardChoiceTip() {
  return QCoreApplication::translate("Tarnwick",
                                     "The network cards the scan and change requests go out by. "
                                     "The list is read again at every Scan.");
}
QString FixedDestinationTip() {
  return QCoreApplication::translate("Tarnwick",
                                     "Requests go to the address given on the command line (--broadcast).");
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
