// tarnwick-cli set against a hand-made device and against tarnwick-sim.
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "cli/CliHarness.h"
#include "cli/FakeCards.h"
#include "cli/InProcessCli.h"
#include "cli/PtyProcess.h"
#include "net/SecretGuard.h"
#include "support/FileKinds.h"
#include "support/SimProcess.h"

namespace tarnwick::test {
namespace {

// The hex letters in this address matter: lower-casing it gives a different text, which the
// letter-case test relies on.
const QByteArray kMac = "00:1A:2B:0A:0B:0C";
const QString kEnvPassword = QStringLiteral("envPass#19");
// Together with its NUL this fills the 20-byte password field exactly, so it is the longest
// password a request can carry.
const QString kFilePassword = QStringLiteral("file pass 19 chars!");  // 19 characters, blanks inside

// What a device does with a change it accepts.
enum class Applies { All, Nothing, AllButServer };

// A device that answers scans with its record and a change request with
// `answers` (nothing when empty); REPLY_SET_OK applies the change, as a
// real device would, so the rescan shows the new values.
class ChangeableDevice {
 public:
  ChangeableDevice(std::uint16_t model, std::vector<std::uint8_t> answers = {22}) : m_answers(std::move(answers)) {
    m_record = RawPacket()
                   .Code(11)
                   .Mac(kMac)
                   .IpType(1)
                   .Ip("192.168.5.20")
                   .Mask("255.255.255.0")
                   .Gateway("192.168.5.1")
                   .ServerIp("192.168.5.250")
                   .ServerPort(20001)
                   .HttpPort(8080)
                   .Model(model)
                   .Suffix(2)
                   .Bytes();
    device.SetResponder([this](const QByteArray& request) { return Respond(request); });
  }

  // Tests rely on the order here: index 0 is the command and index 1 the MAC address, which some
  // of them overwrite. The short scan and answer times keep a run quick.
  QStringList Args(const QStringList& extra) const {
    // The test's own options come last: for a repeated option the last wins.
    return QStringList{QStringLiteral("set"), QString::fromLatin1(kMac)} + device.Endpoints() +
           QStringList{QStringLiteral("--scan-timeout"), QStringLiteral("0.5"), QStringLiteral("--timeout"),
                       QStringLiteral("2")} +
           extra;
  }

  // A second device, at `ip`, that answers only the scan requests after
  // the first, as a device slower than this one would.
  void AddLateNeighbour(const QByteArray& mac, const char* ip) {
    // The neighbour is a copy of the record as it is at this moment, with another MAC and IP. It
    // keeps the same model, mask and server, and later changes to this device do not reach it.
    m_neighbour = RawPacket(m_record).Mac(mac).Ip(ip).Bytes();
  }

  const QByteArray& Record() const { return m_record; }

  // Gives the change request when exactly one arrived. None and several both give nullopt, so a
  // test that asserts a value also proves that the change was not sent twice.
  std::optional<RawPacket> ChangeRequest() const {
    const auto requests = device.RequestsWithCode(2);
    if (requests.size() != 1) return std::nullopt;
    return RawPacket(requests.front());
  }

  FakeDevice device;
  // Runs before the device answers each request (another host's doing).
  std::function<void(const QByteArray& request)> onRequest;
  Applies applies = Applies::All;
  bool bApplySilently = false;  // takes a change without answering it

 private:
  // Starts from a copy of the current record, so the MAC, web port, model and suffix survive a
  // change. The password in the request is not looked at: refusals come from the configured
  // answers, not from a comparison.
  void Apply(const QByteArray& request) {
    RawPacket changed(m_record);
    const RawPacket req(request);
    // The record stays as it was while the caller still answers 22. This is the device that says
    // "applied" and then shows its old values in the rescan.
    if (applies == Applies::Nothing) return;
    // Offsets in the change request: type at 27, IP at 28, mask at 44, gateway at 60. The password
    // sits between the gateway and the server IP at 96, which is why the server fields do not
    // follow on directly.
    changed.IpType(req.U8At(27)).Ip(req.TextAt(28, 16)).Mask(req.TextAt(44, 16)).Gateway(req.TextAt(60, 16));
    if (applies == Applies::All) changed.ServerIp(req.TextAt(96, 16)).ServerPort(req.U16At(112));
    m_record = changed.Bytes();
  }

  std::vector<QByteArray> Respond(const QByteArray& request) {
    // The hook runs before the reply is built, so a datagram it sends from another host is on its
    // way before this device's own answer.
    if (onRequest) onRequest(request);
    if (CodeOf(request) == 1) {
      // The count goes up before the comparison: the first scan gives 1 and returns this device
      // alone, the second gives 2 and adds the neighbour. The rescan after a change counts on from
      // there, so it sees the neighbour too.
      if (++m_nScans >= 2 && !m_neighbour.isEmpty()) return {m_record, m_neighbour};
      return {m_record};
    }
    // A change request of any size other than 120 bytes gets no answer, so a malformed one shows
    // up as a timeout in the test.
    if (CodeOf(request) != 2 || request.size() != 120) return {};
    // Separate from the answers, so that a device can take the change with an empty answer list,
    // and the rescan then shows the new values.
    if (bApplySilently) Apply(request);
    std::vector<QByteArray> out;
    for (std::uint8_t code : m_answers) {
      // The change is applied before the answer goes out, so a rescan started right after the
      // answer already finds the new record.
      if (code == 22) Apply(request);
      // Code 11 is an announcement and has to be a full record; the other codes travel in a packet
      // with nothing but the code set. With {11, 44, 33} the program gets a record, then code 44,
      // then code 33.
      out.push_back(code == 11 ? m_record : RawPacket().Code(code).Bytes());
    }
    return out;
  }

