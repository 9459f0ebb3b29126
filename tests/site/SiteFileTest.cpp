#include "site/SiteFile.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QSysInfo>

#include "site/SiteSchema.h"
#include "site/SiteTestSupport.h"
#include "site/SiteTime.h"
#include "support/MessageDescription.h"

namespace tarnwick {
namespace {

using test::FileBytes;
using test::FolderEntries;
using test::IntegrityOf;
using test::kWho;
using test::RawSqlite;
using test::SteppingClock;

const SiteSettings kOld{0, "10.0.0.5", "255.255.255.0", "10.0.0.1", "", 0};
const SiteSettings kNew{1, "10.20.0.5", "255.255.0.0", "10.20.0.1", "10.20.0.250", 20100};

SeenPanel Seen(const std::string& mac, const SiteSettings& settings, const std::string& card = "eth0") {
  return SeenPanel{mac, 5, 2, settings, "10.0.0.5", card};
}

QJsonObject DetailsOf(const JournalEntry& entry) { return QJsonDocument::fromJson(entry.details.toUtf8()).object(); }

class SiteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("north.tarnwick"));
  }

  std::unique_ptr<SiteFile> MakeSite() {
    Message error;
    auto site = SiteFile::Create(m_path, QStringLiteral("North Wing"), kWho, &error, SteppingClock());
    EXPECT_TRUE(site) << Describe(error);
    return site;
  }

  std::unique_ptr<SiteFile> Reopen(SiteFile::Now now = SteppingClock()) {
    Message error;
    auto site = SiteFile::Open(m_path, kWho, &error, false, std::move(now));
    EXPECT_TRUE(site) << Describe(error);
    return site;
  }

  QTemporaryDir m_dir;
  QString m_path;
};

TEST_F(SiteFileTest, ANewSiteIsOneFileWithItsNameAndACreateEntry) {
  {
    auto site = MakeSite();
    ASSERT_TRUE(site);
    EXPECT_FALSE(site->ReadOnly());
    EXPECT_EQ(site->Path(), m_path);
  }
  EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{QStringLiteral("north.tarnwick")})
      << "no journal, -wal or -shm file is left beside a closed site";
  auto site = Reopen();
  ASSERT_TRUE(site);
  const SiteInfo info = site->Info();
  EXPECT_EQ(info.name, QStringLiteral("North Wing"));
  EXPECT_EQ(info.created, QDateTime(QDate(2027, 1, 4), QTime(15, 2, 11, 250), QTimeZone(3600)));
  const std::vector<JournalEntry> journal = site->Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].seq, 1);
  EXPECT_EQ(journal[0].kind, JournalKind::Create);
  EXPECT_EQ(journal[0].operatorName, QStringLiteral("ines"));
  EXPECT_EQ(journal[0].computer, QStringLiteral("laptop-7"));
  EXPECT_EQ(DetailsOf(journal[0]).value(QStringLiteral("name")).toString(), QStringLiteral("North Wing"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(journal[0].hash).hasMatch());
  const JournalCheck check = site->Verify();
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.entries, 1);
  EXPECT_EQ(check.headHash, journal[0].hash);

  RawSqlite raw(m_path);
  EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA application_id")).toInt(), kSiteApplicationId);
  EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), SiteFile::SchemaVersion());
  EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
}

TEST_F(SiteFileTest, TheFirstHashChainsFromZerosAndTheContentAsStored) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const JournalEntry entry = site->Journal().front();
  // The content the chain hashes: every stored value but the hash, as a
  // compact JSON object with its keys in order.
  const QByteArray content =
      "{\"after\":null,\"answer\":null,\"before\":null,\"computer\":\"laptop-7\",\"confirmed\":null,"
      "\"details\":\"{\\\"name\\\":\\\"North Wing\\\"}\",\"door\":null,\"kind\":\"create\",\"mac\":null,"
      "\"operator\":\"ines\",\"outcome\":null,\"run\":null,\"seq\":1,\"time\":\"2027-01-04T15:02:11.250+01:00\"}";
  const QByteArray expected =
      QCryptographicHash::hash(QByteArray(64, '0') + content, QCryptographicHash::Sha256).toHex();
  EXPECT_EQ(entry.hash.toLatin1(), expected);
}

struct TimeCase {
  int offsetSeconds;
  const char* text;
};

TEST(SiteTimeTest, EveryOffsetIsWrittenAsHoursAndMinutes) {
  for (const TimeCase& c :
       {TimeCase{3600, "2027-01-04T15:02:11.250+01:00"}, TimeCase{0, "2027-01-04T15:02:11.250+00:00"},
        TimeCase{-19800, "2027-01-04T15:02:11.250-05:30"}, TimeCase{34200, "2027-01-04T15:02:11.250+09:30"}}) {
    const QDateTime time(QDate(2027, 1, 4), QTime(15, 2, 11, 250), QTimeZone(c.offsetSeconds));
    EXPECT_EQ(SiteTimeText(time), QString::fromLatin1(c.text));
    EXPECT_EQ(ParseSiteTime(QString::fromLatin1(c.text)), time);
  }
  const QDateTime utc(QDate(2027, 1, 4), QTime(15, 2, 11, 250), Qt::UTC);
  EXPECT_EQ(SiteTimeText(utc), QStringLiteral("2027-01-04T15:02:11.250+00:00")) << "not \"Z\"";
  EXPECT_FALSE(ParseSiteTime(QStringLiteral("yesterday")));
}

