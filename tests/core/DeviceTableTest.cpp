#include "core/scan/DeviceTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LiteralDeviceList.h"
#include "ScanFakes.h"
#include "core/scan/SiteWatch.h"
#include "core/scan/Survey.h"

namespace tarnwick::testing {
namespace {

// --- Row texts ---------------------------------------------------------------

TEST(DeviceRowTextTest, ModelAndServerColumns) {
  struct Case {
    std::uint16_t model;
    std::uint16_t suffix;
    const char* modelText;
    const char* serverText;  // with serverIp 10.0.0.5
  };
  const Case cases[] = {
      {0, 5, "Fennick2", ""},
      {1, 0, "Dovrel-0", ""},
      {2, 12, "Kestin-12", ""},
      {3, 1, "Morvath-1", ""},
      {4, 2, "Kestin Client-2", "10.0.0.5"},
      {5, 3, "Morvath Client-3", "10.0.0.5"},
      {6, 4, "Kestin Elevator-4", "10.0.0.5"},
      {7, 3, "Morvath Elevator-3", "10.0.0.5"},
      {8, 3, "Unknown", "10.0.0.5"},
      {65535, 65535, "Unknown", "10.0.0.5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.model);
    DevicePacket p = Announcement("00:11:22:33:44:55", "10.0.0.7", k.model, k.suffix);
    p.serverIp.assign("10.0.0.5");
    EXPECT_EQ(CellText(p, 0, kColumnModel), k.modelText);
    EXPECT_EQ(CellText(p, 0, kColumnServerIp), k.serverText);
  }
}

TEST(DeviceRowTextTest, ColumnsShownOnDemand) {
  DevicePacket p = Announcement("00:11:22:33:44:55", "10.0.0.7", 4, 1);
  p.subnetMask.assign("255.255.0.0");
  p.gateway.assign("10.0.0.1");
  p.serverPort = 7000;
  p.httpPort = 8080;
  EXPECT_EQ(CellText(p, 0, kColumnSubnetMask), "255.255.0.0");
  EXPECT_EQ(CellText(p, 0, kColumnGateway), "10.0.0.1");
  EXPECT_EQ(CellText(p, 0, kColumnServerPort), "7000");
  EXPECT_EQ(CellText(p, 0, kColumnWebPort), "8080");
  EXPECT_EQ(CellText(p, 0, kColumnInterface), "");  // not in the record
  EXPECT_EQ(CellText(p, 0, kColumnCount), "");
  // Like Server IP, the server port only for the models that have one.
  p.model = 3;
  EXPECT_EQ(CellText(p, 0, kColumnServerPort), "");
}

TEST(DeviceRowTextTest, OtherColumns) {
  DevicePacket p = Announcement("aa:BB:cc:00:11:22", "10.0.0.7");
  EXPECT_EQ(CellText(p, 0, kColumnNo), "  1");
  EXPECT_EQ(CellText(p, 41, kColumnNo), "  42");
  EXPECT_EQ(CellText(p, 0, kColumnMac), "aa:BB:cc:00:11:22");
  EXPECT_EQ(CellText(p, 0, kColumnIp), "10.0.0.7");
  for (auto [ipType, text] : {std::pair{0, "DHCP"}, {1, "Static"}, {2, "Static"}, {255, "Static"}}) {
    p.ipType = static_cast<std::uint8_t>(ipType);
    EXPECT_EQ(CellText(p, 0, kColumnIpType), text);
  }
}

// --- Sort rules --------------------------------------------------------------

TEST(DeviceTableSortTest, ToggleSortDirectionTable) {
  struct Step {
    int column;
    int expectColumn;
    bool expectAscending;
  };
  // Holds for key and other columns alike; every column of the list sorts.
  const Step steps[] = {{1, 1, true}, {1, 1, false},  {1, 1, true},    {2, 2, true},   {2, 2, false},
                        {4, 4, true}, {4, 4, false},  {1, 1, true},    {0, 0, true},   {0, 0, false},
                        {5, 5, true}, {10, 10, true}, {10, 10, false}, {11, 11, true}, {-1, -1, true}};
  DeviceTable table;
  int column = 0;
  bool ascending = false;
  table.GetSortState(column, ascending);
  EXPECT_EQ(column, -1);
  EXPECT_TRUE(ascending);
  for (const Step& s : steps) {
    EXPECT_EQ(table.ToggleSort(s.column), s.column >= 0 && s.column < kColumnCount);
    table.GetSortState(column, ascending);
    EXPECT_EQ(column, s.expectColumn);
    EXPECT_EQ(ascending, s.expectAscending);
  }
}

TEST(DeviceTableSortTest, CompareIsTextOrderCaseSensitiveWithMacTieBreak) {
  const DevicePacket a = Announcement("00:00:00:00:00:0a", "192.168.0.10");
  const DevicePacket b = Announcement("00:00:00:00:00:0B", "192.168.0.9");
  const DevicePacket c = Announcement("00:00:00:00:00:0c", "192.168.0.9");
  EXPECT_LT(DeviceTable::CompareDevices(a, b, kColumnIp, true), 0);  // text, not numbers
  EXPECT_GT(DeviceTable::CompareDevices(a, b, kColumnIp, false), 0);
  EXPECT_GT(DeviceTable::CompareDevices(a, b, kColumnMac, true), 0);  // 'a' > 'B'
  EXPECT_LT(DeviceTable::CompareDevices(b, c, kColumnIp, true), 0);   // equal IPs: by MAC
  EXPECT_GT(DeviceTable::CompareDevices(b, c, kColumnIp, false), 0);
  EXPECT_EQ(DeviceTable::CompareDevices(a, a, kColumnMac, true), 0);
  // Other columns: equal keys are decided by MAC too.
  EXPECT_GT(DeviceTable::CompareDevices(a, b, kColumnModel, true), 0);
  EXPECT_EQ(DeviceTable::CompareDevices(a, a, kColumnModel, true), 0);
  // No and Interface are not in the record: the table orders those.
  EXPECT_EQ(DeviceTable::CompareDevices(a, b, kColumnNo, true), 0);
  EXPECT_EQ(DeviceTable::CompareDevices(a, b, kColumnInterface, true), 0);
  // Bytes above 0x7F sort after ASCII, as strcmp has it.
  const DevicePacket high = Announcement("\xC3:00", "1.1.1.1");
  EXPECT_GT(DeviceTable::CompareDevices(high, a, kColumnMac, true), 0);
  // A prefix sorts first.
  EXPECT_LT(DeviceTable::CompareDevices(Announcement("m", "10.0.0.1"), Announcement("m", "10.0.0.10"), kColumnIp, true),
            0);
}

TEST(DeviceTableSortTest, SortedTableStaysSortedAsRowsArrive) {
  DeviceTable table;
  table.Sort(kColumnIp, false);
  for (const char* ip : {"192.168.0.9", "192.168.0.10", "10.0.0.1", "192.168.0.100", "9.9.9.9"}) {
    const DevicePacket p = Announcement(std::string("mac-") + ip, ip);
    table.Enter({&p, 1});
  }
  std::vector<std::string> ips;
  for (int r = 0; r < table.RowCount(); ++r) ips.push_back(table.Row(r).ipAddress.str());
  EXPECT_EQ(ips, (std::vector<std::string>{"9.9.9.9", "192.168.0.9", "192.168.0.100", "192.168.0.10", "10.0.0.1"}));
  // A known device with a new address moves to its new place.
  const DevicePacket moved = Announcement("mac-9.9.9.9", "0.0.0.1");
  table.Enter({&moved, 1});
  EXPECT_EQ(table.Row(table.RowCount() - 1).macAddress, "mac-9.9.9.9");
  EXPECT_EQ(table.FindRow("mac-9.9.9.9"), table.RowCount() - 1);
  EXPECT_EQ(table.FindRow("mac-10.0.0.1"), 3);
}

// Sorting on something that is no column of the list keeps the order and
// stops re-sorting: new rows go to the end.
TEST(DeviceTableSortTest, SortOnNoColumnKeepsOrderAndStopsResorting) {
  DeviceTable table;
  const std::vector<DevicePacket> rows = {Announcement("c", "3.3.3.3"), Announcement("a", "1.1.1.1"),
                                          Announcement("b", "2.2.2.2")};
  table.Enter(rows);
  table.Sort(kColumnMac, true);
  EXPECT_FALSE(table.Sort(-1, true));
  const DevicePacket late = Announcement("0", "0.0.0.0");
  table.Enter({&late, 1});
  EXPECT_EQ(table.Row(0).macAddress, "a");
  EXPECT_EQ(table.Row(3).macAddress, "0");
  EXPECT_EQ(table.FindRow("0"), 3);
  EXPECT_EQ(table.FindRow("c"), 2);
  EXPECT_EQ(table.FindRow("zz"), -1);
}

// Every column sorts, ascending and descending, and keeps its order while
// rows arrive; ties are decided by MAC. The rows arrive as d, a, c, b, e.
TEST(DeviceTableSortTest, EveryColumnSortsAndStaysSorted) {
  auto device = [](const char* mac, const char* ip, std::uint8_t ipType, std::uint16_t model, const char* server,
                   std::uint16_t serverPort, const char* mask, const char* gateway, std::uint16_t httpPort) {
    DevicePacket p = Announcement(mac, ip, model, 1);
    p.ipType = ipType;
    p.serverIp.assign(server);
    p.serverPort = serverPort;
    p.subnetMask.assign(mask);
    p.gateway.assign(gateway);
    p.httpPort = httpPort;
    return p;
  };
  const std::vector<DevicePacket> devices = {
      device("d", "10.0.0.9", 1, 4, "10.0.0.250", 9000, "255.255.255.0", "10.0.0.1", 80),
      device("a", "10.0.0.10", 0, 2, "10.0.0.9", 20000, "255.255.0.0", "10.0.0.254", 8080),
      device("c", "9.1.1.1", 1, 7, "server", 100, "255.0.0.0", "9.0.0.1", 443),
      device("b", "10.0.0.100", 0, 5, "10.0.0.10", 7000, "255.255.255.0", "bad", 80),
      device("e", "10.0.0.9", 0, 4, "10.0.0.250", 9000, "255.255.255.128", "10.0.0.1", 65535),
  };
  struct Case {
    int column;
    const char* ascending;  // MACs from the top
  };
  const Case cases[] = {
      {kColumnNo, "dacbe"},
      {kColumnMac, "abcde"},
      // The key column compares the bytes of the text.
      {kColumnIp, "abdec"},
      {kColumnIpType, "abecd"},      // "DHCP" before "Static"
      {kColumnModel, "deabc"},       // "Kestin Client-1" before "Kestin-1" (' ' < '-')
      {kColumnServerIp, "bdeac"},    // addresses, then none (a: model 2) and "server"
      {kColumnSubnetMask, "cabde"},  // 255.0.0.0, 255.255.0.0, 255.255.255.0 (b, d), .128
      {kColumnGateway, "cdeab"},     // "bad" is no address: last
      {kColumnServerPort, "acbde"},  // no port first, then 100 ... 9000
      {kColumnWebPort, "bdcae"},
      {kColumnInterface, "abcde"},  // no card for any: by MAC
  };
  for (const Case& k : cases) {
    for (const bool ascending : {true, false}) {
      SCOPED_TRACE(std::to_string(k.column) + (ascending ? " up" : " down"));
      DeviceTable table;
      FakeScanView view(table);
      table.SetObserver(&view);
      // Half the rows before the sort, half after: both end in order.
      table.Enter(std::span(devices).first(2));
      EXPECT_TRUE(table.Sort(k.column, ascending));
      for (std::size_t i = 2; i < devices.size(); ++i) table.Enter({&devices[i], 1});
      std::string macs;
      for (int r = 0; r < table.RowCount(); ++r) macs += table.Row(r).macAddress.str();
      std::string expected = k.ascending;
      if (!ascending) expected.assign(expected.rbegin(), expected.rend());
      EXPECT_EQ(macs, expected);
      for (int r = 0; r < table.RowCount(); ++r) EXPECT_EQ(table.FindRow(table.Row(r).macAddress.view()), r);
      view.ExpectShadowMatches();
      table.SetObserver(nullptr);
    }
  }
}

TEST(DeviceTableSortTest, CompareNaturallyReadsRunsOfDigitsAsNumbers) {
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"Dovrel-2", "Dovrel-10", -1},
      {"Dovrel-10", "Dovrel-9", 1},
      {"eth2", "eth10", -1},
      {"x99999999999999999999999", "x100000000000000000000000", -1},  // beyond any integer type
      {"a007", "a7", -1},                                             // equal numbers: the bytes decide ('0' < '7')
      {"a7", "a7", 0},
      {"a7b", "a7", 1},  // a prefix first
      {"", "a", -1},
      {"Static", "dhcp", 1},  // letters without regard to case
      {"DHCP", "dhcp", -1},   // alike but for case: the bytes decide
      {"Kestin Client-1", "Kestin-1", -1},
      {"10.0.0.9", "10.0.0.10", -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.a) + " vs " + k.b);
    EXPECT_EQ(CompareNaturally(k.a, k.b), k.expected);
    EXPECT_EQ(CompareNaturally(k.b, k.a), -k.expected);
  }
}