  QByteArray m_record;
  QByteArray m_neighbour;
  int m_nScans = 0;
  std::vector<std::uint8_t> m_answers;
};

QProcessEnvironment Env(const QString& password) {
  // This starts out empty, so the password is the one variable in it. An empty password still sets
  // the variable, which is not the same as leaving it out.
  QProcessEnvironment env;
  env.insert(QStringLiteral("TARNWICK_PASSWORD"), password);
  return env;
}

// Every field of a change request, and nothing after a text's NUL.
void ExpectRequest(const RawPacket& r, std::uint8_t ipType, const char* ip, const char* mask, const char* gateway,
                   const char* serverIp, std::uint16_t serverPort, const QString& password) {
  // The last field is two bytes at offset 118, and 118 + 2 = 120.
  EXPECT_EQ(r.Bytes().size(), 120);
  // The length is spelled out because the NUL is part of the marker: seven letters and the NUL
  // make 8 bytes, and a QByteArray built without a length would stop before it.
  EXPECT_EQ(r.Bytes().left(8), QByteArray("korvane\0", 8));
  EXPECT_EQ(r.U8At(8), 2);
  // 17 characters and a NUL fill the 18 bytes from offset 9, so the next field starts at 27.
  EXPECT_EQ(r.TextAt(9, 18), kMac);
  EXPECT_EQ(r.U8At(27), ipType);
  EXPECT_EQ(r.TextAt(28, 16), QByteArray(ip));
  EXPECT_EQ(r.TextAt(44, 16), QByteArray(mask));
  EXPECT_EQ(r.TextAt(60, 16), QByteArray(gateway));
  EXPECT_EQ(r.TextAt(76, 20), password.toLatin1());
  EXPECT_EQ(r.TextAt(96, 16), QByteArray(serverIp));
  EXPECT_EQ(r.U16At(112), serverPort);
  EXPECT_EQ(r.U16At(114), 80) << "httpPort is 80 whatever the device's web port";
  // The device's record has a model and a suffix that are not zero, so zeros here show that
  // neither is copied from the scan into the request.
  EXPECT_EQ(r.U16At(116), 0) << "model";
  EXPECT_EQ(r.U16At(118), 0) << "modelSuffix";
  // Runs over the text fields as offset and width. The comparisons above cover the texts
  // themselves, not the bytes behind them, so leftovers there would pass unnoticed. The first
  // entry names std::pair because the element type is deduced from it; the bare braces after it
  // could not supply one.
  for (auto [offset, width] : {std::pair{9, 18}, {28, 16}, {44, 16}, {60, 16}, {76, 20}, {96, 16}}) {
    EXPECT_TRUE(r.ZeroAfterText(offset, width)) << "field at " << offset;
  }
}

// The password must not be empty: every string contains the empty string, so the check would fail
// whatever was printed.
void ExpectNoPassword(const CliResult& r, const QString& password) {
  EXPECT_FALSE(r.out.contains(password)) << r.out.toStdString();
  EXPECT_FALSE(r.err.contains(password)) << r.err.toStdString();
}

class SetCommandTest : public ::testing::Test {};

TEST_F(SetCommandTest, DhcpSendsTheGreyedAddressesAndTheServerBoxAndShowsTheNewLine) {
  ChangeableDevice d(5);
  ASSERT_TRUE(d.device.IsReady());
  const CliResult r = RunInProcess(d.Args({QStringLiteral("--dhcp")}), Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto request = d.ChangeRequest();
  ASSERT_TRUE(request.has_value());
  // Type 0 is DHCP, yet IP, mask, gateway and server are still filled in from the scanned record,
  // none of them having been given as an option.
  ExpectRequest(*request, 0, "192.168.5.20", "255.255.255.0", "192.168.5.1", "192.168.5.250", 20001, kEnvPassword);
  // Dropping empty parts removes the one after the final newline. What is left is the result, the
  // table header and a single device row.
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Network settings applied."));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("No  MAC Address")));
  EXPECT_TRUE(lines[2].contains(QString::fromLatin1(kMac)) && lines[2].contains(QStringLiteral("DHCP")))
      << lines[2].toStdString();
  ExpectNoPassword(r, kEnvPassword);
}

TEST_F(SetCommandTest, StaticWithEveryOptionAndThePasswordFileBeforeTheEnvironment) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("pass")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kFilePassword.toLatin1() + "\r\nsecond line is not read\n");
  file.close();
  const CliResult r = RunInProcess(
      d.Args({QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("10.1.2.3"), QStringLiteral("--mask"),
              QStringLiteral("255.255.0.0"), QStringLiteral("--gateway"), QStringLiteral("10.1.0.1"),
              QStringLiteral("--server-ip"), QStringLiteral("10.1.0.9"), QStringLiteral("--server-port"),
              QStringLiteral("65535"), QStringLiteral("--password-file"), file.fileName()}),
      Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto request = d.ChangeRequest();
  ASSERT_TRUE(request.has_value());
  ExpectRequest(*request, 1, "10.1.2.3", "255.255.0.0", "10.1.0.1", "10.1.0.9", 65535, kFilePassword);
  EXPECT_TRUE(r.out.contains(QStringLiteral("10.1.2.3"))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("Static")));
  ExpectNoPassword(r, kFilePassword);
  ExpectNoPassword(r, kEnvPassword);
}

TEST_F(SetCommandTest, ModelWithoutServerSettingsSendsZeroServerAndPort20000) {
  ChangeableDevice d(2);
  ASSERT_TRUE(d.device.IsReady());
  const CliResult r = RunInProcess(
      d.Args({QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("192.168.5.21")}), Env(QString()));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto request = d.ChangeRequest();
  ASSERT_TRUE(request.has_value());
  ExpectRequest(*request, 1, "192.168.5.21", "255.255.255.0", "192.168.5.1", "0.0.0.0", 20000, QString());
  EXPECT_EQ(request->Bytes().mid(112, 2), QByteArray("\x20\x4E", 2));
}

TEST_F(SetCommandTest, ServerOptionsForAModelWithoutServerSettingsAreRefused) {
  ChangeableDevice d(3);
  ASSERT_TRUE(d.device.IsReady());
  const CliResult r = RunInProcess(
      d.Args({QStringLiteral("--dhcp"), QStringLiteral("--server-ip"), QStringLiteral("1.2.3.4")}), Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Morvath-2"))) << r.err.toStdString();
  d.device.Collect();
  EXPECT_TRUE(d.device.RequestsWithCode(2).empty());
}

struct AnswerCase {
  std::vector<std::uint8_t> answers;
  // GoogleTest finds this function through the argument's type and uses it to print the parameter.
  // Without it a failing case would be shown as raw bytes. Being a friend, it is no member, so the
  // cases can still be written as a braced list of the fields in order.
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.text; }
  const char* text;
  int exitCode;
};

class SetAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SetAnswerTest, EachAnswerCodeHasItsTextAndExitStatus) {
  ChangeableDevice d(4, GetParam().answers);
  ASSERT_TRUE(d.device.IsReady());
  const CliResult r = RunInProcess(d.Args({QStringLiteral("--dhcp")}), Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.err.toStdString();
  // Compared line by line, since "Error!" is also the end of "Router Connect Error!". A plain
  // search in the whole text would accept the one for the other.
  const QStringList lines = r.err.split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QString::fromLatin1(GetParam().text))) << r.err.toStdString();
  // None of the cases sends code 22, so nothing may claim success, also not when other datagrams
  // come before the refusal.
  EXPECT_FALSE(r.out.contains(QStringLiteral("Network settings applied.")));
  ExpectNoPassword(r, kEnvPassword);
}

INSTANTIATE_TEST_SUITE_P(Codes, SetAnswerTest,
                         ::testing::Values(AnswerCase{{33}, "Invalid Password!", 4},
                                           AnswerCase{{55}, "Port Mapping Error", 4},
                                           AnswerCase{{66}, "Router Connect Error!", 4}, AnswerCase{{12}, "Error!", 4},
                                           AnswerCase{{0}, "Error!", 4},
                                           // Announcements and device details are not answers to a change.
                                           AnswerCase{{11, 44, 33}, "Invalid Password!", 4}),
                         // Named by the codes sent: two cases share a text, and test names must differ.
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           std::string name = "Codes";
                           for (const std::uint8_t code : info.param.answers) {
                             name += '_';
                             name += std::to_string(code);
                           }
                           return name;
                         });