TEST_F(SiteFileTest, CreateRefusesAnExistingPathAndLeavesItAsItWas) {
  {
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mac,door\n");
  }
  Message error;
  EXPECT_FALSE(SiteFile::Create(m_path, QStringLiteral("X"), kWho, &error, SteppingClock()));
  EXPECT_EQ(error, (Message{MessageId::SiteExists, {m_path.toStdString()}}));
  EXPECT_EQ(FileBytes(m_path), QByteArray("mac,door\n"));

  const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/a.tarnwick"));
  EXPECT_FALSE(SiteFile::Create(nowhere, QStringLiteral("X"), kWho, &error, SteppingClock()));
  EXPECT_EQ(error.id, MessageId::SiteNotOpened);
}

TEST_F(SiteFileTest, PanelsSeenKeepTheirFirstSightingAndTheLatestValuesWithoutAJournalEntry) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const SeenPanel first[] = {Seen("00:1a:2b:00:00:05", kOld), Seen("00:1A:2B:00:00:06", kOld, "wlan0")};
  ASSERT_TRUE(site->PanelsSeen(first));
  const SeenPanel second[] = {Seen("00:1A:2B:00:00:05", kNew, "eth1")};
  ASSERT_TRUE(site->PanelsSeen(second));
  EXPECT_TRUE(site->PanelsSeen({})) << "nothing seen is nothing to write";

  const std::vector<SitePanel> panels = site->Panels();
  ASSERT_EQ(panels.size(), 2u);
  const SitePanel& five = panels[0];
  EXPECT_EQ(five.mac, QStringLiteral("00:1A:2B:00:00:05")) << "by MAC, in the plan's spelling";
  EXPECT_EQ(five.model, 5);
  EXPECT_EQ(five.modelSuffix, 2);
  EXPECT_EQ(five.settings, kNew);
  EXPECT_EQ(five.interfaceName, QStringLiteral("eth1"));
  EXPECT_EQ(SiteTimeText(*five.firstSeen), QStringLiteral("2027-01-04T15:02:12.250+01:00"));
  EXPECT_EQ(SiteTimeText(*five.lastSeen), QStringLiteral("2027-01-04T15:02:13.250+01:00"));
  EXPECT_FALSE(five.lastChange);
  EXPECT_FALSE(five.confirmed);
  EXPECT_EQ(panels[1].interfaceName, QStringLiteral("wlan0"));
  EXPECT_EQ(panels[1].settings, kOld);
  EXPECT_EQ(site->Journal().size(), 1u) << "a survey is no journal entry";
  ASSERT_TRUE(site->Panel(QStringLiteral("00-1a-2b-00-00-06")));
  EXPECT_FALSE(site->Panel(QStringLiteral("00:1A:2B:00:00:07")));
}

TEST_F(SiteFileTest, AnEditThatChangesNothingAfterTrimmingWritesNothing) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const QString mac = QStringLiteral("00:1A:2B:00:00:05");
  ASSERT_TRUE(site->EditPanel(mac, PanelField::Door, QStringLiteral("  214\t")));
  EXPECT_EQ(site->Panel(mac)->door, QStringLiteral("214")) << "the blanks around a text are not kept";
  EXPECT_EQ(DetailsOf(site->Journal().back()).value(QStringLiteral("new")).toString(), QStringLiteral("214"));
  const std::size_t entries = site->Journal().size();
  const QByteArray bytes = FileBytes(m_path);
  EXPECT_TRUE(site->EditPanel(mac, PanelField::Door, QStringLiteral(" 214 ")));
  EXPECT_TRUE(site->EditPanel(mac, PanelField::Location, QStringLiteral("   ")));
  EXPECT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:06"), PanelField::Notes, QString()))
      << "an empty text for a panel the site does not know";
  EXPECT_FALSE(site->LastError());
  EXPECT_EQ(site->Journal().size(), entries);
  EXPECT_FALSE(site->Panel(QStringLiteral("00:1A:2B:00:00:06"))) << "no panel is added for nothing";
  EXPECT_EQ(FileBytes(m_path), bytes) << "the file is not written at all";
  EXPECT_FALSE(site->EditPanel(QStringLiteral("nonsense"), PanelField::Door, QString()));
  EXPECT_EQ(site->LastError()->id, MessageId::NotAMac);
}

