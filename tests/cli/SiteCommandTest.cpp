// tarnwick-cli site: a site file made, given its doors, shown, its journal
// read and checked, in process on real SQLite files in a temporary folder.
// What scan, set and apply record into one is SiteRecordingTest's.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "cli/CliHarness.h"
#include "cli/ExitCode.h"
#include "cli/InProcessCli.h"
#include "cli/SiteHarness.h"
#include "cli/SiteJournalCommand.h"
#include "support/CsvRecords.h"

namespace tarnwick::test {
namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

CliResult Site(const QStringList& args) { return RunInProcess(QStringList{S("site")} + args); }

const QRegularExpression kHash(S("^[0-9a-f]{64}$"));

// A site file named "North Wing" by the operator "ines".
QString NewSite(const SiteFolder& folder, const QString& name = S("north.tarnwick")) {
  const QString path = folder.Path(name);
  const CliResult r = Site({S("create"), path, S("--name"), S("North Wing"), S("--operator"), S("ines")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  return path;
}

// A door list in the spreadsheet's form: ';' between the cells, the
// columns in another order and letter case, a column of its own, a MAC
// spelled with dashes and a door of non-ASCII text.
const QByteArray kDoors =
    "Door;MAC;Location;Phone;Notes\r\n"
    "214;00:1A:2B:00:00:01;North Wing, 2nd floor;x214;reader left of the door\r\n"
    "215;00-1a-2b-00-00-02;North Wing, 2nd floor;;\r\n"
    "\xec\xa0\x95\xeb\xac\xb8;00:1A:2B:00:00:03;Lobby;;\r\n";

TEST(SiteCommandTest, CreatedImportedShownJournalledAndVerified) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  ASSERT_TRUE(QFileInfo(site).isFile());

  const CliResult imported =
      Site({S("import"), site, folder.Write(S("doors.csv"), kDoors), S("--operator"), S("ines")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  EXPECT_TRUE(imported.err.contains(S("Phone"))) << "the column left out is named: " << imported.err.toStdString();
  EXPECT_TRUE(imported.err.contains(S("Doors of 3 panels imported from "))) << imported.err.toStdString();

  // Every panel with exactly the keys; nothing seen yet is null.
  const QJsonArray panels = PanelsOf(site);
  ASSERT_EQ(panels.size(), 3);
  const QJsonObject first = PanelWith(panels, S("00:1A:2B:00:00:01"));
  EXPECT_EQ(first.value(S("door")).toString(), S("214"));
  EXPECT_EQ(first.value(S("location")).toString(), S("North Wing, 2nd floor"));
  EXPECT_EQ(first.value(S("notes")).toString(), S("reader left of the door"));
  for (const char* unseen : {"model", "modelName", "ipType", "ip", "mask", "gateway", "serverIp", "serverPort",
                             "interface", "lastSeen", "lastChange", "confirmed"}) {
    EXPECT_TRUE(first.value(QLatin1String(unseen)).isNull()) << unseen;
  }
  EXPECT_EQ(PanelWith(panels, S("00:1A:2B:00:00:02")).value(S("door")).toString(), S("215"))
      << "the dashed MAC is the site's one spelling";
  EXPECT_EQ(PanelWith(panels, S("00:1A:2B:00:00:03")).value(S("door")).toString(), QString::fromUtf8("정문"));

  // CSV: the same columns, a header row; the table: a person's columns.
  const CliResult csv = Site({S("show"), site, S("--format"), S("csv")});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  bool wellFormed = false;
  const std::vector<QStringList> records = CsvRecords(csv.out, wellFormed);
  EXPECT_TRUE(wellFormed);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], kPanelKeys);
  const CliResult table = Site({S("show"), site});
  ASSERT_EQ(table.exitCode, 0);
  EXPECT_TRUE(table.out.startsWith(S("MAC Address        Door  Location"))) << table.out.toStdString();
  EXPECT_TRUE(table.err.contains(S("3 panels in the site 'North Wing'"))) << table.err.toStdString();

  // The journal: the creation and the import, each chained to the one before.
  const QJsonArray journal = JournalOf(site);
  ASSERT_EQ(journal.size(), 2);
  const QJsonObject created = journal[0].toObject();
  const QJsonObject import = journal[1].toObject();
  EXPECT_EQ(created.value(S("seq")).toInt(), 1);
  EXPECT_EQ(created.value(S("kind")).toString(), S("create"));
  EXPECT_EQ(import.value(S("seq")).toInt(), 2);
  EXPECT_EQ(import.value(S("kind")).toString(), S("import"));
  for (const QJsonObject& entry : {created, import}) {
    EXPECT_EQ(entry.value(S("operator")).toString(), S("ines"));
    EXPECT_FALSE(entry.value(S("computer")).toString().isEmpty());
    EXPECT_TRUE(QDateTime::fromString(entry.value(S("time")).toString(), Qt::ISODateWithMs).isValid());
    EXPECT_TRUE(entry.value(S("time")).toString().contains(QRegularExpression(S("([+-]\\d\\d:\\d\\d|Z)$"))));
    for (const char* none : {"mac", "door", "before", "after", "answer", "confirmed", "run"}) {
      EXPECT_TRUE(entry.value(QLatin1String(none)).isNull()) << none;
    }
    EXPECT_TRUE(kHash.match(entry.value(S("hash")).toString()).hasMatch());
  }
  EXPECT_NE(created.value(S("hash")), import.value(S("hash")));

  const CliResult verified = Site({S("verify"), site});
  EXPECT_EQ(verified.exitCode, 0) << verified.err.toStdString();
  EXPECT_EQ(verified.out, S("entries: 2\nhead: %1\n").arg(import.value(S("hash")).toString()));
  EXPECT_TRUE(verified.err.contains(S("The journal's 2 entries fit one chain."))) << verified.err.toStdString();

  // The table of the journal, for a person.
  const CliResult entries = Site({S("journal"), site});
  ASSERT_EQ(entries.exitCode, 0) << entries.err.toStdString();
  EXPECT_TRUE(entries.out.startsWith(S("Seq  Time"))) << entries.out.toStdString();
  EXPECT_TRUE(entries.out.contains(S("import"))) << entries.out.toStdString();
}

// An existing path is never made a site file, nor changed.
TEST(SiteCommandTest, CreateRefusesAnExistingPathAndLeavesIt) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  const QByteArray siteBytes = folder.Read(S("north.tarnwick"));
  const QString other = folder.Write(S("plan.csv"), "mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n");
  for (const QString& path : {site, other}) {
    SCOPED_TRACE(path.toStdString());
    const CliResult r = Site({S("create"), path, S("--name"), S("South")});
    EXPECT_EQ(r.exitCode, cli::kExitSiteFile) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(S("tarnwick-cli: site create: "))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_EQ(folder.Read(S("north.tarnwick")), siteBytes);
  EXPECT_EQ(folder.Read(S("plan.csv")), QByteArray("mac,ipType,ip,mask,gateway,serverIp,serverPort\r\n"));
  EXPECT_EQ(JournalOf(site).size(), 1);
}

// A site file whose first page (the schema) is whole but whose tables
// pages are damaged opens, and every read of it then fails: said, with
// the status of a site file that cannot be read, never an empty site or
// a broken chain.
TEST(SiteCommandTest, AFileThatOpensButCannotBeReadIsSaidAsSuch) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  QByteArray bytes = folder.Read(S("north.tarnwick"));
  constexpr qsizetype kPage = 4096;  // SQLite's page size
  ASSERT_GT(bytes.size(), kPage);
  for (qsizetype i = kPage; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  folder.Write(S("north.tarnwick"), bytes);
  for (const char* subcommand : {"show", "journal", "verify"}) {
    SCOPED_TRACE(subcommand);
    const CliResult r = Site({S(subcommand), site});
    EXPECT_EQ(r.exitCode, cli::kExitSiteFile) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith(S("tarnwick-cli: site %1: ").arg(S(subcommand)))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  EXPECT_EQ(folder.Read(S("north.tarnwick")), bytes);
}

// Every fault of a door list is said with its line, and then nothing at
// all is imported: no door, no journal entry.
struct FaultyDoors {
  const char* name;
  QByteArray list;
  std::vector<int> lines;  // the lines the faults are told on
};

class SiteImportFaultTest : public ::testing::TestWithParam<FaultyDoors> {};

TEST_P(SiteImportFaultTest, EveryFaultWithItsLineAndNothingImported) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  const QByteArray before = folder.Read(S("north.tarnwick"));
  const QString doors = folder.Write(S("doors.csv"), GetParam().list);

  const CliResult r = Site({S("import"), site, doors});
  EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.err.toStdString();
  for (const int line : GetParam().lines) {
    EXPECT_TRUE(r.err.contains(S("tarnwick-cli: site import: %1 line %2: ").arg(doors).arg(line)))
        << line << "\n"
        << r.err.toStdString();
  }
  EXPECT_TRUE(r.err.contains(
      S("faults in the door list: %1 (shown above). Nothing was imported.").arg(GetParam().lines.size())))
      << r.err.toStdString();
  EXPECT_EQ(folder.Read(S("north.tarnwick")), before) << "the file is as it was";
  EXPECT_TRUE(PanelsOf(site).isEmpty());
  EXPECT_EQ(JournalOf(site).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SiteImportFaultTest,
    ::testing::Values(FaultyDoors{"BadMacAmongGoodRows",
                                  "mac,door\n00:1A:2B:00:00:01,214\n00:1A:2B:00:00,215\n00:1A:2B:00:00:03,216\n",
                                  {3}},
                      FaultyDoors{"TwoFaults",
                                  "mac,door,location\n00:1A:2B:00:00:01,214,A\nnot-a-mac,215,B\n"
                                  "00:1A:2B:00:00:03,216,C,extra\n",
                                  {3, 4}},
                      FaultyDoors{"SameMacTwice", "mac,door\n00:1A:2B:00:00:01,214\n00-1a-2b-00-00-01,215\n", {3}}),
    [](const ::testing::TestParamInfo<FaultyDoors>& info) { return info.param.name; });

// A door list without any row of its own, or without a mac column, is a
// fault of the file as a whole.
TEST(SiteImportFaultTest, AListWithoutMacsIsRefused) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  for (const QByteArray& list : {QByteArray("door,location\n214,A\n"), QByteArray(), QByteArray("\xff\xfe\x00")}) {
    const CliResult r = Site({S("import"), site, folder.Write(S("doors.csv"), list)});
    EXPECT_EQ(r.exitCode, cli::kExitUsage) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(S("Nothing was imported."))) << r.err.toStdString();
  }
  EXPECT_EQ(JournalOf(site).size(), 1);
}

// The journal's entries by time: from a date (its local midnight) or a
// date and time on; by panel in any spelling of its MAC.
TEST(SiteCommandTest, JournalSinceATimeAndForOnePanel) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  ASSERT_EQ(Site({S("import"), site, folder.Write(S("doors.csv"), kDoors)}).exitCode, 0);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(JournalOf(site, {S("--since"), today.addDays(-1).toString(Qt::ISODate)}).size(), 2);
  EXPECT_EQ(JournalOf(site, {S("--since"), today.toString(Qt::ISODate)}).size(), 2);
  EXPECT_EQ(JournalOf(site, {S("--since"), today.addDays(1).toString(Qt::ISODate)}).size(), 0);
  const QString later = QDateTime::currentDateTimeUtc().addSecs(3600).toString(Qt::ISODate);
  EXPECT_EQ(JournalOf(site, {S("--since"), later}).size(), 0) << later.toStdString();
  // An import is the site's, not one panel's.
  EXPECT_EQ(JournalOf(site, {S("--mac"), S("00-1a-2b-00-00-01")}).size(), 0);
}