TEST_F(SetCommandTest, NoAnswerEndsWithStatus5) {
  // The empty braces give an empty list of answers, not the default {22}: the device answers scans
  // but stays silent on the change.
  ChangeableDevice d(4, {});
  ASSERT_TRUE(d.device.IsReady());
  QStringList args = d.Args({QStringLiteral("--dhcp")});
  // Repeats an option that Args already set to 2; the later 0.5 wins, so the test waits half a
  // second for the missing answer.
  args << QStringLiteral("--timeout") << QStringLiteral("0.5");
  const CliResult r = RunInProcess(args, Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_TRUE(r.err.contains(QStringLiteral("no answer"))) << r.err.toStdString();
  // One request, although no answer came: the change is not sent again while the program waits.
  EXPECT_EQ(d.device.RequestsWithCode(2).size(), 1u);
}

TEST_F(SetCommandTest, UnknownDeviceIsNotFoundAndNothingIsSent) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  QStringList args = d.Args({QStringLiteral("--dhcp")});
  // Replaces the MAC that Args put at index 1 with one that the device does not announce.
  args[1] = QStringLiteral("00:1A:2B:FF:FF:FF");
  const CliResult r = RunInProcess(args, Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  // The same status as for a device that does not answer the change. The two differ in the
  // message, which here names the address that was looked for.
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_TRUE(r.err.contains(QStringLiteral("00:1A:2B:FF:FF:FF"))) << r.err.toStdString();
  d.device.Collect();
  EXPECT_TRUE(d.device.RequestsWithCode(2).empty());
}

TEST_F(SetCommandTest, MatchInOtherLetterCaseIsNamedAndNothingIsSent) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  QStringList args = d.Args({QStringLiteral("--dhcp")});
  args[1] = QString::fromLatin1(kMac).toLower();
  const CliResult r = RunInProcess(args, Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("'") + QString::fromLatin1(kMac) + QStringLiteral("'")))
      << r.err.toStdString();
  d.device.Collect();
  EXPECT_TRUE(d.device.RequestsWithCode(2).empty());
}

struct RefusedCase {
  QStringList options;
  // Cases are printed by their options, joined with blanks as on a command line.
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.options.join(QLatin1Char(' ')).toStdString(); }
  const char* password;  // nullptr: no TARNWICK_PASSWORD
  const char* message;   // part of the error
};

class SetRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SetRefusedTest, BadValuesAreRefusedBeforeAnythingIsSent) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  const RefusedCase& c = GetParam();
  const CliResult r =
      RunInProcess(d.Args(c.options), c.password ? Env(QString::fromLatin1(c.password)) : QProcessEnvironment());
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
  if (c.password && *c.password) ExpectNoPassword(r, QString::fromLatin1(c.password));
  d.device.Collect();
  EXPECT_TRUE(d.device.Requests().empty()) << "not even a scan may go out";
}

const QString kDhcp = QStringLiteral("--dhcp");
const QString kStatic = QStringLiteral("--static");

INSTANTIATE_TEST_SUITE_P(
    Values, SetRefusedTest,
    ::testing::Values(
        RefusedCase{{kStatic, QStringLiteral("--ip"), QStringLiteral("256.1.1.1")}, "pw", "--ip: '256.1.1.1'"},
        RefusedCase{{kStatic, QStringLiteral("--mask"), QStringLiteral("255.255.255")}, "pw", "--mask: '255.255.255'"},
        RefusedCase{{kStatic, QStringLiteral("--gateway"), QStringLiteral("gw")}, "pw", "--gateway: 'gw'"},
        RefusedCase{
            {kDhcp, QStringLiteral("--server-ip"), QStringLiteral("1.2.3.4.5")}, "pw", "--server-ip: '1.2.3.4.5'"},
        RefusedCase{{kDhcp, QStringLiteral("--server-port"), QStringLiteral("65536")}, "pw", "--server-port: '65536'"},
        RefusedCase{{kDhcp, QStringLiteral("--server-port"), QStringLiteral("-1")}, "pw", "--server-port: '-1'"},
        RefusedCase{{kDhcp, QStringLiteral("--timeout"), QStringLiteral("0")}, "pw", "--timeout: '0'"},
        RefusedCase{{kDhcp, kStatic}, "pw", "exactly one of --dhcp and --static"},
        RefusedCase{{kDhcp, QStringLiteral("--gateway"), QStringLiteral("10.0.0.1")},
                    "pw",
                    "--ip, --mask and --gateway go with --static"},
        RefusedCase{{}, "pw", "exactly one of --dhcp and --static"},
        RefusedCase{{kDhcp}, "twenty-characters-pw", "longer than 19 characters"},
        RefusedCase{{kDhcp}, nullptr, "no password"},
        RefusedCase{{kDhcp, QStringLiteral("--password-file"), QStringLiteral("/nonexistent/pass")},
                    "pw",
                    "cannot read '/nonexistent/pass'"},
        RefusedCase{{kDhcp, QStringLiteral("--password=visible")}, "pw", "Unknown option 'password'"}));

struct UnreachableCase {
  QStringList options;
  friend void PrintTo(const UnreachableCase& c, std::ostream* os) {
    *os << c.options.join(QLatin1Char(' ')).toStdString();
  }
  const char* ip;      // the address the request carries with --force
  const char* reason;  // part of the reason given without --force
};

class SetUnreachableTest : public ::testing::TestWithParam<UnreachableCase> {};

// Refused after the scan, with the reason, unless --force: then sent as is.
// A neighbour at 192.168.5.21 answers only the later scan requests.
TEST_P(SetUnreachableTest, RefusedWithTheReasonUnlessForced) {
  const UnreachableCase& c = GetParam();
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "without --force");
    // A new device for each pass, because the scan count, the received requests and the applied
    // settings all carry over within one object.
    ChangeableDevice d(4);
    d.AddLateNeighbour("00:1A:2B:0A:0B:0D", "192.168.5.21");
    ASSERT_TRUE(d.device.IsReady());
    QStringList options = QStringList{QStringLiteral("--static")} + c.options;
    if (force) options << QStringLiteral("--force");
    const CliResult r = RunInProcess(d.Args(options), Env(kEnvPassword));
    ASSERT_TRUE(r.finished);
    ExpectNoPassword(r, kEnvPassword);
    if (force) {
      EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
      const auto request = d.ChangeRequest();
      ASSERT_TRUE(request.has_value());
      // The address goes out exactly as typed; --force skips the refusal and does not correct the
      // value.
      EXPECT_EQ(request->TextAt(28, 16), QByteArray(c.ip));
      // The checks below belong to the refused run.
      continue;
    }
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.reason))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force sends it anyway. Nothing was sent."))) << r.err.toStdString();
    d.device.Collect();
    EXPECT_TRUE(d.device.RequestsWithCode(2).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetUnreachableTest,
    ::testing::Values(
        UnreachableCase{{QStringLiteral("--ip"), QStringLiteral("192.168.5.0")},
                        "192.168.5.0",
                        "set: The IP address 192.168.5.0 is the network address of its subnet 192.168.5.0/24"},
        UnreachableCase{{QStringLiteral("--ip"), QStringLiteral("192.168.5.255")},
                        "192.168.5.255",
                        "set: The IP address 192.168.5.255 is the broadcast address of its subnet 192.168.5.0/24"},
        UnreachableCase{{QStringLiteral("--ip"), QStringLiteral("192.168.5.127"), QStringLiteral("--mask"),
                         QStringLiteral("255.255.255.128")},
                        "192.168.5.127",
                        "broadcast address of its subnet 192.168.5.0/25"},
        UnreachableCase{{QStringLiteral("--ip"), QStringLiteral("192.168.5.21")},
                        "192.168.5.21",
                        "set: The IP address 192.168.5.21 is already announced by the device 00:1A:2B:0A:0B:0D;"}));