// The added columns sort naturally; the key columns keep the bytes of their
// text (MAC and IP, checked above).
TEST(DeviceTableSortTest, ModelAndInterfaceColumnsSortNaturally) {
  DeviceTable table;
  // One card per address, named after its last number.
  table.SetCards({{"eth10", 0x0A00000A, 32, 10}, {"eth2", 0x0A000002, 32, 2}, {"eth1", 0x0A000001, 32, 1}});
  const std::vector<DevicePacket> rows = {Announcement("a", "10.0.0.10", 4, 10), Announcement("b", "10.0.0.2", 4, 2),
                                          Announcement("c", "10.0.0.1", 4, 1)};
  table.Enter(rows);
  const auto macs = [&table] {
    std::string text;
    for (int r = 0; r < table.RowCount(); ++r) text += table.Row(r).macAddress.str();
    return text;
  };
  table.Sort(kColumnModel, true);
  EXPECT_EQ(macs(), "cba");
  table.Sort(kColumnInterface, true);
  EXPECT_EQ(macs(), "cba");
  table.Sort(kColumnInterface, false);
  EXPECT_EQ(macs(), "abc");
  table.Sort(kColumnIp, true);  // a key column: the text's bytes
  EXPECT_EQ(macs(), "cab");
}

// IP Address keeps the byte order of its text unless told to read numbers.
TEST(DeviceTableSortTest, IpAddressSortsByNumberOnlyWhenAsked) {
  DeviceTable table;
  const std::vector<DevicePacket> rows = {Announcement("a", "10.0.0.10"), Announcement("b", "10.0.0.9"),
                                          Announcement("c", "not set"), Announcement("d", "9.0.0.1")};
  table.Enter(rows);
  table.Sort(kColumnIp, true);
  auto macs = [&table] {
    std::string text;
    for (int r = 0; r < table.RowCount(); ++r) text += table.Row(r).macAddress.str();
    return text;
  };
  EXPECT_EQ(macs(), "abdc");
  table.SetNumericIpOrder(true);
  EXPECT_EQ(macs(), "dbac");  // addresses by number, then texts
  const DevicePacket late = Announcement("e", "10.0.0.8");
  table.Enter({&late, 1});
  EXPECT_EQ(macs(), "debac");
  table.SetNumericIpOrder(false);
  EXPECT_EQ(macs(), "aebdc");
}