// A panel is keyed by its MAC everywhere (a plan row, an edit, a change):
// one whose MAC text is none cannot be named again, so it is not kept.
TEST_F(SiteFileTest, APanelSeenWithoutAValidMacIsLeftOut) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const SeenPanel seen[] = {Seen("00:1A:2B:00:00:05", kOld), Seen("not a mac", kOld), Seen("", kOld),
                            Seen("00:1A:2B:00:00", kOld)};
  ASSERT_TRUE(site->PanelsSeen(seen)) << Describe(site->LastError());
  const std::vector<SitePanel> panels = site->Panels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].mac, QStringLiteral("00:1A:2B:00:00:05"));
  const SeenPanel none[] = {Seen("junk", kNew)};
  EXPECT_TRUE(site->PanelsSeen(none));
  EXPECT_EQ(site->Panels().size(), 1u);
}

TEST_F(SiteFileTest, ADoorListFillsWhatItGivesInOneImportEntry) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const SeenPanel seen[] = {Seen("00:1A:2B:00:00:05", kOld)};
  ASSERT_TRUE(site->PanelsSeen(seen));
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Notes, QStringLiteral("spare key")));
  const DoorParse doors = ParseDoorList(
      "mac,door,location\n"
      "00:1A:2B:00:00:05,214,North Wing 2nd floor\n"
      "00:1A:2B:00:00:09,\xEB\xB6\x81\xEC\xAA\xBD 1,\n");
  ASSERT_TRUE(doors.ok());
  ASSERT_TRUE(site->ImportDoors(doors.rows, QStringLiteral("doors.csv")));

  const auto five = site->Panel(QStringLiteral("00:1A:2B:00:00:05"));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->door, QStringLiteral("214"));
  EXPECT_EQ(five->location, QStringLiteral("North Wing 2nd floor"));
  EXPECT_EQ(five->notes, QStringLiteral("spare key")) << "a column the list lacks changes nothing";
  EXPECT_EQ(five->settings, kOld) << "what a survey saw stays";
  const auto nine = site->Panel(QStringLiteral("00:1A:2B:00:00:09"));
  ASSERT_TRUE(nine) << "a panel not seen yet is added";
  EXPECT_EQ(nine->door, QString::fromUtf8("\xEB\xB6\x81\xEC\xAA\xBD 1"));
  EXPECT_FALSE(nine->settings);
  EXPECT_FALSE(nine->lastSeen);

  const std::vector<JournalEntry> journal = site->Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[2].kind, JournalKind::Import);
  EXPECT_EQ(DetailsOf(journal[2]).value(QStringLiteral("source")).toString(), QStringLiteral("doors.csv"));
  EXPECT_EQ(DetailsOf(journal[2]).value(QStringLiteral("panels")).toInt(), 2);
}

TEST_F(SiteFileTest, AnImportWithABadRowWritesNothing) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const std::vector<DoorRow> rows = {{2, "00:1A:2B:00:00:05", "214", {}, {}}, {3, "not a mac", "215", {}, {}}};
  EXPECT_FALSE(site->ImportDoors(rows, QStringLiteral("doors.csv")));
  ASSERT_TRUE(site->LastError());
  EXPECT_EQ(*site->LastError(), (Message{MessageId::NotAMac, {"not a mac"}}));
  EXPECT_TRUE(site->Panels().empty()) << "the good row before it is rolled back too";
  EXPECT_EQ(site->Journal().size(), 1u);
  EXPECT_TRUE(site->Verify().ok());
}

TEST_F(SiteFileTest, AnEditIsJournalledWithTheFieldItsOldAndNewText) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00-1a-2b-00-00-05"), PanelField::Door, QStringLiteral("214")));
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214A")));
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Location, QStringLiteral("Lobby")));
  const auto panel = site->Panel(QStringLiteral("00:1A:2B:00:00:05"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->door, QStringLiteral("214A"));
  EXPECT_EQ(panel->location, QStringLiteral("Lobby"));

  const std::vector<JournalEntry> edits = site->Journal(QStringLiteral("00:1a:2b:00:00:05"));
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[1].kind, JournalKind::Edit);
  EXPECT_EQ(edits[1].mac, QStringLiteral("00:1A:2B:00:00:05"));
  EXPECT_EQ(edits[1].door, QStringLiteral("214A")) << "the door as it is once the entry is written";
  EXPECT_EQ(DetailsOf(edits[1]), (QJsonObject{{QStringLiteral("field"), QStringLiteral("door")},
                                              {QStringLiteral("old"), QStringLiteral("214")},
                                              {QStringLiteral("new"), QStringLiteral("214A")}}));
  EXPECT_EQ(DetailsOf(edits[2]).value(QStringLiteral("field")).toString(), QStringLiteral("location"));
  EXPECT_FALSE(site->EditPanel(QStringLiteral("nonsense"), PanelField::Door, QStringLiteral("1")));
  EXPECT_EQ(site->LastError()->id, MessageId::NotAMac);
}