// The device (at 192.168.5.20) outside every usable card is no reason to
// refuse a change, only a note: moving it into a network of this computer
// is what the change may be for.
struct NoteCase {
  const char* name;
  std::vector<NetworkCard> cards;
  const char* note;  // nullptr: none
  friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

class SetOutsideNoteTest : public ::testing::TestWithParam<NoteCase> {};
TEST_P(SetOutsideNoteTest, ADeviceOutsideEveryCardIsNotedAndStillChanged) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  CapturedConsole console;
  console.environment["TARNWICK_PASSWORD"] = kEnvPassword.toStdString();
  const CliResult r = RunInProcess(console, d.Args({QStringLiteral("--dhcp")}), FixedCards(GetParam().cards));
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  ASSERT_TRUE(d.ChangeRequest().has_value());
  const QString prefix = QStringLiteral("tarnwick-cli: set: note: ");
  if (GetParam().note) {
    EXPECT_EQ(r.err.count(prefix), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(prefix + QLatin1String(GetParam().note) + QLatin1Char('\n'))) << r.err.toStdString();
    // Said before the values to be sent, so before any password prompt.
    EXPECT_LT(r.err.indexOf(prefix), r.err.indexOf(QStringLiteral("Changing ")));
  } else {
    EXPECT_FALSE(r.err.contains(prefix)) << r.err.toStdString();
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cards, SetOutsideNoteTest,
    ::testing::Values(
        NoteCase{"OutsideTheOnlyCard",
                 {Card("eth0", "10.0.0.1", 24, 2)},
                 "the device's address 192.168.5.20 is outside this computer's networks (eth0 10.0.0.1/24); it can "
                 "still be changed, and an address in one of them makes it reachable."},
        NoteCase{"OutsideBothCards",
                 {Card("eth0", "10.0.0.1", 24, 2), Card("wlan0", "192.168.4.2", 24, 3)},
                 "the device's address 192.168.5.20 is outside this computer's networks (eth0 10.0.0.1/24, wlan0 "
                 "192.168.4.2/24); it can still be changed, and an address in one of them makes it reachable."},
        NoteCase{"OnTheSecondCard", {Card("eth0", "10.0.0.1", 24, 2), Card("wlan0", "192.168.4.2", 22, 3)}, nullptr},
        NoteCase{"NoCardKnown", {}, nullptr}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

const NetworkCard kLabA = Card("twa", "10.77.1.1", 24, 5);
const NetworkCard kLabB = Card("twb", "10.77.2.1", 24, 6);

// The change leaves only by the card the device answered on, so a static
// address outside that card's network is one more reason behind --force,
// even where another card's network holds it; with --force it is sent, by
// that card alone. Requests to a fixed address go out by no card, and a
// DHCP setting has no address to judge.
struct CardReasonCase {
  const char* name;
  std::vector<NetworkCard> sending;
  int cameInBy;  // the system index of the card the device answered on; 0: loopback's own
  QStringList options;
  const char* reason;  // nullptr: sent without --force
  friend void PrintTo(const CardReasonCase& c, std::ostream* os) { *os << c.name; }
};

class SetCardReasonTest : public ::testing::TestWithParam<CardReasonCase> {};
TEST_P(SetCardReasonTest, AnAddressOutsideTheDevicesCardNeedsForce) {
  const CardReasonCase& c = GetParam();
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "without --force");
    ChangeableDevice d(4);
    ASSERT_TRUE(d.device.IsReady());
    auto log = std::make_shared<CardsTransportLog>();
    CapturedConsole console;
    console.environment["TARNWICK_PASSWORD"] = kEnvPassword.toStdString();
    QStringList args = QStringList{QStringLiteral("set"), QString::fromLatin1(kMac),   QStringLiteral("--scan-timeout"),
                                   QStringLiteral("0.4"), QStringLiteral("--timeout"), QStringLiteral("2")} +
                       c.options;
    if (force) args << QStringLiteral("--force");
    CardsTransport::Setup setup{c.sending, {}};
    setup.cameInBy = c.cameInBy;
    const CliResult r = RunByCards(CardsAccess({kLabA, kLabB}, setup, log), args, d.device, console);
    ASSERT_TRUE(r.finished);
    const bool bRefused = c.reason && !force;
    // Sent by the device's card alone; to a fixed address by no card.
    std::vector<std::string> byCard;
    if (!bRefused && !c.sending.empty()) byCard = {(c.cameInBy == kLabA.index ? kLabA : kLabB).Label()};
    EXPECT_EQ(log->byCard, byCard);
    EXPECT_EQ(r.exitCode, bRefused ? 2 : 0) << r.err.toStdString();
    // The --interface values reach the transport as given, before it sends.
    std::vector<std::string> chosen;
    for (qsizetype i = 0; i + 1 < c.options.size(); ++i) {
      if (c.options[i] == QLatin1String("--interface")) chosen.push_back(c.options[i + 1].toStdString());
    }
    EXPECT_EQ(log->choices, std::vector<std::vector<std::string>>{chosen});
    EXPECT_EQ(d.ChangeRequest().has_value(), !bRefused);
    const QString reason =
        c.reason ? QStringLiteral("tarnwick-cli: set: ") + QLatin1String(c.reason) + QLatin1Char('\n') : QString();
    if (bRefused) {
      EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains(QStringLiteral("--force sends it anyway. Nothing was sent."))) << r.err.toStdString();
    } else {
      EXPECT_FALSE(r.err.contains(QStringLiteral("outside the network of the card"))) << r.err.toStdString();
    }
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cards, SetCardReasonTest,
    ::testing::Values(
        CardReasonCase{
            "OutsideBothCards",
            {kLabA, kLabB},
            kLabB.index,
            {QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("10.77.3.5"), QStringLiteral("--mask"),
             QStringLiteral("255.255.255.0"), QStringLiteral("--gateway"), QStringLiteral("10.77.3.1")},
            "The IP address 10.77.3.5 is outside the network of the card the device answered on (twb "
            "10.77.2.1/24): the request leaves by that card only, and this computer could not reach the "
            "device there."},
        CardReasonCase{
            "OnItsCard",
            {kLabA, kLabB},
            kLabB.index,
            {QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("10.77.2.50"), QStringLiteral("--mask"),
             QStringLiteral("255.255.255.0"), QStringLiteral("--gateway"), QStringLiteral("10.77.2.1")},
            nullptr},
        // The device's cable ends on twb: twa's network does not reach it.
        CardReasonCase{
            "OnTheOtherCardsNetwork",
            {kLabA, kLabB},
            kLabB.index,
            {QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("10.77.1.50"), QStringLiteral("--mask"),
             QStringLiteral("255.255.255.0"), QStringLiteral("--gateway"), QStringLiteral("10.77.1.1")},
            "The IP address 10.77.1.50 is outside the network of the card the device answered on (twb "
            "10.77.2.1/24): the request leaves by that card only, and this computer could not reach the "
            "device there."},
        // Chosen with --interface twa: twb's network does not count.
        CardReasonCase{"OnACardNotChosen",
                       {kLabA},
                       kLabA.index,
                       {QStringLiteral("--interface"), QStringLiteral("twa"), QStringLiteral("--static"),
                        QStringLiteral("--ip"), QStringLiteral("10.77.2.50"), QStringLiteral("--mask"),
                        QStringLiteral("255.255.255.0"), QStringLiteral("--gateway"), QStringLiteral("10.77.2.1")},
                       "The IP address 10.77.2.50 is outside the network of the card the device answered on (twa "
                       "10.77.1.1/24): the request leaves by that card only, and this computer could not reach the "
                       "device there."},
        CardReasonCase{
            "ToAFixedAddress",
            {},
            0,
            {QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("10.77.3.5"), QStringLiteral("--mask"),
             QStringLiteral("255.255.255.0"), QStringLiteral("--gateway"), QStringLiteral("10.77.3.1")},
            nullptr},
        CardReasonCase{"Dhcp", {kLabA, kLabB}, kLabA.index, {QStringLiteral("--dhcp")}, nullptr}),
    [](const ::testing::TestParamInfo<CardReasonCase>& info) { return std::string(info.param.name); });

// The device answered on twb, which is not among the cards requests go out
// by now: the change, which carries the password, goes by no other card.
// Nothing is sent, and the refusal names twb.
TEST(SetCardGoneTest, WithTheDevicesCardGoneNothingIsSentAndTheCardIsNamed) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  auto log = std::make_shared<CardsTransportLog>();
  CapturedConsole console;
  console.environment["TARNWICK_PASSWORD"] = kEnvPassword.toStdString();
  CardsTransport::Setup setup{{kLabA}, {}};
  setup.cameInBy = kLabB.index;
  const CliResult r = RunByCards(CardsAccess({kLabA, kLabB}, setup, log),
                                 {QStringLiteral("set"), QString::fromLatin1(kMac), QStringLiteral("--dhcp"),
                                  QStringLiteral("--scan-timeout"), QStringLiteral("0.4")},
                                 d.device, console);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral(
      "tarnwick-cli: set: The network card the device answered on (twb) is gone, or not among the cards requests go "
      "out by now. The request carries the password in clear text and leaves by that card only: nothing was sent. "
      "Scan again.\n")))
      << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("Changing "))) << "refused before the values and the password";
  EXPECT_FALSE(d.ChangeRequest().has_value());
  EXPECT_TRUE(log->byCard.empty());
}

