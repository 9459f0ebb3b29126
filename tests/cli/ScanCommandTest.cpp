// tarnwick-cli scan against hand-made answers and against tarnwick-sim.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/FakeCards.h"
#include "cli/InProcessCli.h"
#include "cli/PtyProcess.h"
#include "cli/ScanCommand.h"
#include "support/CsvRecords.h"
#include "support/SimProcess.h"

namespace tarnwick::test {
namespace {

// Eight bytes, counted out: c, a, f, 0xE9, quote, q, backslash, 0x01. The length is given so that
// the array is exactly those bytes. They strain each format in a different place: the quote must
// be doubled in CSV, the backslash and the 0x01 are shown as \x5C and \x01 in the table, and 0xE9
// is U+00E9 once read as Latin-1, which a terminal gets as the two bytes C3 A9.
const QByteArray kMacF = QByteArray("caf\xE9\"q\\\x01", 8);  // Latin-1 e-acute, quote, backslash, SOH

// Announcements with every awkward case at once; `order` is the expected
// output order (numeric IP order).
std::vector<QByteArray> AwkwardAnswers() {
  const QByteArray a = RawPacket()
                           .Code(11)
                           .Mac("00:1A:2B:00:00:01")
                           .IpType(1)
                           .Ip("10.0.0.10")
                           .Mask("255.255.255.0")
                           .Gateway("10.0.0.1")
                           .ServerIp("10.0.0.5")
                           .ServerPort(20000)
                           .HttpPort(80)
                           .Model(4)
                           .Suffix(2)
                           .Bytes();
  const QByteArray b = RawPacket()
                           .Code(11)
                           .Mac("00:1A:2B:00:00:02")
                           .IpType(0)
                           .Ip("10.0.0.9")
                           .Mask("255.0.0.0")
                           .Gateway("10.0.0.1")
                           .ServerIp("10.9.9.9")
                           .ServerPort(1)
                           .HttpPort(8080)
                           .Model(1)
                           .Suffix(0)
                           .Bytes();
  // Same MAC as b in other letter case: another device.
  const QByteArray c =
      RawPacket().Code(11).Mac("00:1a:2b:00:00:02").IpType(2).Ip("10.0.0.100").Model(8).Suffix(9).Bytes();
  // Announced twice: the second (newest) wins.
  const QByteArray dOld = RawPacket().Code(11).Mac("00:1A:2B:00:00:03").Ip("10.0.0.50").Model(0).Suffix(5).Bytes();
  const QByteArray dNew = RawPacket().Code(11).Mac("00:1A:2B:00:00:03").Ip("9.255.255.255").Model(0).Suffix(5).Bytes();
  // MAC field of 18 bytes without a NUL.
  const QByteArray e = RawPacket().Code(11).Mac("AA:BB:CC:DD:EE:FF:").Ip("192.168.0.1").Model(3).Suffix(1).Bytes();
  const QByteArray f =
      RawPacket().Code(11).Mac(kMacF).Ip("10.0.0.11").Gateway("gw,1").Model(7).Suffix(3).ServerIp("10.0.0.6").Bytes();
  // Wrong lengths: never a device.
  const QByteArray shortOne = RawPacket().Code(11).Mac("WRONG:LENGTH:1").Ip("10.0.0.1").Bytes().left(119);
  const QByteArray longOne = RawPacket().Code(11).Mac("WRONG:LENGTH:2").Ip("10.0.0.2").Bytes() + QByteArray(1, 'x');
  return {dOld, a, shortOne, b, c, longOne, e, f, dNew};
}

// The texts one device must show. The model stays a number because JSON is compared as a number
// and CSV as its decimal text.
struct Expected {
  QString mac, ip, ipType, modelName;
  int model;
};

const std::vector<Expected>& ExpectedOrder() {
  static const std::vector<Expected> order = {
      {QStringLiteral("00:1A:2B:00:00:03"), QStringLiteral("9.255.255.255"), QStringLiteral("dhcp"),
       QStringLiteral("Fennick2"), 0},
      {QStringLiteral("00:1A:2B:00:00:02"), QStringLiteral("10.0.0.9"), QStringLiteral("dhcp"),
       QStringLiteral("Dovrel-0"), 1},
      {QStringLiteral("00:1A:2B:00:00:01"), QStringLiteral("10.0.0.10"), QStringLiteral("static"),
       QStringLiteral("Kestin Client-2"), 4},
      {QString::fromLatin1(kMacF), QStringLiteral("10.0.0.11"), QStringLiteral("dhcp"),
       QStringLiteral("Morvath Elevator-3"), 7},
      {QStringLiteral("00:1a:2b:00:00:02"), QStringLiteral("10.0.0.100"), QStringLiteral("static"),
       QStringLiteral("Unknown"), 8},
      {QStringLiteral("AA:BB:CC:DD:EE:FF:"), QStringLiteral("192.168.0.1"), QStringLiteral("dhcp"),
       QStringLiteral("Morvath-1"), 3},
  };
  return order;
}

class ScanCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device.IsReady()); }

  // Runs the command inside the test process. The timeout is text in seconds, as a user would type
  // it, and Endpoints() points the scan at the fake device and at the port its replies go to.
  CliResult Scan(const QStringList& extra, const QString& timeout = QStringLiteral("0.6")) {
    return RunInProcess(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), timeout} + device.Endpoints() +
                        extra);
  }

  FakeDevice device{AnswerScans(AwkwardAnswers())};
};

