#include "gui/app/GuiTexts.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <array>

#include "core/protocol/DeviceFacts.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "gui/app/Translations.h"
#include "gui/listview/ListColumns.h"
#include "net/CountText.h"
#include "net/WireText.h"
#include "tarnwick/Version.h"

namespace tarnwick::texts {

namespace {

// The column titles are marked with QT_TRANSLATE_NOOP below and translated
// when asked for; every other literal sits in its own translate() call so
// lupdate finds it (context Tarnwick).
QString Tr(const char* text) { return QCoreApplication::translate("Tarnwick", text); }

// The title is the untranslated source text: the table is a compile-time constant, built before a
// translator can be installed, so ColumnTitle does the lookup later.
struct ColumnLayout {
  const char* title;
  int width;
};

constexpr std::array<ColumnLayout, kListColumnCount> kColumns{{
    {QT_TRANSLATE_NOOP("Tarnwick", "No"), 30},
    {QT_TRANSLATE_NOOP("Tarnwick", "MAC Address"), 120},
    {QT_TRANSLATE_NOOP("Tarnwick", "IP Address"), 100},
    {QT_TRANSLATE_NOOP("Tarnwick", "IP Type"), 80},
    {QT_TRANSLATE_NOOP("Tarnwick", "Device Model"), 130},
    {QT_TRANSLATE_NOOP("Tarnwick", "Server IP"), 100},
    {QT_TRANSLATE_NOOP("Tarnwick", "Subnet Mask"), 100},
    {QT_TRANSLATE_NOOP("Tarnwick", "Gateway"), 100},
    {QT_TRANSLATE_NOOP("Tarnwick", "Server Port"), 70},
    {QT_TRANSLATE_NOOP("Tarnwick", "Web Port"), 70},
    {QT_TRANSLATE_NOOP("Tarnwick", "Interface"), 80},
    {QT_TRANSLATE_NOOP("Tarnwick", "Last Seen"), 80},
    {QT_TRANSLATE_NOOP("Tarnwick", "Door"), 90},
    {QT_TRANSLATE_NOOP("Tarnwick", "Location"), 120},
}};

}  // namespace

QString MainCaption() { return QCoreApplication::translate("Tarnwick", "Vantor Tarnwick"); }
QString ScanButton() { return QCoreApplication::translate("Tarnwick", "&Scan"); }
QString SetNetworkButton() { return QCoreApplication::translate("Tarnwick", "Set &Network"); }
QString ExitButton() { return QCoreApplication::translate("Tarnwick", "E&xit"); }
QString AboutMenuItem() { return QCoreApplication::translate("Tarnwick", "Tarnwick(&A)..."); }
QString AboutCaption() { return QCoreApplication::translate("Tarnwick", "Tarnwick Information"); }
QString AboutProduct() { return QCoreApplication::translate("Tarnwick", "Tarnwick 1.00 for IP Camera"); }
QString AboutVersionLine() {
  return QCoreApplication::translate("Tarnwick", "Version %1, Qt %2")
      .arg(QStringLiteral(TARNWICK_VERSION), QString::fromLatin1(qVersion()));
}

QString AllNetworkCards() { return QCoreApplication::translate("Tarnwick", "All network cards"); }
QString CardChoiceTip() {
  return QCoreApplication::translate("Tarnwick",
                                     "The network cards the scan and change requests go out by. "
                                     "The list is read again at every Scan.");
}
QString FixedDestinationTip() {
  return QCoreApplication::translate("Tarnwick", "Requests go to the address given on the command line (--broadcast).");
}

QString CardChoiceName() { return QCoreApplication::translate("Tarnwick", "Network card"); }
QString FilterName() { return QCoreApplication::translate("Tarnwick", "Filter"); }
QString ClearFilterName() { return QCoreApplication::translate("Tarnwick", "Clear the filter"); }
QString DeviceListName() { return QCoreApplication::translate("Tarnwick", "Devices"); }
QString DeviceListDescription() {
  return QCoreApplication::translate("Tarnwick",
                                     "The devices that answered the scan. The Menu key opens the selected "
                                     "row's actions.");
}
QString StatusLineDescription() { return QCoreApplication::translate("Tarnwick", "Status line"); }
QString ScanStateDescription() { return QCoreApplication::translate("Tarnwick", "Scan state"); }

QString FilterPlaceholder() {
  return QCoreApplication::translate("Tarnwick", "Filter by MAC, IP, model or server (Ctrl+F)");
}
QString FilterTip() {
  return QCoreApplication::translate("Tarnwick",
                                     "Shows only the devices whose MAC address, IP address, model or server "
                                     "address contains this text. Escape clears it.");
}
// The first arg() fills the lowest placeholder and the second the next: 12 and 240 go from "12 of
// %2 shown" to "12 of 240 shown". Chaining works because digits cannot form a new placeholder.
QString ShownOfTotal(int shown, int total) {
  return QCoreApplication::translate("Tarnwick", "%1 of %2 shown").arg(shown).arg(total);
}

QString ScanStateText(const ScanState& state) {
  const int n = state.devices;
  switch (state.phase) {
    case ScanState::Phase::Running: {
      const QString request = QString::number(state.request);
      const QString requests = QString::number(state.requests);
      return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "Scanning (request %1 of %2)\u2026 %n device(s)"), n)
          .arg(request, requests);
    }
    case ScanState::Phase::Stopped:
      return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "Scan stopped (a device is selected): %n device(s)"),
                       n);
    case ScanState::Phase::Done:
      if (n == 0) return QCoreApplication::translate("Tarnwick", "Scan done: no device answered");
      return MessageText(ScanDoneMessage(n, state.cards));
    case ScanState::Phase::Idle:
      // The answer port taken by another program, for one: said at once.
      if (state.cause)
        return QCoreApplication::translate("Tarnwick", "Not scanning: %1").arg(MessageText(*state.cause));
      break;
  }
  return {};
}

