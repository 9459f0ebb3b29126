// tarnwick-cli's help, version and usage errors, run in process.
#include <gtest/gtest.h>

#include "cli/Commands.h"
#include "cli/InProcessCli.h"

namespace tarnwick::test {
namespace {

// The commands the program's --help lists under "Commands:", in its order.
QStringList HelpCommands(const QString& help) {
  QStringList names;
  const QString section = help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
  for (const QString& line : section.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("  ")) && line.at(2) != QLatin1Char(' '))
      names << line.section(QLatin1Char(' '), 2, 2);
  }
  return names;
}

// The help's list of commands is the list's: each command with its summary,
// in the list's order, the name in a column of 13, a summary's further
// lines under its first.
TEST(CliHelpTest, TheHelpListsTheCommandsOfTheList) {
  const CliResult r = RunInProcess({QStringLiteral("--help")});
  ASSERT_EQ(r.exitCode, 0);
  QStringList listed;
  for (const cli::ListedCommand& command : cli::Commands()) listed << command.name;
  EXPECT_EQ(HelpCommands(r.out), listed);
  EXPECT_TRUE(
      r.out.contains(QStringLiteral("\n\nCommands:\n"
                                    "  scan         list every device that answers (table, JSON or CSV)\n"
                                    "  set          change one device's addressing (DHCP or static, server)\n"
                                    "  apply        give every device of a CSV plan its planned addresses, one at\n"
                                    "               a time, each confirmed by a rescan\n"
                                    "  watch        scan every interval and tell which devices appear, change\n"
                                    "               their addressing, go offline or come back\n"
                                    "  listen       print every datagram that arrives on the listen port\n"
                                    "  interfaces   list the network cards requests go out by\n"
                                    "  site         keep a site file: its panels by door, and a journal of\n"
                                    "               every change (create, import, show, journal, verify)\n"
                                    "\n"
                                    "  tarnwick-cli COMMAND --help   the command's options, with examples\n")))
      << r.out.toStdString();
}

// Each listed command runs by its name: its help, also by `help NAME`, and
// its usage errors name it. A word that is none of them is told the names
// of all.
TEST(CliHelpTest, EveryListedCommandRunsByItsName) {
  for (const cli::ListedCommand& command : cli::Commands()) {
    const QString name = command.name;
    SCOPED_TRACE(name.toStdString());
    for (const QStringList& args :
         {QStringList{name, QStringLiteral("--help")}, QStringList{QStringLiteral("help"), name}}) {
      const CliResult r = RunInProcess(args);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: tarnwick-cli %1 ").arg(name))) << r.out.toStdString();
    }
    const CliResult refused = RunInProcess({name, QStringLiteral("--no-such-option")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err.toStdString(),
              QStringLiteral("tarnwick-cli: %1: Unknown option 'no-such-option'.\nTry 'tarnwick-cli %1 --help'.\n")
                  .arg(name)
                  .toStdString());
    EXPECT_TRUE(refused.out.isEmpty());
  }
  const CliResult unknown = RunInProcess({QStringLiteral("probe")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err.toStdString(),
            "tarnwick-cli: unknown command 'probe' (scan, set, apply, watch, listen, interfaces or site)\n"
            "Try 'tarnwick-cli --help'.\n");
}

TEST(CliHelpTest, EveryCommandExplainsItselfWithAnExample) {
  for (const QStringList& args :
       {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("scan"), QStringLiteral("--help")},
        QStringList{QStringLiteral("set"), QStringLiteral("--help")},
        QStringList{QStringLiteral("listen"), QStringLiteral("-h")},
        QStringList{QStringLiteral("interfaces"), QStringLiteral("--help")},
        QStringList{QStringLiteral("help"), QStringLiteral("set")}}) {
    const CliResult r = RunInProcess(args);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: tarnwick-cli"))) << args.join(' ').toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Example"))) << args.join(' ').toStdString();
  }
  const CliResult set = RunInProcess({QStringLiteral("set"), QStringLiteral("--help")});
  for (const char* option :
       {"--dhcp", "--static", "--ip", "--mask", "--gateway", "--server-ip", "--server-port", "--password-file",
        "TARNWICK_PASSWORD", "--timeout", "--broadcast", "--listen-port", "--interface NAME|ADDR"}) {
    EXPECT_TRUE(set.out.contains(QLatin1String(option))) << option;
  }
  // The commands that send choose cards; listen and interfaces send nothing.
  EXPECT_TRUE(RunInProcess({QStringLiteral("scan"), QStringLiteral("--help")})
                  .out.contains(QStringLiteral("--interface NAME|ADDR")));
  EXPECT_FALSE(
      RunInProcess({QStringLiteral("listen"), QStringLiteral("--help")}).out.contains(QStringLiteral("--interface")));
  const CliResult top = RunInProcess({QStringLiteral("--help")});
  for (const char* command : {"scan", "set", "listen", "interfaces"}) {
    EXPECT_TRUE(top.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command)))) << command;
  }
}