TEST_F(ScanCommandTest, JsonHasOneObjectPerMacInNumericIpOrderWithLatin1TextsEscaped) {
  const CliResult r = Scan({QStringLiteral("--format"), QStringLiteral("json")});
  ASSERT_TRUE(r.finished) << r.err.toStdString();
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
  // Stops here if the output is not valid JSON, since an empty document would only give a
  // misleading count below. Valid is not enough, though: row 3 compares the decoded MAC with all
  // eight characters of kMacF, so the escapes have to lead back to the exact text.
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << r.out.toStdString();
  const QJsonArray devices = doc.array();
  ASSERT_EQ(devices.size(), static_cast<qsizetype>(ExpectedOrder().size())) << r.out.toStdString();
  for (qsizetype i = 0; i < devices.size(); ++i) {
    const QJsonObject o = devices[i].toObject();
    const Expected& want = ExpectedOrder()[static_cast<std::size_t>(i)];
    EXPECT_EQ(o[QStringLiteral("mac")].toString(), want.mac) << "row " << i;
    EXPECT_EQ(o[QStringLiteral("ip")].toString(), want.ip) << "row " << i;
    EXPECT_EQ(o[QStringLiteral("ipType")].toString(), want.ipType) << "row " << i;
    EXPECT_EQ(o[QStringLiteral("modelName")].toString(), want.modelName) << "row " << i;
    // The default of -1 makes a missing or non-numeric model fail. With the usual default of 0 it
    // would pass for row 0, whose model really is 0.
    EXPECT_EQ(o[QStringLiteral("model")].toInt(-1), want.model) << "row " << i;
    // The address the datagram came from, which is loopback for every row here, unlike the "ip"
    // the device claims for itself.
    EXPECT_EQ(o[QStringLiteral("source")].toString(), QStringLiteral("127.0.0.1")) << "row " << i;
  }
  // Every field of one record, numbers as JSON numbers.
  const QJsonObject a = devices[2].toObject();
  // The same 14 fields as the CSV columns. A new field has to be added to the count here and to
  // the header and row checks of the CSV test.
  EXPECT_EQ(a.keys().size(), 14);
  EXPECT_EQ(a[QStringLiteral("subnetMask")].toString(), QStringLiteral("255.255.255.0"));
  EXPECT_EQ(a[QStringLiteral("gateway")].toString(), QStringLiteral("10.0.0.1"));
  EXPECT_EQ(a[QStringLiteral("serverIp")].toString(), QStringLiteral("10.0.0.5"));
  EXPECT_TRUE(a[QStringLiteral("serverPort")].isDouble());
  EXPECT_EQ(a[QStringLiteral("serverPort")].toInt(), 20000);
  EXPECT_EQ(a[QStringLiteral("httpPort")].toInt(), 80);
  EXPECT_EQ(a[QStringLiteral("modelSuffix")].toInt(), 2);
  EXPECT_EQ(devices[1].toObject()[QStringLiteral("httpPort")].toInt(), 8080);
  EXPECT_EQ(devices[3].toObject()[QStringLiteral("gateway")].toString(), QStringLiteral("gw,1"));
  // Wrong-length datagrams never become devices.
  EXPECT_FALSE(r.out.contains(QStringLiteral("WRONG:LENGTH")));
  EXPECT_TRUE(r.err.contains(QStringLiteral("6 devices found"))) << r.err.toStdString();
  // Not a terminal: no progress line.
  EXPECT_FALSE(r.err.contains(QLatin1Char('\r')));
}

