#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "core/scan/WindowPorts.h"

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

  // The status line's text: the controller's (translated) or the window's own.
  void SetStatusText(const std::string& text);
  void ShowStatus(const QString& text);
  void EnableSetNetwork(bool enabled);
  void ShowScanState(const ScanState& state);
  void ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards);

 private:
  void OnCardChosen(int index);

  Controls m_controls;
  ScanController& m_controller;
};

}  // namespace tarnwick