// The interface column sorts by the card name of each row's address.
TEST(DeviceTableSortTest, InterfaceColumnSortsByCardName) {
  DeviceTable table;
  table.SetCards({{"eth1", 0x0A000005, 8, 3}, {"eth0", 0xC0A80005, 16, 2}});
  const std::vector<DevicePacket> rows = {Announcement("a", "10.0.0.1"), Announcement("b", "192.168.0.1"),
                                          Announcement("c", "172.16.0.1"), Announcement("d", "192.168.0.2")};
  table.Enter(rows);
  EXPECT_EQ(table.Interface(0), "eth1");
  EXPECT_EQ(table.Interface(2), "");
  table.Sort(kColumnInterface, true);
  std::string macs;
  for (int r = 0; r < table.RowCount(); ++r) macs += table.Row(r).macAddress.str();
  EXPECT_EQ(macs, "cbda");
  // A new address moves the row to its card's place.
  const DevicePacket moved = Announcement("c", "192.168.0.3");
  table.Enter({&moved, 1});
  EXPECT_EQ(table.Row(1).macAddress, "c");
  EXPECT_EQ(table.Interface(1), "eth0");
  EXPECT_EQ(table.FindRow("c"), 1);
}

// --- Who announced each MAC: the one store ------------------------------------

// Hosts in the order they first announced; a host again is no new host; a
// fifth and later are not kept, though the newest sender is always known;
// an unknown sender (empty) is no host.
TEST(AnnouncersTest, AMacKeepsItsFirstFourHostsAndItsNewestSender) {
  AnnouncedBy by;
  by.Note("", 0);
  EXPECT_TRUE(by.Hosts().empty());
  EXPECT_EQ(by.First(), "");
  const struct {
    const char* host;
    int card;
    std::size_t hosts;  // kept after it
    const char* second;
  } steps[] = {
      {"10.0.0.1", 2, 1, ""},         {"10.0.0.1", 3, 1, ""},         {"10.0.0.2", 3, 2, "10.0.0.2"},
      {"10.0.0.3", 3, 3, "10.0.0.2"}, {"10.0.0.2", 2, 3, "10.0.0.2"}, {"10.0.0.4", 4, 4, "10.0.0.2"},
      {"10.0.0.5", 5, 4, "10.0.0.2"}, {"10.0.0.6", 6, 4, "10.0.0.2"},
  };
  for (const auto& k : steps) {
    SCOPED_TRACE(k.host);
    by.Note(k.host, k.card);
    EXPECT_EQ(by.Hosts().size(), k.hosts);
    EXPECT_EQ(by.First(), "10.0.0.1");
    EXPECT_EQ(by.FirstCard(), 2);  // the card of the first announcement
    EXPECT_EQ(by.Second(), k.second);
    EXPECT_EQ(by.Newest().address, k.host);
    EXPECT_EQ(by.Newest().cardIndex, k.card);
  }
  EXPECT_EQ(AnnouncedBy::kMaxSenders, 4u);
  std::vector<std::string> hosts;
  for (const auto& host : by.Hosts()) hosts.push_back(host.address);
  EXPECT_EQ(hosts, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
}

// One bound for the list, the watch and tarnwick-cli: new MACs beyond it
// are counted, each time they come, and known ones are still noted.
TEST(AnnouncersTest, NewMacsBeyondTheBoundAreCountedAndKnownOnesStillNoted) {
  EXPECT_EQ(Announcers::kMaxMacs, 100000u);
  EXPECT_EQ(DeviceTable::kMaxRows, Announcers::kMaxMacs);
  EXPECT_EQ(SiteWatch::kMaxDevices, Announcers::kMaxMacs);
  EXPECT_EQ(SiteWatch::kMaxSenders, AnnouncedBy::kMaxSenders);
  Announcers store;
  EXPECT_EQ(store.Limit(), Announcers::kMaxMacs);
  store.SetLimit(2);
  EXPECT_EQ(store.Note("a", "10.0.0.1"), 0u);
  EXPECT_EQ(store.Note("b", "10.0.0.2"), 1u);
  EXPECT_EQ(store.Note("c", "10.0.0.3"), std::nullopt);
  EXPECT_EQ(store.Note("c", "10.0.0.3"), std::nullopt);
  EXPECT_EQ(store.Note("a", "10.0.0.9"), 0u);
  EXPECT_EQ(store.Refused(), 2u);
  EXPECT_EQ(store.Size(), 2u);
  EXPECT_EQ(store.Find("c"), nullptr);
  ASSERT_NE(store.Find("a"), nullptr);
  EXPECT_EQ(store.Find("a")->Second(), "10.0.0.9");
  EXPECT_EQ(store.Find("A"), nullptr);  // byte for byte
  // By place, for an owner with its own index: the same bound.
  Announcers byPlace;
  byPlace.SetLimit(1);
  EXPECT_EQ(byPlace.NoteAt(0, "10.0.0.1"), 0u);
  EXPECT_EQ(byPlace.NoteAt(1, "10.0.0.2"), std::nullopt);
  EXPECT_EQ(byPlace.NoteAt(0, "10.0.0.3"), 0u);
  EXPECT_EQ(byPlace.Refused(), 1u);
  EXPECT_EQ(byPlace.At(0).Second(), "10.0.0.3");
  store.Clear();
  EXPECT_EQ(store.Refused(), 0u);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(store.Note("c", "10.0.0.3"), 0u);
}

// The table keeps its senders in that store, under its own bound: a MAC the
// full list dropped leaves no sender behind, and a row names up to four.
TEST(AnnouncersTest, TheListsRowsKeepTheirSendersInTheStore) {
  DeviceTable table;
  table.SetRowLimit(2);
  const std::vector<DevicePacket> batch = {Announcement("a", "10.0.0.1"), Announcement("b", "10.0.0.2"),
                                           Announcement("c", "10.0.0.3"), Announcement("a", "10.0.0.1"),
                                           Announcement("a", "10.0.0.1"), Announcement("a", "10.0.0.1"),
                                           Announcement("a", "10.0.0.1"), Announcement("c", "10.0.0.3")};
  const std::vector<std::string> senders = {"10.0.0.1", "10.0.0.2", "10.0.0.3",  "10.0.0.7",
                                            "10.0.0.8", "10.0.0.9", "10.0.0.10", "10.0.0.3"};
  const std::vector<int> cards = {5, 6, 7, 8, 8, 8, 8, 7};
  table.Enter(batch, senders, {}, cards);
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_EQ(table.Dropped(), 2u);  // both answers of c
  const int a = table.FindRow("a");
  EXPECT_EQ(table.Sender(a), "10.0.0.1");
  EXPECT_EQ(table.OtherSender(a), "10.0.0.7");
  EXPECT_EQ(table.SenderCard(a), 5);
  ASSERT_NE(table.AnnouncersOf(a), nullptr);
  EXPECT_EQ(table.AnnouncersOf(a)->Hosts().size(), AnnouncedBy::kMaxSenders);
  EXPECT_EQ(table.AnnouncersOf(a)->Newest().address, "10.0.0.10");
  EXPECT_EQ(table.OtherSender(table.FindRow("b")), "");
  // Entered without senders: a row with nobody named, then its first sender.
  DeviceTable plain;
  plain.Enter(std::vector<DevicePacket>{Announcement("x", "10.0.0.1")});
  EXPECT_EQ(plain.Sender(0), "");
  EXPECT_TRUE(plain.AnnouncersOf(0)->Hosts().empty());
  const DevicePacket again = Announcement("x", "10.0.0.1");
  const std::string from = "10.0.0.1";
  plain.Enter({&again, 1}, {&from, 1});
  EXPECT_EQ(plain.Sender(0), "10.0.0.1");
  // Emptied: the senders go with the rows.
  table.Clear();
  table.Enter({&again, 1});
  EXPECT_EQ(table.Sender(0), "");
}

// --- The cards judge each row as it is entered -------------------------------

// A row carries the card that reaches it and whether it lies outside this
// computer's networks, with the one sentence for it; a new address is
// judged again, the card of its first sender's answer stays the judge.
TEST(DeviceTableCardsTest, RowsCarryTheirCardAndWhetherTheyLieOutside) {
  DeviceTable table;
  table.SetCards({{"eth0", 0x0A000005, 24, 2}, {"wlan0", 0xAC100414, 22, 3}});  // 10.0.0.5/24, 172.16.4.20/22
  const std::vector<DevicePacket> batch = {Announcement("a", "10.0.0.100"), Announcement("b", "192.168.0.9"),
                                           Announcement("c", "10.0.0.101"), Announcement("d", "10.0.0.x")};
  const std::vector<std::string> senders = {"10.0.0.100", "192.168.0.9", "10.0.0.101", "10.0.0.1"};
  const std::vector<std::string> arrivals = {"eth0", "", "wlan0", ""};
  const std::vector<int> cards = {2, 0, 3, 0};
  table.Enter(batch, senders, arrivals, cards);
  const struct {
    const char* mac;
    const char* interface;
    const char* card;                // "": none reaches it
    std::optional<Message> outside;  // the one sentence for it, or none
  } rows[] = {
      {"a", "eth0", "eth0", std::nullopt},
      {"b", "", "", Message{MessageId::OutsideNetworks, {"192.168.0.9", "eth0 10.0.0.5/24, wlan0 172.16.4.20/22"}}},
      {"c", "wlan0", "", Message{MessageId::OutsideItsCard, {"10.0.0.101", "wlan0 172.16.4.20/22"}}},
      {"d", "", "", Message{MessageId::OutsideNetworks, {"10.0.0.x", "eth0 10.0.0.5/24, wlan0 172.16.4.20/22"}}},
  };
  for (const auto& k : rows) {
    SCOPED_TRACE(k.mac);
    const int row = table.FindRow(k.mac);
    ASSERT_GE(row, 0);
    EXPECT_EQ(table.Interface(row), k.interface);
    EXPECT_EQ(table.Card(row) != nullptr ? table.Card(row)->name : std::string(), k.card);
    EXPECT_EQ(table.Outside(row), k.outside.has_value());
    EXPECT_EQ(table.OutsideMessage(row), k.outside) << Describe(table.OutsideMessage(row));
  }
  // b moves into eth0's network; a later answer of c by eth0 does not
  // change the card its first answer came in by.
  const std::vector<DevicePacket> later = {Announcement("b", "10.0.0.9"), Announcement("c", "10.0.0.101")};
  const std::vector<std::string> laterSenders = {"10.0.0.9", "10.0.0.101"};
  const std::vector<int> laterCards = {2, 2};
  table.Enter(later, laterSenders, {}, laterCards);
  EXPECT_FALSE(table.Outside(table.FindRow("b")));
  ASSERT_NE(table.Card(table.FindRow("b")), nullptr);
  EXPECT_EQ(table.Card(table.FindRow("b"))->name, "eth0");
  EXPECT_TRUE(table.Outside(table.FindRow("c")));
  // No card known: nothing is claimed about any row.
  table.SetCards({});
  for (int row = 0; row < table.RowCount(); ++row) {
    EXPECT_FALSE(table.Outside(row));
    EXPECT_EQ(table.OutsideMessage(row), std::nullopt);
    EXPECT_EQ(table.Card(row), nullptr);
  }
}

// A survey enters what answered a scan as the list and tarnwick-cli both
// need it: a batch of datagrams gives what one at a time gives, other
// answers are passed over, each row knows its senders and the cards judge it.
TEST(SurveyTest, ABatchGivesWhatOneAtATimeGives) {
  const std::vector<NetworkCard> cards = {{"eth0", 0x0A000005, 24, 2}};
  const std::vector<ReceivedPacket> received = {
      {Announcement("a", "10.0.0.7"), "10.0.0.7", 9000, 2},       {Answer(22), "10.0.0.7", 9000, 2},
      {Announcement("b", "192.168.3.3"), "192.168.3.3", 9000, 2}, {Announcement("a", "10.0.0.8"), "10.0.0.66", 9000, 2},
      {Announcement("c", "10.0.0.9"), "10.0.0.9", 9000, 0},
  };
  Survey batch(2);
  Survey single(2);
  batch.SetCards(cards);
  single.SetCards(cards);
  batch.Enter(received);
  for (const ReceivedPacket& each : received) single.Enter(each);
  for (const Survey* survey : {&batch, &single}) {
    const DeviceTable& table = survey->Table();
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Dropped(), 1u);  // c: the list holds two
    const int a = table.FindRow("a");
    EXPECT_EQ(table.Row(a).ipAddress, "10.0.0.8");
    EXPECT_EQ(table.Sender(a), "10.0.0.7");
    EXPECT_EQ(table.OtherSender(a), "10.0.0.66");
    EXPECT_EQ(table.AnnouncersOf(a)->Newest().address, "10.0.0.66");
    EXPECT_EQ(table.Interface(a), "eth0");
    EXPECT_FALSE(table.Outside(a));
    EXPECT_TRUE(table.Outside(table.FindRow("b")));
  }
  batch.Clear();
  EXPECT_EQ(batch.Table().RowCount(), 0);
  EXPECT_EQ(batch.Table().Dropped(), 0u);
}