TEST_F(ScanCommandTest, CsvFollowsRfc4180WithTheSameFieldsAsJson) {
  const CliResult r = Scan({QStringLiteral("--format"), QStringLiteral("csv")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  bool wellFormed = false;
  const std::vector<QStringList> records = CsvRecords(r.out, wellFormed);
  EXPECT_TRUE(wellFormed) << r.out.toStdString();
  ASSERT_EQ(records.size(), ExpectedOrder().size() + 1) << r.out.toStdString();
  EXPECT_EQ(
      records[0].join(QLatin1Char(',')),
      QStringLiteral("mac,ip,ipType,subnetMask,gateway,serverIp,serverPort,httpPort,model,modelSuffix,modelName,source,"
                     "interface,reachable"));
  for (std::size_t i = 0; i < ExpectedOrder().size(); ++i) {
    const QStringList& row = records[i + 1];
    const Expected& want = ExpectedOrder()[i];
    ASSERT_EQ(row.size(), 14) << "row " << i;
    EXPECT_EQ(row[0], want.mac) << "row " << i;
    EXPECT_EQ(row[1], want.ip) << "row " << i;
    EXPECT_EQ(row[2], want.ipType) << "row " << i;
    EXPECT_EQ(row[8], QString::number(want.model)) << "row " << i;
    EXPECT_EQ(row[10], want.modelName) << "row " << i;
    EXPECT_EQ(row[11], QStringLiteral("127.0.0.1")) << "row " << i;
  }
  EXPECT_EQ(records[3][5], QStringLiteral("10.0.0.5"));
  EXPECT_EQ(records[3][6], QStringLiteral("20000"));
  EXPECT_EQ(records[4][4], QStringLiteral("gw,1"));
}

TEST_F(ScanCommandTest, TableShowsTheListTextsInAlignedColumns) {
  const CliResult r = Scan({});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 7) << r.out.toStdString();
  const QString& header = lines[0];
  const QStringList titles = {QStringLiteral("No"),      QStringLiteral("MAC Address"),  QStringLiteral("IP Address"),
                              QStringLiteral("IP Type"), QStringLiteral("Device Model"), QStringLiteral("Server IP")};
  qsizetype last = -1;
  for (const QString& title : titles) {
    const qsizetype at = header.indexOf(title);
    EXPECT_GT(at, last) << title.toStdString();
    last = at;
  }
  // Each row's IP Address starts under its title.
  const qsizetype ipColumn = header.indexOf(QStringLiteral("IP Address"));
  for (int i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].mid(ipColumn).section(QLatin1Char(' '), 0, 0),
              ExpectedOrder()[static_cast<std::size_t>(i - 1)].ip)
        << lines[i].toStdString();
    EXPECT_TRUE(lines[i].startsWith(QString::number(i))) << lines[i].toStdString();
  }
  EXPECT_TRUE(lines[2].contains(QStringLiteral("DHCP")));
  EXPECT_FALSE(lines[2].contains(QStringLiteral("10.9.9.9"))) << "model 1 shows no server address";
  EXPECT_TRUE(lines[3].contains(QStringLiteral("Static")));
  EXPECT_TRUE(lines[3].contains(QStringLiteral("Kestin Client-2")));
  // The server address under its title (the card columns follow it).
  EXPECT_EQ(lines[3].mid(header.indexOf(QStringLiteral("Server IP"))).section(QLatin1Char(' '), 0, 0),
            QStringLiteral("10.0.0.5"))
      << lines[3].toStdString();
  EXPECT_TRUE(lines[5].contains(QStringLiteral("Static"))) << "ipType 2 is static";
  // Control characters and the backslash are shown, never written raw.
  EXPECT_TRUE(lines[4].contains(QStringLiteral("caf\u00e9\"q\\x5C\\x01"))) << lines[4].toStdString();
  EXPECT_FALSE(r.out.contains(QChar(1)));
}