TEST_F(SiteFileTest, ARunAndItsChangesAreJournalledWithTheirRunAndThePanelsTakeThePlanDoors) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  const SeenPanel seen[] = {Seen("00:1A:2B:00:00:05", kOld), Seen("00:1A:2B:00:00:06", kOld)};
  ASSERT_TRUE(site->PanelsSeen(seen));
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:06"), PanelField::Door, QStringLiteral("215")));

  const auto run = site->RunStarted({ChangeSource::Plan, "plan.csv", 2});
  ASSERT_TRUE(run);
  EXPECT_EQ(*run, 3) << "a run is numbered by its first entry";
  ChangeRecord applied{ChangeSource::Plan,
                       run,
                       "00:1a:2b:00:00:05",
                       kOld,
                       kNew,
                       std::uint8_t{0x22},
                       RecordedOutcome::Confirmed,
                       true,
                       std::string("214"),
                       std::string("North")};
  ASSERT_TRUE(site->ChangeEnded(applied));
  ChangeRecord refused{ChangeSource::Plan,
                       run,
                       "00:1A:2B:00:00:06",
                       kOld,
                       kNew,
                       std::uint8_t{0x33},
                       RecordedOutcome::Refused,
                       false,
                       std::string("216"),
                       std::string("South")};
  ASSERT_TRUE(site->ChangeEnded(refused));
  ASSERT_TRUE(site->RunEnded(*run, {ChangeSource::Plan, "plan.csv", 2, 1, 0, false}));

  const std::vector<JournalEntry> journal = site->Journal();
  ASSERT_EQ(journal.size(), 8u) << "the applied row's door and location are an edit each; the refused row's none";
  const JournalEntry& start = journal[2];
  EXPECT_EQ(start.kind, JournalKind::Run);
  EXPECT_EQ(start.run, 3);
  EXPECT_EQ(start.outcome, QStringLiteral("started"));
  EXPECT_EQ(DetailsOf(start), (QJsonObject{{QStringLiteral("source"), QStringLiteral("plan")},
                                           {QStringLiteral("file"), QStringLiteral("plan.csv")},
                                           {QStringLiteral("rows"), 2}}));
  const JournalEntry& door = journal[3];
  EXPECT_EQ(door.kind, JournalKind::Edit);
  EXPECT_EQ(door.mac, QStringLiteral("00:1A:2B:00:00:05"));
  EXPECT_EQ(door.run, 3);
  EXPECT_EQ(DetailsOf(door), (QJsonObject{{QStringLiteral("field"), QStringLiteral("door")},
                                          {QStringLiteral("old"), QString()},
                                          {QStringLiteral("new"), QStringLiteral("214")}}));
  EXPECT_EQ(journal[4].kind, JournalKind::Edit);
  EXPECT_EQ(journal[4].run, 3);
  EXPECT_EQ(DetailsOf(journal[4]).value(QStringLiteral("field")).toString(), QStringLiteral("location"));
  EXPECT_EQ(DetailsOf(journal[4]).value(QStringLiteral("new")).toString(), QStringLiteral("North"));
  const JournalEntry& change = journal[5];
  EXPECT_EQ(change.kind, JournalKind::Change);
  EXPECT_EQ(change.mac, QStringLiteral("00:1A:2B:00:00:05"));
  EXPECT_EQ(change.door, QStringLiteral("214")) << "the plan row's door, written with the change";
  EXPECT_EQ(change.before, kOld);
  EXPECT_EQ(change.after, kNew);
  EXPECT_EQ(change.answer, 0x22);
  EXPECT_EQ(change.outcome, QStringLiteral("confirmed"));
  EXPECT_EQ(change.confirmed, true);
  EXPECT_EQ(change.run, 3);
  EXPECT_EQ(DetailsOf(change).value(QStringLiteral("source")).toString(), QStringLiteral("plan"));
  EXPECT_EQ(journal[6].door, QStringLiteral("215")) << "a refused row's door is not the panel's: its own stays";
  EXPECT_EQ(journal[6].outcome, QStringLiteral("refused"));
  EXPECT_EQ(journal[6].confirmed, false);
  const JournalEntry& end = journal[7];
  EXPECT_EQ(end.run, 3);
  EXPECT_EQ(end.outcome, QStringLiteral("ended"));
  EXPECT_EQ(DetailsOf(end).value(QStringLiteral("applied")).toInt(), 1);
  EXPECT_EQ(DetailsOf(end).value(QStringLiteral("stopped")).toInt(), 0);

  const auto five = site->Panel(QStringLiteral("00:1A:2B:00:00:05"));
  ASSERT_TRUE(five);
  EXPECT_EQ(five->door, QStringLiteral("214"));
  EXPECT_EQ(five->location, QStringLiteral("North"));
  EXPECT_EQ(five->settings, kNew) << "the rescan saw the values asked for";
  EXPECT_EQ(five->lastChange, ParseSiteTime(change.time));
  EXPECT_EQ(five->confirmed, true);
  const auto six = site->Panel(QStringLiteral("00:1A:2B:00:00:06"));
  EXPECT_EQ(six->settings, kOld) << "a refused change leaves what was seen";
  EXPECT_EQ(six->door, QStringLiteral("215"));
  EXPECT_EQ(six->location, QString());
  EXPECT_EQ(six->confirmed, false);
  EXPECT_TRUE(site->Verify().ok());
}

