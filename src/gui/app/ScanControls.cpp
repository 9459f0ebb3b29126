#include "gui/app/ScanControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "core/scan/ScanController.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/Translations.h"
#include "gui/app/WindowSettings.h"
#include "net/MessageText.h"

namespace tarnwick {

ScanControls::ScanControls(const Controls& controls, ScanController& controller, QObject* parent)
    : QObject(parent), m_controls(controls), m_controller(controller) {
  connect(&m_controls.cardChoice, &QComboBox::activated, this, &ScanControls::OnCardChosen);
}

ScanControls::~ScanControls() = default;

void ScanControls::SetStatusText(const Message& text) { ShowStatusLine(MessageText(text)); }

void ScanControls::ShowStatusLine(const QString& text) {
  ShowStatus(text);
  const QString state = m_controls.scanState.text();
  m_controls.scanState.setVisible(!state.isEmpty() && state != m_controls.status.text().trimmed());
}

void ScanControls::ShowStatus(const QString& text) {
  m_controls.status.setText(QStringLiteral("    ") + text);
  // A long hint ("Scan End - no device answered. ...") is cut at the
  // window's edge: the whole of it on the pointer.
  m_controls.status.setToolTip(text.trimmed());
  m_controls.scanState.setVisible(!m_controls.scanState.text().isEmpty());
}

void ScanControls::EnableSetNetwork(bool enabled) { m_controls.setNetworkButton.setEnabled(enabled); }

void ScanControls::ShowScanState(const ScanState& state) { ShowStateText(texts::ScanStateText(state)); }

void ScanControls::ShowStateText(const QString& text) {
  // Beside a status line that says the same already, nothing more.
  m_controls.scanState.setText(text);
  // A long one ("Not scanning: UDP port 9001 is in use by another program:
  // ...") is cut at the window's edge: the whole of it on the pointer.
  m_controls.scanState.setToolTip(text);
  m_controls.scanState.setVisible(!text.isEmpty() && text != m_controls.status.text().trimmed());
}

void ScanControls::OnCardChosen(int index) {
  // The operator's choice: a new scan goes out by it at once, as Scan
  // would start one, so the list never shows what other cards found; the
  // next start begins with it too.
  const QString name = m_controls.cardChoice.itemData(index).toString();
  std::vector<std::string> names;
  if (!name.isEmpty()) names.push_back(name.toStdString());
  OpenWindowSettings()->setValue(QLatin1String(kSettingNetworkCard), name);
  m_controller.ChooseCards(names);
  m_controller.OnBnClickedScan();
}

void ScanControls::ShowNetworkCards(const std::vector<NetworkCard>& cards, bool byCards) {
  QComboBox& combo = m_controls.cardChoice;
  if (!byCards) {
    combo.setEnabled(false);
    combo.setToolTip(texts::FixedDestinationTip());
    return;
  }
  // One item a card, its addresses together: "eth0 — 10.0.0.5/24".
  std::vector<std::pair<QString, QString>> items;  // name, label
  for (const NetworkCard& card : cards) {
    const QString name = QString::fromStdString(card.name);
    const QString address = QString::fromStdString(card.AddressText());
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
    if (it == items.end()) {
      items.emplace_back(name, name + QStringLiteral(" \u2014 ") + address);
    } else {
      it->second += QStringLiteral(", ") + address;
    }
  }
  // The choice stays when its card is still there; a card remembered from
  // an earlier run is chosen again when it is back. Otherwise all cards.
  QString wanted = combo.currentData().toString();
  if (combo.count() <= 1) {
    wanted = OpenWindowSettings()->value(QLatin1String(kSettingNetworkCard)).toString();
  }
  const QSignalBlocker blocker(&combo);
  combo.clear();
  combo.addItem(texts::AllNetworkCards(), QString());
  for (const auto& [name, label] : items) combo.addItem(label, name);
  const int found = wanted.isEmpty() ? 0 : combo.findData(wanted);
  combo.setCurrentIndex(std::max(found, 0));
  std::vector<std::string> names;
  if (found > 0) names.push_back(wanted.toStdString());
  m_controller.ChooseCards(names);
}

}  // namespace tarnwick