// Every usable card decides each device's card and reachability, whatever
// the requests went out by; in every format. Sent to a fixed address, the
// summary stays as it was.
TEST_F(ScanCommandTest, EachDeviceShowsTheCardWhoseSubnetHoldsItsAddress) {
  const cli::NetworkAccess access = FixedCards({Card("eth0", "10.0.0.1", 24, 2), Card("wlan0", "192.168.0.5", 24, 3)});
  // By row of ExpectedOrder(): the card, "" for none.
  const QStringList cards = {QString(),
                             QStringLiteral("eth0"),
                             QStringLiteral("eth0"),
                             QStringLiteral("eth0"),
                             QStringLiteral("eth0"),
                             QStringLiteral("wlan0")};
  const QStringList args = QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.6")} +
                           device.Endpoints(QStringLiteral("127.255.255.255"));

  const CliResult json = RunInProcess(access, args + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
  ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
  const QJsonArray devices = QJsonDocument::fromJson(json.out.toUtf8()).array();
  ASSERT_EQ(devices.size(), cards.size()) << json.out.toStdString();
  for (qsizetype i = 0; i < devices.size(); ++i) {
    const QJsonObject o = devices[i].toObject();
    EXPECT_EQ(o[QStringLiteral("interface")], cards[i].isEmpty() ? QJsonValue() : QJsonValue(cards[i])) << "row " << i;
    EXPECT_EQ(o[QStringLiteral("reachable")], QJsonValue(!cards[i].isEmpty())) << "row " << i;
  }
  EXPECT_TRUE(json.err.startsWith(QStringLiteral("6 devices found\n"))) << json.err.toStdString();

  const CliResult csv = RunInProcess(access, args + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  bool wellFormed = false;
  const std::vector<QStringList> records = CsvRecords(csv.out, wellFormed);
  ASSERT_EQ(records.size(), static_cast<std::size_t>(cards.size()) + 1) << csv.out.toStdString();
  for (qsizetype i = 0; i < cards.size(); ++i) {
    const QStringList& row = records[static_cast<std::size_t>(i) + 1];
    EXPECT_EQ(row.mid(12),
              (QStringList{cards[i], cards[i].isEmpty() ? QStringLiteral("false") : QStringLiteral("true")}))
        << "row " << i;
  }

  const CliResult table = RunInProcess(access, args);
  ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
  const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), cards.size() + 1) << table.out.toStdString();
  const qsizetype column = lines[0].indexOf(QStringLiteral("Interface"));
  ASSERT_GT(column, lines[0].indexOf(QStringLiteral("Server IP"))) << lines[0].toStdString();
  for (qsizetype i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(lines[i + 1].mid(column).simplified(),
              cards[i].isEmpty() ? QStringLiteral("no") : cards[i] + QStringLiteral(" yes"))
        << lines[i + 1].toStdString();
  }
}

// A device names the card its answer came in by, here loopback, which the
// test passes off as a usable card "lab0": its cable ends there, so it is
// reached only in lab0's subnet, not in eth0's, which holds rows 1 to 4.
TEST_F(ScanCommandTest, ADeviceNamesTheCardItsAnswerCameInByAndIsReachedOnlyThere) {
  int loopback = 0;
  for (const QNetworkInterface& card : QNetworkInterface::allInterfaces()) {
    if (card.flags().testFlag(QNetworkInterface::IsLoopBack)) loopback = card.index();
  }
  ASSERT_GT(loopback, 0);
  const cli::NetworkAccess access =
      FixedCards({Card("eth0", "10.0.0.1", 24, 2), Card("lab0", "172.31.0.1", 24, loopback)});
  const QStringList cards(6, QStringLiteral("lab0"));
  const QStringList args = QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.6"),
                                       QStringLiteral("--format"), QStringLiteral("json")} +
                           device.Endpoints(QStringLiteral("127.255.255.255"));
  const CliResult json = RunInProcess(access, args);
  ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
  const QJsonArray devices = QJsonDocument::fromJson(json.out.toUtf8()).array();
  ASSERT_EQ(devices.size(), cards.size()) << json.out.toStdString();
  for (qsizetype i = 0; i < devices.size(); ++i) {
    const QJsonObject o = devices[i].toObject();
    EXPECT_EQ(o[QStringLiteral("interface")], QJsonValue(cards[i])) << "row " << i;
    // Not reachable at its address from here, whichever subnet holds it.
    EXPECT_EQ(o[QStringLiteral("reachable")], QJsonValue(false)) << "row " << i;
  }
}

TEST_F(ScanCommandTest, WithNoUsableCardReachabilityIsUnknown) {
  const cli::NetworkAccess access = FixedCards({});
  const QStringList args = QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.4")} +
                           device.Endpoints(QStringLiteral("127.255.255.255"));
  const CliResult json = RunInProcess(access, args + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
  ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
  const QJsonArray devices = QJsonDocument::fromJson(json.out.toUtf8()).array();
  ASSERT_EQ(devices.size(), 6);
  for (const QJsonValue& d : devices) {
    EXPECT_TRUE(d.toObject()[QStringLiteral("interface")].isNull());
    EXPECT_TRUE(d.toObject()[QStringLiteral("reachable")].isNull());
  }
  const CliResult table = RunInProcess(access, args);
  const QStringList lines = table.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 7);
  for (qsizetype i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i].endsWith(QStringLiteral("  unknown"))) << lines[i].toStdString();
}