TEST(SiteOptionsTest, SinceTakesAnIsoDateOrDateAndTime) {
  const QTimeZone plusOne(3600);
  const struct {
    const char* text;
    QDateTime expected;
  } good[] = {
      {"2027-01-04", QDate(2027, 1, 4).startOfDay()},
      {"2027-01-04T14:30", QDateTime(QDate(2027, 1, 4), QTime(14, 30))},
      {"2027-01-04T14:30:05", QDateTime(QDate(2027, 1, 4), QTime(14, 30, 5))},
      {"2027-01-04T14:30:00Z", QDateTime(QDate(2027, 1, 4), QTime(14, 30), QTimeZone::utc())},
      {"2027-01-04T14:30:00.250+01:00", QDateTime(QDate(2027, 1, 4), QTime(14, 30, 0, 250), plusOne)},
  };
  for (const auto& c : good) {
    const std::optional<QDateTime> read = cli::SiteJournalCommand::ReadSince(S(c.text));
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch()) << c.text;
  }
  for (const char* bad : {"", "yesterday", "2027-13-01", "2027-02-30", "04.01.2027", "2027-01-04 14:30",
                          "2027-01-04T25:00", "20270104", "2027-01-04T14:30+1"}) {
    EXPECT_FALSE(cli::SiteJournalCommand::ReadSince(S(bad)).has_value()) << bad;
  }
}

