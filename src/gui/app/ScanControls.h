#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "core/scan/ScanView.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tarnwick {

class ScanController;

// The main window's scan controls: the network card choice beside Scan,
// the Set Network button, and the row of the status line with the scan's
// state above it. The window owns the controls; this part shows what the
// controller says and passes the card choice on.
class ScanControls : public QObject {
  Q_OBJECT

 public:
  struct Controls {
    QComboBox& cardChoice;
    QPushButton& setNetworkButton;
    QLabel& status;
    QLabel& scanState;
  };

  ScanControls(const Controls& controls, ScanController& controller, QObject* parent = nullptr);
  ~ScanControls() override;

  // The controller's status line, after its four blanks.
  void SetStatusText(const Message& text);
  // The same for a text of the window's own; the scan state beside it shows
  // unless it says the same.
  void ShowStatusLine(const QString& text);
  // A text of the window's own that ends the scan's (the scan state shows).
  void ShowStatus(const QString& text);
  void EnableSetNetwork(bool enabled);
  void ShowScanState(const ScanState& state);
  // The state line above the status line says `text` (empty: nothing).
  void ShowStateText(const QString& text);
  void ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards);

 private:
  void OnCardChosen(int index);

  Controls m_controls;
  ScanController& m_controller;
};

}  // namespace tarnwick