// The two cards of the lab, as a test's transport claims to send by them.
const NetworkCard kCardA = Card("twa", "10.77.1.1", 24, 5);
// Neither this subnet nor that of kCardA holds an address from AwkwardAnswers(), and the two
// differ in name and index, so they count as two cards.
const NetworkCard kCardB = Card("twb", "10.77.2.1", 24, 6);

// Sent by cards: the --interface values reach the transport as given, and
// the summary counts the cards the requests went out by.
struct ByCardsCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters and digits.
  const char* name;
  QStringList options;
  // What the transport reports as sending, set independently of the options: the summary is
  // counted from this list, not from what the user asked for.
  std::vector<NetworkCard> sending;
  // The --interface values in the order typed, not yet resolved: an address stays an address.
  // Empty when the option is not given.
  std::vector<std::string> chosen;
  const char* summary;
  // Lets GoogleTest print the case's name in a failure instead of the bytes of the struct.
  friend void PrintTo(const ByCardsCase& c, std::ostream* os) { *os << c.name; }
};

class ScanByCardsTest : public ::testing::TestWithParam<ByCardsCase> {};
TEST_P(ScanByCardsTest, ChoosesTheCardsAndCountsThem) {
  FakeDevice device(AnswerScans(AwkwardAnswers()));
  ASSERT_TRUE(device.IsReady());
  auto log = std::make_shared<CardsTransportLog>();
  const cli::NetworkAccess access = CardsAccess({kCardA, kCardB}, {GetParam().sending, {}}, log);
  const CliResult r = RunByCards(
      access,
      QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.4")} + GetParam().options,
      device);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  ASSERT_EQ(log->choices.size(), 1u);
  EXPECT_EQ(log->choices[0], GetParam().chosen);
  EXPECT_EQ(log->sends, 3);
  EXPECT_EQ(r.err, QString::fromLatin1(GetParam().summary));
  EXPECT_EQ(r.out.count(QLatin1Char('\n')), 7) << r.out.toStdString();
}
INSTANTIATE_TEST_SUITE_P(
    Cards, ScanByCardsTest,
    ::testing::Values(
        ByCardsCase{"EveryCard", {}, {kCardA, kCardB}, {}, "6 devices found on 2 network cards\n"},
        ByCardsCase{"ChosenByNameAndAddress",
                    {QStringLiteral("--interface"), QStringLiteral("twb"), QStringLiteral("--interface"),
                     QStringLiteral("10.77.1.1")},
                    {kCardA, kCardB},
                    {"twb", "10.77.1.1"},
                    "6 devices found on 2 network cards\n"},
        ByCardsCase{
            "OneCard", {QStringLiteral("--interface=twa")}, {kCardA}, {"twa"}, "6 devices found on 1 network card\n"},
        ByCardsCase{"TwoAddressesOfOneCard",
                    {},
                    {kCardA, Card("twa", "172.16.0.1", 16, 5)},
                    {},
                    "6 devices found on 1 network card\n"},
        ByCardsCase{"ToAFixedAddress", {}, {}, {}, "6 devices found\n"}),
    [](const ::testing::TestParamInfo<ByCardsCase>& info) { return std::string(info.param.name); });

// Zero cards means that the number is not known, and the second half is left out. Each noun takes
// its plural on its own: 1 device with 3 cards gives "1 device found on 3 network cards", and 0
// takes the plural.
TEST(ScanSummaryTest, CountsDevicesAndTheCardsWhenKnown) {
  const std::tuple<std::size_t, int, const char*> cases[] = {
      {0, 0, "0 devices found\n"},
      {1, 0, "1 device found\n"},
      {12, 0, "12 devices found\n"},
      {0, 2, "0 devices found on 2 network cards\n"},
      {1, 1, "1 device found on 1 network card\n"},
      {1, 3, "1 device found on 3 network cards\n"},
      {12, 1, "12 devices found on 1 network card\n"},
      {12, 2, "12 devices found on 2 network cards\n"},
  };
  for (const auto& [devices, cards, text] : cases) {
    EXPECT_EQ(cli::ScanSummary(devices, cards), QLatin1String(text)) << devices << " " << cards;
  }
}