QString KeepScanningButton() { return QCoreApplication::translate("Tarnwick", "&Keep Scanning"); }
// WatchControls passes its interval rounded to the nearest second and at least 1: 1500 ms is shown
// as 2 s, 400 ms as 1 s.
QString KeepScanningTip(int seconds) {
  return QCoreApplication::translate("Tarnwick",
                                     "Scan again every %1 s until switched off or Scan is pressed; devices that stop "
                                     "answering stay in the list, greyed")
      .arg(seconds);
}

namespace {

// What the watch could not see: answers the full list did not take, and
// answers the system dropped (so nobody went offline in that cycle).
QString WatchLimits(const WatchState& state) {
  QString text;
  if (state.refused > 0) {
    text += CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "; list full: %n further answer(s) ignored"),
                      static_cast<int>(state.refused));
  }
  if (state.lost > 0) {
    text += CountText("Tarnwick",
                      QT_TRANSLATE_N_NOOP("Tarnwick", "; %n answer(s) lost (receive buffer full): nobody sent offline"),
                      static_cast<int>(state.lost));
  }
  return text;
}

QString WatchCycleText(const WatchState& state) {
  const QString devices = CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "%n device(s)"), state.devices);
  const QString cycle = QString::number(state.cycle);
  const QString offline = QString::number(state.offline);
  switch (state.pause) {
    case WatchState::Pause::Selected:
      return QCoreApplication::translate("Tarnwick",
                                         "Keeping watch paused (a device is selected): cycle %1 \u2014 %2, %3 offline")
          .arg(cycle, devices, offline);
    case WatchState::Pause::Plan:
      return QCoreApplication::translate("Tarnwick",
                                         "Keeping watch paused (a plan is open): cycle %1 \u2014 %2, %3 offline")
          .arg(cycle, devices, offline);
    case WatchState::Pause::None:
      break;
  }
  return QCoreApplication::translate("Tarnwick", "Keeping watch: cycle %1, next in %2 s \u2014 %3, %4 offline")
      .arg(cycle, QString::number(state.secondsLeft), devices, offline);
}

}  // namespace