TEST(DeviceTableTest, RowOutsideTheTableThrows) {
  DeviceTable table;
  EXPECT_THROW(table.Row(0), std::out_of_range);
  const DevicePacket p = Announcement("a", "1.1.1.1");
  table.Enter({&p, 1});
  EXPECT_THROW(table.Row(-1), std::out_of_range);
  EXPECT_THROW(table.Row(1), std::out_of_range);
}

// The table holds at most its limit of rows: new MACs beyond it are only
// counted (a host sending made-up MACs cannot make the list grow without
// end), known ones still get their new values, and emptying the list
// starts the count over.
TEST(DeviceTableTest, NewMacsBeyondTheLimitAreCountedNotEntered) {
  DeviceTable table;
  FakeScanView view(table);
  table.SetObserver(&view);
  table.SetRowLimit(3);
  std::vector<DevicePacket> batch;
  for (int i = 0; i < 5; ++i) batch.push_back(Announcement("00:00:00:00:00:0" + std::to_string(i), "10.0.0.1"));
  table.Enter(batch);
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Dropped(), 2u);
  EXPECT_EQ(table.FindRow("00:00:00:00:00:03"), -1);

  const std::vector<DevicePacket> again{Announcement("00:00:00:00:00:01", "10.0.0.9"),
                                        Announcement("00:00:00:00:00:07", "10.0.0.7")};
  table.Enter(again);
  EXPECT_EQ(table.Row(1).ipAddress, "10.0.0.9");
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Dropped(), 3u);
  view.ExpectShadowMatches();

  table.Clear();
  EXPECT_EQ(table.Dropped(), 0u);
  table.Enter(again);
  EXPECT_EQ(table.RowCount(), 2);
  table.SetObserver(nullptr);
}