// A request that cannot leave by one card still leaves by the others: a
// warning names the card, once for the three requests, and the scan goes on.
TEST(ScanCardFailureTest, OneCardFailingIsAWarningAndTheScanGoesOn) {
  FakeDevice device(AnswerScans(AwkwardAnswers()));
  ASSERT_TRUE(device.IsReady());
  auto log = std::make_shared<CardsTransportLog>();
  // Both cards send, but kCardB is listed as failing. The summary still counts two cards, as it
  // goes by the sending list.
  const CliResult r = RunByCards(CardsAccess({kCardA, kCardB}, {{kCardA, kCardB}, {kCardB}}, log),
                                 {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.4")}, device);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(log->sends, 3);
  // Three sends fail on the same card, yet the exact comparison allows one warning. ENETDOWN is
  // filled in as a number because its value differs between systems.
  EXPECT_EQ(r.err, QStringLiteral("tarnwick-cli: warning: Can't send a packet! Check a connection or network "
                                  "environment. : %1 (The request could not leave by network card twb 10.77.2.1/24.)\n"
                                  "6 devices found on 2 network cards\n")
                       .arg(ENETDOWN));
  EXPECT_EQ(r.out.count(QLatin1Char('\n')), 7) << r.out.toStdString();
}

// A request that left by no card ends the scan as a socket failure: the
// first card's failure is the error, the other card is named too.
TEST(ScanCardFailureTest, EveryCardFailingIsASocketFailure) {
  FakeDevice device(AnswerScans(AwkwardAnswers()));
  ASSERT_TRUE(device.IsReady());
  auto log = std::make_shared<CardsTransportLog>();
  CardsTransport::Setup setup{{kCardA, kCardB}, {kCardA, kCardB}, true};
  const CliResult r = RunByCards(CardsAccess({kCardA, kCardB}, setup, log),
                                 {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.4")}, device);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_EQ(log->sends, 1);
  const QString failure = QStringLiteral(
      "Can't send a packet! Check a connection or network environment. : %1 "
      "(The request could not leave by network card %2.)");
  EXPECT_EQ(r.err, QStringLiteral("tarnwick-cli: warning: ") +
                       failure.arg(ENETDOWN).arg(QStringLiteral("twb 10.77.2.1/24")) +
                       QStringLiteral("\ntarnwick-cli: ") +
                       failure.arg(ENETDOWN).arg(QStringLiteral("twa 10.77.1.1/24")) + QLatin1Char('\n'));
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST_F(ScanCommandTest, NothingFoundSendsThreeScanRequestsAndSucceeds) {
  // An empty responder: the device still takes in the requests but answers none of them.
  device.SetResponder({});
  const CliResult r =
      RunInProcess(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.6")} +
                   device.Endpoints(QStringLiteral("127.255.255.255")));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // With no devices not even the table's header is printed, so a script sees empty output and exit
  // status 0.
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("0 devices found"))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("Scanning"))) << "no progress line when stderr is not a terminal";
  device.Collect();
  ASSERT_EQ(device.Requests().size(), 3u);
  const QByteArray scan = RawPacket().Code(1).HttpPort(80).Bytes();
  for (const QByteArray& request : device.Requests()) {
    // Compared as hex so that a mismatch shows readable bytes. All three requests must be
    // identical.
    EXPECT_EQ(request.toHex().toStdString(), scan.toHex().toStdString());
  }
}

// The list is bounded as the window's is: MACs beyond the limit are not
// listed, only counted on stderr. Five devices answer each of the three
// requests.
struct LimitCase {
  // Given to ScanCommand's constructor. "listed" is how many of the five devices must then appear,
  // and bFull tells whether the line about ignored answers is expected.
  std::size_t limit;
  int listed;
  const char* summary;
  bool bFull;
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << "limit " << c.limit; }
};

class ScanLimitTest : public ::testing::TestWithParam<LimitCase> {};
TEST_P(ScanLimitTest, NewMacsBeyondTheLimitAreCountedNotListed) {
  std::vector<QByteArray> answers;
  for (int i = 1; i <= 5; ++i) {
    answers.push_back(RawPacket()
                          .Code(11)
                          .Mac("00:1A:2B:00:00:0" + QByteArray::number(i))
                          .Ip("10.0.0." + QByteArray::number(i))
                          .Bytes());
  }
  FakeDevice device(AnswerScans(answers));
  ASSERT_TRUE(device.IsReady());
  CapturedConsole console;
  const int status = cli::ScanCommand(console, GetParam().limit)
                         .Run(QStringList{QStringLiteral("--timeout"), QStringLiteral("0.3")} + device.Endpoints());
  EXPECT_EQ(status, 0) << console.err.toStdString();
  for (int i = 1; i <= 5; ++i) {
    // The first to answer are kept.
    EXPECT_EQ(console.out.contains(QStringLiteral("00:1A:2B:00:00:0%1").arg(i)), i <= GetParam().listed) << i;
  }
  EXPECT_TRUE(console.err.contains(QString::fromLatin1(GetParam().summary))) << console.err.toStdString();
  const QRegularExpressionMatch full = QRegularExpression(QStringLiteral("^(\\d+) further answers ignored: list full$"),
                                                          QRegularExpression::MultilineOption)
                                           .match(console.err);
  ASSERT_EQ(full.hasMatch(), GetParam().bFull) << console.err.toStdString();
  if (GetParam().bFull) {
    // Each request's answers for the MACs left out are counted.
    const int ignored = full.captured(1).toInt();
    EXPECT_GT(ignored, 0);
    EXPECT_EQ(ignored % (5 - GetParam().listed), 0) << ignored;
  }
}
INSTANTIATE_TEST_SUITE_P(Limits, ScanLimitTest,
                         ::testing::Values(LimitCase{3, 3, "3 devices found", true},
                                           LimitCase{1, 1, "1 device found", true},
                                           LimitCase{5, 5, "5 devices found", false},
                                           LimitCase{DeviceTable::kMaxRows, 5, "5 devices found", false}));

// On a terminal a progress line counts the devices while the scan waits,
// and is wiped before the list is printed.
TEST_F(ScanCommandTest, OnATerminalAProgressLineCountsAndIsWipedBeforeTheList) {
  // On Windows this skips the test and returns. The body is also left out by the preprocessor
  // there, since PtyProcess is not declared on that platform.
  TARNWICK_SKIP_WITHOUT_PTY();
#ifndef _WIN32
  ASSERT_FALSE(CliProgram().isEmpty()) << "tarnwick-cli was not built";
  PtyProcess cli(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1.5"),
                             QStringLiteral("--format"), QStringLiteral("csv")} +
                 device.Endpoints());
  ASSERT_TRUE(cli.Started());
  // Keeps the event loop running, so the fake device in this process can answer, and keeps reading
  // the terminal, so the program does not block on a full buffer. It has to come before
  // ExitCode(), which reads the status collected here.
  ASSERT_TRUE(cli.WaitForEnd());
  EXPECT_EQ(cli.ExitCode(), 0);
  // Stdout and stderr are the same terminal, so both arrive in one stream in the order written.
  // That is what lets the positions of the progress line and the list be compared.
  const QByteArray out = cli.Output();
  EXPECT_TRUE(out.contains("\rScanning... ")) << out.toStdString();
  EXPECT_TRUE(out.contains("s of 1.5 s, 6 found")) << out.toStdString();
  const qsizetype lastProgress = out.lastIndexOf("Scanning... ");
  const qsizetype header = out.indexOf("mac,ip,");
  ASSERT_GE(header, 0) << out.toStdString();
  EXPECT_LT(lastProgress, header);
  // The wipe: back to the line's start, blanks over it, back again.
  EXPECT_TRUE(out.mid(lastProgress, header - lastProgress).contains("               \r")) << out.toStdString();
  // Matched without the newline, which a terminal normally passes on as \r\n.
  EXPECT_TRUE(out.contains("6 devices found"));
  // A device's control bytes never reach the terminal raw, in CSV either.
  EXPECT_TRUE(out.contains("\"caf\xC3\xA9\"\"q\\x5C\\x01\"")) << out.toStdString();
  EXPECT_FALSE(out.contains('\x01'));
#endif
}

