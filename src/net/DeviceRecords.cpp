#include "net/DeviceRecords.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/protocol/CsvField.h"
#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/DeviceTable.h"
#include "net/WireText.h"

namespace tarnwick {

namespace {

// The interface and reachable fields: true/false, or unknown (null in JSON).
Record CardRecord(const FoundDevice& device, std::span<const NetworkCard> cards) {
  const Reach reach = ReachOf(device, cards);
  const std::string shown = ShownCardName(device, cards);
  const QString name = QString::fromStdString(shown);
  const QString reachable = reach == Reach::Unknown ? QStringLiteral("unknown")
                            : reach == Reach::Yes   ? QStringLiteral("true")
                                                    : QStringLiteral("false");
  return {
      {QStringLiteral("interface"), name, shown.empty() ? QStringLiteral("null") : QString()},
      {QStringLiteral("reachable"), reachable, reach == Reach::Unknown ? QStringLiteral("null") : reachable},
  };
}

}  // namespace

// The fields of JSON and CSV, in the documented order.
Record DeviceRecord(const FoundDevice& device, std::span<const NetworkCard> cards) {
  const DevicePacket& p = device.packet;
  Record record = {
      {QStringLiteral("mac"), FromWireText(p.macAddress.view())},
      {QStringLiteral("ip"), FromWireText(p.ipAddress.view())},
      {QStringLiteral("ipType"), FromWireText(IpModeValueText(IpModeOf(p.ipType)))},
      {QStringLiteral("subnetMask"), FromWireText(p.subnetMask.view())},
      {QStringLiteral("gateway"), FromWireText(p.gateway.view())},
      {QStringLiteral("serverIp"), FromWireText(p.serverIp.view())},
      NumberField(QStringLiteral("serverPort"), p.serverPort),
      NumberField(QStringLiteral("httpPort"), p.httpPort),
      NumberField(QStringLiteral("model"), p.model),
      NumberField(QStringLiteral("modelSuffix"), p.modelSuffix),
      {QStringLiteral("modelName"), QString::fromStdString(ModelText(p.model, p.modelSuffix))},
      {QStringLiteral("source"), device.source},
  };
  for (RecordField& f : CardRecord(device, cards)) record.push_back(std::move(f));
  return record;
}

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
    // One byte at a time, so how a character is shown never depends on its neighbours.
    const char byte = static_cast<char>(u);
    out += QString::fromLatin1(VisibleText(std::string_view(&byte, 1)));
  }
  return out;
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

RecordField NumberField(const QString& name, qint64 value) {
  const QString number = QString::number(value);
  // The digits serve as both value and JSON text, so JSON shows 80 and not "80".
  return {name, number, number};
}

QString JsonObject(const Record& record) {
  QStringList members;
  for (const RecordField& f : record) {
    // An empty JSON text means an ordinary string, so a field meant as null has to say "null"
    // itself.
    members << JsonString(f.name) + QStringLiteral(": ") + (f.json.isEmpty() ? JsonString(f.value) : f.json);
  }
  return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString JsonArray(const std::vector<Record>& records) {
  if (records.empty()) return QStringLiteral("[]\n");
  QStringList objects;
  for (const Record& record : records) objects << QStringLiteral("  ") + JsonObject(record);
  return QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n");
}

QString CsvTable(const Record& columns, const std::vector<Record>& records, bool forTerminal) {
  // Lines by the core's rule (core/protocol/CsvField.h), in UTF-8.
  std::vector<std::string> titles;
  for (const RecordField& f : columns) titles.push_back(f.name.toStdString());
  std::string text = CsvLine(titles);
  for (const Record& record : records) {
    std::vector<std::string> cells;
    for (const RecordField& f : record) cells.push_back((forTerminal ? Visible(f.value) : f.value).toStdString());
    text += CsvLine(cells, forTerminal ? CsvCells::AsTheyAre : CsvCells::SpreadsheetSafe);
  }
  return QString::fromStdString(text);
}

void SortByIpAddress(std::vector<FoundDevice>& devices) {
  std::stable_sort(devices.begin(), devices.end(), [](const FoundDevice& a, const FoundDevice& b) {
    const auto na = AddressValueLeadingZerosAllowed(a.packet.ipAddress.view());
    const auto nb = AddressValueLeadingZerosAllowed(b.packet.ipAddress.view());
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
  const NetworkCard* card =
      cards.empty() ? nullptr : CardReaching(device.packet.ipAddress.view(), device.interfaceIndex, cards);
  if (holder) *holder = card;
  if (cards.empty()) return Reach::Unknown;
  return card ? Reach::Yes : Reach::No;
}

std::string ShownCardName(const FoundDevice& device, std::span<const NetworkCard> cards) {
  // The card it answered on, where known: its cable ends there.
  std::string arrival = CardNameOfIndex(device.interfaceIndex, cards);
  if (!arrival.empty()) return arrival;
  const NetworkCard* holder = nullptr;
  ReachOf(device, cards, &holder);
  return holder ? holder->name : std::string();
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
  std::vector<Record> records;
  records.reserve(devices.size());
  for (const FoundDevice& device : devices) records.push_back(DeviceRecord(device, cards));
  if (format == RecordFormat::Json) return JsonArray(records);
  // An empty device supplies the column names, so the header is there even when no device was
  // found.
  return CsvTable(DeviceRecord(FoundDevice{}, {}), records, forTerminal);
}

}  // namespace tarnwick