TEST(DeviceTableTest, TheWindowSaysWhenTheListIsFull) {
  ControllerRig rig;
  rig.c().Table().SetRowLimit(2);
  rig.Deliver({Announcement("00:00:00:00:00:01", "10.0.0.1"), Announcement("00:00:00:00:00:02", "10.0.0.2")});
  EXPECT_EQ(rig.view->Status(), Message(MessageId::ScanItems, {}, 2));
  rig.Deliver({Announcement("00:00:00:00:00:03", "10.0.0.3"), Announcement("00:00:00:00:00:04", "10.0.0.4")});
  EXPECT_EQ(rig.view->Status(), Message(MessageId::ListFull, {}, 2));
  rig.Deliver(Announcement("00:00:00:00:00:05", "10.0.0.5"));
  EXPECT_EQ(rig.view->Status(), Message(MessageId::ListFull, {}, 3));
  rig.c().OnScan();
  rig.Deliver(Announcement("00:00:00:00:00:05", "10.0.0.5"));
  EXPECT_EQ(rig.view->Status(), Message(MessageId::ScanItems, {}, 1));
}

// A burst of thousands of rows is announced in a handful of notifications,
// and the shadow kept from them matches the table at each step.
TEST(DeviceTableTest, BurstIsAnnouncedInFewNotifications) {
  DeviceTable table;
  FakeScanView view(table);
  table.SetObserver(&view);
  table.Sort(kColumnMac, false);
  std::vector<DevicePacket> burst;
  for (int i = 0; i < 5000; ++i) {
    burst.push_back(Announcement("mac-" + std::to_string(i * 7919 % 5000), "10.0.0.1"));
  }
  table.Enter(burst);
  EXPECT_EQ(table.RowCount(), 5000);
  EXPECT_LE(view.notifications, 2);  // appended, then reordered
  view.notifications = 0;
  for (auto& p : burst) p.ipAddress.assign("10.0.0.2");
  table.Enter(burst);
  EXPECT_EQ(view.notifications, 1);  // changed in place, order unchanged
  view.ExpectShadowMatches();
}