// Another program holds the answer port (here this test program): a status
// of its own, and the cause names the port and the program.
TEST_F(ScanCommandTest, BusyListenPortHasItsOwnStatusAndNamesTheProgram) {
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::AnyIPv4), device.ReplyPort(), QAbstractSocket::DontShareAddress));
  const CliResult r = Scan({});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 12);
  // The code, then the cause in plain words, naming the port and its holder.
  const QString cause = QStringLiteral(" (%1)\n").arg(HeldByThisProgram(device.ReplyPort()));
  EXPECT_TRUE(r.err.contains(
      QRegularExpression(QStringLiteral("bind\\(\\) Failure! : [1-9][0-9]*") + QRegularExpression::escape(cause))))
      << r.err.toStdString();
}

// A shell's "> site.csv" hands the program a file: it gets the bytes the
// program made, on Windows too, where the C runtime's text mode would add
// a CR to each CRLF of the CSV (a reader then sees an empty line between
// the rows). The table's lines end as made, with LF.
TEST(ScanOutputFileTest, TheFileHoldsTheBytesAsMade) {
  ASSERT_FALSE(CliProgram().isEmpty());
  FakeDevice device{AnswerScans(AwkwardAnswers())};
  ASSERT_TRUE(device.IsReady());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* format;
    QByteArray lineEnd;
  } cases[] = {{"csv", "\r\n"}, {"table", "\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const QString path = dir.filePath(QStringLiteral("site.") + QLatin1String(c.format));
    const CliResult r = RunCli(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.6"),
                                           QStringLiteral("--format"), QLatin1String(c.format)} +
                                   device.Endpoints(),
                               {}, 60000, path);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A header and six devices (no text of theirs holds a line end): each
    // line ends as the format means it, and only so.
    EXPECT_EQ(bytes.count('\n'), 7) << bytes.toStdString();
    EXPECT_EQ(bytes.count(c.lineEnd), 7) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\r\r")) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith(c.lineEnd)) << bytes.toStdString();
    if (QByteArray(c.format) == "csv") {
      bool wellFormed = false;
      const std::vector<QStringList> records = CsvRecords(QString::fromUtf8(bytes), wellFormed);
      EXPECT_TRUE(wellFormed);
      EXPECT_EQ(records.size(), 7u);
    }
  }
}

