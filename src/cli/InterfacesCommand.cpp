#include "cli/InterfacesCommand.h"

#include <QCoreApplication>
#include <vector>

#include "cli/CommonOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "cli/ExitCode.h"
#include "cli/UsageError.h"
#include "core/protocol/DottedQuad.h"

namespace tarnwick::cli {

namespace {

const QString kFormat = QStringLiteral("format");

// Turns an address held as a 32-bit number into dotted text by way of its octets.
QString Quad(std::uint32_t v) { return QString::fromStdString(FormatDottedQuad(AddressOctets(v))); }

// One card's fields for JSON and CSV, in the documented order.
Record CardFields(const NetworkCard& card) {
  return {
      {QStringLiteral("name"), QString::fromStdString(card.name)},    {QStringLiteral("address"), Quad(card.address)},
      NumberField(QStringLiteral("prefixLength"), card.prefixLength), {QStringLiteral("netmask"), Quad(card.Netmask())},
      {QStringLiteral("broadcast"), Quad(card.DirectedBroadcast())},  NumberField(QStringLiteral("index"), card.index),
  };
}

std::vector<Record> CardRecords(std::span<const NetworkCard> cards) {
  std::vector<Record> records;
  for (const NetworkCard& card : cards) records.push_back(CardFields(card));
  return records;
}

QString FormatTable(std::span<const NetworkCard> cards) {
  if (cards.empty()) return {};
  std::vector<Column> columns = {{QCoreApplication::translate("tarnwick-cli", "Interface"), {}},
                                 {QCoreApplication::translate("tarnwick-cli", "Address"), {}},
                                 {QCoreApplication::translate("tarnwick-cli", "Broadcast"), {}},
                                 {QCoreApplication::translate("tarnwick-cli", "Index"), {}}};
  for (const NetworkCard& card : cards) {
    columns[0].cells << Visible(QString::fromStdString(card.name));
    columns[1].cells << QString::fromStdString(card.AddressText());
    columns[2].cells << Quad(card.DirectedBroadcast());
    columns[3].cells << QString::number(card.index);
  }
  return AlignedTable(columns, static_cast<int>(cards.size()));
}

}  // namespace

QString FormatCards(std::span<const NetworkCard> cards, ScanFormat format) {
  switch (format) {
    case ScanFormat::Table:
      return FormatTable(cards);
    case ScanFormat::Json:
      return JsonArray(CardRecords(cards));
    case ScanFormat::Csv:
      // The default-constructed card serves only as a source of field names, so the header row can
      // be made even when `cards` is empty.
      return CsvTable(CardFields(NetworkCard{}), CardRecords(cards));
  }
  return {};
}

QString InterfacesCommand::Help(const CommonOptions& common) {
  return QCoreApplication::translate("tarnwick-cli",
                                     "Usage: tarnwick-cli interfaces [--format table|json|csv]\n"
                                     "\n"
                                     "Lists the network cards that scan and set send by: every IPv4 address of a\n"
                                     "card that is up, able to broadcast and not loopback (point-to-point links\n"
                                     "such as most VPNs cannot broadcast). For each: its name, its address with\n"
                                     "the prefix length, the directed broadcast address of its subnet and the\n"
                                     "system's interface index. Its name or its address is what --interface\n"
                                     "takes. Opens no socket and sends nothing. When there is no such card, it\n"
                                     "says so on stderr and ends with status 0.\n"
                                     "\n") +
         common.OptionsHelp() +
         QCoreApplication::translate("tarnwick-cli",
                                     "\n"
                                     "Examples:\n"
                                     "  tarnwick-cli interfaces\n"
                                     "  tarnwick-cli interfaces --format json\n");
}

int InterfacesCommand::Run(const QStringList& args) {
  CommonOptions common(kName, m_console, false);
  common.AddOption({kFormat,
                    QCoreApplication::translate("tarnwick-cli",
                                                "table: aligned columns (default); json: an array of\n"
                                                "objects (name, address, prefixLength, netmask,\n"
                                                "broadcast, index); csv: the same with a header row"),
                    QStringLiteral("table|json|csv")});
  if (const int status = common.ParseOrFinish(args, Help(common), 0); status >= 0) return status;
  const QString formatText = common.Parser().value(kFormat);
  const std::optional<ScanFormat> format = ReadScanFormat(formatText);
  if (!format) {
    return UsageError(
        m_console, kName,
        QCoreApplication::translate("tarnwick-cli", "--format: '%1' is not one of table, json, csv").arg(formatText));
  }
  const std::vector<NetworkCard> cards = m_access.Cards();
  m_console.Out(FormatCards(cards, *format));
  if (cards.empty()) m_console.Err(NoUsableCardText() + QLatin1Char('\n'));
  return kExitOk;
}

}  // namespace tarnwick::cli
