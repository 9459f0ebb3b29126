// tarnwick-sim's command line, read in the test's own process.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <functional>

#include "core/protocol/DevicePacket.h"
#include "sim/SimDevices.h"
#include "sim/SimOptions.h"
#include "support/AddressCases.h"

namespace tarnwick {
namespace {

using sim::ParsedOptions;
using sim::ParseSimOptions;
using sim::SimOptions;

TEST(SimOptionsTest, WithoutArgumentsEveryDefaultHolds) {
  const ParsedOptions parsed = ParseSimOptions({});
  EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
  EXPECT_FALSE(parsed.help);
  const SimOptions& o = parsed.options;
  EXPECT_EQ(o.devices, 8);
  EXPECT_EQ(o.firstIndex, 0);
  EXPECT_FALSE(o.firstAddress.has_value());
  EXPECT_EQ(o.listenAddress, QStringLiteral("0.0.0.0"));
  EXPECT_EQ(o.port, 9000);
  EXPECT_EQ(o.replyPort, 9001);
  // Eight models for eight default devices. Later tests rely on model number i sitting at position
  // i of this list.
  EXPECT_EQ(o.models, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(o.password, QStringLiteral("1234"));
  EXPECT_FALSE(o.setAnswer.has_value());
  EXPECT_EQ(o.jitterMs, 0);
  EXPECT_FALSE(o.info);
  EXPECT_FALSE(o.allowRemote);
  EXPECT_FALSE(o.quiet);
}

// One accepted command line together with a predicate over the parsed options. The predicate
// returns a bare bool, so a failure shows nothing of the value found; the printed arguments are
// what identify the case.
struct GoodCase {
  QStringList args;
  // Checks the one setting the arguments change.
  std::function<bool(const SimOptions&)> holds;
  // GoogleTest finds this friend by argument-dependent lookup and prints it as the parameter in
  // failure output. Without it the struct would appear as raw bytes. Arguments are joined with
  // single blanks, so one that contains a blank looks like two.
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.args.join(' ').toStdString(); }
};

class SimOptionsGoodTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(SimOptionsGoodTest, IsAccepted) {
  const ParsedOptions parsed = ParseSimOptions(GetParam().args);
  // Stops here on a refused command line, so that the predicate never judges options from a failed
  // parse and hides the error text.
  ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
  EXPECT_FALSE(parsed.help);
  EXPECT_TRUE(GetParam().holds(parsed.options));
}

// Keeps the tables short. The conversion is Latin-1, so a literal with UTF-8 text beyond ASCII
// would come out wrong; the expected messages in the bad cases go through fromUtf8 instead.
QString S(const char* text) { return QString::fromLatin1(text); }

INSTANTIATE_TEST_SUITE_P(
    Values, SimOptionsGoodTest,
    ::testing::Values(
        GoodCase{{S("--devices"), S("1")}, [](const SimOptions& o) { return o.devices == 1; }},
        GoodCase{{S("--devices=50000")}, [](const SimOptions& o) { return o.devices == 50000; }},
        GoodCase{{S("--devices"), S("3"), S("--devices"), S("4")}, [](const SimOptions& o) { return o.devices == 4; }},
        GoodCase{{S("--listen"), S("127.255.255.255")},
                 [](const SimOptions& o) { return o.listenAddress == S("127.255.255.255"); }},
        GoodCase{{S("--port"), S("0")}, [](const SimOptions& o) { return o.port == 0; }},
        GoodCase{{S("--port"), S("65535")}, [](const SimOptions& o) { return o.port == 65535; }},
        GoodCase{{S("--reply-port"), S("1")}, [](const SimOptions& o) { return o.replyPort == 1; }},
        GoodCase{{S("--models"), S("4, 2,65535")},
                 [](const SimOptions& o) {
                   return o.models == std::vector<std::uint16_t>{4, 2, 65535};
                 }},
        GoodCase{{S("--password"), S("abcdefghijklmnopqrs")},
                 [](const SimOptions& o) { return o.password == S("abcdefghijklmnopqrs"); }},
        GoodCase{{S("--password="), S("--quiet")}, [](const SimOptions& o) { return o.password.isEmpty() && o.quiet; }},
        GoodCase{{S("--set-answer"), S("ok")}, [](const SimOptions& o) { return o.setAnswer == REPLY_SET_OK; }},
        GoodCase{{S("--set-answer"), S("bad-password")},
                 [](const SimOptions& o) { return o.setAnswer == REPLY_BAD_PASSWORD; }},
        GoodCase{{S("--set-answer"), S("port-mapping")},
                 [](const SimOptions& o) { return o.setAnswer == REPLY_PORT_MAPPING_ERROR; }},
        GoodCase{{S("--set-answer"), S("router")},
                 [](const SimOptions& o) { return o.setAnswer == REPLY_ROUTER_ERROR; }},
        GoodCase{{S("--set-answer"), S("255")}, [](const SimOptions& o) { return o.setAnswer == 255; }},
        GoodCase{{S("--jitter-ms"), S("60000")}, [](const SimOptions& o) { return o.jitterMs == 60000; }},
        GoodCase{{S("--answer-delay-ms"), S("250")}, [](const SimOptions& o) { return o.answerDelayMs == 250; }},
        GoodCase{{S("--silent-after-change")}, [](const SimOptions& o) { return o.silentAfterChange; }},
        GoodCase{{S("--info"), S("--allow-remote")},
                 [](const SimOptions& o) { return o.info && o.allowRemote && !o.quiet; }},
        GoodCase{{S("--first-index"), S("0")}, [](const SimOptions& o) { return o.firstIndex == 0; }},
        GoodCase{{S("--first-index=100")}, [](const SimOptions& o) { return o.firstIndex == 100; }},
        // The last device's number is at most 16777215 (three bytes of its MAC).
        GoodCase{{S("--first-index"), S("16777208")}, [](const SimOptions& o) { return o.firstIndex == 16777208; }},
        GoodCase{{S("--devices"), S("1"), S("--first-index"), S("16777215")},
                 [](const SimOptions& o) { return o.firstIndex == 16777215; }},
        GoodCase{{S("--first-index"), S("16727216"), S("--devices"), S("50000")},
                 [](const SimOptions& o) { return o.firstIndex == 16727216 && o.devices == 50000; }},
        GoodCase{{S("--first-ip"), S("10.77.1.10")}, [](const SimOptions& o) { return o.firstAddress == 0x0A4D010Au; }},
        GoodCase{{S("--first-ip=0.0.0.0")}, [](const SimOptions& o) { return o.firstAddress == 0u; }},
        // The last device's address is at most 255.255.255.255.
        GoodCase{{S("--first-ip"), S("255.255.255.248")},
                 [](const SimOptions& o) { return o.firstAddress == 0xFFFFFFF8u; }},
        GoodCase{{S("--devices"), S("1"), S("--first-ip"), S("255.255.255.255")},
                 [](const SimOptions& o) { return o.firstAddress == 0xFFFFFFFFu; }},
        GoodCase{{S("--first-ip"), S("1.2.3.4"), S("--first-ip"), S("5.6.7.8")},
                 [](const SimOptions& o) { return o.firstAddress == 0x05060708u; }}));

// One refused command line and the error it must produce. The text is compared in full, so
// rewording a message in the parser means changing it here too.
struct BadCase {
  QStringList args;
  const char* message;  // the whole message
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.args.join(' ').toStdString(); }
};

class SimOptionsBadTest : public ::testing::TestWithParam<BadCase> {};

// main() prints the message after "tarnwick-sim: " and ends with status 2.
TEST_P(SimOptionsBadTest, IsRefusedWithItsMessage) {
  const ParsedOptions parsed = ParseSimOptions(GetParam().args);
  // A plain EXPECT is enough, since the options are not looked at after a refusal. Help must stay
  // off as well, otherwise a wrong command line could pass for a request for the help text.
  EXPECT_EQ(parsed.error, QString::fromUtf8(GetParam().message));
  EXPECT_FALSE(parsed.help);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SimOptionsBadTest,
    ::testing::Values(
        BadCase{{S("--bogus")}, "Unknown option 'bogus'."}, BadCase{{S("stray")}, "unexpected argument 'stray'"},
        BadCase{{S("--devices")}, "Missing value after '--devices'."},
        BadCase{{S("--quiet=yes")}, "Unexpected value after '--quiet'."},
        BadCase{{S("--devices"), S("0")}, "--devices must be a number from 1 to 50000, not '0'"},
        BadCase{{S("--devices"), S("50001")}, "--devices must be a number from 1 to 50000, not '50001'"},
        BadCase{{S("--devices"), S("many")}, "--devices must be a number from 1 to 50000, not 'many'"},
        BadCase{{S("--listen"), S("localhost:1")}, "--listen must be an IPv4 address, not 'localhost:1'"},
        BadCase{{S("--listen"), S("::1")}, "--listen must be an IPv4 address, not '::1'"},
        BadCase{{S("--port"), S("70000")}, "--port: '70000' is not a port number (a whole number 0 to 65535)"},
        BadCase{{S("--port"), S("-1")}, "--port: '-1' is not a port number (a whole number 0 to 65535)"},
        BadCase{{S("--reply-port"), S("0")}, "--reply-port: '0' is not a port number (a whole number 1 to 65535)"},
        BadCase{{S("--models"), S("1,x")}, "--models must be a comma-separated list of numbers 0 to 65535, not '1,x'"},
        BadCase{{S("--models"), S("1,,2")},
                "--models must be a comma-separated list of numbers 0 to 65535, not '1,,2'"},
        BadCase{{S("--models"), S("65536")},
                "--models must be a comma-separated list of numbers 0 to 65535, not '65536'"},
        BadCase{{S("--set-answer"), S("maybe")},
                "--set-answer must be ok, bad-password, port-mapping, router or a code 0 to 255, not 'maybe'"},
        BadCase{{S("--set-answer"), S("256")},
                "--set-answer must be ok, bad-password, port-mapping, router or a code 0 to 255, not '256'"},
        BadCase{{S("--jitter-ms"), S("-5")}, "--jitter-ms must be a number from 0 to 60000, not '-5'"},
        BadCase{{S("--jitter-ms"), S("60001")}, "--jitter-ms must be a number from 0 to 60000, not '60001'"},
        BadCase{{S("--answer-delay-ms"), S("soon")}, "--answer-delay-ms must be a number from 0 to 60000, not 'soon'"},
        BadCase{{S("--first-index"), S("-1")}, "--first-index must be a number from 0 to 16777215, not '-1'"},
        BadCase{{S("--first-index"), S("16777216")},
                "--first-index must be a number from 0 to 16777215, not '16777216'"},
        BadCase{{S("--first-index"), S("ten")}, "--first-index must be a number from 0 to 16777215, not 'ten'"},
        BadCase{{S("--first-index=")}, "--first-index must be a number from 0 to 16777215, not ''"},
        BadCase{{S("--first-index"), S("16777209")},
                "--first-index 16777209 with 8 devices numbers the last device 16777216, past 16777215"},
        BadCase{{S("--first-index"), S("16727217"), S("--devices"), S("50000")},
                "--first-index 16727217 with 50000 devices numbers the last device 16777216, past 16777215"},
        BadCase{{S("--first-ip"), S("10.77.1")}, "--first-ip must be an IPv4 address, not '10.77.1'"},
        BadCase{{S("--first-ip"), S("010.77.1.10")}, "--first-ip must be an IPv4 address, not '010.77.1.10'"},
        BadCase{{S("--first-ip"), S("10.77.1.10/24")}, "--first-ip must be an IPv4 address, not '10.77.1.10/24'"},
        BadCase{{S("--first-ip"), S("255.255.255.249")}, "--first-ip 255.255.255.249 leaves room for 7 devices, not 8"},
        BadCase{{S("--devices"), S("2"), S("--first-ip"), S("255.255.255.255")},
                "--first-ip 255.255.255.255 leaves room for 1 devices, not 2"},
        // The password itself never shows in the message.
        BadCase{{S("--password"), S("abcdefghijklmnopqrstu")}, "--password must be at most 19 characters"}));

// --listen follows the address rule the window and tarnwick-cli share.
TEST(SimOptionsTest, ListenFollowsTheSharedAddressRule) {
  // The table is shared, so a change to the address rule is made there and reaches both tests that
  // loop over it.
  for (const test::AddressRuleCase& c : test::kAddressWiringCases) {
    // The `=` form ties the text to the option whatever it starts with, and even if it is empty,
    // so the address rule decides the outcome and not the splitting of arguments.
    const ParsedOptions parsed = ParseSimOptions({S("--listen=") + QString::fromLatin1(c.text)});
    // A null `read` marks a text that must be refused. Otherwise it holds the address as it should
    // be stored, which may be written differently from the input, hence the comparison with `read`
    // and not with `text`.
    if (c.read != nullptr) {
      EXPECT_TRUE(parsed.error.isEmpty()) << c.text << ": " << parsed.error.toStdString();
      EXPECT_EQ(parsed.options.listenAddress, QString::fromLatin1(c.read)) << c.text;
    } else {
      EXPECT_EQ(parsed.error, S("--listen must be an IPv4 address, not '%1'").arg(QString::fromLatin1(c.text)))
          << c.text << " listens on " << parsed.options.listenAddress.toStdString();
    }
  }
}

// So does --first-ip (one device, so that 255.255.255.255 leaves room).
TEST(SimOptionsTest, FirstIpFollowsTheSharedAddressRule) {
  for (const test::AddressRuleCase& c : test::kAddressWiringCases) {
    const ParsedOptions parsed = ParseSimOptions({S("--devices=1"), S("--first-ip=") + QString::fromLatin1(c.text)});
    if (c.read != nullptr) {
      EXPECT_TRUE(parsed.error.isEmpty()) << c.text << ": " << parsed.error.toStdString();
      // Must come before the dereference below, which is undefined on an empty optional. A failure
      // here ends the whole test, so the cases after it are not run.
      ASSERT_TRUE(parsed.options.firstAddress.has_value()) << c.text;
      // QHostAddress takes the number in host order, so turning it back into dotted text also
      // proves the byte order of firstAddress.
      EXPECT_EQ(QHostAddress(*parsed.options.firstAddress).toString(), QString::fromLatin1(c.read)) << c.text;
    } else {
      EXPECT_EQ(parsed.error, S("--first-ip must be an IPv4 address, not '%1'").arg(QString::fromLatin1(c.text)))
          << c.text;
    }
  }
}

// The records: --first-index renumbers the devices (MAC, model suffix and
// what follows from the number), --first-ip moves their addresses; the
// default keeps today's records.
TEST(SimOptionsTest, FirstIndexAndFirstIpChangeTheRecordsAsDescribed) {
  const std::vector<std::uint16_t> models{0, 1, 2, 3, 4, 5, 6, 7};
  const SimOptions defaults = ParseSimOptions({}).options;
  const auto today = sim::MakeDevices(defaults.devices, defaults.models, {defaults.firstIndex, defaults.firstAddress});
  // Ties the two builders together: the batch with default settings must equal, field by field,
  // the single records for numbers 0 to 7. The batch then serves as the reference for the
  // renumbered devices at the end.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(today[static_cast<std::size_t>(i)], sim::MakeDevice(i, models)) << i;
  EXPECT_EQ(today[0].ipAddress, "192.168.1.10");
  EXPECT_EQ(today[0].gateway, "192.168.1.1");

  const ParsedOptions parsed =
      ParseSimOptions({S("--devices"), S("300"), S("--first-index"), S("70000"), S("--first-ip"), S("10.77.1.250")});
  ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
  const SimOptions& o = parsed.options;
  const auto devices = sim::MakeDevices(o.devices, o.models, {o.firstIndex, o.firstAddress});
  // Guards the indexing below, which goes up to position 299.
  ASSERT_EQ(devices.size(), 300u);
  struct Expected {
    std::size_t position;
    const char* mac;
    const char* ip;
    const char* gateway;
  };
  // The last three MAC bytes are the device number in hex: 70000 is 0x011170, and 70000 + 299 =
  // 70299 is 0x01129B. Addresses simply count upward, so x.255 and x.0 are handed out too, and the
  // gateway is .1 in the device's own /24 network, not in that of the first device.
  for (const Expected& e : {Expected{0, "00:1A:2B:01:11:70", "10.77.1.250", "10.77.1.1"},
                            Expected{5, "00:1A:2B:01:11:75", "10.77.1.255", "10.77.1.1"},
                            Expected{6, "00:1A:2B:01:11:76", "10.77.2.0", "10.77.2.1"},
                            Expected{299, "00:1A:2B:01:12:9B", "10.77.3.37", "10.77.3.1"}}) {
    const DevicePacket& d = devices[e.position];
    EXPECT_EQ(d.macAddress, e.mac) << e.position;
    EXPECT_EQ(d.ipAddress, e.ip) << e.position;
    EXPECT_EQ(d.gateway, e.gateway) << e.position;
    EXPECT_EQ(d.subnetMask, "255.255.255.0") << e.position;
    // Everything but the address is device number 70000 + position's.
    DevicePacket numbered = sim::MakeDevice(70000 + static_cast<int>(e.position), models);
    // Copies over the two fields that --first-ip may move, then compares whole records. A further
    // field that came to depend on the address would make the comparison fail.
    numbered.ipAddress = d.ipAddress;
    numbered.gateway = d.gateway;
    EXPECT_EQ(d, numbered) << e.position;
  }
  // The suffix goes up by one each time the model list has been run through: 1 + 70000 / 8 = 8751.
  // The remainder, 70000 % 8 = 0, picks the model, which equals its position because the list is 0
  // to 7.
  EXPECT_EQ(devices[0].modelSuffix, 1 + 70000 / 8);
  EXPECT_EQ(devices[0].model, 70000 % 8);

  // --first-index alone keeps the default addresses: two simulators differ
  // in their MACs, not in where their devices are.
  const SimOptions second = ParseSimOptions({S("--first-index"), S("8")}).options;
  // Numbers 8 to 15 here against 0 to 7 in `today`, so the two sets share no MAC, while the
  // addresses at equal positions must match.
  const auto renumbered = sim::MakeDevices(second.devices, second.models, {second.firstIndex, second.firstAddress});
  for (std::size_t i = 0; i < renumbered.size(); ++i) {
    EXPECT_EQ(renumbered[i].ipAddress, today[i].ipAddress) << i;
    EXPECT_NE(renumbered[i].macAddress, today[i].macAddress) << i;
  }
  EXPECT_EQ(renumbered[0].macAddress, "00:1A:2B:00:00:08");
  // Number 8 starts the second round through the eight models: 1 + 8 / 8 = 2.
  EXPECT_EQ(renumbered[0].modelSuffix, 2);
}

// Where the password comes from. FILE in the arguments stands for a file
// holding `file`; `in` is standard input.
struct PasswordCase {
  QStringList args;
  std::optional<QString> variable;
  const char* file;      // nullptr: no file written
  const char* in;        // nullptr: nothing on standard input
  const char* password;  // nullptr: refused with `message`
  const char* message;
  // Follows from --password being on the command line, not from its being used. The warning is
  // expected even when --password-file wins or when the password is refused as too long.
  bool warned;  // the process-list warning
};

TEST(SimOptionsTest, PasswordComesFromFileThenOptionThenVariableThenDefault) {
  const QString tooLong = S("abcdefghijklmnopqrstu");
  const PasswordCase cases[] = {
      {{}, std::nullopt, nullptr, nullptr, "1234", nullptr, false},
      {{}, S("from env"), nullptr, nullptr, "from env", nullptr, false},
      {{}, S(""), nullptr, nullptr, "", nullptr, false},
      {{S("--password"), S("on cmdline")}, S("from env"), nullptr, nullptr, "on cmdline", nullptr, true},
      {{S("--password-file"), S("FILE")}, std::nullopt, "in file\nsecond line\n", nullptr, "in file", nullptr, false},
      {{S("--password-file"), S("FILE")}, std::nullopt, "crlf\r\n", nullptr, "crlf", nullptr, false},
      {{S("--password-file"), S("FILE")}, std::nullopt, "no line end", nullptr, "no line end", nullptr, false},
      {{S("--password-file"), S("FILE")}, std::nullopt, "\n", nullptr, "", nullptr, false},
      {{S("--password-file=FILE"), S("--password"), S("x")},
       S("from env"),
       "in file\n",
       nullptr,
       "in file",
       nullptr,
       true},
      {{S("--password-file"), S("-")}, S("from env"), nullptr, "typed\nmore\n", "typed", nullptr, false},
      // Refused, never echoing the password.
      {{S("--password-file"), S("FILE")},
       std::nullopt,
       "",
       nullptr,
       nullptr,
       "--password-file: 'FILE' is empty",
       false},
      {{S("--password-file"), S("-")},
       std::nullopt,
       nullptr,
       nullptr,
       nullptr,
       "--password-file: standard input is empty",
       false},
      {{S("--password-file"), S("FILE")},
       std::nullopt,
       "abcdefghijklmnopqrstu\n",
       nullptr,
       nullptr,
       "the password in --password-file must be at most 19 characters",
       false},
      {{}, tooLong, nullptr, nullptr, nullptr, "TARNWICK_SIM_PASSWORD must be at most 19 characters", false},
      {{S("--password"), tooLong},
       std::nullopt,
       nullptr,
       nullptr,
       nullptr,
       "--password must be at most 19 characters",
       true},
      // Only the source used is checked.
      {{S("--password"), S("ok")}, tooLong, nullptr, nullptr, "ok", nullptr, true},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int n = 0;
  for (const PasswordCase& c : cases) {
    const QString fileName = dir.filePath(QString::number(++n));
    QStringList args = c.args;
    for (QString& arg : args) arg.replace(S("FILE"), fileName);
    SCOPED_TRACE(args.join(' ').toStdString());
    if (c.file != nullptr) {
      QFile file(fileName);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.file);
    }
    sim::SimInputs inputs;
    inputs.passwordVariable = c.variable;
    inputs.readStandardInput = [&c]() -> std::optional<QByteArray> {
      if (c.in == nullptr) return std::nullopt;
      return QByteArray(c.in);
    };
    const ParsedOptions parsed = ParseSimOptions(args, inputs);
    if (c.password != nullptr) {
      EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
      EXPECT_EQ(parsed.options.password, S(c.password));
    } else {
      EXPECT_EQ(parsed.error, S(c.message).replace(S("FILE"), fileName));
    }
    EXPECT_EQ(parsed.warnings.size(), c.warned ? 1 : 0) << parsed.warnings.join('|').toStdString();
    if (c.warned && !parsed.warnings.empty()) {
      EXPECT_TRUE(parsed.warnings.front().contains(S("process list"))) << parsed.warnings.front().toStdString();
    }
  }
}

TEST(SimOptionsTest, AMissingPasswordFileIsNamed) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(S("nothing-here"));
  const ParsedOptions parsed = ParseSimOptions({S("--password-file"), missing});
  EXPECT_TRUE(parsed.error.startsWith(S("--password-file: cannot read '%1': ").arg(missing)))
      << parsed.error.toStdString();
}

