#include "net/DeviceRecords.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/protocol/DottedQuad.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/DeviceTable.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

QString Number(unsigned value) { return QString::number(value); }

// The fields of JSON and CSV, in the documented order.
struct Record {
  QString name;
  QString value;  // the CSV cell; in JSON a string unless bNumber or json
  bool bNumber;
  QString json = {};  // when set: the JSON value as it is written (true, null)
};

// The interface and reachable fields: true/false, or unknown (null in JSON).
std::vector<Record> CardRecord(const FoundDevice& device, std::span<const NetworkCard> cards) {
  const NetworkCard* holder = nullptr;
  const Reach reach = ReachOf(device, cards, &holder);
  const QString name = holder ? QString::fromStdString(holder->name) : QString();
  const QString reachable = reach == Reach::Unknown ? QStringLiteral("unknown")
                            : reach == Reach::Yes   ? QStringLiteral("true")
                                                    : QStringLiteral("false");
  return {
      {QStringLiteral("interface"), name, false, holder ? JsonString(name) : QStringLiteral("null")},
      {QStringLiteral("reachable"), reachable, false, reach == Reach::Unknown ? QStringLiteral("null") : reachable},
  };
}

std::vector<Record> DeviceRecord(const FoundDevice& device, std::span<const NetworkCard> cards) {
  const DevicePacket& p = device.packet;
  std::vector<Record> record = {
      {QStringLiteral("mac"), FromWireText(p.macAddress.view()), false},
      {QStringLiteral("ip"), FromWireText(p.ipAddress.view()), false},
      {QStringLiteral("ipType"), p.ipType == 0 ? QStringLiteral("dhcp") : QStringLiteral("static"), false},
      {QStringLiteral("subnetMask"), FromWireText(p.subnetMask.view()), false},
      {QStringLiteral("gateway"), FromWireText(p.gateway.view()), false},
      {QStringLiteral("serverIp"), FromWireText(p.serverIp.view()), false},
      {QStringLiteral("serverPort"), Number(p.serverPort), true},
      {QStringLiteral("httpPort"), Number(p.httpPort), true},
      {QStringLiteral("model"), Number(p.model), true},
      {QStringLiteral("modelSuffix"), Number(p.modelSuffix), true},
      {QStringLiteral("modelName"), QString::fromStdString(ModelText(p.model, p.modelSuffix)), false},
      {QStringLiteral("source"), device.source, false},
  };
  for (Record& r : CardRecord(device, cards)) record.push_back(std::move(r));
  return record;
}

QString FormatJson(const std::vector<FoundDevice>& devices, std::span<const NetworkCard> cards) {
  if (devices.empty()) return QStringLiteral("[]\n");
  QString text = QStringLiteral("[\n");
  for (std::size_t i = 0; i < devices.size(); ++i) {
    QStringList members;
    for (const Record& r : DeviceRecord(devices[i], cards)) {
      const QString value = !r.json.isEmpty() ? r.json : r.bNumber ? r.value : JsonString(r.value);
      members << JsonString(r.name) + QStringLiteral(": ") + value;
    }
    text += QStringLiteral("  {") + members.join(QStringLiteral(", ")) + QLatin1Char('}');
    text += i + 1 < devices.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
  }
  return text + QStringLiteral("]\n");
}

QString FormatCsv(const std::vector<FoundDevice>& devices, std::span<const NetworkCard> cards, bool forTerminal) {
  static const QString kEnd = QStringLiteral("\r\n");
  QStringList header;
  for (const Record& r : DeviceRecord(FoundDevice{}, {})) header << r.name;
  QString text = header.join(QLatin1Char(',')) + kEnd;
  for (const FoundDevice& device : devices) {
    QStringList fields;
    for (const Record& r : DeviceRecord(device, cards)) {
      fields << CsvField(forTerminal ? Visible(r.value) : SpreadsheetSafe(r.value));
    }
    text += fields.join(QLatin1Char(',')) + kEnd;
  }
  return text;
}

}  // namespace

QString Visible(const QString& text) {
  // Device texts are single bytes: each goes through the same escaping as
  // the window's, so both show a MAC alike. Anything beyond Latin-1 comes
  // from elsewhere (option values) and shows as itself.
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u > 0xFF) {
      out += ch;
      continue;
    }
    const char byte = static_cast<char>(u);
    out += QString::fromLatin1(VisibleText(std::string_view(&byte, 1)));
  }
  return out;
}

QString SpreadsheetSafe(const QString& text) {
  static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
  if (!text.isEmpty() && kFormulaStarts.contains(text.front())) return QLatin1Char('\'') + text;
  return text;
}

QString JsonString(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    switch (u) {
      case u'"':
        out += QStringLiteral("\\\"");
        break;
      case u'\\':
        out += QStringLiteral("\\\\");
        break;
      case u'\n':
        out += QStringLiteral("\\n");
        break;
      case u'\r':
        out += QStringLiteral("\\r");
        break;
      case u'\t':
        out += QStringLiteral("\\t");
        break;
      case u'\b':
        out += QStringLiteral("\\b");
        break;
      case u'\f':
        out += QStringLiteral("\\f");
        break;
      default:
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
          out += QStringLiteral("\\u%1").arg(unsigned{u}, 4, 16, QLatin1Char('0'));
        } else {
          out += ch;
        }
    }
  }
  return out + QLatin1Char('"');
}

QString CsvField(const QString& text) {
  const bool bQuote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                      text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                      text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
  if (!bQuote) return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void SortByIpAddress(std::vector<FoundDevice>& devices) {
  std::stable_sort(devices.begin(), devices.end(), [](const FoundDevice& a, const FoundDevice& b) {
    const auto na = StrictAddressValue(a.packet.ipAddress.view());
    const auto nb = StrictAddressValue(b.packet.ipAddress.view());
    if (na.has_value() != nb.has_value()) return na.has_value();
    if (na && *na != *nb) return *na < *nb;
    if (!na && a.packet.ipAddress.view() != b.packet.ipAddress.view()) {
      return a.packet.ipAddress.view() < b.packet.ipAddress.view();
    }
    if (a.packet.macAddress.view() != b.packet.macAddress.view()) {
      return a.packet.macAddress.view() < b.packet.macAddress.view();
    }
    return a.source < b.source;
  });
}

Reach ReachOf(const FoundDevice& device, std::span<const NetworkCard> cards, const NetworkCard** holder) {
  const NetworkCard* card = cards.empty() ? nullptr : CardHolding(device.packet.ipAddress.view(), cards);
  if (holder) *holder = card;
  if (cards.empty()) return Reach::Unknown;
  return card ? Reach::Yes : Reach::No;
}

QString ReachText(Reach reach) {
  switch (reach) {
    case Reach::Yes:
      return QStringLiteral("yes");
    case Reach::No:
      return QStringLiteral("no");
    case Reach::Unknown:
      break;
  }
  return QStringLiteral("unknown");
}

QString FormatDeviceRecords(const std::vector<FoundDevice>& devices, RecordFormat format,
                            std::span<const NetworkCard> cards, bool forTerminal) {
  return format == RecordFormat::Json ? FormatJson(devices, cards) : FormatCsv(devices, cards, forTerminal);
}

}  // namespace tarnwick
