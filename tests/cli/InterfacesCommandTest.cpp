// tarnwick-cli interfaces: the usable network cards in the three forms of
// scan, from a fixed list in process and from the system as a program.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/FakeCards.h"
#include "cli/InProcessCli.h"
#include "net/NetworkCards.h"

namespace tarnwick::test {
namespace {

// The whole of stderr for an empty list, newline included. It is compared with ==, so a changed
// word or a second line fails the test.
const QString kNoCard = QStringLiteral("No usable network card (up, able to broadcast, not loopback).\n");

// Two addresses on one card, a /32 and a /31 (no broadcast address of their
// own: the limited broadcast stands in).
const std::vector<NetworkCard> kCards = {Card("eth0", "192.168.1.20", 24, 2), Card("eth0", "10.1.0.1", 16, 2),
                                         Card("wlp2s0", "172.20.5.9", 12, 3), Card("tun0", "10.9.9.9", 32, 17),
                                         Card("p2p", "10.8.0.0", 31, 0)};

// FixedCards replaces only the source of cards, so the result does not depend on the computer's
// own cards. `args` come after the command's name.
CliResult Interfaces(const std::vector<NetworkCard>& cards, const QStringList& args = {}) {
  return RunInProcess(FixedCards(cards), QStringList{QStringLiteral("interfaces")} + args);
}

TEST(InterfacesCommandTest, TableShowsNameAddressBroadcastAndIndex) {
  const CliResult r = Interfaces(kCards);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.toStdString(),
            "Interface  Address          Broadcast        Index\n"
            "eth0       192.168.1.20/24  192.168.1.255    2\n"
            "eth0       10.1.0.1/16      10.1.255.255     2\n"
            "wlp2s0     172.20.5.9/12    172.31.255.255   3\n"
            "tun0       10.9.9.9/32      255.255.255.255  17\n"
            "p2p        10.8.0.0/31      255.255.255.255  0\n");
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  // --format table is the default spelled out.
  EXPECT_EQ(Interfaces(kCards, {QStringLiteral("--format"), QStringLiteral("table")}).out, r.out);
}

TEST(InterfacesCommandTest, JsonAndCsvCarryTheSameFields) {
  const CliResult json = Interfaces(kCards, {QStringLiteral("--format"), QStringLiteral("json")});
  EXPECT_EQ(json.exitCode, 0);
  QJsonParseError error;
  const QJsonArray cards = QJsonDocument::fromJson(json.out.toUtf8(), &error).array();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
  ASSERT_EQ(cards.size(), 5);
  const QJsonObject wlan = cards[2].toObject();
  EXPECT_EQ(wlan.keys(),
            (QStringList{QStringLiteral("address"), QStringLiteral("broadcast"), QStringLiteral("index"),
                         QStringLiteral("name"), QStringLiteral("netmask"), QStringLiteral("prefixLength")}));
  EXPECT_EQ(wlan[QStringLiteral("name")].toString(), QStringLiteral("wlp2s0"));
  EXPECT_EQ(wlan[QStringLiteral("address")].toString(), QStringLiteral("172.20.5.9"));
  EXPECT_EQ(wlan[QStringLiteral("prefixLength")], QJsonValue(12));
  EXPECT_EQ(wlan[QStringLiteral("netmask")].toString(), QStringLiteral("255.240.0.0"));
  EXPECT_EQ(wlan[QStringLiteral("broadcast")].toString(), QStringLiteral("172.31.255.255"));
  EXPECT_EQ(wlan[QStringLiteral("index")], QJsonValue(3));
  EXPECT_EQ(cards[3].toObject()[QStringLiteral("broadcast")].toString(), QStringLiteral("255.255.255.255"));

  const CliResult csv = Interfaces(kCards, {QStringLiteral("--format"), QStringLiteral("csv")});
  EXPECT_EQ(csv.exitCode, 0);
  EXPECT_EQ(csv.out.toStdString(),
            "name,address,prefixLength,netmask,broadcast,index\r\n"
            "eth0,192.168.1.20,24,255.255.255.0,192.168.1.255,2\r\n"
            "eth0,10.1.0.1,16,255.255.0.0,10.1.255.255,2\r\n"
            "wlp2s0,172.20.5.9,12,255.240.0.0,172.31.255.255,3\r\n"
            "tun0,10.9.9.9,32,255.255.255.255,255.255.255.255,17\r\n"
            "p2p,10.8.0.0,31,255.255.255.254,255.255.255.255,0\r\n");
}

// None is no failure: the list is empty and stderr says why.
TEST(InterfacesCommandTest, NoUsableCardIsSaidOnStderrAndSucceeds) {
  // What an empty list leaves on stdout: nothing at all for the table, not even its heading, but
  // an array that still parses for json and the heading record for csv.
  const std::pair<const char*, const char*> forms[] = {
      {"table", ""}, {"json", "[]\n"}, {"csv", "name,address,prefixLength,netmask,broadcast,index\r\n"}};
  for (const auto& [format, out] : forms) {
    const CliResult r = Interfaces({}, {QStringLiteral("--format"), QLatin1String(format)});
    EXPECT_EQ(r.exitCode, 0) << format;
    EXPECT_EQ(r.out, QLatin1String(out)) << format;
    EXPECT_EQ(r.err, kNoCard) << format;
  }
}

// The program itself lists what the system has now, the cards --interface
// takes; nothing is sent.
TEST(InterfacesProgramTest, ListsTheSystemsCards) {
  ASSERT_FALSE(CliProgram().isEmpty());
  const CliResult r = RunCli({QStringLiteral("interfaces"), QStringLiteral("--format"), QStringLiteral("json")});
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonArray listed = QJsonDocument::fromJson(r.out.toUtf8()).array();
  // Read just after the program has run: the lists match only while no card comes or goes in
  // between, and the loop needs both in the same order.
  const std::vector<NetworkCard> system = ReadNetworkCards();
  ASSERT_EQ(listed.size(), static_cast<qsizetype>(system.size())) << r.out.toStdString();
  for (std::size_t i = 0; i < system.size(); ++i) {
    const QJsonObject card = listed[static_cast<qsizetype>(i)].toObject();
    EXPECT_EQ(card[QStringLiteral("name")].toString().toStdString(), system[i].name);
    EXPECT_EQ(card[QStringLiteral("address")].toString().toStdString() + "/" +
                  std::to_string(card[QStringLiteral("prefixLength")].toInt()),
              system[i].AddressText());
  }
  // Holds both ways, so the test also passes on a computer without a usable card: both lists are
  // then empty and stderr must say something.
  EXPECT_EQ(r.err.isEmpty(), !system.empty()) << r.err.toStdString();
}

}  // namespace
}  // namespace tarnwick::test
