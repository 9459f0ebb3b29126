#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/scan/ScanView.h"

namespace tarnwick {

// The scan logic's view as Qt signals: each call of the ScanController
// becomes a signal, and the window's parts (scan controls, Keep Scanning,
// the list and its menus, the dialogs) connect their slots to those they
// show. Nothing is decided here. Every signal is delivered at once, in the
// order of its connections, before the controller's call returns.
class ScanViewAdapter : public QObject, public IScanView {
  Q_OBJECT

 public:
  // `openWebPage` opens a web address and says whether a browser started;
  // it is asked when the controller opens one (it needs an answer, so it is
  // no signal).
  explicit ScanViewAdapter(std::function<bool(const std::string& url)> openWebPage, QObject* parent = nullptr);
  ~ScanViewAdapter() override;

  // IScanView
  void SetStatusText(const Message& text) override;
  void EnableSetNetwork(bool enabled) override;
  void SetSortArrow(int column, bool ascending) override;
  void KeepLastRowInView() override;
  void ShowMessageBox(const Message& text) override;
  void OpenDeviceInfo(const DevicePacket& packet) override;
  bool OpenWebPage(const std::string& url) override;
  void ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) override;
  void ShowScanState(const ScanState& state) override;
  void ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error) override;
  void ShowChangeConfirmed(const std::string& mac) override;

 signals:
  void statusTextChanged(const Message& text);
  void setNetworkEnabled(bool enabled);
  void sortArrowChanged(int column, bool ascending);
  void lastRowKeptInView();
  // A box or the Device Information dialog to open; see IScanView.
  void messageBoxRequested(const Message& text);
  void deviceInfoRequested(const DevicePacket& packet);
  void networkCardsRead(const std::vector<NetworkCard>& cards, bool byCards);
  void scanStateChanged(const ScanState& state);
  void changeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error);
  void changeConfirmed(const std::string& mac);

 private:
  std::function<bool(const std::string&)> m_openWebPage;
};

}  // namespace tarnwick