QString WatchStateText(const WatchState& state) { return WatchCycleText(state) + WatchLimits(state); }

QString MarkAppeared() { return QCoreApplication::translate("Tarnwick", "Appeared since the watch began"); }
QString MarkBack() { return QCoreApplication::translate("Tarnwick", "Back after being offline"); }
QString MarkChanged(const QString& before) {
  return QCoreApplication::translate("Tarnwick", "Changed from %1").arg(before);
}
QString MarkConflict(const QString& source) {
  return QCoreApplication::translate("Tarnwick", "Announced by a second host too: %1").arg(source);
}
QString MarkOffline(const QString& lastSeen) {
  return QCoreApplication::translate("Tarnwick", "Offline: no answer since %1").arg(lastSeen);
}

QString SettingsApplied(const QString& mac) {
  return QCoreApplication::translate("Tarnwick", "Settings applied to %1").arg(mac);
}

QString CopyMac() { return QCoreApplication::translate("Tarnwick", "Copy &MAC Address"); }
QString CopyIp() { return QCoreApplication::translate("Tarnwick", "Copy &IP Address"); }
QString CopyRow() { return QCoreApplication::translate("Tarnwick", "&Copy Row"); }
QString OpenWebPage() { return QCoreApplication::translate("Tarnwick", "Open &Web Page"); }
QString SetNetworkItem() { return QCoreApplication::translate("Tarnwick", "&Set Network\u2026"); }
QString DeviceDetails() { return QCoreApplication::translate("Tarnwick", "Device &Details"); }
QString SaveListAs() { return QCoreApplication::translate("Tarnwick", "Save &List As\u2026"); }
QString NumericIpOrder() { return QCoreApplication::translate("Tarnwick", "Sort IP Address by Number"); }
QString SaveListCaption() { return QCoreApplication::translate("Tarnwick", "Save List As"); }
QString CsvFiles() { return QCoreApplication::translate("Tarnwick", "CSV files (*.csv)"); }
QString JsonFiles() { return QCoreApplication::translate("Tarnwick", "JSON files (*.json)"); }
QString ListSaved(const QString& path, int devices) {
  return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "%n device(s) saved to %1"), devices).arg(path);
}
QString CannotSaveList(const QString& path, const QString& reason) {
  return QCoreApplication::translate("Tarnwick", "The list could not be saved to %1: %2").arg(path, reason);
}
QString SaveAsPlan() { return QCoreApplication::translate("Tarnwick", "Save as Pla&n\u2026"); }
QString SavePlanCaption() { return QCoreApplication::translate("Tarnwick", "Save as Plan"); }
QString PlanSaved(const QString& path, int devices) {
  return CountText("Tarnwick", QT_TRANSLATE_N_NOOP("Tarnwick", "%n device(s) saved as a plan to %1"), devices)
      .arg(path);
}
QString DefaultColumns() { return QCoreApplication::translate("Tarnwick", "Default Columns"); }

QString ColumnTitle(int column) {
  // Tested while still signed: -1 cast to std::size_t would become a huge index. An index outside
  // the table gives an empty title, and ColumnWidth answers 0 in the same case.
  if (column < 0 || column >= kListColumnCount) return {};
  return Tr(kColumns[static_cast<std::size_t>(column)].title);
}

QString IpTypeText(std::uint8_t ipType) {
  const IpMode mode = IpModeOf(ipType);
  return mode == IpMode::Dhcp ? FromWireText(IpModeListText(mode)) : QCoreApplication::translate("Tarnwick", "Static");
}

int ColumnWidth(int column) {
  if (column < 0 || column >= kListColumnCount) return 0;
  return kColumns[static_cast<std::size_t>(column)].width;
}

}  // namespace tarnwick::texts
