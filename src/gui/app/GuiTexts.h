#pragma once

#include <QString>

namespace tarnwick::texts {

// The desktop program's own texts, in one place so that they can be found
// and translated.
QString MainCaption();        // "Vantor Tarnwick"
QString ScanButton();         // "Scan"
QString SetNetworkButton();   // "Set Network"
QString ExitButton();         // "Exit"
QString AboutMenuItem();      // "Tarnwick(&A)..."
QString AboutCaption();       // "Tarnwick Information"
QString AboutProduct();       // "Tarnwick 1.00 for IP Camera"
QString AboutVersionLine();   // version of the program and of Qt
QString ColumnTitle(int column);
QString AllNetworkCards();     // "All network cards"
QString CardChoiceTip();       // the network card choice's tooltip
QString FixedDestinationTip(); // the same when --broadcast gave one address

// Widths of the device list's columns, in pixels.
int ColumnWidth(int column);

}  // namespace tarnwick::texts