TEST(CliHelpTest, VersionIsTheProjectVersion) {
  const CliResult r = RunInProcess({QStringLiteral("--version")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, QStringLiteral("tarnwick-cli " TARNWICK_PROJECT_VERSION "\n"));
}

// --version is one of the options every command takes: after a command it
// prints the same and runs nothing (no scan, no change, no listening). The
// requests are pointed at loopback all the same, should one ever leave.
TEST(CliHelpTest, VersionAfterAnyCommandPrintsTheVersionAndRunsNothing) {
  const QString loopback = QStringLiteral("--broadcast=127.255.255.255");
  for (const QStringList& args : {QStringList{QStringLiteral("scan"), loopback, QStringLiteral("--version")},
                                  QStringList{QStringLiteral("scan"), QStringLiteral("-v"), loopback},
                                  QStringList{QStringLiteral("set"), loopback, QStringLiteral("--version")},
                                  QStringList{QStringLiteral("set"), QStringLiteral("00:1A:2B:00:00:01"),
                                              QStringLiteral("--dhcp"), loopback, QStringLiteral("--version")},
                                  QStringList{QStringLiteral("listen"), QStringLiteral("--version")},
                                  QStringList{QStringLiteral("interfaces"), QStringLiteral("--version")}}) {
    const CliResult r = RunInProcess(args);
    ASSERT_TRUE(r.finished) << args.join(' ').toStdString();
    EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_EQ(r.out, QStringLiteral("tarnwick-cli " TARNWICK_PROJECT_VERSION "\n")) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  }
}

// One bad command line and a fragment of the error it must produce. The message is a bare pointer,
// so give it a string literal, which outlives the test run.
struct UsageCase {
  QStringList args;
  const char* message;
  // GoogleTest finds this by argument-dependent lookup and prints the command line as the
  // parameter; without it a failure would show the raw bytes of the struct.
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.args.join(' ').toStdString(); }
};

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, BadCommandLinesExitWith2AndSayWhy) {
  const CliResult r = RunInProcess(GetParam().args);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2);
  // Only a fragment is compared, so the text around it may change. Most fragments quote the
  // rejected value, as '70000', so the message must repeat what the user typed.
  EXPECT_TRUE(r.err.contains(QLatin1String(GetParam().message))) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(
        UsageCase{{}, "Usage: tarnwick-cli COMMAND"}, UsageCase{{QStringLiteral("probe")}, "unknown command 'probe'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--bogus")}, "Unknown option 'bogus'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--format"), QStringLiteral("xml")}, "--format: 'xml'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("soon")}, "--timeout: 'soon'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("-1")}, "--timeout: '-1'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--port"), QStringLiteral("70000")}, "--port: '70000'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--listen-port"), QStringLiteral("0")}, "--listen-port: '0'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("--broadcast"), QStringLiteral("localhost")},
                  "--broadcast: 'localhost'"},
        UsageCase{{QStringLiteral("scan"), QStringLiteral("extra")}, "unexpected argument 'extra'"},
        UsageCase{{QStringLiteral("set")}, "MAC address is missing"},
        UsageCase{{QStringLiteral("set"), QStringLiteral("00:1A:2B:00:00:01:FF"), QStringLiteral("--dhcp")},
                  "cannot name a device"},
        UsageCase{{QStringLiteral("listen"), QStringLiteral("--format"), QStringLiteral("csv")}, "--format: 'csv'"},
        UsageCase{{QStringLiteral("listen"), QStringLiteral("--duration"), QStringLiteral("0")}, "--duration: '0'"},
        UsageCase{{QStringLiteral("interfaces"), QStringLiteral("--format"), QStringLiteral("jsonl")},
                  "interfaces: --format: 'jsonl' is not one of table, json, csv"},
        UsageCase{{QStringLiteral("interfaces"), QStringLiteral("eth0")}, "interfaces: unexpected argument 'eth0'"},
        // It opens no socket: no address or port to give.
        UsageCase{{QStringLiteral("interfaces"), QStringLiteral("--port"), QStringLiteral("9000")},
                  "Unknown option 'port'"},
        UsageCase{{QStringLiteral("interfaces"), QStringLiteral("--interface"), QStringLiteral("eth0")},
                  "Unknown option 'interface'"}));

}  // namespace
}  // namespace tarnwick::test