// Output that cannot be written (a full disk) is an error with the
// system's reason and status 13, never a success with a cut-off file; a
// failure on stderr as much as one on stdout.
TEST(ScanOutputFileTest, AFailedWriteIsAnErrorWithTheSystemsReason) {
#ifndef __linux__
  GTEST_SKIP() << "/dev/full, the file that is always full, is Linux's";
#else
  ASSERT_FALSE(CliProgram().isEmpty());
  FakeDevice device{AnswerScans(AwkwardAnswers())};
  ASSERT_TRUE(device.IsReady());
  const QStringList scan =
      QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.6")} + device.Endpoints();
  const QStringList cases[] = {scan + QStringList{QStringLiteral("--format"), QStringLiteral("json")},
                               scan + QStringList{QStringLiteral("--format"), QStringLiteral("csv")},
                               {QStringLiteral("--version")},
                               {QStringLiteral("scan"), QStringLiteral("--help")}};
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CliResult r = RunCli(args, {}, 60000, QStringLiteral("/dev/full"));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 13) << r.err.toStdString();
    EXPECT_TRUE(
        r.err.endsWith(QStringLiteral("tarnwick-cli: cannot write the output (stdout: No space left on device)\n")))
        << r.err.toStdString();
  }
#endif
}

// The program itself: arguments, output streams and exit status, the one
// scan that runs as a process of its own.
TEST(ScanWithSimulatorTest, EveryDeviceOnceInNumericIpOrder) {
  ASSERT_FALSE(CliProgram().isEmpty());
  // The simulator replies to this port and the program listens on it, so both must be given the
  // same number.
  const quint16 listenPort = FreeUdpPort();
  SimProcess sim({QStringLiteral("--devices"), QStringLiteral("120"), QStringLiteral("--reply-port"),
                  QString::number(listenPort), QStringLiteral("--quiet")});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
  const CliResult r = RunCli({QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("1"),
                              QStringLiteral("--broadcast"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                              QString::number(sim.Port()), QStringLiteral("--listen-port"), QString::number(listenPort),
                              QStringLiteral("--format"), QStringLiteral("csv")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  bool wellFormed = false;
  const std::vector<QStringList> records = CsvRecords(r.out, wellFormed);
  ASSERT_EQ(records.size(), 121u);
  QSet<QString> macs;
  // Starts below every real address. Each address must be strictly greater than the one before,
  // which rules out repeats, and a text that is not an IPv4 address converts to 0 and fails as
  // well.
  quint32 previous = 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    macs.insert(records[i][0]);
    const quint32 ip = QHostAddress(records[i][1]).toIPv4Address();
    EXPECT_GT(ip, previous) << records[i][1].toStdString();
    previous = ip;
  }
  EXPECT_EQ(macs.size(), 120);
  EXPECT_TRUE(r.err.contains(QStringLiteral("120 devices found")));

  // A wrong argument gives exit status 2, unlike the 1 of a socket failure. Nothing goes to
  // stdout, so a program reading it gets no partial list.
  const CliResult refused = RunCli({QStringLiteral("scan"), QStringLiteral("--format"), QStringLiteral("xml")});
  ASSERT_TRUE(refused.finished);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, QStringLiteral("tarnwick-cli: scan: --format: 'xml' is not one of table, json, csv\n"
                                        "Try 'tarnwick-cli scan --help'.\n"));
  EXPECT_TRUE(refused.out.isEmpty());
}

}  // namespace
}  // namespace tarnwick::test
