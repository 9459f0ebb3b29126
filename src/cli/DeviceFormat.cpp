#include "cli/DeviceFormat.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <span>

#include "core/protocol/DeviceFacts.h"
#include "core/protocol/DottedQuad.h"
#include "core/protocol/PacketCodec.h"
#include "core/protocol/VisibleText.h"
#include "core/scan/DeviceTable.h"

namespace tarnwick::cli {

namespace {

// Bytes of a wrong-length datagram shown in hex.
constexpr qsizetype kHexShown = 128;

// Cuts the bytes before converting them, so a huge datagram costs no more than a small one. A
// datagram of 130 bytes gives 256 hex digits and "...", one of exactly 128 bytes gives 256 digits
// and no dots.
QString HexOf(const QByteArray& bytes) {
  QString hex = QString::fromLatin1(bytes.left(kHexShown).toHex());
  if (bytes.size() > kHexShown) hex += QStringLiteral("...");
  return hex;
}

// A character a terminal shows two columns wide: Hangul, CJK, full-width
// forms (East Asian Wide and Fullwidth).
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString FormatTable(const std::vector<FoundDevice>& devices, std::span<const NetworkCard> cards) {
  if (devices.empty()) return {};
  // The titles are the operator's words; the CSV and JSON keys never are.
  const auto title = [](const char* text) { return QCoreApplication::translate("tarnwick-cli", text); };
  std::vector<Column> columns = {
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "No")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "MAC Address")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "IP Address")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "IP Type")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Device Model")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Server IP")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Interface")), {}},
      {title(QT_TRANSLATE_NOOP("tarnwick-cli", "Reachable")), {}},
  };
  int number = 0;
  for (const FoundDevice& device : devices) {
    const DevicePacket& p = device.packet;
    const Reach reach = ReachOf(device, cards);
    columns[0].cells << QString::number(++number);
    columns[1].cells << VisibleWireText(p.macAddress.view());
    columns[2].cells << VisibleWireText(p.ipAddress.view());
    columns[3].cells << FromWireText(IpModeListText(IpModeOf(p.ipType)));
    columns[4].cells << QString::fromStdString(ModelText(p.model, p.modelSuffix));
    columns[5].cells << VisibleWireText(ServerIpText(p));
    columns[6].cells << Visible(QString::fromStdString(ShownCardName(device, cards)));
    columns[7].cells << ReachText(reach);
  }
  return AlignedTable(columns, number);
}

}  // namespace

qsizetype DisplayWidth(const QString& text) {
  qsizetype width = 0;
  for (const char32_t c : text.toUcs4()) {
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) continue;
    width += IsWide(c) ? 2 : 1;
  }
  return width;
}

QString PadToWidth(const QString& text, qsizetype width) {
  const qsizetype shown = DisplayWidth(text);
  return shown >= width ? text : text + QString(width - shown, QLatin1Char(' '));
}

QString AlignedTable(const std::vector<Column>& columns, int rows) {
  std::vector<qsizetype> widths;
  for (const Column& column : columns) {
    qsizetype width = DisplayWidth(column.title);
    for (const QString& cell : column.cells) width = std::max(width, DisplayWidth(cell));
    widths.push_back(width);
  }
  QString text;
  for (int row = -1; row < rows; ++row) {
    QString line;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const QString& cell = row < 0 ? columns[c].title : columns[c].cells[row];
      if (c > 0) line += QStringLiteral("  ");
      line += PadToWidth(cell, widths[c]);
    }
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    text += line + QLatin1Char('\n');
  }
  return text;
}

// The comparison is exact, so "JSON" in capitals gives nullopt.
std::optional<ScanFormat> ReadScanFormat(const QString& text) {
  if (text.isEmpty() || text == QLatin1String("table")) return ScanFormat::Table;
  if (text == QLatin1String("json")) return ScanFormat::Json;
  if (text == QLatin1String("csv")) return ScanFormat::Csv;
  return std::nullopt;
}