// A card the requests cannot leave by costs a warning, once, and the change
// goes on by the other card: applied and confirmed.
TEST(SetCardFailureTest, OneCardFailingIsAWarningAndTheChangeGoesOn) {
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  auto log = std::make_shared<CardsTransportLog>();
  CapturedConsole console;
  console.environment["TARNWICK_PASSWORD"] = kEnvPassword.toStdString();
  CardsTransport::Setup setup{{kLabA, kLabB}, {kLabA}};
  setup.cameInBy = kLabB.index;  // the change leaves by twb, the card that still works
  const CliResult r = RunByCards(CardsAccess({kLabA, kLabB}, setup, log),
                                 {QStringLiteral("set"), QString::fromLatin1(kMac), QStringLiteral("--dhcp"),
                                  QStringLiteral("--scan-timeout"), QStringLiteral("0.4")},
                                 d.device, console);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Three scan requests, the change, and the rescan's requests until the
  // device shows the new values (at least its first).
  EXPECT_GE(log->sends, 5);
  EXPECT_LE(log->sends, 7);
  EXPECT_EQ(log->byCard, std::vector<std::string>{kLabB.Label()}) << "the change itself by the device's card alone";
  const QString warning = QStringLiteral(
                              "tarnwick-cli: warning: Can't send a packet! Check a connection or network "
                              "environment. : %1 (The request could not leave by network card twa "
                              "10.77.1.1/24.)\n")
                              .arg(ENETDOWN);
  EXPECT_EQ(r.err.count(warning), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.startsWith(warning)) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Confirmed by a rescan"))) << r.err.toStdString();
  ASSERT_TRUE(d.ChangeRequest().has_value());
}

// Another host, at 127.0.0.2, answers every scan for the device's MAC as
// well: there is no telling which is the device, so nothing is sent.
class SetConflictTest : public ::testing::TestWithParam<QStringList> {};
TEST_P(SetConflictTest, TwoHostsAnsweringForTheMacAreNamedAndNothingIsSent) {
  TARNWICK_NEEDS_SECOND_LOOPBACK_HOST();
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  bool bSent = true;
  d.onRequest = [&](const QByteArray& request) {
    if (CodeOf(request) == 1)
      bSent = SendFrom("127.0.0.2", d.device.ReplyPort(), RawPacket(d.Record()).Ip("192.168.5.99").Bytes()) && bSent;
  };
  const CliResult r = RunInProcess(d.Args(GetParam()), Env(kEnvPassword));
  ASSERT_TRUE(bSent) << "127.0.0.2 could not send";
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 6) << r.err.toStdString();
  EXPECT_TRUE(
      r.err.contains(QStringLiteral("more than one host answers for MAC address '%1'").arg(QString::fromLatin1(kMac))))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("127.0.0.1 and 127.0.0.2")) ||
              r.err.contains(QStringLiteral("127.0.0.2 and 127.0.0.1")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("Nothing was sent."))) << r.err.toStdString();
  d.device.Collect();
  EXPECT_TRUE(d.device.RequestsWithCode(2).empty());
  ExpectNoPassword(r, kEnvPassword);
}
INSTANTIATE_TEST_SUITE_P(
    Modes, SetConflictTest,
    ::testing::Values(QStringList{QStringLiteral("--dhcp")},
                      QStringList{QStringLiteral("--static"), QStringLiteral("--ip"), QStringLiteral("192.168.5.30")},
                      QStringList{QStringLiteral("--static"), QStringLiteral("--force")}),
    [](const ::testing::TestParamInfo<QStringList>& info) { return "case" + std::to_string(info.index); });

// Whose answer to the change counts: the device's own address (127.0.0.1,
// where its announcements come from) and the static address asked for.
struct AnswerSenderCase {
  const char* name;
  QStringList options;
  std::vector<std::uint8_t> deviceAnswers;  // from 127.0.0.1
  std::uint8_t otherAnswer;                 // from 127.0.0.2, before the device's
  // Needed where the device itself stays silent: the rescan still has to find the new values, or
  // the run would end with status 7.
  bool bApplySilently;
  int exitCode;
  const char* message;  // a line of stdout or stderr
  friend void PrintTo(const AnswerSenderCase& c, std::ostream* os) { *os << c.name; }
};

class SetAnswerSenderTest : public ::testing::TestWithParam<AnswerSenderCase> {};
TEST_P(SetAnswerSenderTest, OnlyTheDevicesAddressesSpeakForIt) {
  TARNWICK_NEEDS_SECOND_LOOPBACK_HOST();
  const AnswerSenderCase& c = GetParam();
  ChangeableDevice d(4, c.deviceAnswers);
  ASSERT_TRUE(d.device.IsReady());
  d.bApplySilently = c.bApplySilently;
  bool bSent = true;
  d.onRequest = [&](const QByteArray& request) {
    if (CodeOf(request) == 2)
      bSent = SendFrom("127.0.0.2", d.device.ReplyPort(), RawPacket().Code(c.otherAnswer).Bytes()) && bSent;
  };
  QStringList args = d.Args(c.options);
  args << QStringLiteral("--timeout") << QStringLiteral("0.5");
  const CliResult r = RunInProcess(args, Env(kEnvPassword));
  ASSERT_TRUE(bSent) << "127.0.0.2 could not send";
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.All().toStdString();
  EXPECT_TRUE((r.out + r.err).split(QLatin1Char('\n')).contains(QString::fromLatin1(c.message)))
      << r.All().toStdString();
  EXPECT_EQ(d.device.RequestsWithCode(2).size(), 1u);
}