TEST_F(SiteFileTest, ARowAsPlannedGivesItsDoorAsAnEditOfItsRunAndTheSameTextAgainIsNoEntry) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:07"), PanelField::Location, QStringLiteral("East")));
  const auto run = site->RunStarted({ChangeSource::Plan, "plan.csv", 1});
  ASSERT_TRUE(run);
  ASSERT_TRUE(site->PlaceGiven("00-1a-2b-00-00-07", std::string("301"), std::string("East"), run));
  ASSERT_TRUE(site->PlaceGiven("00:1A:2B:00:00:07", std::string("301"), {}, run));

  const auto panel = site->Panel(QStringLiteral("00:1A:2B:00:00:07"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->door, QStringLiteral("301"));
  EXPECT_EQ(panel->location, QStringLiteral("East"));
  const std::vector<JournalEntry> entries = site->Journal(QStringLiteral("00:1A:2B:00:00:07"));
  ASSERT_EQ(entries.size(), 2u) << "the location edit, then the door: an unchanged text is no entry";
  EXPECT_EQ(entries[1].kind, JournalKind::Edit);
  EXPECT_EQ(entries[1].run, run);
  EXPECT_EQ(entries[1].door, QStringLiteral("301"));
  EXPECT_EQ(DetailsOf(entries[1]), (QJsonObject{{QStringLiteral("field"), QStringLiteral("door")},
                                                {QStringLiteral("old"), QString()},
                                                {QStringLiteral("new"), QStringLiteral("301")}}));
  EXPECT_FALSE(site->PlaceGiven("nonsense", std::string("1"), {}, run));
  EXPECT_TRUE(site->Verify().ok());
}

TEST_F(SiteFileTest, ASingleChangeHasNoRunAndACutShortRunSaysSo) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  ASSERT_TRUE(site->ChangeEnded(
      {ChangeSource::Set, {}, "00:1A:2B:00:00:05", {}, kNew, {}, RecordedOutcome::NoAnswer, false, {}, {}}));
  const auto run = site->RunStarted({ChangeSource::Assign, "", 4});
  ASSERT_TRUE(run);
  ASSERT_TRUE(site->RunEnded(*run, {ChangeSource::Assign, "", 4, 1, 3, true}));
  const std::vector<JournalEntry> journal = site->Journal();
  ASSERT_EQ(journal.size(), 4u);
  EXPECT_FALSE(journal[1].run);
  EXPECT_FALSE(journal[1].before);
  EXPECT_FALSE(journal[1].answer);
  EXPECT_EQ(journal[1].outcome, QStringLiteral("no answer"));
  EXPECT_EQ(DetailsOf(journal[1]).value(QStringLiteral("source")).toString(), QStringLiteral("set"));
  EXPECT_EQ(journal[3].outcome, QStringLiteral("cut short"));
  EXPECT_EQ(DetailsOf(journal[3]).value(QStringLiteral("source")).toString(), QStringLiteral("assign"));
  EXPECT_EQ(DetailsOf(journal[3]).value(QStringLiteral("stopped")).toInt(), 3);
}

TEST_F(SiteFileTest, TheJournalIsFilteredByPanelAndByTimeAcrossOffsets) {
  {
    auto site = MakeSite();  // entries at 15:02:11, :12 ... +01:00
    ASSERT_TRUE(site);
    int note = 0;
    for (const char* mac : {"00:1A:2B:00:00:05", "00:1A:2B:00:00:06", "00:1A:2B:00:00:05"}) {
      ASSERT_TRUE(site->EditPanel(QString::fromLatin1(mac), PanelField::Notes, QString::number(++note)));
    }
  }
  // The next morning somewhere else: UTC.
  auto site = Reopen(SteppingClock(0));
  ASSERT_TRUE(site);
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:06"), PanelField::Notes, QStringLiteral("m")));
  EXPECT_EQ(site->Journal().back().time, QStringLiteral("2027-01-04T15:02:11.250+00:00"));

  EXPECT_EQ(site->Journal(QStringLiteral("00-1A-2B-00-00-05")).size(), 2u);
  EXPECT_EQ(site->Journal(QStringLiteral("00:1A:2B:00:00:07")).size(), 0u);
  EXPECT_EQ(site->Journal(QStringLiteral("junk")).size(), 0u);
  // 14:02:14 UTC is 15:02:14+01:00, the fourth entry.
  const QDateTime since(QDate(2027, 1, 4), QTime(14, 2, 14, 250), Qt::UTC);
  const std::vector<JournalEntry> later = site->Journal({}, since);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].seq, 4);
  EXPECT_EQ(later[1].seq, 5);
  EXPECT_EQ(site->Journal(QStringLiteral("00:1A:2B:00:00:06"), since).size(), 1u);
}