// --- Equivalence with the literal steps --------------------------------------

// Random announcements from a small pool of MACs (with case variants) and
// addresses (with repeats, so keys tie), in batches of random size, mixed
// with sort clicks on every column, selections and rescans. After every
// step the table, and the controller's table, must equal the literal list.
class RandomScenario {
 public:
  explicit RandomScenario(unsigned seed) : m_rng(seed) {}

  DevicePacket RandomAnnouncement() {
    static const char* const kMacs[] = {"00:1a:2b:3c:4d:5e", "00:1A:2B:3C:4D:5E", "00:1a:2b:3c:4d:5f",
                                        "aa:bb:cc:dd:ee:01", "AA:BB:CC:DD:EE:01", "aa:bb:cc:dd:ee:02"};
    std::string mac;
    if (Pick(3) == 0) {
      mac = kMacs[Pick(std::size(kMacs))];
    } else {
      mac = "10:00:00:00:" + std::to_string(Pick(40)) + (Pick(2) ? ":ab" : ":AB");
    }
    const std::string ip = "192.168." + std::to_string(Pick(3)) + "." + std::to_string(Pick(12));
    DevicePacket p = Announcement(mac, ip, static_cast<std::uint16_t>(Pick(9)), static_cast<std::uint16_t>(Pick(5)));
    p.ipType = static_cast<std::uint8_t>(Pick(3));
    p.httpPort = static_cast<std::uint16_t>(Pick(65536));
    return p;
  }