const QStringList kStaticAt127002 = {
    QStringLiteral("--static"),  QStringLiteral("--ip"),      QStringLiteral("127.0.0.2"), QStringLiteral("--mask"),
    QStringLiteral("255.0.0.0"), QStringLiteral("--gateway"), QStringLiteral("127.0.0.1"), QStringLiteral("--force")};
const QStringList kStaticAt127003 = {
    QStringLiteral("--static"),  QStringLiteral("--ip"),      QStringLiteral("127.0.0.3"), QStringLiteral("--mask"),
    QStringLiteral("255.0.0.0"), QStringLiteral("--gateway"), QStringLiteral("127.0.0.1"), QStringLiteral("--force")};

INSTANTIATE_TEST_SUITE_P(
    Senders, SetAnswerSenderTest,
    ::testing::Values(
        AnswerSenderCase{
            "another host says applied, the device refuses", {kDhcp}, {33}, 22, false, 4, "Invalid Password!"},
        AnswerSenderCase{
            "another host refuses, the device applies", {kDhcp}, {22}, 33, false, 0, "Network settings applied."},
        AnswerSenderCase{
            "the address asked for says applied", kStaticAt127002, {}, 22, true, 0, "Network settings applied."},
        AnswerSenderCase{"another address than the one asked for says applied",
                         kStaticAt127003,
                         {},
                         22,
                         true,
                         5,
                         "tarnwick-cli: set: no answer from 00:1A:2B:0A:0B:0C within 0.5 s; the change may or may "
                         "not have been applied."}),
    [](const ::testing::TestParamInfo<AnswerSenderCase>& info) { return "case" + std::to_string(info.index); });

// A host at 127.0.0.2 silently holds the address the device is asked to
// take: it answers "applied" before the device does and, once asked,
// announces the planned values in the rescan. The device, at 127.0.0.1,
// keeps its values. Both addresses are trusted and they contradict each
// other: never a success, both named.
struct NeighbourCase {
  const char* name;
  std::vector<std::uint8_t> deviceAnswers;  // from 127.0.0.1, after the neighbour's "applied"
  const char* message;                      // a line of stderr
  friend void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }
};

class SetNeighbourTest : public ::testing::TestWithParam<NeighbourCase> {};
TEST_P(SetNeighbourTest, AHostAtTheAddressAskedForCannotFakeTheChange) {
  TARNWICK_NEEDS_SECOND_LOOPBACK_HOST();
  const NeighbourCase& c = GetParam();
  ChangeableDevice d(4, c.deviceAnswers);
  ASSERT_TRUE(d.device.IsReady());
  const QByteArray planned = RawPacket(d.Record()).Ip("127.0.0.2").Mask("255.0.0.0").Gateway("127.0.0.1").Bytes();
  bool bAsked = false;
  bool bSent = true;
  d.onRequest = [&](const QByteArray& request) {
    if (CodeOf(request) == 2) {
      bAsked = true;
      bSent = SendFrom("127.0.0.2", d.device.ReplyPort(), RawPacket().Code(22).Bytes()) && bSent;
    }
    if (CodeOf(request) == 1 && bAsked) bSent = SendFrom("127.0.0.2", d.device.ReplyPort(), planned) && bSent;
  };
  const CliResult r = RunInProcess(d.Args(kStaticAt127002), Env(kEnvPassword));
  ASSERT_TRUE(bSent) << "127.0.0.2 could not send";
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 7) << r.All().toStdString();
  EXPECT_TRUE(r.err.split(QLatin1Char('\n')).contains(QString::fromLatin1(c.message))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("Confirmed"))) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains(QStringLiteral("127.0.0.2"))) << "the neighbour's values are not shown as the device's";
  EXPECT_EQ(d.device.RequestsWithCode(2).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, SetNeighbourTest,
    ::testing::Values(
        NeighbourCase{"the device refuses",
                      {33},
                      "tarnwick-cli: set: not confirmed: 127.0.0.2 answered that the change was applied, but "
                      "127.0.0.1 answered \"Invalid Password!\"; one of them is not the device"},
        NeighbourCase{"the device does not answer and keeps announcing its old values",
                      {},
                      "tarnwick-cli: set: not confirmed: in the rescan 127.0.0.2 announces the values sent, but "
                      "127.0.0.1 announces static, IP 192.168.5.20, mask 255.255.255.0, gateway 192.168.5.1, "
                      "server 192.168.5.250 port 20001; one of them is not the device"}),
    [](const ::testing::TestParamInfo<NeighbourCase>& info) { return "case" + std::to_string(info.index); });

// After "applied" a rescan must show what was sent; a device that says
// "applied" and shows otherwise is reported with what it shows.
struct ConfirmCase {
  const char* name;
  QStringList options;
  std::uint16_t model;
  Applies applies;
  int exitCode;
  const char* message;  // part of stderr
  friend void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }
};

class SetConfirmTest : public ::testing::TestWithParam<ConfirmCase> {};
TEST_P(SetConfirmTest, TheRescanMustShowTheValuesSent) {
  const ConfirmCase& c = GetParam();
  ChangeableDevice d(c.model);
  ASSERT_TRUE(d.device.IsReady());
  d.applies = c.applies;
  const CliResult r = RunInProcess(d.Args(c.options), Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.All().toStdString();
  // This line is printed even when the rescan disagrees: it reports the device's answer, and the
  // exit status reports the outcome.
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("Network settings applied.\n"))) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
  // The word appears exactly when the status is 0, so a failed confirmation cannot be mistaken for
  // a good one.
  EXPECT_EQ(r.err.contains(QStringLiteral("Confirmed")), c.exitCode == 0) << r.err.toStdString();
  ExpectNoPassword(r, kEnvPassword);
}

const char* const kConfirmed = "Confirmed by a rescan: the device reports the new settings.";

INSTANTIATE_TEST_SUITE_P(
    Rescans, SetConfirmTest,
    ::testing::Values(ConfirmCase{"dhcp applied", {kDhcp}, 5, Applies::All, 0, kConfirmed},
                      ConfirmCase{"static applied",
                                  {kStatic, QStringLiteral("--ip"), QStringLiteral("192.168.5.30"),
                                   QStringLiteral("--server-port"), QStringLiteral("30000")},
                                  5,
                                  Applies::All,
                                  0,
                                  kConfirmed},
                      ConfirmCase{"model without server, static applied",
                                  {kStatic, QStringLiteral("--ip"), QStringLiteral("192.168.5.30")},
                                  2,
                                  Applies::AllButServer,
                                  0,
                                  kConfirmed},
                      ConfirmCase{
                          "dhcp not applied",
                          {kDhcp},
                          5,
                          Applies::Nothing,
                          7,
                          "but the rescan shows otherwise: 00:1A:2B:0A:0B:0C reports static, IP 192.168.5.20, mask "
                          "255.255.255.0, gateway 192.168.5.1, server 192.168.5.250 port 20001 (from 127.0.0.1)."},
                      ConfirmCase{"static address not applied",
                                  {kStatic, QStringLiteral("--ip"), QStringLiteral("192.168.5.30")},
                                  5,
                                  Applies::Nothing,
                                  7,
                                  "reports static, IP 192.168.5.20,"},
                      ConfirmCase{"server port not applied",
                                  {kDhcp, QStringLiteral("--server-port"), QStringLiteral("30000")},
                                  5,
                                  Applies::AllButServer,
                                  7,
                                  "reports DHCP, IP 192.168.5.20, mask 255.255.255.0, gateway "
                                  "192.168.5.1, server 192.168.5.250 port 20001"}),
    [](const ::testing::TestParamInfo<ConfirmCase>& info) { return "case" + std::to_string(info.index); });