// What someone with the file in hand might do to its journal.
// The journal rebuilt as a table whose columns have no type (as an older
// tool, or one that rebuilds the table, could leave it): it takes any
// value into any column.
const char* const kUntypedJournal[] = {
    ("CREATE TABLE untyped (seq INTEGER PRIMARY KEY, time, operator, computer, kind, mac, door, \"before\", "
     "\"after\", answer, outcome, confirmed, run, details, hash)"),
    "INSERT INTO untyped SELECT * FROM journal",
    "DROP TABLE journal",
    "ALTER TABLE untyped RENAME TO journal",
};

struct TamperCase {
  const char* name;
  const char* sql;
  std::int64_t firstBad;
  bool bUntyped = false;  // the journal rebuilt without column types first
};

TEST_F(SiteFileTest, VerifyNamesTheFirstEntryThatDoesNotFit) {
  const TamperCase cases[] = {
      {"an answer changed", "UPDATE journal SET answer = 51 WHERE seq = 3", 3},
      {"a door changed", "UPDATE journal SET door = '999' WHERE seq = 4", 4},
      {"an after value changed",
       "UPDATE journal SET \"after\" = replace(\"after\", '10.20.0.5', '10.20.0.6') WHERE seq = 3", 3},
      {"an entry taken out", "DELETE FROM journal WHERE seq = 2", 2},
      {"an entry's hash replaced", "UPDATE journal SET hash = (SELECT hash FROM journal WHERE seq = 1) WHERE seq = 2",
       2},
      {"the first entry's operator", "UPDATE journal SET operator = 'someone' WHERE seq = 1", 1},
      {"a text in a number column", "UPDATE journal SET confirmed = 'yes' WHERE seq = 3", 3, true},
      {"a number in a text column", "UPDATE journal SET door = 214 WHERE seq = 2", 2, true},
  };
  for (const TamperCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(m_path);
    {
      auto site = MakeSite();
      ASSERT_TRUE(site);
      ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
      ASSERT_TRUE(site->ChangeEnded({ChangeSource::Set,
                                     {},
                                     "00:1A:2B:00:00:05",
                                     kOld,
                                     kNew,
                                     std::uint8_t{0x22},
                                     RecordedOutcome::Refused,
                                     false,
                                     {},
                                     {}}));
      ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Notes, QStringLiteral("x")));
      const JournalCheck before = site->Verify();
      ASSERT_TRUE(before.ok());
      ASSERT_EQ(before.entries, 4);
    }
    {
      RawSqlite raw(m_path);
      if (c.bUntyped) {
        for (const char* statement : kUntypedJournal) ASSERT_TRUE(raw.Exec(QString::fromLatin1(statement))) << statement;
      }
      ASSERT_TRUE(raw.Exec(QString::fromLatin1(c.sql)));
    }
    auto site = Reopen();
    ASSERT_TRUE(site);
    const JournalCheck check = site->Verify();
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.firstBad, c.firstBad);
  }
}

TEST_F(SiteFileTest, EveryTableTakesOnlyItsColumnsTypes) {
  ASSERT_TRUE(MakeSite());
  RawSqlite raw(m_path);
  ASSERT_TRUE(raw.ok());
  EXPECT_FALSE(raw.Exec(QStringLiteral("UPDATE journal SET confirmed = 'yes' WHERE seq = 1")));
  EXPECT_FALSE(raw.Exec(QStringLiteral("UPDATE journal SET run = 'x' WHERE seq = 1")));
  EXPECT_FALSE(raw.Exec(QStringLiteral("INSERT INTO panels (mac, serverPort) VALUES ('00:1A:2B:00:00:05', 'port')")));
  EXPECT_FALSE(raw.Exec(QStringLiteral("UPDATE site SET name = x'00ff'")));
  EXPECT_TRUE(raw.Exec(QStringLiteral("UPDATE journal SET answer = '51' WHERE seq = 1")))
      << "a text that is a whole number is stored as that number";
  EXPECT_EQ(raw.Value(QStringLiteral("SELECT typeof(answer) FROM journal WHERE seq = 1")).toString(),
            QStringLiteral("integer"));
}