// --device-passwords: a password of its own for some devices. Every
// message names the file and the line, none the password.
TEST(SimOptionsTest, DevicePasswordsAreReadPerMacAndFaultsNameTheirLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto write = [&](const char* name, const QByteArray& content) {
    QFile file(dir.filePath(S(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  };
  const QString good = write("good",
                             "# panels that were set up elsewhere\r\n\n00:1A:2B:00:00:07=other pw\r\n"
                             " 00:1A:2B:00:00:09 =\n");
  const ParsedOptions parsed = ParseSimOptions({S("--device-passwords"), good});
  ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
  EXPECT_EQ(parsed.options.devicePasswords,
            (std::map<QString, QString>{{S("00:1A:2B:00:00:07"), S("other pw")}, {S("00:1A:2B:00:00:09"), S("")}}));
  EXPECT_EQ(parsed.options.password, S("1234")) << "the others keep the common password";

  const QString noSeparator = write("bad", "00:1A:2B:00:00:07=ok\nsecretwithoutmac\n");
  EXPECT_EQ(ParseSimOptions({S("--device-passwords"), noSeparator}).error,
            S("--device-passwords: '%1' line 2 is not MAC=PASSWORD").arg(noSeparator));
  const QString tooLong = write("long", "00:1A:2B:00:00:07=abcdefghijklmnopqrstu\n");
  const QString error = ParseSimOptions({S("--device-passwords"), tooLong}).error;
  EXPECT_EQ(error, S("--device-passwords: '%1' line 1 must be at most 19 characters").arg(tooLong));
  EXPECT_TRUE(ParseSimOptions({S("--device-passwords"), dir.filePath(S("missing"))})
                  .error.startsWith(S("--device-passwords: cannot read '%1': ").arg(dir.filePath(S("missing")))));
}

// --help wins over the values after it and brings the help text, which
// names every option and the first line the simulator prints.
TEST(SimOptionsTest, HelpNamesEveryOption) {
  for (const QStringList& args : {QStringList{S("--help")}, QStringList{S("-h"), S("--devices"), S("0")}}) {
    const ParsedOptions parsed = ParseSimOptions(args);
    EXPECT_TRUE(parsed.help) << args.join(' ').toStdString();
    EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
  }
  const QString help = ParseSimOptions({S("--help")}).helpText;
  EXPECT_TRUE(help.startsWith(S("Usage: tarnwick-sim [options]\n")));
  for (const char* option : {"--devices N",
                             "--first-index N",
                             "--first-ip ADDR",
                             "--listen ADDR",
                             "--port PORT",
                             "--reply-port PORT",
                             "--models LIST",
                             "--password TEXT",
                             "--password-file FILE",
                             "TARNWICK_SIM_PASSWORD",
                             "--set-answer ANSWER",
                             "--jitter-ms MS",
                             "--info",
                             "--allow-remote",
                             "--answer-delay-ms MS",
                             "--silent-after-change",
                             "--device-passwords FILE",
                             "--quiet",
                             "--help",
                             "default 8, at most 50000",
                             "default 0,1,2,3,4,5,6,7",
                             "default 1234",
                             "0 = any free port"}) {
    EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
  }
  EXPECT_TRUE(help.contains(S("\"tarnwick-sim: listening on ADDR:PORT (N devices)\"")));
  // Each option stands alone or two blanks before its text, under a heading,
  // as manual-page tools (help2man) read a help text.
  EXPECT_TRUE(help.contains(S("\nOptions:\n  --devices N")));
  const QRegularExpression optionLine(S("^  (--[a-z-]+)( [A-Z]+)?(  +\\S.*)?$"));
  for (const QString& line : help.split(QLatin1Char('\n'))) {
    if (line.startsWith(S("  --"))) {
      EXPECT_TRUE(optionLine.match(line).hasMatch()) << line.toStdString();
    }
  }
}

}  // namespace
}  // namespace tarnwick