// "--password-file -" on a terminal is a person typing: asked without echo,
// after the values that will be sent are shown.
TEST_F(SetCommandTest, PasswordFromStdinOnATerminalIsAskedWithoutEchoAfterTheValues) {
  ChangeableDevice d(5);
  ASSERT_TRUE(d.device.IsReady());
  CapturedConsole console;
  console.bInTerminal = true;
  console.typed = "typed pw 8";
  // No password is put in the environment, so the typed one is the sole source.
  const CliResult r = RunInProcess(console, d.Args({kDhcp, QStringLiteral("--password-file"), QStringLiteral("-")}));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Comparing the whole list also shows that the password is asked for once, with no second prompt
  // to confirm it.
  EXPECT_EQ(console.prompts, std::vector<std::string>{"Device password: "});
  EXPECT_TRUE(console.errBeforePrompt.contains(QStringLiteral(
      "Changing 00:1A:2B:0A:0B:0C: DHCP, IP 192.168.5.20, mask 255.255.255.0, gateway 192.168.5.1, server "
      "192.168.5.250 port 20001\n")))
      << console.errBeforePrompt.toStdString();
  const auto request = d.ChangeRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->TextAt(76, 20), QByteArray("typed pw 8"));
  ExpectNoPassword(r, QStringLiteral("typed pw 8"));
}

// A password file that is not a regular file is refused before the scan.
struct NotAFileCase {
  const char* name;
  // Creates the object under the temporary directory and sets the path to it; false means that it
  // could not be made, and the test stops there.
  std::function<bool(const QString& dir, QString& path)> make;
  const char* message;
  friend void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }
};

class SetPasswordFileTest : public ::testing::TestWithParam<NotAFileCase> {};
TEST_P(SetPasswordFileTest, WhatIsNotARegularFileIsRefusedAndNothingIsSent) {
  ChangeableDevice d(5);
  ASSERT_TRUE(d.device.IsReady());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString path;
  ASSERT_TRUE(GetParam().make(dir.path(), path));
  const CliResult r = RunInProcess(d.Args({kDhcp, QStringLiteral("--password-file"), path}), Env(kEnvPassword));
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(
      r.err.contains(QStringLiteral("--password-file: '%1' %2").arg(path, QString::fromLatin1(GetParam().message))))
      << r.err.toStdString();
  d.device.Collect();
  EXPECT_TRUE(d.device.Requests().empty()) << "not even a scan may go out";
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetPasswordFileTest,
    ::testing::Values(NotAFileCase{"named pipe",
                                   [](const QString& dir, QString& path) { return MakeNamedPipe(dir, path); },
                                   "is a named pipe, not a regular file"},
                      NotAFileCase{"directory",
                                   [](const QString& dir, QString& path) {
                                     path = dir;
                                     return true;
                                   },
                                   "is a directory, not a regular file"}),
    [](const ::testing::TestParamInfo<NotAFileCase>& info) { return info.index == 0 ? "fifo" : "directory"; });

// The person at a terminal: the prompt appears with echo already off, the
// typed password reaches the request and never the screen, and echo is
// back afterwards.
TEST_F(SetCommandTest, OnATerminalThePasswordIsAskedWithoutEchoAndNeverShown) {
  TARNWICK_SKIP_WITHOUT_PTY();
#ifndef _WIN32
  ASSERT_FALSE(CliProgram().isEmpty()) << "tarnwick-cli was not built";
  ChangeableDevice d(5);
  ASSERT_TRUE(d.device.IsReady());
  // Runs as a process of its own on a terminal, because echo is a state of the terminal and cannot
  // be seen with a captured console.
  PtyProcess cli(d.Args({QStringLiteral("--dhcp")}));
  ASSERT_TRUE(cli.Started());
  // Waiting for the prompt fixes the moment at which echo and requests are examined; earlier, the
  // program might still be scanning.
  ASSERT_TRUE(cli.WaitForOutput("Device password: ")) << cli.Output().toStdString();
  EXPECT_FALSE(cli.EchoOn()) << "echo is off once the prompt shows";
  EXPECT_TRUE(d.device.RequestsWithCode(2).empty()) << "no change is sent before the password is known";
  const QByteArray shown = cli.Output();
  const qsizetype changing = shown.indexOf("Changing " + kMac + ": DHCP");
  // Needed for the comparison below: a missing text gives -1, which would count as standing before
  // the prompt.
  EXPECT_GE(changing, 0) << shown.toStdString();
  EXPECT_LT(changing, shown.indexOf("Device password: ")) << "the values show before the prompt";
  ASSERT_TRUE(cli.Type("typed secret 15\n"));
  ASSERT_TRUE(cli.WaitForEnd());
  EXPECT_EQ(cli.ExitCode(), 0) << cli.Output().toStdString();
  EXPECT_TRUE(cli.EchoOn()) << "echo is back after the prompt";
  const auto request = d.ChangeRequest();
  ASSERT_TRUE(request.has_value());
  // The newline that ended the typing is not part of the password.
  EXPECT_EQ(request->TextAt(76, 20), QByteArray("typed secret 15"));
  EXPECT_FALSE(cli.Output().contains("typed secret")) << cli.Output().toStdString();
  EXPECT_TRUE(cli.Output().contains("Network settings applied.")) << cli.Output().toStdString();
#endif
}

// Ctrl-C at the prompt ends the program as an interrupt would, sends
// nothing, and does not leave the terminal without echo.
TEST_F(SetCommandTest, CtrlCAtThePasswordPromptRestoresEchoAndSendsNothing) {
  TARNWICK_SKIP_WITHOUT_PTY();
#ifndef _WIN32
  ASSERT_FALSE(CliProgram().isEmpty()) << "tarnwick-cli was not built";
  ChangeableDevice d(5);
  ASSERT_TRUE(d.device.IsReady());
  PtyProcess cli(d.Args({QStringLiteral("--dhcp")}));
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(cli.WaitForOutput("Device password: ")) << cli.Output().toStdString();
  // Makes the later check mean something: echo can be restored only if it was off at this point.
  ASSERT_FALSE(cli.EchoOn());
  // The byte 0x03 is what Ctrl-C sends; the terminal turns it into SIGINT. Some letters go first,
  // so the interrupt arrives in the middle of typing.
  ASSERT_TRUE(cli.Type("half\x03"));
  ASSERT_TRUE(cli.WaitForEnd());
  // The process has to end by the signal itself and not by an ordinary exit, so that a calling
  // shell can see that it was interrupted.
  EXPECT_EQ(cli.Signal(), SIGINT) << cli.Output().toStdString();
  EXPECT_TRUE(cli.EchoOn()) << "Ctrl-C left the terminal without echo";
  d.device.Collect();
  EXPECT_TRUE(d.device.RequestsWithCode(2).empty());
  EXPECT_FALSE(cli.Output().contains("half"));
#endif
}