// Gives the entries from `seq` on hashes that fit their content, by the
// chain's rule, as someone who rewrites a journal would.
void Rehash(RawSqlite& raw, std::int64_t seq, std::int64_t last) {
  for (; seq <= last; ++seq) {
    QSqlQuery query(raw.Db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT seq, time, operator, computer, kind, mac, door, \"before\", "
                                          "\"after\", answer, outcome, confirmed, run, details FROM journal "
                                          "WHERE seq = %1")
                               .arg(seq)));
    ASSERT_TRUE(query.next());
    QJsonObject content;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
      const QVariant value = query.value(i);
      const bool bNumber = QStringList{"seq", "answer", "confirmed", "run"}.contains(record.fieldName(i));
      content.insert(record.fieldName(i), value.isNull() ? QJsonValue()
                                          : bNumber      ? QJsonValue(value.toLongLong())
                                                         : QJsonValue(value.toString()));
    }
    const QByteArray previous =
        seq == 1 ? QByteArray(64, '0')
                 : raw.Value(QStringLiteral("SELECT hash FROM journal WHERE seq = %1").arg(seq - 1)).toByteArray();
    const QByteArray hash = QCryptographicHash::hash(previous + QJsonDocument(content).toJson(QJsonDocument::Compact),
                                                     QCryptographicHash::Sha256)
                                .toHex();
    ASSERT_TRUE(raw.Exec(
        QStringLiteral("UPDATE journal SET hash = '%1' WHERE seq = %2").arg(QString::fromLatin1(hash)).arg(seq)));
  }
}

TEST_F(SiteFileTest, AnEntryRewrittenWithAFittingHashBreaksTheNextAndAWholeNewChainOnlyItsHead) {
  auto site = MakeSite();
  ASSERT_TRUE(site);
  for (const char* door : {"214", "215", "216"}) {
    ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QString::fromLatin1(door)));
  }
  const QString head = site->Verify().headHash;
  RawSqlite raw(m_path);
  ASSERT_TRUE(raw.Exec(QStringLiteral("UPDATE journal SET door = '999' WHERE seq = 3")));
  Rehash(raw, 3, 3);
  JournalCheck check = site->Verify();
  EXPECT_EQ(check.firstBad, 4) << "the third fits its new content; the fourth does not fit the third";

  Rehash(raw, 4, 4);
  check = site->Verify();
  EXPECT_TRUE(check.ok()) << "a chain rewritten to its end fits again...";
  EXPECT_NE(check.headHash, head) << "...but its head is not the one handed over";
}

TEST_F(SiteFileTest, NoOperatorNameAndEmptyTextsAreWrittenAsEmptyAndStillFitTheChain) {
  Message error;
  // A session whose login name is not known, a door cleared.
  auto site = SiteFile::Create(m_path, QString(), SiteIdentity{}, &error, SteppingClock());
  ASSERT_TRUE(site) << Describe(error);
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("214")));
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QString()))
      << Describe(site->LastError());
  const std::vector<JournalEntry> journal = site->Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[2].operatorName, QString());
  EXPECT_EQ(journal[2].door, QString());
  EXPECT_EQ(site->Panel(QStringLiteral("00:1A:2B:00:00:05"))->door, QString());
  EXPECT_TRUE(site->Verify().ok());
}

TEST(SiteIdentityTest, ASessionWithoutALoginNameNamesTheHomeFolder) {
  const char* const variables[] = {"USER", "USERNAME", "LOGNAME"};
  std::vector<std::pair<const char*, QByteArray>> saved;
  for (const char* variable : variables) saved.emplace_back(variable, qgetenv(variable));
  for (const char* variable : variables) qunsetenv(variable);
  const SiteIdentity bare = DefaultSiteIdentity();
  qputenv("LOGNAME", "installer");
  const SiteIdentity named = DefaultSiteIdentity();
  for (const auto& [variable, value] : saved) {
    if (value.isNull())
      qunsetenv(variable);
    else
      qputenv(variable, value);
  }
  const QString home = QDir::home().dirName();
  EXPECT_EQ(bare.operatorName, home.isEmpty() ? bare.computer : home);
  EXPECT_FALSE(bare.operatorName.isEmpty());
  EXPECT_EQ(named.operatorName, QStringLiteral("installer"));
  EXPECT_EQ(named.computer, QSysInfo::machineHostName());
}

TEST_F(SiteFileTest, APasswordSentNeverReachesTheFile) {
  const std::string secret = "Sesame-0815-opens";
  {
    auto site = MakeSite();
    ASSERT_TRUE(site);
    DevicePacket record;
    InitDevicePacket(record);
    record.ipAddress.assign("10.0.0.5");
    record.password.assign(secret);
    const SeenPanel seen[] = {{"00:1A:2B:00:00:05", 5, 0, SettingsOf(record), "10.0.0.5", "eth0"}};
    ASSERT_TRUE(site->PanelsSeen(seen));
    const ChangeRequest request{1, "10.20.0.5", "255.255.0.0", "10.20.0.1", "", 0, secret};
    const auto run = site->RunStarted({ChangeSource::Set, "", 1});
    ASSERT_TRUE(site->ChangeEnded({ChangeSource::Set,
                                   run,
                                   "00:1A:2B:00:00:05",
                                   SettingsOf(record),
                                   SettingsOf(request),
                                   std::uint8_t{0x22},
                                   RecordedOutcome::Confirmed,
                                   true,
                                   {},
                                   {}}));
    ASSERT_TRUE(site->RunEnded(*run, {ChangeSource::Set, "", 1, 1, 0, false}));
    // The file while it is open, and anything beside it.
    for (const QString& name : FolderEntries(m_dir.path())) {
      EXPECT_FALSE(FileBytes(m_dir.filePath(name)).contains(QByteArray::fromStdString(secret))) << name.toStdString();
    }
  }
  const QByteArray bytes = FileBytes(m_path);
  ASSERT_TRUE(bytes.contains("10.20.0.5")) << "the change is in the file";
  EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(secret)));
}

