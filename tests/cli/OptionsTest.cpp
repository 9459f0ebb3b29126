// tarnwick-cli's option reading, called directly: each command's options
// and where the password comes from (the value rules themselves are the
// core's: DottedQuadTest, PortOptionTest).
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "cli/Commands.h"
#include "cli/CommonOptions.h"
#include "cli/ExitCode.h"
#include "cli/FakeCards.h"
#include "cli/InProcessCli.h"
#include "cli/ListenCommand.h"
#include "cli/PasswordSource.h"
#include "cli/ScanCommand.h"
#include "cli/SetCommand.h"
#include "net/SecretGuard.h"
#include "support/AddressCases.h"
#include "support/FileKinds.h"

namespace tarnwick::test {
namespace {

// Feeds argument lists straight to the option readers of the scan, listen, watch and set commands,
// with a captured console in place of the terminal, and compares the filled structs, the status
// and the text written. A reader returns -1 when the command may go on and the usage status when
// it has already reported an error. The password tests work one layer lower: they call the lookup
// itself with files, an environment and typed text they have prepared. The last test checks the
// help text and the parser built from the same option list.
QString S(const char* text) { return QString::fromUtf8(text); }

// Options every command shares, read by `scan`.
struct ScanCase {
  QStringList args;
  const char* destination;
  int devicePort, listenPort;
  double timeout;
  cli::ScanFormat format;
};

TEST(ScanOptionsTest, GoodValuesAreRead) {
  const ScanCase cases[] = {
      {{}, "255.255.255.255", 9000, 9001, 3.0, cli::ScanFormat::Table},
      {{S("--broadcast"), S("127.255.255.255"), S("--port=47001"), S("--listen-port"), S("47002")},
       "127.255.255.255",
       47001,
       47002,
       3.0,
       cli::ScanFormat::Table},
      {{S("-broadcast"), S("127.0.0.1")}, "127.0.0.1", 9000, 9001, 3.0, cli::ScanFormat::Table},
      {{S("--timeout"), S("0.25"), S("--format"), S("json")},
       "255.255.255.255",
       9000,
       9001,
       0.25,
       cli::ScanFormat::Json},
      {{S("--timeout"), S("86400"), S("--format"), S("csv")},
       "255.255.255.255",
       9000,
       9001,
       86400.0,
       cli::ScanFormat::Csv},
      {{S("--format"), S("json"), S("--format"), S("table")},
       "255.255.255.255",
       9000,
       9001,
       3.0,
       cli::ScanFormat::Table},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    CapturedConsole console;
    cli::ScanCommand::Options options;
    EXPECT_EQ(cli::ScanCommand(console).ReadOptions(c.args, options), -1) << console.err.toStdString();
    EXPECT_EQ(options.endpoints.destination, QHostAddress(S(c.destination)));
    EXPECT_EQ(options.endpoints.devicePort, c.devicePort);
    EXPECT_EQ(options.endpoints.listenPort, c.listenPort);
    EXPECT_EQ(options.timeout, c.timeout);
    EXPECT_EQ(options.format, c.format);
    EXPECT_TRUE(console.out.isEmpty() && console.err.isEmpty());
  }
}

// The address rule the window and tarnwick-sim share, through the option
// reading of a command: the address used, or status 2 naming the option.
TEST(ScanOptionsTest, BroadcastFollowsTheSharedAddressRule) {
  for (const AddressRuleCase& c : kAddressWiringCases) {
    SCOPED_TRACE(c.text);
    CapturedConsole console;
    cli::ScanCommand::Options options;
    const int status = cli::ScanCommand(console).ReadOptions({S("--broadcast=") + S(c.text)}, options);
    if (c.read != nullptr) {
      EXPECT_EQ(status, -1) << console.err.toStdString();
      EXPECT_EQ(options.endpoints.destination, QHostAddress(S(c.read)));
    } else {
      EXPECT_EQ(status, cli::kExitUsage);
      EXPECT_TRUE(
          console.err.startsWith(S("tarnwick-cli: scan: --broadcast: '%1' is not an IPv4 address").arg(S(c.text))))
          << console.err.toStdString();
    }
  }
}

struct RefusedCase {
  // Picks the reader in the test body: "scan" and "watch" are matched by name and any other word
  // goes to the listen reader, so a new command needs its own branch there.
  const char* command;
  QStringList args;
  const char* message;  // the whole first line after "tarnwick-cli: COMMAND: "
};

class RefusedOptionTest : public ::testing::TestWithParam<RefusedCase> {};

// The message, the pointer to the command's help, status 2, nothing on stdout
// and no transport made. The command is the list's, run as the program runs
// it. Should a case be taken after all, it goes no further than loopback
// (CardsTransport) and ends at its first look for Ctrl-C.
TEST_P(RefusedOptionTest, EndsWithStatus2AndTheMessage) {
  const RefusedCase& c = GetParam();
  CapturedConsole console;
  console.interruptWhen = [](const CapturedConsole&) { return true; };
  int transports = 0;
  cli::NetworkAccess access = CardsAccess({}, {}, std::make_shared<CardsTransportLog>());
  access.makeTransport = [make = access.makeTransport, &transports](const UdpEndpoints& endpoints) {
    ++transports;
    return make(endpoints);
  };
  const cli::ListedCommand* command = cli::FindCommand(S(c.command));
  ASSERT_NE(command, nullptr) << c.command;
  const int status = command->make(console, access)->Run(c.args);
  EXPECT_EQ(transports, 0);
  EXPECT_EQ(status, cli::kExitUsage);
  EXPECT_EQ(console.err.toStdString(), QStringLiteral("tarnwick-cli: %1: %2\nTry 'tarnwick-cli %1 --help'.\n")
                                           .arg(S(c.command), S(c.message))
                                           .toStdString());
  EXPECT_TRUE(console.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedOptionTest,
    ::testing::Values(
        RefusedCase{
            "scan", {S("--timeout"), S("0")}, "--timeout: '0' is not a number of seconds (more than 0, at most 86400)"},
        RefusedCase{"scan",
                    {S("--timeout"), S("86401")},
                    "--timeout: '86401' is not a number of seconds (more than 0, at most 86400)"},
        RefusedCase{"scan",
                    {S("--timeout"), S("nan")},
                    "--timeout: 'nan' is not a number of seconds (more than 0, at most 86400)"},
        RefusedCase{"scan",
                    {S("--timeout"), S("inf")},
                    "--timeout: 'inf' is not a number of seconds (more than 0, at most 86400)"},
        RefusedCase{"scan", {S("--timeout")}, "Missing value after '--timeout'."},
        RefusedCase{"scan", {S("--format"), S("JSON")}, "--format: 'JSON' is not one of table, json, csv"},
        RefusedCase{"scan", {S("--port"), S("0")}, "--port: '0' is not a port number (a whole number 1 to 65535)"},
        // The value as typed, also outside Latin-1.
        RefusedCase{"scan",
                    {S("--port"), QStringLiteral("\uFF18\uFF10")},
                    "--port: '\xEF\xBC\x98\xEF\xBC\x90' is not a port number (a whole number 1 to 65535)"},
        RefusedCase{"scan",
                    {S("--broadcast"), S("1.2.3")},
                    "--broadcast: '1.2.3' is not an IPv4 address (four numbers 0 to 255 separated by dots)"},
        RefusedCase{"listen", {S("--format"), S("json")}, "--format: 'json' is not one of table, jsonl"},
        RefusedCase{"listen",
                    {S("--duration"), S("-0.5")},
                    "--duration: '-0.5' is not a number of seconds (more than 0, at most 86400)"},
        RefusedCase{"listen",
                    {S("--listen-port"), S("65536")},
                    "--listen-port: '65536' is not a port number (a whole number 1 to 65535)"},
        RefusedCase{"listen", {S("now")}, "unexpected argument 'now'"},
        // listen sends nothing: there is no card to choose.
        RefusedCase{"listen", {S("--interface"), S("lo")}, "Unknown option 'interface'."},
        RefusedCase{"watch", {S("--interval"), S("0.1")}, "--interval: '0.1' is too short: scans at least 0.2 s apart"},
        RefusedCase{
            "watch", {S("--for"), S("0")}, "--for: '0' is not a number of seconds (more than 0, at most 86400)"},
        RefusedCase{"watch", {S("--format"), S("csv")}, "--format: 'csv' is not one of table, json"},
        RefusedCase{"watch", {S("now")}, "unexpected argument 'now'"},
        RefusedCase{"set",
                    {S("00:1A:2B:00:00:01"), S("--dhcp"), S("--server-port"), S("70000")},
                    "--server-port: '70000' is not a port number (a whole number 0 to 65535)"},
        RefusedCase{
            "apply", {S("plan.csv"), S("--site"), S("Hall")}, "--site names the site of --report-pdf; give both"},
        RefusedCase{"interfaces", {S("--format"), S("xml")}, "--format: 'xml' is not one of table, json, csv"}));

// --interface on the commands that send: a card's name or one of its
// addresses, repeatable, each checked against every usable card.
struct InterfaceCase {
  // Becomes part of the test's name through the generator at the end of the table, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  QStringList args;
  std::vector<NetworkCard> cards;
  QStringList chosen;   // when read
  const char* message;  // nullptr: read; else the usage error after "COMMAND: "
  // Without this, googletest would print the struct as raw bytes in test listings and failures.
  friend void PrintTo(const InterfaceCase& c, std::ostream* os) { *os << c.name; }
};

// A card with two addresses is two entries with the same name, which is why eth0 is listed twice
// in the message below. That message repeats these entries in this order, so a change here needs
// the same change there.
const std::vector<NetworkCard> kThreeCards = {Card("eth0", "192.168.1.20", 24, 2), Card("eth0", "10.1.0.1", 16, 2),
                                              Card("wlan0", "10.0.0.5", 24, 3)};
// The %1 is filled by the test body with the value the case gave last.
const char* const kNotACard =
    "--interface: '%1' is not a usable network card; the usable ones are: eth0 192.168.1.20/24, eth0 10.1.0.1/16, "
    "wlan0 10.0.0.5/24";

class InterfaceOptionTest : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceOptionTest, ScanAndSetReadOrRefuseItAlike) {
  const InterfaceCase& c = GetParam();
  const cli::NetworkAccess access = FixedCards(c.cards);
  for (const char* command : {"scan", "set"}) {
    SCOPED_TRACE(command);
    CapturedConsole console;
    console.environment[cli::PasswordSource::kEnvironmentVariable] = "pw";
    int status = 0;
    QStringList chosen;
    if (QLatin1String(command) == QLatin1String("scan")) {
      cli::ScanCommand::Options options;
      status = cli::ScanCommand(console, DeviceTable::kMaxRows, access).ReadOptions(c.args, options);
      chosen = options.cardChoice;
    } else {
      cli::SetCommand::Wanted wanted;
      status = cli::SetCommand(console, access)
                   .ReadOptions(QStringList{S("00:1A:2B:00:00:01"), S("--dhcp")} + c.args, wanted);
      chosen = wanted.cardChoice;
    }
    if (!c.message) {
      EXPECT_EQ(status, -1) << console.err.toStdString();
      EXPECT_EQ(chosen, c.chosen);
      EXPECT_TRUE(console.err.isEmpty()) << console.err.toStdString();
    } else {
      EXPECT_EQ(status, cli::kExitUsage);
      // The message names the last value given.
      QString message = S(c.message);
      if (message.contains(QStringLiteral("%1"))) message = message.arg(c.args.last().section(QLatin1Char('='), -1));
      EXPECT_EQ(console.err.toStdString(), QStringLiteral("tarnwick-cli: %1: %2\nTry 'tarnwick-cli %1 --help'.\n")
                                               .arg(S(command), message)
                                               .toStdString());
    }
    EXPECT_TRUE(console.out.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, InterfaceOptionTest,
    ::testing::Values(
        InterfaceCase{"NoneMeansEveryCard", {}, kThreeCards, {}, nullptr},
        InterfaceCase{"ByName", {S("--interface"), S("wlan0")}, kThreeCards, {S("wlan0")}, nullptr},
        InterfaceCase{"ByTheSecondAddressOfACard", {S("--interface=10.1.0.1")}, kThreeCards, {S("10.1.0.1")}, nullptr},
        InterfaceCase{"Repeated",
                      {S("--interface"), S("eth0"), S("--interface"), S("10.0.0.5")},
                      kThreeCards,
                      {S("eth0"), S("10.0.0.5")},
                      nullptr},
        InterfaceCase{"UnknownName", {S("--interface"), S("eth9")}, kThreeCards, {}, kNotACard},
        InterfaceCase{"NamesAreCaseSensitive", {S("--interface"), S("ETH0")}, kThreeCards, {}, kNotACard},
        InterfaceCase{"AnotherAddressOfTheSubnet", {S("--interface"), S("192.168.1.21")}, kThreeCards, {}, kNotACard},
        InterfaceCase{"ASubnetIsNoAddress", {S("--interface"), S("192.168.1.20/24")}, kThreeCards, {}, kNotACard},
        InterfaceCase{"LeadingZeros", {S("--interface"), S("10.0.0.05")}, kThreeCards, {}, kNotACard},
        InterfaceCase{"Empty", {S("--interface"), S("")}, kThreeCards, {}, kNotACard},
        InterfaceCase{
            "OneGoodOneBad", {S("--interface"), S("eth0"), S("--interface"), S("lo")}, kThreeCards, {}, kNotACard},
        InterfaceCase{"NoUsableCard",
                      {S("--interface"), S("eth0")},
                      {},
                      {},
                      "--interface: '%1' is not a usable network card: No usable network card (up, able to "
                      "broadcast, not loopback)."},
        InterfaceCase{"WithBroadcast",
                      {S("--broadcast"), S("127.255.255.255"), S("--interface"), S("eth0")},
                      kThreeCards,
                      {},
                      "--interface cannot be used with --broadcast: a request to the address given goes out once, "
                      "wherever the system routes it"}),
    [](const ::testing::TestParamInfo<InterfaceCase>& info) { return std::string(info.param.name); });

TEST(ListenOptionsTest, GoodValuesAreRead) {
  CapturedConsole console;
  // One object serves both calls: the first must leave the defaults in it and the second must
  // overwrite each of the three values checked.
  cli::ListenCommand::Options options;
  ASSERT_EQ(cli::ListenCommand(console).ReadOptions({}, options), -1);
  EXPECT_EQ(options.duration, 0.0) << "until Ctrl-C";
  EXPECT_FALSE(options.bJsonLines);
  EXPECT_EQ(options.endpoints.listenPort, 9001);
  ASSERT_EQ(cli::ListenCommand(console).ReadOptions(
                {S("--duration"), S("1.5"), S("--format"), S("jsonl"), S("--listen-port"), S("47002")}, options),
            -1);
  EXPECT_EQ(options.duration, 1.5);
  EXPECT_TRUE(options.bJsonLines);
  EXPECT_EQ(options.endpoints.listenPort, 47002);
  EXPECT_TRUE(console.err.isEmpty()) << console.err.toStdString();
}

TEST(SetOptionsTest, GoodValuesAreReadWithTheDefaultsForTheRest) {
  CapturedConsole console;
  console.environment[cli::PasswordSource::kEnvironmentVariable] = "pw from env";
  cli::SetCommand::Wanted wanted;
  ASSERT_EQ(cli::SetCommand(console).ReadOptions({S("00:1A:2B:00:00:01"), S("--dhcp")}, wanted), -1)
      << console.err.toStdString();
  EXPECT_EQ(wanted.mac, S("00:1A:2B:00:00:01"));
  // Compared with a filled optional, so that --dhcp is told apart from neither --dhcp nor --static
  // having been read: an empty optional would not be equal to false.
  EXPECT_EQ(wanted.bStatic, std::optional<bool>(false));
  EXPECT_FALSE(wanted.bForce);
  EXPECT_FALSE(wanted.ipAddress || wanted.subnetMask || wanted.gateway || wanted.serverIp || wanted.serverPort);
  EXPECT_EQ(wanted.answerTimeout, 10.0);
  EXPECT_EQ(wanted.scanTimeout, 3.0);
  EXPECT_EQ(wanted.password, "pw from env");
  EXPECT_EQ(wanted.endpoints.destination, QHostAddress(S("255.255.255.255")));

  // Cleared so that nothing read by the first call can satisfy the checks on the second. The
  // console is kept, and with it the password in the environment.
  wanted = {};
  // The MAC address stands between options here and came first in the call above: its place among
  // them does not matter.
  ASSERT_EQ(cli::SetCommand(console).ReadOptions(
                {S("--static"), S("aa:bb"), S("--ip"), S("10.1.2.3"), S("--mask=255.255.0.0"), S("--gateway"),
                 S("10.1.0.1"), S("--server-ip"), S("10.1.0.9"), S("--server-port"), S("0"), S("--timeout"), S("0.5"),
                 S("--scan-timeout"), S("7"), S("--force"), S("--port"), S("47001")},
                wanted),
            -1)
      << console.err.toStdString();
  EXPECT_EQ(wanted.mac, S("aa:bb")) << "any spelling: the scan decides";
  EXPECT_EQ(wanted.bStatic, std::optional<bool>(true));
  EXPECT_TRUE(wanted.bForce);
  EXPECT_EQ(FormatDottedQuad(*wanted.ipAddress), "10.1.2.3");
  EXPECT_EQ(FormatDottedQuad(*wanted.subnetMask), "255.255.0.0");
  EXPECT_EQ(FormatDottedQuad(*wanted.gateway), "10.1.0.1");
  EXPECT_EQ(FormatDottedQuad(*wanted.serverIp), "10.1.0.9");
  EXPECT_EQ(wanted.serverPort, 0) << "a server port may be 0";
  // For set, --timeout is the wait for the device's answer, and the scan before it has its own
  // option: 0.5 must land here and 7 in the scan timeout.
  EXPECT_EQ(wanted.answerTimeout, 0.5);
  EXPECT_EQ(wanted.scanTimeout, 7.0);
  EXPECT_EQ(wanted.endpoints.devicePort, 47001);
  EXPECT_TRUE(console.out.isEmpty() && console.err.isEmpty()) << console.err.toStdString();
}

TEST(SetOptionsTest, MacIsOneTo17SingleByteCharacters) {
  // Only length and character range are checked, so "x" passes. The full address has 17 characters
  // and one more colon makes 18, which is refused. U+00E9 fits in one Latin-1 byte although UTF-8
  // needs two for it; U+20AC does not fit.
  for (const auto& [mac, ok] : {std::pair{S("00:1A:2B:00:00:01"), true}, std::pair{S("x"), true},
                                std::pair{QStringLiteral("caf\u00e9"), true}, std::pair{S("00:1A:2B:00:00:01:"), false},
                                std::pair{QStringLiteral("\u20ac"), false}, std::pair{QString(), false}}) {
    CapturedConsole console;
    console.environment[cli::PasswordSource::kEnvironmentVariable] = "pw";
    cli::SetCommand::Wanted wanted;
    const int status = cli::SetCommand(console).ReadOptions({mac, S("--dhcp")}, wanted);
    EXPECT_EQ(status, ok ? -1 : cli::kExitUsage) << mac.toStdString();
    // Checked in both directions: the message must be there when the text is refused and absent
    // when it is accepted.
    EXPECT_EQ(console.err.contains(S("cannot name a device: a MAC address is 1 to 17 single-byte characters")), !ok)
        << console.err.toStdString();
  }
}

struct FileCase {
  // A byte array because the content may hold a NUL. Such content needs its length given, as in
  // the case with 3 bytes: without it the text would end at the NUL.
  QByteArray content;
  // An empty string here is a password that was read and is empty, which is not the same as a
  // refusal.
  const char* password;  // nullptr: refused
  const char* error;
};

TEST(PasswordSourceTest, APasswordFilesFirstLineWithoutItsLineEnd) {
  const FileCase cases[] = {
      {"secret", "secret", ""},
      {"secret\n", "secret", ""},
      {"secret\r\nsecond line\n", "secret", ""},
      {"  blanks kept \n", "  blanks kept ", ""},
      {"", "", ""},
      {"\nsecond", "", ""},
      {"exactly-nineteen-19", "exactly-nineteen-19", ""},
      {"twenty-characters-pw", nullptr, "the password from the password file is longer than 19 characters"},
      {QByteArray("a\0b", 3), nullptr, "the password from the password file contains a NUL byte"},
      {QByteArray(4097, 'x'), nullptr, "is too big for a password file"}};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int n = 0;
  for (const FileCase& c : cases) {
    const QString path = dir.filePath(QString::number(++n));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    CapturedConsole console;
    console.environment[cli::PasswordSource::kEnvironmentVariable] = "not this one";
    const cli::PasswordSource::Result r = cli::PasswordSource::Obtain(path, console);
    EXPECT_EQ(r.password.has_value(), c.password != nullptr) << n;
    if (c.password) {
      EXPECT_EQ(*r.password, c.password) << n;
    } else {
      EXPECT_TRUE(r.error.contains(S(c.error))) << r.error.toStdString();
    }
    EXPECT_FALSE(r.error.contains(S("twenty")) || r.error.contains(S("xxxx"))) << "never the password itself";
  }
  CapturedConsole console;
  const cli::PasswordSource::Result missing = cli::PasswordSource::Obtain(dir.filePath(S("none")), console);
  EXPECT_FALSE(missing.password);
  EXPECT_TRUE(
      missing.error.startsWith(QStringLiteral("--password-file: cannot read '%1': ").arg(dir.filePath(S("none")))))
      << missing.error.toStdString();
}

// What --password-file may name: a regular file, also through a symbolic
// link; a file that group or others can read is used with a warning; what
// is not a regular file is refused.
struct FileKindCase {
  // More than a label: the test body looks for names that start with "symlink" and for exactly
  // "regular 0640" to decide on a skip, so renaming such a case switches its skip off.
  const char* name;
  // Creates the thing to be read, sets `path` to the name to pass on, and returns false when it
  // could not be made, which fails the test before the lookup runs.
  std::function<bool(const QString& dir, QString& path)> make;
  bool bRead;          // the password is read
  const char* notice;  // part of the warning or the error; "" for none
  friend void PrintTo(const FileKindCase& c, std::ostream* os) { *os << c.name; }
};

bool WriteFile(const QString& path, Readers readers) { return WritePasswordFile(path, readers); }

constexpr Readers kOwnerOnly = Readers::Owner;
constexpr Readers kGroupReads = Readers::Group;
constexpr Readers kAllRead = Readers::Everyone;

class PasswordFileKindTest : public ::testing::TestWithParam<FileKindCase> {};
TEST_P(PasswordFileKindTest, RegularFilesOnlyAndAWarningWhenOthersMayRead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An empty reason means that the system can do it; otherwise the text becomes the skip message.
  // Both checks stand before `make`, which would fail where links or group readers do not exist.
  if (QByteArray(GetParam().name).startsWith("symlink") && *NoSymlinksReason()) GTEST_SKIP() << NoSymlinksReason();
  if (QByteArray(GetParam().name) == "regular 0640" && *NoGroupReadersReason()) GTEST_SKIP() << NoGroupReadersReason();
  QString path;
  ASSERT_TRUE(GetParam().make(dir.path(), path));
  CapturedConsole console;
  console.environment[cli::PasswordSource::kEnvironmentVariable] = "not this one";
  const cli::PasswordSource::Result r = cli::PasswordSource::Obtain(path, console);
  EXPECT_EQ(r.password.has_value(), GetParam().bRead) << r.error.toStdString();
  if (GetParam().bRead) {
    // The helper that writes the files is given no content, so this word has to match what it
    // writes.
    EXPECT_EQ(*r.password, "secret");
    // A warning goes to the console and a refusal into the result's error, hence the two places
    // searched. An empty notice demands a silent console, so a needless warning for a 0600 file
    // fails as well.
    if (*GetParam().notice) {
      EXPECT_TRUE(console.err.contains(S(GetParam().notice))) << console.err.toStdString();
      // The name must be the one that was given: for a symbolic link that is the link, not the
      // file behind it.
      EXPECT_TRUE(console.err.contains(path)) << console.err.toStdString();
    } else {
      EXPECT_TRUE(console.err.isEmpty()) << console.err.toStdString();
    }
  } else {
    EXPECT_TRUE(r.error.contains(S(GetParam().notice))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
  }
}

const char* const kWarning = "can be read by other users";

INSTANTIATE_TEST_SUITE_P(Kinds, PasswordFileKindTest,
                         ::testing::Values(FileKindCase{"regular 0600",
                                                        [](const QString& dir, QString& path) {
                                                          path = dir + S("/pass");
                                                          return WriteFile(path, kOwnerOnly);
                                                        },
                                                        true, ""},
                                           FileKindCase{"regular 0644",
                                                        [](const QString& dir, QString& path) {
                                                          path = dir + S("/pass");
                                                          return WriteFile(path, kAllRead);
                                                        },
                                                        true, kWarning},
                                           FileKindCase{"regular 0640",
                                                        [](const QString& dir, QString& path) {
                                                          path = dir + S("/pass");
                                                          return WriteFile(path, kGroupReads);
                                                        },
                                                        true, kWarning},
                                           FileKindCase{"symlink to 0644",
                                                        [](const QString& dir, QString& path) {
                                                          path = dir + S("/link");
                                                          return WriteFile(dir + S("/pass"), kAllRead) &&
                                                                 QFile::link(dir + S("/pass"), path);
                                                        },
                                                        true, kWarning},
                                           FileKindCase{"symlink to 0600",
                                                        [](const QString& dir, QString& path) {
                                                          path = dir + S("/link");
                                                          return WriteFile(dir + S("/pass"), kOwnerOnly) &&
                                                                 QFile::link(dir + S("/pass"), path);
                                                        },
                                                        true, ""},
                                           FileKindCase{"named pipe",
                                                        [](const QString& dir, QString& path) {
                                                          return MakeNamedPipe(dir, path);
                                                        },
                                                        false, "is a named pipe, not a regular file"},
                                           FileKindCase{"directory",
                                                        [](const QString& dir, QString& path) {
                                                          path = dir;
                                                          return true;
                                                        },
                                                        false, "is a directory, not a regular file"},
                                           FileKindCase{"device",
                                                        [](const QString&, QString& path) {
                                                          path = DeviceFilePath();
                                                          return true;
                                                        },
                                                        false, "is a device, not a regular file"}),
                         [](const ::testing::TestParamInfo<FileKindCase>& info) {
                           QString name = S(info.param.name);
                           name.replace(QRegularExpression(S("[^A-Za-z0-9]")), S("_"));
                           return name.toStdString();
                         });

// Without a file: the environment, else the prompt on a terminal, else none.
TEST(PasswordSourceTest, EnvironmentThenTerminalPrompt) {
  struct Case {
    // No value means that the variable is not set; an empty string means that it is set to
    // nothing, which counts as an empty password and prevents the prompt.
    std::optional<std::string> environment;
    bool terminal;
    // No value stands for a prompt that ended without input, which must give an error and not an
    // empty password.
    std::optional<std::string> typed;
    std::optional<std::string> password;
    const char* error;
    bool prompted;
  };
  // The first source that exists decides, even when its value is bad: the NUL in the last row is
  // an error although a terminal is there to ask on. The 20 typed characters are one over the
  // limit of 19. Without a terminal the typed text must stay unread, and the error lists the ways
  // to give a password.
  const Case cases[] = {
      {"from env", true, "typed", "from env", "", false},
      {"", true, "typed", "", "", false},
      {std::nullopt, true, "typed", "typed", "", true},
      {std::nullopt, true, std::nullopt, std::nullopt, "no password was typed", true},
      {std::nullopt, true, "typed but 20 letters", std::nullopt,
       "the password from the typed password is longer than 19 characters", true},
      {std::nullopt, false, "typed", std::nullopt,
       "no password: give --password-file FILE, set TARNWICK_PASSWORD, or run on a terminal to be asked", false},
      {std::string("a\0b", 3), true, std::nullopt, std::nullopt,
       "the password from the environment variable TARNWICK_PASSWORD contains a NUL byte", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    CapturedConsole console;
    // The entry is left out when there is no value; storing an empty string instead would turn the
    // unset cases into the empty-password case.
    if (c.environment) console.environment[cli::PasswordSource::kEnvironmentVariable] = *c.environment;
    console.bInTerminal = c.terminal;
    console.typed = c.typed;
    const cli::PasswordSource::Result r = cli::PasswordSource::Obtain(QString(), console);
    EXPECT_EQ(r.password, c.password);
    EXPECT_EQ(r.error, S(c.error));
    // Compares the number of prompts as well as their text, so asking a second time after a bad
    // password would fail.
    EXPECT_EQ(console.prompts, c.prompted ? std::vector<std::string>{"Device password: "} : std::vector<std::string>{});
  }
}

// The program's console takes TARNWICK_PASSWORD out of the environment
// when it is made: the commands read it from the console, a program
// started later does not inherit it, and while the console holds it the
// process cannot be dumped. Other variables stay where they are.
TEST(PasswordSourceTest, TheProcessConsoleTakesThePasswordVariableOutOfTheEnvironment) {
  ASSERT_FALSE(qEnvironmentVariableIsSet("TARNWICK_PASSWORD"));
  ASSERT_TRUE(qputenv("TARNWICK_PASSWORD", "from env"));
  ASSERT_TRUE(qputenv("TARNWICK_TEST_OTHER", "stays"));
  {
    cli::ProcessConsole console;
    EXPECT_FALSE(qEnvironmentVariableIsSet("TARNWICK_PASSWORD"));
    EXPECT_FALSE(QProcessEnvironment::systemEnvironment().contains(QStringLiteral("TARNWICK_PASSWORD")));
    EXPECT_EQ(console.EnvironmentVariable("TARNWICK_PASSWORD"), std::optional<std::string>("from env"));
    EXPECT_EQ(console.EnvironmentVariable("TARNWICK_TEST_OTHER"), std::optional<std::string>("stays"));
    const cli::PasswordSource::Result r = cli::PasswordSource::Obtain(QString(), console);
    EXPECT_EQ(r.password, std::optional<std::string>("from env"));
#if defined(__linux__) || defined(_WIN32)
    EXPECT_FALSE(SecretGuard::ProcessDumpable());
#endif
  }
  EXPECT_TRUE(SecretGuard::ProcessDumpable());
  EXPECT_FALSE(qEnvironmentVariableIsSet("TARNWICK_PASSWORD"));
  EXPECT_EQ(qgetenv("TARNWICK_TEST_OTHER"), QByteArray("stays"));
  qunsetenv("TARNWICK_TEST_OTHER");
  // Without the variable the process stays as it was.
  cli::ProcessConsole without;
  EXPECT_EQ(without.EnvironmentVariable("TARNWICK_PASSWORD"), std::nullopt);
  EXPECT_TRUE(SecretGuard::ProcessDumpable());
}

}  // namespace
}  // namespace tarnwick::test

namespace tarnwick::test {
namespace {

// A command's --help lists the options it was given, each with its own
// help: names in the left column, a name too long for it puts its help on
// the next line, the lines of a long help under each other; then the shared
// options under their heading (here those of a command that opens no socket).
TEST(OptionsHelpTest, ListsEachOptionWithItsOwnHelp) {
  CapturedConsole console;
  // The false leaves out the options for the network, which is why the expected help has no
  // --broadcast and the last check finds it refused.
  cli::CommonOptions options(S("example"), console, false);
  options.AddOption({S("timeout"), S("how long"), S("SEC")});
  // The line break in the help text starts a new aligned line in the output. The third text names
  // the value; the option after this one has none and is a plain switch.
  options.AddOption({S("format"), S("table: aligned\njson: an array"), S("table|json|csv")});
  options.AddOption({S("force"), S("send anyway")});
  // Help starts after 25 characters. "  --timeout SEC" takes 15, so 10 blanks follow; "  --format
  // table|json|csv" takes all 25 and leaves no blank between name and help, so its help moves to
  // the next line.
  EXPECT_EQ(options.OptionsHelp().toStdString(),
            "  --timeout SEC          how long\n"
            "  --format table|json|csv\n"
            "                         table: aligned\n"
            "                         json: an array\n"
            "  --force                send anyway\n"
            "\n"
            "Options of every command:\n"
            "  -h, --help             this help\n"
            "  -v, --version          the version\n");
  // What the help lists is what the command takes.
  EXPECT_TRUE(options.Parse({S("--format"), S("json"), S("--force")})) << options.Error().toStdString();
  // The listing and the parser share the options added above, so the value must be found under the
  // same name.
  EXPECT_EQ(options.Parser().value(S("format")), S("json"));
  EXPECT_FALSE(options.Parse({S("--broadcast"), S("127.0.0.1")}));
}

}  // namespace
}  // namespace tarnwick::test