// The program itself: arguments, environment, output streams and exit
// status, the one change that runs as a process of its own.
TEST(SetWithSimulatorTest, RightPasswordChangesTheDeviceAndWrongOneIsRefused) {
  ASSERT_FALSE(CliProgram().isEmpty());
  const quint16 listenPort = FreeUdpPort();
  SimProcess sim({QStringLiteral("--devices"), QStringLiteral("6"), QStringLiteral("--reply-port"),
                  QString::number(listenPort), QStringLiteral("--password"), QStringLiteral("Kiln-7431")});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
  const QStringList endpoints = {QStringLiteral("--broadcast"),   QStringLiteral("127.0.0.1"),
                                 QStringLiteral("--port"),        QString::number(sim.Port()),
                                 QStringLiteral("--listen-port"), QString::number(listenPort)};
  const QStringList change =
      QStringList{QStringLiteral("set"),  QStringLiteral("00:1A:2B:00:00:04"), QStringLiteral("--static"),
                  QStringLiteral("--ip"), QStringLiteral("192.168.1.99"),      QStringLiteral("--scan-timeout"),
                  QStringLiteral("1")} +
      endpoints;

  const CliResult wrong = RunCli(change, Env(QStringLiteral("4321")));
  ASSERT_TRUE(wrong.finished);
  EXPECT_EQ(wrong.exitCode, 4) << wrong.err.toStdString();
  EXPECT_TRUE(wrong.err.split(QLatin1Char('\n')).contains(QStringLiteral("Invalid Password!")))
      << wrong.err.toStdString();

  const CliResult right = RunCli(change, Env(QStringLiteral("Kiln-7431")));
  ASSERT_TRUE(right.finished);
  EXPECT_EQ(right.exitCode, 0) << right.err.toStdString();
  EXPECT_TRUE(right.out.startsWith(QStringLiteral("Network settings applied.\n")));
  EXPECT_TRUE(right.out.contains(QStringLiteral("192.168.1.99"))) << right.out.toStdString();

  const CliResult scan =
      RunInProcess(QStringList{QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.5")} + endpoints);
  EXPECT_TRUE(scan.out.contains(QStringLiteral("00:1A:2B:00:00:04  192.168.1.99"))) << scan.out.toStdString();
  sim.Stop();
  // A word no port number or address of the log can hold by chance.
  EXPECT_FALSE(sim.Stdout().contains(QStringLiteral("Kiln-7431")));
}

// Device i of the simulator is at 192.168.1.(10+i): asking device 0 for
// device 2's address names device 2; --force sends it all the same.
TEST(SetWithSimulatorTest, AnotherDevicesAddressIsRefusedNamingItUnlessForced) {
  const quint16 listenPort = FreeUdpPort();
  SimProcess sim(
      {QStringLiteral("--devices"), QStringLiteral("3"), QStringLiteral("--reply-port"), QString::number(listenPort)});
  ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
  const QStringList change = {
      QStringLiteral("set"),      QStringLiteral("00:1A:2B:00:00:00"), QStringLiteral("--static"),
      QStringLiteral("--ip"),     QStringLiteral("192.168.1.12"),      QStringLiteral("--scan-timeout"),
      QStringLiteral("0.5"),      QStringLiteral("--broadcast"),       QStringLiteral("127.0.0.1"),
      QStringLiteral("--port"),   QString::number(sim.Port()),         QStringLiteral("--listen-port"),
      QString::number(listenPort)};

  const CliResult refused = RunInProcess(change, Env(QStringLiteral("1234")));
  ASSERT_TRUE(refused.finished);
  EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(
      QStringLiteral("The IP address 192.168.1.12 is already announced by the device 00:1A:2B:00:00:02;")))
      << refused.err.toStdString();
  EXPECT_FALSE(sim.Stdout().contains(QStringLiteral("change request"))) << sim.Stdout().toStdString();

  const CliResult forced = RunInProcess(change + QStringList{QStringLiteral("--force")}, Env(QStringLiteral("1234")));
  ASSERT_TRUE(forced.finished);
  EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
  EXPECT_TRUE(forced.out.startsWith(QStringLiteral("Network settings applied.\n"))) << forced.out.toStdString();
  sim.Stop();
  EXPECT_EQ(sim.Stdout().count(QStringLiteral("change request")), 1) << sim.Stdout().toStdString();
}

// From its options to the device's answer set holds the password (in the
// request, in registers while it waits): the process cannot be dumped in
// that time, so no core file holds it; afterwards it can again.
TEST(SetSecretTest, TheProcessIsNotDumpableWhileSetHoldsThePassword) {
#if !defined(__linux__) && !defined(_WIN32)
  GTEST_SKIP() << "only Linux and Windows can keep a process from being dumped";
#else
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  std::optional<bool> dumpableWhileWaiting;
  d.onRequest = [&](const QByteArray& request) {
    if (CodeOf(request) == 2) dumpableWhileWaiting = SecretGuard::ProcessDumpable();
  };
  ASSERT_TRUE(SecretGuard::ProcessDumpable());
  CapturedConsole console;
  console.environment["TARNWICK_PASSWORD"] = kEnvPassword.toStdString();
  const CliResult r = RunInProcess(console, d.Args({QStringLiteral("--dhcp")}), FixedCards({}));
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  ASSERT_TRUE(dumpableWhileWaiting.has_value()) << "no change request";
  EXPECT_FALSE(*dumpableWhileWaiting);
  EXPECT_TRUE(SecretGuard::ProcessDumpable());
#endif
}

// TARNWICK_PASSWORD is read once, at the start, and taken out of the
// program's environment: while set waits for the answer the environment
// the system shows of it holds neither the variable nor the password (or
// the system shows none, the process being not dumpable), and no program
// it started could have inherited it.
TEST(SetSecretTest, ThePasswordVariableLeavesTheEnvironmentAtTheStart) {
#ifndef __linux__
  GTEST_SKIP() << "a process's environment is read from /proc/PID/environ, which is Linux's";
#else
  ChangeableDevice d(4);
  ASSERT_TRUE(d.device.IsReady());
  qint64 pid = 0;
  std::optional<QByteArray> environment;  // empty bytes: it cannot be read
  d.onRequest = [&](const QByteArray& request) {
    if (CodeOf(request) != 2 || pid == 0) return;
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    environment = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const CliResult r =
      RunCli(d.Args({QStringLiteral("--dhcp")}), Env(kEnvPassword), 60000, {}, [&](qint64 started) { pid = started; });
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto request = d.ChangeRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->TextAt(76, 20), kEnvPassword.toLatin1()) << "the password was read";
  ASSERT_TRUE(environment.has_value());
  EXPECT_FALSE(environment->contains("TARNWICK_PASSWORD")) << environment->toStdString();
  EXPECT_FALSE(environment->contains(kEnvPassword.toLatin1())) << environment->toStdString();
#endif
}

}  // namespace
}  // namespace tarnwick::test
