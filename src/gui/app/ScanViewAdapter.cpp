#include "gui/app/ScanViewAdapter.h"

#include <utility>

namespace tarnwick {

ScanViewAdapter::ScanViewAdapter(std::function<bool(const std::string& url)> openWebPage, QObject* parent)
    : QObject(parent), m_openWebPage(std::move(openWebPage)) {}

ScanViewAdapter::~ScanViewAdapter() = default;

void ScanViewAdapter::SetStatusText(const Message& text) { emit statusTextChanged(text); }

void ScanViewAdapter::EnableSetNetwork(bool enabled) { emit setNetworkEnabled(enabled); }

void ScanViewAdapter::SetSortArrow(int column, bool ascending) { emit sortArrowChanged(column, ascending); }

void ScanViewAdapter::KeepLastRowInView() { emit lastRowKeptInView(); }

void ScanViewAdapter::ShowMessageBox(const Message& text) { emit messageBoxRequested(text); }

void ScanViewAdapter::OpenDeviceInfo(const DevicePacket& packet) { emit deviceInfoRequested(packet); }

bool ScanViewAdapter::OpenWebPage(const std::string& url) { return m_openWebPage && m_openWebPage(url); }

void ScanViewAdapter::ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) {
  emit networkCardsRead(cards, byCards);
}

void ScanViewAdapter::ShowScanState(const ScanState& state) { emit scanStateChanged(state); }

void ScanViewAdapter::ChangeAnswered(const std::string& mac, bool applied, const std::optional<Message>& error) {
  emit changeAnswered(mac, applied, error);
}

void ScanViewAdapter::ShowChangeConfirmed(const std::string& mac) { emit changeConfirmed(mac); }

}  // namespace tarnwick