  std::vector<DevicePacket> RandomBatch() {
    std::vector<DevicePacket> batch(1 + Pick(Pick(4) == 0 ? 80 : 6));
    for (auto& p : batch) p = RandomAnnouncement();
    return batch;
  }

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }

 private:
  std::mt19937 m_rng;
};

void ExpectSame(const DeviceTable& table, const LiteralDeviceList& literal) {
  ASSERT_EQ(table.RowCount(), static_cast<int>(literal.rows.size()));
  for (int r = 0; r < table.RowCount(); ++r) {
    const DevicePacket& want = literal.rows[static_cast<std::size_t>(r)];
    if (!(table.Row(r) == want) || table.FindRow(want.macAddress.view()) != r) {
      FAIL() << "row " << r << " is " << table.Row(r).macAddress.str() << " " << table.Row(r).ipAddress.str()
             << ", expected " << want.macAddress.str() << " " << want.ipAddress.str() << " (found at "
             << table.FindRow(want.macAddress.view()) << ")";
    }
  }
}

TEST(DeviceTableEquivalenceTest, BatchesGiveWhatTheLiteralStepsGive) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    RandomScenario random(seed);
    DeviceTable table;
    FakeScanView view(table);
    table.SetObserver(seed % 2 ? &view : nullptr);  // with and without an observer
    LiteralDeviceList literal;
    for (int step = 0; step < 300; ++step) {
      const std::size_t action = random.Pick(20);
      if (action == 0) {
        table.Clear();
        literal.Clear();
      } else if (action <= 3) {
        const int column = static_cast<int>(random.Pick(kColumnCount));
        EXPECT_EQ(table.ToggleSort(column), literal.ToggleSort(column));
      } else {
        const std::vector<DevicePacket> batch = random.RandomBatch();
        table.Enter(batch);
        for (const auto& p : batch) literal.Enter(p);
      }
      ExpectSame(table, literal);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(DeviceTableEquivalenceTest, ControllerBatchesGiveWhatOneByOneGives) {
  for (unsigned seed = 100; seed < 120; ++seed) {
    SCOPED_TRACE(seed);
    RandomScenario random(seed);
    ControllerRig rig;
    LiteralDeviceList literal;
    for (int step = 0; step < 250; ++step) {
      const std::size_t action = random.Pick(20);
      if (action == 0) {
        rig.c().OnScan();
        literal.Clear();
      } else if (action <= 3) {
        const int column = static_cast<int>(random.Pick(kColumnCount));
        rig.c().OnColumnClickDeviceList(column);
        literal.ToggleSort(column);
      } else if (action <= 5) {
        // The operator selects a row (or clicks beside the rows).
        const int rows = rig.table().RowCount();
        rig.c().OnClickDeviceList(
            MacAt(rig.c(), rows > 0 && random.Pick(2) ? static_cast<int>(random.Pick(rows)) : -1));
      } else {
        // Announcements, split by answers that are ignored (nothing awaited).
        std::vector<DevicePacket> batch = random.RandomBatch();
        if (random.Pick(3) == 0) batch.insert(batch.begin() + random.Pick(batch.size()), Answer(55));
        const bool selected = !rig.c().SelectedDeviceMac().empty();
        rig.Deliver(batch);
        for (const auto& p : batch) {
          if (p.command == REPLY_DEVICE && !selected) literal.Enter(p);
        }
        if (!selected) {
          const int n = static_cast<int>(literal.rows.size());
          EXPECT_EQ(rig.view->Status(), Message(MessageId::ScanItems, {}, n));
        }
      }
      ExpectSame(rig.table(), literal);
      // The selected device, if any, is a device of the table.
      if (!rig.c().SelectedDeviceMac().empty()) {
        EXPECT_GE(rig.table().FindRow(rig.c().SelectedDeviceMac()), 0);
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace tarnwick::testing