// A usage error names the subcommand and its help, as every command's does;
// a file that is no site file is refused with its own status.
TEST(SiteOptionsTest, UsageErrorsNameTheSubcommand) {
  SiteFolder folder;
  ASSERT_TRUE(folder.Ready());
  const QString site = NewSite(folder);
  const QString csv = folder.Write(S("doors.csv"), kDoors);
  const struct {
    QStringList args;
    int status;
    const char* said;
  } cases[] = {
      {{S("site")}, 2, "tarnwick-cli: site: the subcommand is missing (create, import, show, journal or verify)\n"},
      {{S("site"), S("probe")},
       2,
       "tarnwick-cli: site: unknown subcommand 'probe' (create, import, show, journal or verify)\n"},
      {{S("site"), S("--name"), S("x")}, 2, "tarnwick-cli: site: the subcommand is missing"},
      {{S("site"), S("create")},
       2,
       "tarnwick-cli: site create: the site file's path is missing\nTry 'tarnwick-cli site create --help'.\n"},
      {{S("site"), S("create"), folder.Path(S("new.tarnwick"))}, 2, "site create: --name: the site's name is missing"},
      {{S("site"), S("create"), folder.Path(S("new.tarnwick")), S("--name"), S("N"), S("--operator"), S(" ")},
       2,
       "--operator: the operator's name is empty"},
      {{S("site"), S("import"), site}, 2, "site import: the door list (a CSV file) is missing"},
      {{S("site"), S("import"), site, folder.Path(S("none.csv"))}, 2, "site import: cannot read the door list"},
      {{S("site"), S("show")}, 2, "site show: the site file's path is missing"},
      {{S("site"), S("show"), site, S("--format"), S("xml")},
       2,
       "site show: --format: 'xml' is not one of table, json, csv"},
      {{S("site"), S("journal"), site, S("--format"), S("csv")},
       2,
       "site journal: --format: 'csv' is not one of table, json"},
      {{S("site"), S("journal"), site, S("--mac"), S("00:1A:2B")},
       2,
       "site journal: --mac: '00:1A:2B' is not a MAC address"},
      {{S("site"), S("journal"), site, S("--since"), S("yesterday")}, 2, "site journal: --since: 'yesterday' is not"},
      {{S("site"), S("verify"), site, S("more")}, 2, "site verify: "},
      {{S("site"), S("verify"), csv}, cli::kExitSiteFile, "tarnwick-cli: site verify: "},
      {{S("site"), S("show"), folder.Path(S("none.tarnwick"))}, cli::kExitSiteFile, "tarnwick-cli: site show: "},
      {{S("site"), S("journal"), folder.Path(QString())}, cli::kExitSiteFile, "tarnwick-cli: site journal: "},
      {{S("scan"), S("--operator"), S("ines")}, 2, "scan: --operator goes with --site-file"},
      {{S("set"), S("00:1A:2B:00:00:01"), S("--dhcp"), S("--site-file="), S("--password-file"), csv},
       2,
       "set: --site-file: the site file's path is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliResult r = RunInProcess(c.args);
    EXPECT_EQ(r.exitCode, c.status) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(S(c.said))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  EXPECT_EQ(JournalOf(site).size(), 1) << "nothing refused wrote into the site file";
}

// `site --help` lists the subcommands and every option they take; each
// subcommand has a help of its own, also by `site help NAME`.
TEST(SiteOptionsTest, EachSubcommandHasItsHelp) {
  const CliResult site = Site({S("--help")});
  ASSERT_EQ(site.exitCode, 0);
  EXPECT_TRUE(site.out.startsWith(S("Usage: tarnwick-cli site create FILE --name NAME"))) << site.out.toStdString();
  for (const char* listed :
       {"\n  create   ", "\n  import   ", "\n  show     ", "\n  journal  ", "\n  verify   ", "--name NAME",
        "--operator NAME", "--format table|json|csv", "--mac MAC", "--since TIME", "Exit status:", "15 site verify"}) {
    EXPECT_TRUE(site.out.contains(S(listed))) << listed;
  }
  for (const char* subcommand : {"create", "import", "show", "journal", "verify"}) {
    for (const QStringList& args : {QStringList{S(subcommand), S("--help")}, QStringList{S("help"), S(subcommand)}}) {
      const CliResult r = Site(args);
      EXPECT_EQ(r.exitCode, 0) << subcommand;
      EXPECT_TRUE(r.out.startsWith(S("Usage: tarnwick-cli site %1 ").arg(S(subcommand)))) << r.out.toStdString();
      EXPECT_TRUE(r.out.contains(S("Example"))) << subcommand;
    }
  }
  EXPECT_EQ(Site({S("help")}).out, site.out);
  for (const char* command : {"scan", "set", "apply", "watch"}) {
    const CliResult r = RunInProcess({S(command), S("--help")});
    EXPECT_TRUE(r.out.contains(S("--site-file FILE"))) << command;
    EXPECT_TRUE(r.out.contains(S("--operator NAME"))) << command;
  }
}

}  // namespace
}  // namespace tarnwick::test