QString CodeName(std::uint8_t code) {
  switch (code) {
    case CMD_SCAN:
      return QStringLiteral("CMD_SCAN");
    case CMD_SET_NETWORK:
      return QStringLiteral("CMD_SET_NETWORK");
    case REPLY_DEVICE:
      return QStringLiteral("REPLY_DEVICE");
    case REPLY_SET_OK:
      return QStringLiteral("REPLY_SET_OK");
    case REPLY_BAD_PASSWORD:
      return QStringLiteral("REPLY_BAD_PASSWORD");
    case REPLY_DEVICE_INFO:
      return QStringLiteral("REPLY_DEVICE_INFO");
    case REPLY_PORT_MAPPING_ERROR:
      return QStringLiteral("REPLY_PORT_MAPPING_ERROR");
    case REPLY_ROUTER_ERROR:
      return QStringLiteral("REPLY_ROUTER_ERROR");
    default:
      return QStringLiteral("UNKNOWN");
  }
}

// `forTerminal` reaches only the CSV form. The return after the switch serves a value outside the
// enum.
QString FormatDevices(const std::vector<FoundDevice>& devices, ScanFormat format, std::span<const NetworkCard> cards,
                      bool forTerminal) {
  switch (format) {
    case ScanFormat::Table:
      return FormatTable(devices, cards);
    case ScanFormat::Json:
      return FormatDeviceRecords(devices, RecordFormat::Json, cards);
    case ScanFormat::Csv:
      return FormatDeviceRecords(devices, RecordFormat::Csv, cards, forTerminal);
  }
  return {};
}

// The password is replaced here, before the record reaches a caller, so neither output form of
// DatagramLine can print it.
Record PacketFields(const DevicePacket& p) {
  return {
      {QStringLiteral("magic"), FromWireText(p.magic.view())},
      {QStringLiteral("mac"), FromWireText(p.macAddress.view())},
      NumberField(QStringLiteral("ipType"), p.ipType),
      {QStringLiteral("ip"), FromWireText(p.ipAddress.view())},
      {QStringLiteral("subnetMask"), FromWireText(p.subnetMask.view())},
      {QStringLiteral("gateway"), FromWireText(p.gateway.view())},
      {QStringLiteral("password"), p.password.empty() ? QString() : QStringLiteral("(hidden)")},
      {QStringLiteral("serverIp"), FromWireText(p.serverIp.view())},
      NumberField(QStringLiteral("serverPort"), p.serverPort),
      NumberField(QStringLiteral("httpPort"), p.httpPort),
      NumberField(QStringLiteral("model"), p.model),
      NumberField(QStringLiteral("modelSuffix"), p.modelSuffix),
  };
}

QString SenderText(const QHostAddress& sender, quint16 port) {
  bool bV4 = false;
  const quint32 v4 = sender.toIPv4Address(&bV4);
  const QString address = bV4 ? QHostAddress(v4).toString() : sender.toString();
  return address + QLatin1Char(':') + QString::number(port);
}

QString DatagramLine(const QByteArray& datagram, const QString& sender, const QString& time, bool jsonLines) {
  // The span only views the datagram's bytes, so `datagram` has to stay unchanged while it is
  // decoded.
  const auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(datagram.constData()),
                                                   static_cast<std::size_t>(datagram.size()));
  const DecodeResult decoded = DecodePacket(bytes);
  if (jsonLines) {
    Record record = {{QStringLiteral("time"), time},
                     {QStringLiteral("sender"), sender},
                     NumberField(QStringLiteral("length"), datagram.size())};
    if (decoded.ok()) {
      record.push_back(NumberField(QStringLiteral("code"), decoded.packet.command));
      record.push_back({QStringLiteral("codeName"), CodeName(decoded.packet.command)});
      // The loop keeps the temporary record alive until it ends, so its fields can be moved out
      // instead of copied.
      for (RecordField& field : PacketFields(decoded.packet)) record.push_back(std::move(field));
    } else {
      record.push_back({QStringLiteral("hex"), HexOf(datagram)});
    }
    return JsonObject(record) + QLatin1Char('\n');
  }
  QString line = time + QStringLiteral("  ") + sender.leftJustified(21) + QStringLiteral("  ");
  if (decoded.ok()) {
    // Three places fit any 8-bit code, and 24 fits the longest name, REPLY_PORT_MAPPING_ERROR.
    line += QString::number(decoded.packet.command).rightJustified(3) + QLatin1Char(' ') +
            CodeName(decoded.packet.command).leftJustified(24);
    for (const RecordField& field : PacketFields(decoded.packet)) {
      line += QLatin1Char(' ') + field.name + QLatin1Char('=') + Visible(field.value);
    }
  } else {
    line += QStringLiteral("wrong length: %1 bytes: %2").arg(datagram.size()).arg(HexOf(datagram));
  }
  return line + QLatin1Char('\n');
}

}  // namespace tarnwick::cli