TEST_F(SiteFileTest, TwoSiteFilesOnOneFileWriteInTurnIntoOneChain) {
  auto first = MakeSite();
  ASSERT_TRUE(first);
  auto second = Reopen();
  ASSERT_TRUE(second);
  for (int i = 0; i < 10; ++i) {
    SiteFile& site = i % 2 == 0 ? *first : *second;
    ASSERT_TRUE(site.EditPanel(QStringLiteral("00:1A:2B:00:00:%1").arg(i, 2, 10, QLatin1Char('0')), PanelField::Door,
                               QString::number(i)))
        << Describe(site.LastError());
  }
  EXPECT_EQ(first->Journal().size(), 11u) << "each sees what the other wrote";
  const JournalCheck check = second->Verify();
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.entries, 11);
  EXPECT_EQ(first->Panels().size(), 10u);
  first.reset();
  second.reset();
  EXPECT_EQ(IntegrityOf(m_path), QStringLiteral("ok"));
}

// A file of schema version 0: a site file's mark and nothing else, as a
// program older than every table would have left it.
TEST_F(SiteFileTest, AnOlderFileIsBroughtUpToThisVersionOnOpen) {
  {
    RawSqlite raw(m_path);
    ASSERT_TRUE(raw.ok());
    ASSERT_TRUE(raw.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kSiteApplicationId)));
    ASSERT_TRUE(raw.Exec(QStringLiteral("PRAGMA user_version = 0")));
  }
  auto site = Reopen();
  ASSERT_TRUE(site);
  ASSERT_TRUE(site->EditPanel(QStringLiteral("00:1A:2B:00:00:05"), PanelField::Door, QStringLiteral("1")));
  EXPECT_EQ(site->Journal().size(), 1u);
  EXPECT_TRUE(site->Verify().ok());
  site.reset();
  RawSqlite raw(m_path);
  EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), SiteFile::SchemaVersion());
  EXPECT_EQ(raw.Value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 3);
}

TEST_F(SiteFileTest, MigrationsRunInOrderFromTheFilesVersionAndAllOrNothing) {
  RawSqlite raw(m_path);
  ASSERT_TRUE(raw.ok());
  ASSERT_TRUE(raw.Exec(QStringLiteral("CREATE TABLE steps (n INTEGER)")));
  ASSERT_TRUE(raw.Exec(QStringLiteral("PRAGMA user_version = 1")));
  const std::vector<SchemaStep> steps = {
      {{QStringLiteral("INSERT INTO steps VALUES (1)")}},
      {{QStringLiteral("INSERT INTO steps VALUES (2)"), QStringLiteral("INSERT INTO steps VALUES (22)")}},
      {{QStringLiteral("INSERT INTO steps VALUES (3)")}},
  };
  QSqlError error;
  QSqlDatabase mine = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("migration-test"));
  mine.setDatabaseName(m_path);
  ASSERT_TRUE(mine.open());
  {
    QSqlQuery begin(mine);
    ASSERT_TRUE(begin.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_TRUE(MigrateSchema(mine, 1, steps, error)) << error.text().toStdString();
    ASSERT_TRUE(begin.exec(QStringLiteral("COMMIT")));
  }
  EXPECT_EQ(raw.Value(QStringLiteral("SELECT group_concat(n) FROM steps")).toString(), QStringLiteral("2,22,3"))
      << "the step from version 0 is not run again";
  EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), 3);

  const std::vector<SchemaStep> broken = {steps[0],
                                          steps[1],
                                          steps[2],
                                          {{QStringLiteral("INSERT INTO steps VALUES (4)")}},
                                          {{QStringLiteral("INSERT INTO nowhere VALUES (5)")}}};
  {
    QSqlQuery begin(mine);
    ASSERT_TRUE(begin.exec(QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_FALSE(MigrateSchema(mine, 3, broken, error));
    EXPECT_TRUE(error.databaseText().contains(QStringLiteral("nowhere"))) << error.text().toStdString();
    ASSERT_TRUE(begin.exec(QStringLiteral("ROLLBACK")));
  }
  EXPECT_EQ(raw.Value(QStringLiteral("SELECT group_concat(n) FROM steps")).toString(), QStringLiteral("2,22,3"));
  EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), 3);
  mine.close();
  mine = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("migration-test"));
}

}  // namespace
}  // namespace tarnwick
