#pragma once

#include <QString>
#include <cstdint>

#include "core/scan/KeepScanning.h"
#include "core/scan/ScanView.h"

namespace tarnwick::texts {

// The desktop program's own texts, in one place so that they can be found
// and translated.
QString MainCaption();       // "Vantor Tarnwick"
QString ScanButton();        // "&Scan"
QString SetNetworkButton();  // "Set &Network"
QString ExitButton();        // "E&xit"
QString AboutMenuItem();     // "Tarnwick(&A)..."
QString AboutCaption();      // "Tarnwick Information"
QString AboutProduct();      // "Tarnwick 1.00 for IP Camera"
QString AboutVersionLine();  // version of the program and of Qt
QString ColumnTitle(int column);
// The IP Type column's text: "DHCP", or "Static" in the operator's
// language, as the IP Setting dialog names the mode.
QString IpTypeText(std::uint8_t ipType);
QString AllNetworkCards();      // "All network cards"
QString CardChoiceTip();        // the network card choice's tooltip
QString FixedDestinationTip();  // the same when --broadcast gave one address

// What a screen reader calls the window's controls, and what it says of
// the list and of the two labels that change as the scan goes.
QString CardChoiceName();
QString FilterName();
QString ClearFilterName();
QString DeviceListName();
QString DeviceListDescription();
QString StatusLineDescription();
QString ScanStateDescription();

// The filter above the list, and the count it shows above the status line.
QString FilterPlaceholder();
QString FilterTip();
QString ShownOfTotal(int shown, int total);  // "12 of 240 shown"
// The scan's state above the status line: "Scanning (request 2 of 3)… 37
// devices", "Scan done: 240 devices on 2 network cards"; when idle, why
// ("Not scanning: UDP port 9001 is in use by another program: ...") or
// nothing.
QString ScanStateText(const ScanState& state);
QString SettingsApplied(const QString& mac);  // "Settings applied to <MAC>"
// Keep Scanning: its button and tooltip, the state line while it is on
// ("Keeping watch: cycle 4, next in 12 s — 240 devices, 2 offline"), and
// what a row's tooltip says of its mark or of its being offline.
QString KeepScanningButton();  // "&Keep Scanning"
QString KeepScanningTip(int seconds);
QString WatchStateText(const WatchState& state);
QString MarkAppeared();
QString MarkBack();
QString MarkChanged(const QString& before);    // the IP address it had
QString MarkConflict(const QString& source);   // the second host that announced the MAC
QString MarkOffline(const QString& lastSeen);  // the time it last answered

// The list's context menu and the header's.
QString CopyMac();
QString CopyIp();
QString CopyRow();
QString OpenWebPage();
QString SetNetworkItem();
QString DeviceDetails();
QString SaveListAs();
QString NumericIpOrder();
// Save List As: the file dialog's title and file types, and the outcome.
QString SaveListCaption();
QString CsvFiles();   // "CSV files (*.csv)"
QString JsonFiles();  // "JSON files (*.json)"
QString ListSaved(const QString& path, int devices);
QString CannotSaveList(const QString& path, const QString& reason);
// Save as Plan: the menu item, the file dialog's title, the outcome.
QString SaveAsPlan();
QString SavePlanCaption();
QString PlanSaved(const QString& path, int devices);
QString DefaultColumns();

// Widths of the device list's columns, in pixels.
int ColumnWidth(int column);

}  // namespace tarnwick::texts
