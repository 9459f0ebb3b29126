// tarnwick-cli's output forms, called directly: escaping, fields, order and
// the listen line.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/DeviceFormat.h"
#include "cli/FakeCards.h"
#include "core/protocol/PacketCodec.h"

namespace tarnwick::test {
namespace {

// Failure messages show the text, not its UTF-16 units.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ((actual).toStdString(), (expected).toStdString())

using cli::FoundDevice;
using cli::ScanFormat;

// No card known: every device's interface and reachability are unknown.
const std::vector<NetworkCard> kNoCards;

struct TextCase {
  QString in;
  QString out;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.in.toStdString(); }
};

// Turns each byte into the character with the same number, so 0xE9 becomes é. The size is given by
// the caller. In the cases, a literal such as "a\x01" "b" is split because b is a hex digit and
// would otherwise be read as part of the escape.
QString L1(const char* bytes, qsizetype size) { return QString::fromLatin1(bytes, size); }

// A terminal line: control bytes and the backslash as \xNN, the rest as is.
class VisibleTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(VisibleTest, ShowsControlBytesAsHex) { EXPECT_EQ(cli::Visible(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(
    Texts, VisibleTest,
    ::testing::Values(TextCase{QStringLiteral("00:1A:2B:00:00:01"), QStringLiteral("00:1A:2B:00:00:01")},
                      TextCase{L1("a\x01"
                                  "b",
                                  3),
                               QStringLiteral("a\\x01b")},
                      TextCase{L1("\x1b[2J", 4), QStringLiteral("\\x1B[2J")},
                      TextCase{L1("\t\r\n", 3), QStringLiteral("\\x09\\x0D\\x0A")},
                      TextCase{L1("\x7f", 1), QStringLiteral("\\x7F")},
                      TextCase{L1("\x85\x9f", 2), QStringLiteral("\\x85\\x9F")},  // C1 controls
                      // No-break space and soft hyphen look like a blank or nothing.
                      TextCase{L1("\xa0\xe9\xff", 3), QStringLiteral("\\xA0\u00e9\u00ff")},
                      TextCase{L1("00:1A\xad:2B", 9), QStringLiteral("00:1A\\xAD:2B")},
                      TextCase{L1("00:1A:2B\xa0", 9), QStringLiteral("00:1A:2B\\xA0")},
                      TextCase{QStringLiteral("a\\b"), QStringLiteral("a\\x5Cb")},
                      TextCase{QStringLiteral("\"q\" ,"), QStringLiteral("\"q\" ,")}, TextCase{QString(), QString()}));

// RFC 8259 escaping, quotes included.
class JsonStringTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(JsonStringTest, EscapesWhatJsonAsks) { EXPECT_EQ(cli::JsonString(GetParam().in), GetParam().out); }
INSTANTIATE_TEST_SUITE_P(Texts, JsonStringTest,
                         ::testing::Values(TextCase{QString(), QStringLiteral("\"\"")},
                                           TextCase{QStringLiteral("plain"), QStringLiteral("\"plain\"")},
                                           TextCase{QStringLiteral("say \"hi\""), QStringLiteral("\"say \\\"hi\\\"\"")},
                                           TextCase{QStringLiteral("a\\b"), QStringLiteral("\"a\\\\b\"")},
                                           TextCase{L1("\n\r\t\b\f", 5), QStringLiteral("\"\\n\\r\\t\\b\\f\"")},
                                           TextCase{L1("\x01\x1f\x7f\x85", 4),
                                                    QStringLiteral("\"\\u0001\\u001f\\u007f\\u0085\"")},
                                           TextCase{L1("caf\xe9", 4), QStringLiteral("\"caf\u00e9\"")},
                                           TextCase{QStringLiteral("/"), QStringLiteral("\"/\"")}));

// Builds a device from packet bytes by way of the real decoder, so the format tests see texts as a
// scan would deliver them. The card index is left at its default; a test that needs one sets it
// afterwards.
FoundDevice Device(const QByteArray& record, const char* source = "127.0.0.1") {
  const DecodeResult decoded = DecodePacket(
      {reinterpret_cast<const std::uint8_t*>(record.constData()), static_cast<std::size_t>(record.size())});
  // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning FoundDevice
  // can't do.
  EXPECT_TRUE(decoded.ok());
  return FoundDevice{decoded.packet, QString::fromLatin1(source)};
}

// Every device text is a field; model 7 shows its server.
FoundDevice AwkwardDevice() {
  return Device(RawPacket()
                    .Code(11)
                    .Mac(QByteArray("ca\xe9\"q\\\x01", 7))
                    .IpType(1)
                    .Ip("10.0.0.11")
                    .Mask("255.255.255.0")
                    .Gateway("gw,1")
                    .ServerIp(" 10.0.0.6")
                    .ServerPort(20000)
                    .HttpPort(8080)
                    .Model(7)
                    .Suffix(3)
                    .Bytes());
}

TEST(DeviceFormatTest, JsonRecordHasEveryFieldInOrderWithNumbersAsNumbers) {
  const QString json = cli::FormatDevices({AwkwardDevice()}, ScanFormat::Json, kNoCards);
  EXPECT_TEXT(json, QStringLiteral(
                        "[\n  {\"mac\": \"ca\u00e9\\\"q\\\\\\u0001\", \"ip\": \"10.0.0.11\", \"ipType\": \"static\", "
                        "\"subnetMask\": \"255.255.255.0\", \"gateway\": \"gw,1\", \"serverIp\": \" 10.0.0.6\", "
                        "\"serverPort\": 20000, \"httpPort\": 8080, \"model\": 7, \"modelSuffix\": 3, "
                        "\"modelName\": \"Morvath Elevator-3\", \"source\": \"127.0.0.1\", "
                        "\"interface\": null, \"reachable\": null}\n]\n"));
  // With a card holding the address: its name and true, nothing else changes.
  QString onCard = json;
  onCard.replace(QStringLiteral("\"interface\": null, \"reachable\": null"),
                 QStringLiteral("\"interface\": \"eth1\", \"reachable\": true"));
  EXPECT_TEXT(cli::FormatDevices({AwkwardDevice()}, ScanFormat::Json,
                                 std::vector<NetworkCard>{Card("eth1", "10.0.0.2", 24, 3)}),
              onCard);
  EXPECT_EQ(cli::FormatDevices({}, ScanFormat::Json, kNoCards), QStringLiteral("[]\n"));
}

// To a pipe CSV carries the device's bytes as they are (byte for byte, in
// UTF-8); on a terminal they are shown as the table shows them.
TEST(DeviceFormatTest, CsvIsByteExactToAPipeAndVisibleOnATerminal) {
  const QString header = QStringLiteral(
      "mac,ip,ipType,subnetMask,gateway,serverIp,serverPort,httpPort,model,modelSuffix,modelName,source,interface,"
      "reachable\r\n");
  const QString toPipe = cli::FormatDevices({AwkwardDevice()}, ScanFormat::Csv, kNoCards, false);
  EXPECT_TEXT(toPipe,
              header + QStringLiteral("\"ca\u00e9\"\"q\\\u0001\",10.0.0.11,static,255.255.255.0,\"gw,1\","
                                      "\" 10.0.0.6\",20000,8080,7,3,Morvath Elevator-3,127.0.0.1,,unknown\r\n"));
  EXPECT_EQ(toPipe.toUtf8().count('\x01'), 1);
  const QString toTerminal = cli::FormatDevices({AwkwardDevice()}, ScanFormat::Csv, kNoCards, true);
  EXPECT_TEXT(toTerminal,
              header + QStringLiteral("\"ca\u00e9\"\"q\\x5C\\x01\",10.0.0.11,static,255.255.255.0,\"gw,1\","
                                      "\" 10.0.0.6\",20000,8080,7,3,Morvath Elevator-3,127.0.0.1,,unknown\r\n"));
  EXPECT_EQ(cli::FormatDevices({}, ScanFormat::Csv, kNoCards), header);
}

TEST(DeviceFormatTest, TableAlignsColumnsAndShowsControlBytes) {
  const FoundDevice plain = Device(RawPacket()
                                       .Code(11)
                                       .Mac("00:1A:2B:00:00:01")
                                       .IpType(0)
                                       .Ip("192.168.1.10")
                                       .ServerIp("192.168.1.250")
                                       .Model(1)
                                       .Suffix(1)
                                       .Bytes());
  // One device on a card's subnet, one outside every card.
  const std::vector<NetworkCard> cards = {Card("eth0", "192.168.1.20", 24, 2), Card("wlan0", "10.0.1.5", 24, 3)};
  EXPECT_TEXT(
      cli::FormatDevices({plain, AwkwardDevice()}, ScanFormat::Table, cards),
      QStringLiteral(
          "No  MAC Address        IP Address    IP Type  Device Model        Server IP  Interface  Reachable\n"
          "1   00:1A:2B:00:00:01  192.168.1.10  DHCP     Dovrel-1                       eth0       yes\n"
          "2   ca\u00e9\"q\\x5C\\x01      10.0.0.11     Static   Morvath Elevator-3   10.0.0.6             no\n"));
  EXPECT_EQ(cli::FormatDevices({}, ScanFormat::Table, cards), QString());
}

// Each device's card: the first of every usable card whose subnet holds the
// address it announced. Reachable when one does; unknown when no card is
// known at all. Table, JSON and CSV say the same.
struct CardCase {
  const char* name;
  const char* ip;
  std::vector<NetworkCard> cards;
  const char* card;      // "" when none holds the address
  const char* reach;     // yes, no, unknown
  // The default 0 is the index of none of the cards used here, so a case that leaves it out tests
  // the subnets alone.
  int arrivalIndex = 0;  // the card index the announcement came in by
  friend void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }
};

class CardColumnsTest : public ::testing::TestWithParam<CardCase> {};
TEST_P(CardColumnsTest, NameTheCardHoldingTheAddressAndWhetherItIsReachable) {
  const CardCase& c = GetParam();
  FoundDevice device = Device(RawPacket().Code(11).Mac("00:1A:2B:00:00:01").Ip(c.ip).Model(4).Bytes());
  device.interfaceIndex = c.arrivalIndex;
  const QString card = QString::fromLatin1(c.card);
  const QString reach = QString::fromLatin1(c.reach);

  const QStringList table = cli::FormatDevices({device}, ScanFormat::Table, c.cards).split(QLatin1Char('\n'));
  ASSERT_GE(table.size(), 2);
  const qsizetype at = table[0].indexOf(QStringLiteral("Interface"));
  ASSERT_GT(at, 0) << table[0].toStdString();
  EXPECT_EQ(table[1].mid(at).simplified(), (card.isEmpty() ? QString() : card + QLatin1Char(' ')) + reach)
      << table[1].toStdString();

  const QJsonObject json =
      QJsonDocument::fromJson(cli::FormatDevices({device}, ScanFormat::Json, c.cards).toUtf8()).array()[0].toObject();
  EXPECT_EQ(json[QStringLiteral("interface")], card.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(card));
  const QJsonValue reachable =
      reach == QLatin1String("unknown") ? QJsonValue(QJsonValue::Null) : QJsonValue(reach == QLatin1String("yes"));
  EXPECT_EQ(json[QStringLiteral("reachable")], reachable);

  const QString csv = cli::FormatDevices({device}, ScanFormat::Csv, c.cards);
  const QString csvReach = reach == QLatin1String("yes")  ? QStringLiteral("true")
                           : reach == QLatin1String("no") ? QStringLiteral("false")
                                                          : reach;
  EXPECT_TRUE(csv.endsWith(QLatin1Char(',') + card + QLatin1Char(',') + csvReach + QStringLiteral("\r\n")))
      << csv.toStdString();
}
INSTANTIATE_TEST_SUITE_P(
    Cards, CardColumnsTest,
    ::testing::Values(
        CardCase{"NoCardKnown", "10.0.0.11", {}, "", "unknown"},
        CardCase{"OnTheOnlyCard", "192.168.1.10", {Card("eth0", "192.168.1.20", 24, 2)}, "eth0", "yes"},
        CardCase{"OutsideTheOnlyCard", "192.168.2.10", {Card("eth0", "192.168.1.20", 24, 2)}, "", "no"},
        CardCase{"OnTheSecondCard",
                 "10.1.2.3",
                 {Card("eth0", "192.168.1.20", 24, 2), Card("eth1", "10.0.0.1", 8, 3)},
                 "eth1",
                 "yes"},
        CardCase{"OnTheSecondAddressOfACard",
                 "172.16.5.5",
                 {Card("eth0", "192.168.1.20", 24, 2), Card("eth0", "172.16.0.1", 16, 2)},
                 "eth0",
                 "yes"},
        CardCase{"NestedSubnetsTheFirstCardWins",
                 "10.1.2.3",
                 {Card("eth0", "10.0.0.1", 8, 2), Card("eth1", "10.1.0.1", 16, 3)},
                 "eth0",
                 "yes"},
        CardCase{"TheCardsOwnAddressOnASlash32", "10.9.9.9", {Card("tun0", "10.9.9.9", 32, 7)}, "tun0", "yes"},
        CardCase{"BesideASlash32", "10.9.9.10", {Card("tun0", "10.9.9.9", 32, 7)}, "", "no"},
        CardCase{"EdgeOfTheSubnet", "192.168.1.255", {Card("eth0", "192.168.1.20", 24, 2)}, "eth0", "yes"},
        CardCase{"NotADottedQuad", "192.168.1", {Card("eth0", "192.168.1.20", 24, 2)}, "", "no"},
        CardCase{"EmptyAddress", "", {Card("eth0", "192.168.1.20", 24, 2)}, "", "no"},
        // Outside every subnet: the card the answer came in by, still unreachable.
        CardCase{"OutsideCameInByTheSecondCard",
                 "192.168.2.10",
                 {Card("eth0", "192.168.1.20", 24, 2), Card("eth1", "10.0.0.1", 8, 3)},
                 "eth1",
                 "no",
                 3},
        CardCase{"OutsideCameInByAnUnknownCard", "192.168.2.10", {Card("eth0", "192.168.1.20", 24, 2)}, "", "no", 9},
        // In another card's subnet, its cable on the card it came in by:
        // not reached through the other card.
        CardCase{"InsideAnotherCardsSubnetCameInBy",
                 "192.168.1.10",
                 {Card("eth0", "192.168.1.20", 24, 2), Card("eth1", "10.0.0.1", 8, 3)},
                 "eth1",
                 "no",
                 3},
        CardCase{"InsideTheSubnetOfTheCardItCameInBy",
                 "10.1.2.3",
                 {Card("eth0", "192.168.1.20", 24, 2), Card("eth1", "10.0.0.1", 8, 3)},
                 "eth1",
                 "yes",
                 3},
        CardCase{"InsideAnotherCardsSubnetCameInByAnUnknownCard",
                 "192.168.1.10",
                 {Card("eth0", "192.168.1.20", 24, 2), Card("eth1", "10.0.0.1", 8, 3)},
                 "eth0",
                 "yes",
                 9}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

// A spreadsheet runs a cell that begins with = + - @ (and tab or CR, which
// it skips) as a formula: in a file such a cell starts with an apostrophe.
// On a terminal nothing is run, and the cell is shown as the table shows it.
struct FormulaCase {
  QByteArray gateway;  // the device's bytes
  QString toFile;      // the CSV cell in a file or pipe
  QString toTerminal;  // the CSV cell on a terminal
  friend void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.gateway.toStdString(); }
};

class CsvFormulaTest : public ::testing::TestWithParam<FormulaCase> {};
TEST_P(CsvFormulaTest, CellsThatWouldRunGetAnApostropheInFilesOnly) {
  const auto csvWithGateway = [](const QByteArray& gateway, bool forTerminal) {
    return cli::FormatDevices(
        {Device(RawPacket().Code(11).Mac("00:1A:2B:00:00:01").Ip("10.0.0.1").Gateway(gateway).Model(4).Bytes())},
        ScanFormat::Csv, kNoCards, forTerminal);
  };
  for (const bool forTerminal : {false, true}) {
    SCOPED_TRACE(forTerminal ? "terminal" : "file");
    // Everything but the gateway cell is as for a plain gateway.
    QString expected = csvWithGateway("GW", forTerminal);
    expected.replace(QStringLiteral(",GW,"),
                     QLatin1Char(',') + (forTerminal ? GetParam().toTerminal : GetParam().toFile) + QLatin1Char(','));
    EXPECT_TEXT(csvWithGateway(GetParam().gateway, forTerminal), expected);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvFormulaTest,
    ::testing::Values(FormulaCase{"=1+2", QStringLiteral("'=1+2"), QStringLiteral("=1+2")},
                      FormulaCase{"+1", QStringLiteral("'+1"), QStringLiteral("+1")},
                      FormulaCase{"-1", QStringLiteral("'-1"), QStringLiteral("-1")},
                      FormulaCase{"@SUM(A1)", QStringLiteral("'@SUM(A1)"), QStringLiteral("@SUM(A1)")},
                      FormulaCase{"\t=1", QStringLiteral("\"'\t=1\""), QStringLiteral("\\x09=1")},
                      // A reader that splits on ';' or tabs keeps the cell whole
                      // (the gateway field holds 16 bytes).
                      FormulaCase{";=cmd|' /C x'", QStringLiteral("\";=cmd|' /C x'\""),
                                  QStringLiteral("\";=cmd|' /C x'\"")},
                      FormulaCase{"gw\t=1", QStringLiteral("\"gw\t=1\""), QStringLiteral("gw\\x09=1")},
                      FormulaCase{"\r=1", QStringLiteral("\"'\r=1\""), QStringLiteral("\\x0D=1")},
                      FormulaCase{"=A1,B1", QStringLiteral("\"'=A1,B1\""), QStringLiteral("\"=A1,B1\"")},
                      FormulaCase{"10.0.0.1", QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")},
                      FormulaCase{"a=b", QStringLiteral("a=b"), QStringLiteral("a=b")},
                      FormulaCase{" =1", QStringLiteral("\" =1\""), QStringLiteral("\" =1\"")},
                      FormulaCase{"", QString(), QString()}));

// A MAC with a no-break space or a soft hyphen must not pass for one with a
// blank or without it, in the table or in CSV on a terminal.
struct LookAlikeCase {
  QByteArray mac;
  // The same text is expected in the table and in CSV on a terminal.
  QString shown;
  friend void PrintTo(const LookAlikeCase& c, std::ostream* os) { *os << c.shown.toStdString(); }
};

class LookAlikeTest : public ::testing::TestWithParam<LookAlikeCase> {};
TEST_P(LookAlikeTest, InvisibleBytesAreShownAsHex) {
  const FoundDevice device = Device(RawPacket().Code(11).Mac(GetParam().mac).Ip("10.0.0.1").Bytes());
  const QString table = cli::FormatDevices({device}, ScanFormat::Table, kNoCards);
  EXPECT_TRUE(table.contains(QStringLiteral("1   ") + GetParam().shown + QStringLiteral("  10.0.0.1")))
      << table.toStdString();
  const QString csv = cli::FormatDevices({device}, ScanFormat::Csv, kNoCards, true);
  EXPECT_TRUE(csv.contains(QStringLiteral("\r\n") + GetParam().shown + QStringLiteral(",10.0.0.1,")))
      << csv.toStdString();
}
INSTANTIATE_TEST_SUITE_P(Macs, LookAlikeTest,
                         ::testing::Values(LookAlikeCase{"00:1A:2B:00\xA0"
                                                         "00:01",
                                                         QStringLiteral("00:1A:2B:00\\xA000:01")},
                                           LookAlikeCase{"00:1A:2B:00:00:01\xAD",
                                                         QStringLiteral("00:1A:2B:00:00:01\\xAD")},
                                           LookAlikeCase{"00:1A\xAD:2B:00:00", QStringLiteral("00:1A\\xAD:2B:00:00")},
                                           LookAlikeCase{"00:1A:2B:00:00:01", QStringLiteral("00:1A:2B:00:00:01")}));

struct OrderCase {
  std::vector<const char*> ips;       // in the order found
  std::vector<const char*> expected;  // after sorting
  friend void PrintTo(const OrderCase& c, std::ostream* os) {
    for (const char* ip : c.ips) *os << ip << ' ';
  }
};

// Numeric IP order; what is not a plain dotted quad goes last, by bytes.
class IpOrderTest : public ::testing::TestWithParam<OrderCase> {};
TEST_P(IpOrderTest, SortsNumerically) {
  std::vector<FoundDevice> devices;
  for (const char* ip : GetParam().ips) devices.push_back(Device(RawPacket().Code(11).Mac("m").Ip(ip).Bytes()));
  cli::SortByIpAddress(devices);
  std::vector<std::string> got;
  for (const FoundDevice& d : devices) got.push_back(d.packet.ipAddress.str());
  EXPECT_EQ(got, std::vector<std::string>(GetParam().expected.begin(), GetParam().expected.end()));
}
INSTANTIATE_TEST_SUITE_P(
    Lists, IpOrderTest,
    ::testing::Values(
        OrderCase{{"10.0.0.10", "10.0.0.9", "9.255.255.255"}, {"9.255.255.255", "10.0.0.9", "10.0.0.10"}},
        OrderCase{{"192.168.1.2", "192.168.10.1", "192.168.2.1"}, {"192.168.1.2", "192.168.2.1", "192.168.10.1"}},
        OrderCase{{"255.255.255.255", "0.0.0.0", "128.0.0.1"}, {"0.0.0.0", "128.0.0.1", "255.255.255.255"}},
        OrderCase{{"10.0.0.010", "10.0.0.9"}, {"10.0.0.9", "10.0.0.010"}},
        OrderCase{{"b", "", "10.0.0.1", "a", "1.2.3.256"}, {"10.0.0.1", "", "1.2.3.256", "a", "b"}}));

TEST(DeviceFormatTest, EqualAddressesAreOrderedByMacThenSender) {
  std::vector<FoundDevice> devices = {
      Device(RawPacket().Code(11).Mac("b").Ip("10.0.0.1").Bytes(), "127.0.0.2"),
      Device(RawPacket().Code(11).Mac("a").Ip("10.0.0.1").Bytes(), "127.0.0.9"),
      Device(RawPacket().Code(11).Mac("a").Ip("10.0.0.1").Bytes(), "127.0.0.1"),
  };
  cli::SortByIpAddress(devices);
  EXPECT_EQ(devices[0].source, QStringLiteral("127.0.0.1"));
  EXPECT_EQ(devices[1].source, QStringLiteral("127.0.0.9"));
  EXPECT_EQ(devices[2].packet.macAddress.str(), "b");
}

struct SenderCase {
  const char* address;
  quint16 port;
  const char* text;
};

TEST(DeviceFormatTest, SenderIsAddressAndPortWithMappedAddressesAsIpv4) {
  for (const SenderCase& c : {SenderCase{"127.0.0.1", 9001, "127.0.0.1:9001"},
                              SenderCase{"::ffff:10.1.2.3", 5, "10.1.2.3:5"}, SenderCase{"::1", 0, "::1:0"}}) {
    EXPECT_EQ(cli::SenderText(QHostAddress(QString::fromLatin1(c.address)), c.port), QString::fromLatin1(c.text))
        << c.address;
  }
}

// Time and sender are passed in as text, so the expected lines don't depend on the clock or on a
// socket.
const QString kTime = QStringLiteral("2024-05-06T07:08:09.010");
const QString kFrom = QStringLiteral("127.0.0.1:9000");

TEST(DeviceFormatTest, ListenTableLineShowsCodeNameAndFieldsButNoPassword) {
  const QByteArray request = RawPacket()
                                 .Code(2)
                                 .Mac(QByteArray("00:1A\x1b", 6))
                                 .IpType(1)
                                 .Ip("10.0.0.8")
                                 .Text(76, 20, "topsecret")
                                 .ServerPort(7)
                                 .HttpPort(80)
                                 .Model(4)
                                 .Suffix(1)
                                 .Bytes();
  EXPECT_TEXT(
      cli::DatagramLine(request, kFrom, kTime, false),
      kTime + QStringLiteral("  127.0.0.1:9000           2 CMD_SET_NETWORK          magic=korvane mac=00:1A\\x1B "
                             "ipType=1 ip=10.0.0.8 subnetMask= gateway= password=(hidden) serverIp= "
                             "serverPort=7 httpPort=80 model=4 modelSuffix=1\n"));
  const QString unknown = cli::DatagramLine(RawPacket().Code(99).Bytes(), kFrom, kTime, false);
  EXPECT_TRUE(unknown.contains(QStringLiteral(" 99 UNKNOWN "))) << unknown.toStdString();
  EXPECT_TRUE(unknown.contains(QStringLiteral(" password= "))) << unknown.toStdString();
}

struct WrongLengthCase {
  QByteArray datagram;
  // Null means that the test works out the hex itself, for data too long to write out.
  const char* hex;
};

TEST(DeviceFormatTest, ListenShowsWrongLengthsInHexUpTo128Bytes) {
  const QByteArray longOne = RawPacket().Code(11).Bytes() + QByteArray(10, '\xff');
  for (const WrongLengthCase& c :
       {WrongLengthCase{QByteArray("\x0b short", 7), "0b2073686f7274"}, WrongLengthCase{QByteArray(), ""},
        WrongLengthCase{QByteArray(128, '\x01'), nullptr}, WrongLengthCase{longOne, nullptr}}) {
    const QString hex = c.hex ? QString::fromLatin1(c.hex)
                              : QString::fromLatin1(c.datagram.left(128).toHex()) +
                                    (c.datagram.size() > 128 ? QStringLiteral("...") : QString());
    EXPECT_TEXT(
        cli::DatagramLine(c.datagram, kFrom, kTime, false),
        kTime +
            QStringLiteral("  127.0.0.1:9000         wrong length: %1 bytes: %2\n").arg(c.datagram.size()).arg(hex));
    const QJsonObject json =
        QJsonDocument::fromJson(cli::DatagramLine(c.datagram, kFrom, kTime, true).toUtf8()).object();
    EXPECT_EQ(json.keys(), (QStringList{QStringLiteral("hex"), QStringLiteral("length"), QStringLiteral("sender"),
                                        QStringLiteral("time")}));
    EXPECT_EQ(json[QStringLiteral("hex")].toString(), hex);
    EXPECT_EQ(json[QStringLiteral("length")].toInt(-1), c.datagram.size());
  }
  EXPECT_TRUE(cli::DatagramLine(longOne, kFrom, kTime, false).endsWith(QStringLiteral("...\n")));
}

TEST(DeviceFormatTest, ListenJsonLineIsOneObjectWithEveryField) {
  const QByteArray announcement = SampleAnnouncement();
  EXPECT_TEXT(cli::DatagramLine(announcement, kFrom, kTime, true),
              QStringLiteral("{\"time\": \"2024-05-06T07:08:09.010\", \"sender\": \"127.0.0.1:9000\", \"length\": 120, "
                             "\"code\": 11, \"codeName\": \"REPLY_DEVICE\", \"magic\": \"korvane\", "
                             "\"mac\": \"00:1A:2B:00:00:07\", \"ipType\": 1, \"ip\": \"10.0.0.7\", "
                             "\"subnetMask\": \"255.0.0.0\", \"gateway\": \"10.0.0.1\", \"password\": \"\", "
                             "\"serverIp\": \"10.0.0.2\", \"serverPort\": 20000, \"httpPort\": 80, \"model\": 6, "
                             "\"modelSuffix\": 4}\n"));
}

TEST(DeviceFormatTest, EveryCodeHasItsName) {
  const std::pair<std::uint8_t, const char*> names[] = {{1, "CMD_SCAN"},
                                                        {2, "CMD_SET_NETWORK"},
                                                        {11, "REPLY_DEVICE"},
                                                        {22, "REPLY_SET_OK"},
                                                        {33, "REPLY_BAD_PASSWORD"},
                                                        {44, "REPLY_DEVICE_INFO"},
                                                        {55, "REPLY_PORT_MAPPING_ERROR"},
                                                        {66, "REPLY_ROUTER_ERROR"},
                                                        {0, "UNKNOWN"},
                                                        {255, "UNKNOWN"}};
  for (const auto& [code, name] : names) EXPECT_EQ(cli::CodeName(code), QString::fromLatin1(name)) << int{code};
}

}  // namespace
}  // namespace tarnwick::test
