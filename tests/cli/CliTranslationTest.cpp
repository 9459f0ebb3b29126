// tarnwick-cli in Korean: the translation installed the way the program
// does at start, its help and usage errors in Korean, what scripts read
// unchanged; English again without it and for a locale without one.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <vector>

#include "cli/CliHarness.h"
#include "cli/CliTranslations.h"
#include "cli/DeviceFormat.h"
#include "cli/DeviceScanner.h"
#include "cli/InProcessCli.h"
#include "cli/ScanCommand.h"
#include "cli/SiteFormat.h"
#include "core/protocol/PacketCodec.h"

namespace tarnwick::test {
namespace {

TEST(CliTranslationTest, KoreanLocaleGivesKoreanHelpAndUsageErrors) {
  cli::CliTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));

  const CliResult help = RunInProcess({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("사용법: tarnwick-cli 명령 [옵션]\n"))) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("  tarnwick-cli scan --format json\n"))) << help.out.toStdString();

  const CliResult setHelp = RunInProcess({QStringLiteral("set"), QStringLiteral("--help")});
  EXPECT_EQ(setHelp.exitCode, 0);
  EXPECT_TRUE(setHelp.out.startsWith(QStringLiteral("사용법: tarnwick-cli set MAC"))) << setHelp.out.toStdString();
  EXPECT_TRUE(setHelp.out.contains(QStringLiteral("모든 명령의 옵션:\n"))) << setHelp.out.toStdString();
  // Option names and the variable stay as they are typed.
  for (const char* word : {"--dhcp", "--static", "--password-file", "TARNWICK_PASSWORD", "--listen-port"}) {
    EXPECT_TRUE(setHelp.out.contains(QLatin1String(word))) << word;
  }

  const CliResult unknown = RunInProcess({QStringLiteral("frobnicate")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(
      unknown.err,
      QStringLiteral("tarnwick-cli: 알 수 없는 명령 'frobnicate' (scan, set, apply, watch, listen, interfaces 또는 site)\n"
                     "'tarnwick-cli --help'을(를) 실행해 보십시오.\n"));

  const CliResult noMode = RunInProcess({QStringLiteral("set"), QStringLiteral("00:1A:2B:00:00:01")});
  EXPECT_EQ(noMode.exitCode, 2);
  EXPECT_TRUE(noMode.err.contains(QStringLiteral("set: --dhcp와 --static 중 하나만 고르십시오\n")))
      << noMode.err.toStdString();

  const CliResult badPort = RunInProcess({QStringLiteral("scan"), QStringLiteral("--port"), QStringLiteral("0")});
  EXPECT_EQ(badPort.exitCode, 2);
  EXPECT_TRUE(badPort.err.contains(QStringLiteral("--port: '0'은(는) 포트 번호가 아닙니다")))
      << badPort.err.toStdString();

  const CliResult badFormat = RunInProcess({QStringLiteral("scan"), QStringLiteral("--format"), QStringLiteral("xml")});
  EXPECT_EQ(badFormat.exitCode, 2);
  EXPECT_TRUE(
      badFormat.err.contains(QStringLiteral("scan: --format: 'xml'은(는) table, json, csv 중 하나가 아닙니다\n")))
      << badFormat.err.toStdString();
  EXPECT_TRUE(RunInProcess({QStringLiteral("listen"), QStringLiteral("--help")})
                  .out.startsWith(QStringLiteral("사용법: tarnwick-cli listen")));
  const CliResult applyHelp = RunInProcess({QStringLiteral("apply"), QStringLiteral("--help")});
  EXPECT_TRUE(applyHelp.out.startsWith(QStringLiteral("사용법: tarnwick-cli apply"))) << applyHelp.out.toStdString();
  // Each option's own help is translated with it.
  EXPECT_TRUE(applyHelp.out.contains(QStringLiteral("  --dry-run              검사하고 보여 주기만 함")))
      << applyHelp.out.toStdString();

  EXPECT_EQ(cli::DroppedText(3), QStringLiteral("목록이 가득 차서 응답 3개를 더 무시했습니다\n"));
  EXPECT_TRUE(RunInProcess({QStringLiteral("interfaces"), QStringLiteral("--help")})
                  .out.startsWith(QStringLiteral("사용법: tarnwick-cli interfaces")));
  EXPECT_EQ(cli::ScanSummary(12, 2), QStringLiteral("네트워크 카드 2개로 장치 12개를 찾았습니다\n"));

  // The version line is read by scripts and stays as it is.
  EXPECT_EQ(RunInProcess({QStringLiteral("--version")}).out,
            QStringLiteral("tarnwick-cli " TARNWICK_PROJECT_VERSION "\n"));
}

// The core's sentences reach the terminal in Korean too; the values in
// them (addresses, a device's MAC) stay exactly as they came.
struct CoreTextCase {
  const char* name;
  QStringList command;   // before the device's endpoints; PLAN is the plan file
  QByteArray plan;       // written to PLAN when not empty
  bool bHoldListenPort;  // another program has the CLI's listen port
  QStringList expected;  // lines of stdout or stderr; PLAN is the plan file
  friend void PrintTo(const CoreTextCase& c, std::ostream* os) { *os << c.name; }
};

class CliCoreTextTest : public ::testing::TestWithParam<CoreTextCase> {};

TEST_P(CliCoreTextTest, CoreSentencesAreKoreanAndValuesStayAsTheyCame) {
  const CoreTextCase& c = GetParam();
  cli::CliTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  // The device under change at 192.168.5.20, a neighbour at 192.168.5.21
  // whose MAC holds a "%1", one MAC in two spellings, a DHCP device.
  const auto record = [](const char* mac, const char* ip, std::uint8_t ipType) {
    return RawPacket()
        .Code(11)
        .Mac(mac)
        .IpType(ipType)
        .Ip(ip)
        .Mask("255.255.255.0")
        .Gateway("192.168.5.1")
        .ServerIp("192.168.5.250")
        .ServerPort(20000)
        .Model(4)
        .Suffix(2)
        .Bytes();
  };
  FakeDevice device(
      AnswerScans({record("00:1A:%1:0A:0B:0D", "192.168.5.21", 1), record("00:1A:2B:0A:0B:0C", "192.168.5.20", 1),
                   record("00:1A:2B:00:00:05", "192.168.5.30", 1), record("00:1a:2b:00:00:05", "192.168.5.31", 1),
                   record("00:1A:2B:00:00:07", "192.168.5.40", 0)}));
  ASSERT_TRUE(device.IsReady());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString plan = dir.filePath(QStringLiteral("plan.csv"));
  if (!c.plan.isEmpty()) {
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.plan);
  }
  QUdpSocket holder;
  if (c.bHoldListenPort) {
    ASSERT_TRUE(
        holder.bind(QHostAddress(QHostAddress::AnyIPv4), device.ReplyPort(), QAbstractSocket::DontShareAddress));
  }
  QProcessEnvironment env;
  env.insert(QStringLiteral("TARNWICK_PASSWORD"), QStringLiteral("pw"));
  QStringList args = c.command;
  args.replaceInStrings(QStringLiteral("PLAN"), plan);
  const CliResult r = RunInProcess(args + device.Endpoints(), env);
  ASSERT_TRUE(r.finished);
  const QStringList lines = r.All().split(QLatin1Char('\n'));
  for (QString line : c.expected) {
    line.replace(QStringLiteral("PLAN"), plan).replace(QStringLiteral("PORT"), QString::number(device.ReplyPort()));
    // The port's holder is this test program.
    line.replace(QStringLiteral("PROGRAM"), QFileInfo(QCoreApplication::applicationFilePath()).fileName())
        .replace(QStringLiteral("PID"), QString::number(QCoreApplication::applicationPid()));
    const QRegularExpression whole(
        QLatin1Char('^') +
        QRegularExpression::escape(line).replace(QStringLiteral("CODE"), QStringLiteral("[1-9][0-9]*")) +
        QLatin1Char('$'));
    EXPECT_TRUE(lines.indexOf(whole) >= 0) << line.toStdString() << "\nin:\n" << r.All().toStdString();
  }
  EXPECT_FALSE(r.All().contains(QStringLiteral("The IP address")));
}

const QStringList kSet = {QStringLiteral("set"),      QStringLiteral("00:1A:2B:0A:0B:0C"),
                          QStringLiteral("--static"), QStringLiteral("--scan-timeout"),
                          QStringLiteral("0.5"),      QStringLiteral("--ip")};
const QStringList kDryRun = {QStringLiteral("apply"), QStringLiteral("PLAN"), QStringLiteral("--dry-run"),
                             QStringLiteral("--scan-timeout"), QStringLiteral("0.5")};
const QByteArray kPlanHeader = "mac,ipType,ip,mask,gateway,serverIp,serverPort\n";

INSTANTIATE_TEST_SUITE_P(
    Korean, CliCoreTextTest,
    ::testing::Values(
        CoreTextCase{
            "set refused: network address",
            kSet + QStringList{QStringLiteral("192.168.5.0")},
            {},
            false,
            {QStringLiteral("tarnwick-cli: set: IP 주소 192.168.5.0은(는) 서브넷 192.168.5.0/24의 네트워크 주소이며, "
                            "장치에 연결할 수 있는 주소가 아닙니다.")}},
        CoreTextCase{
            "set refused: a device's MAC with %1 stays as it came",
            kSet + QStringList{QStringLiteral("192.168.5.21")},
            {},
            false,
            {QStringLiteral("tarnwick-cli: set: IP 주소 192.168.5.21은(는) 이미 장치 00:1A:%1:0A:0B:0D이(가) 알리고 "
                            "있습니다. 한 주소의 두 장치에 모두 연결할 수는 없습니다.")}},
        CoreTextCase{
            "set refused: gateway and mask",
            kSet + QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("--mask"), QStringLiteral("255.0.255.0"),
                               QStringLiteral("--gateway"), QStringLiteral("10.9.0.1")},
            {},
            false,
            {QStringLiteral("tarnwick-cli: set: 서브넷 마스크 255.0.255.0이(가) 연속되지 않습니다: 1인 비트가 모두 0인 "
                            "비트보다 앞에 와야 합니다.")}},
        CoreTextCase{"busy listen port: the failure and its cause",
                     {QStringLiteral("scan"), QStringLiteral("--timeout"), QStringLiteral("0.5")},
                     {},
                     true,
                     {QStringLiteral("tarnwick-cli: bind() 실패! : CODE (UDP 포트 PORT을(를) 다른 프로그램이 사용하고 "
                                     "있습니다: PROGRAM (프로세스 PID))")}},
        CoreTextCase{"faults of the plan's file",
                     kDryRun,
                     kPlanHeader + "00:1A:2B:00:00:01,STATIC,10.0.0.300,,,,\n00:1A:2B:00:00:02,,,,\nzz,DHCP,,,,,\n",
                     false,
                     {QStringLiteral(
                          "tarnwick-cli: apply: PLAN 2번째 줄: 열 ip: '10.0.0.300'은(는) IPv4 주소가 아닙니다 (점으로 "
                          "나눈 0~255의 숫자 네 개, 앞에 0을 붙이지 않음)"),
                      QStringLiteral("tarnwick-cli: apply: PLAN 3번째 줄: 머리글은 7칸인데 5칸입니다"),
                      QStringLiteral(
                          "tarnwick-cli: apply: PLAN 4번째 줄: 열 mac: 'zz'은(는) MAC 주소가 아닙니다 (콜론이나 대시로 "
                          "나눈 16진수 두 자리 여섯 쌍, 예: 00:1A:2B:00:00:05)")}},
        CoreTextCase{
            "problems of the plan's rows",
            kDryRun,
            kPlanHeader + "00:1A:2B:00:00:09,DHCP,,,,,\n00:1A:2B:00:00:05,DHCP,,,,,\n"
                          "00:1A:2B:00:00:07,,10.0.0.8,,,,\n",
            false,
            {QStringLiteral("      문제: 찾지 못함: 이 MAC 주소의 장치가 검색에 응답하지 않았습니다"),
             QStringLiteral("      문제: 이 MAC 주소에 여러 표기로 장치가 응답합니다 ('00:1A:2B:00:00:05', "
                            "'00:1a:2b:00:00:05'): 어느 것을 뜻하는지 알 수 없습니다"),
             QStringLiteral("      문제: 장치가 DHCP를 계속 쓰며, DHCP가 주소, 마스크, 게이트웨이를 줍니다: ip, mask, "
                            "gateway를 비워 두거나 ipType에 STATIC을 쓰십시오")}}));

cli::FoundDevice Decoded(const QByteArray& record) {
  const DecodeResult decoded = DecodePacket(
      {reinterpret_cast<const std::uint8_t*>(record.constData()), static_cast<std::size_t>(record.size())});
  EXPECT_TRUE(decoded.ok());
  return cli::FoundDevice{decoded.packet, QStringLiteral("127.0.0.1")};
}

// The terminal column where each cell of a line begins (cells are two
// blanks or more apart; a Hangul syllable takes two columns).
std::vector<qsizetype> Starts(const QString& line) {
  std::vector<qsizetype> starts;
  qsizetype column = 0;
  int blanks = 2;
  for (const QChar c : line) {
    if (c != QLatin1Char(' ') && blanks >= 2) starts.push_back(column);
    blanks = c == QLatin1Char(' ') ? blanks + 1 : 0;
    column += cli::DisplayWidth(QString(c));
  }
  return starts;
}

// The table's titles are Korean and its columns line up on a terminal with
// them; the CSV header and the JSON keys are what scripts read, unchanged.
TEST(CliTranslationTest, TheTableHasKoreanTitlesInLineAndTheRecordsKeepTheirKeys) {
  cli::CliTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  const std::vector<cli::FoundDevice> devices = {
      Decoded(RawPacket().Code(11).Mac("00:1A:2B:00:00:01").Ip("192.168.1.10").Model(1).Suffix(1).Bytes()),
      Decoded(RawPacket()
                  .Code(11)
                  .Mac("00:1A:2B:00:00:02")
                  .IpType(1)
                  .Ip("10.0.0.7")
                  .ServerIp("10.0.0.6")
                  .Model(7)
                  .Suffix(3)
                  .Bytes())};
  const QStringList lines = cli::FormatDevices(devices, cli::ScanFormat::Table, {}).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("번호  MAC Address        IP 주소       IP 방식  장치 모델")))
      << lines[0].toStdString();
  // Every cell of the second row begins where its title begins.
  const std::vector<qsizetype> titles = Starts(lines[0]);
  const std::vector<qsizetype> cells = Starts(lines[2]);
  for (const qsizetype cell : cells) {
    EXPECT_NE(std::find(titles.begin(), titles.end(), cell), titles.end()) << cell << " in " << lines[2].toStdString();
  }
  EXPECT_EQ(cli::DisplayWidth(QStringLiteral("MAC 주소")), 8);
  EXPECT_EQ(cli::DisplayWidth(QStringLiteral("e\u0301")), 1) << "a combining mark takes no column";

  EXPECT_TRUE(cli::FormatDevices(devices, cli::ScanFormat::Csv, {}).startsWith(QStringLiteral("mac,ip,ipType,")));
  EXPECT_TRUE(cli::FormatDevices(devices, cli::ScanFormat::Json, {}).contains(QStringLiteral("\"mac\": ")));
  // Counts in Korean have one form.
  EXPECT_EQ(cli::ScanSummary(1, 2), QStringLiteral("네트워크 카드 2개로 장치 1개를 찾았습니다\n"));
  EXPECT_EQ(cli::ScanSummary(3, 0), QStringLiteral("장치 3개를 찾았습니다\n"));
}

// The site's tables speak Korean down to their words (confirmed yes or
// no, the names of a change's values); JSON and CSV keep the file words.
TEST(CliTranslationTest, SiteTablesSpeakKoreanAndTheirRecordsKeepTheirWords) {
  SiteSettings before{0, "192.168.1.11", "255.255.255.0", "192.168.1.1", "192.168.1.250", 20000};
  SiteSettings after = before;
  after.ipType = 1;
  after.ip = "10.20.1.11";
  after.serverPort = 20100;
  SitePanel confirmed;
  confirmed.mac = QStringLiteral("00:1A:2B:00:00:01");
  confirmed.settings = after;
  confirmed.confirmed = true;
  SitePanel refused = confirmed;
  refused.mac = QStringLiteral("00:1A:2B:00:00:02");
  refused.confirmed = false;
  const std::vector<SitePanel> panels = {confirmed, refused};
  const auto confirmedColumn = [&] {
    const QStringList lines = cli::FormatSitePanels(panels, cli::ScanFormat::Table).split(QLatin1Char('\n'));
    QStringList words;
    for (qsizetype row = 1; row < lines.size() && !lines[row].isEmpty(); ++row) {
      words << lines[row].simplified().split(QLatin1Char(' ')).last();
    }
    return words;
  };
  {
    cli::CliTranslations translations;
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
    EXPECT_EQ(cli::SettingsChangeText(before, after),
              QStringLiteral("방식 dhcp -> static, IP 192.168.1.11 -> 10.20.1.11, 포트 20000 -> 20100"));
    EXPECT_EQ(cli::SettingsChangeText(std::nullopt, before),
              QStringLiteral("-> 방식 dhcp, IP 192.168.1.11, 마스크 255.255.255.0, 게이트웨이 192.168.1.1, "
                             "서버 192.168.1.250, 포트 20000"));
    EXPECT_EQ(confirmedColumn(), (QStringList{QStringLiteral("예"), QStringLiteral("아니요")}));
    EXPECT_TRUE(cli::FormatSitePanels(panels, cli::ScanFormat::Json).contains(QStringLiteral("\"confirmed\": true")));
    EXPECT_TRUE(cli::FormatSitePanels(panels, cli::ScanFormat::Csv).contains(QStringLiteral(",false")));
  }
  EXPECT_EQ(cli::SettingsChangeText(before, after),
            QStringLiteral("mode dhcp -> static, ip 192.168.1.11 -> 10.20.1.11, port 20000 -> 20100"));
  EXPECT_EQ(confirmedColumn(), (QStringList{QStringLiteral("yes"), QStringLiteral("no")}));
}

TEST(CliTranslationTest, WithoutTheTranslationTheCliSpeaksEnglish) {
  {
    cli::CliTranslations translations;
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  }
  const CliResult help = RunInProcess({QStringLiteral("--help")});
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tarnwick-cli COMMAND [options]\n"))) << help.out.toStdString();
  const CliResult unknown = RunInProcess({QStringLiteral("frobnicate")});
  EXPECT_EQ(unknown.err,
            QStringLiteral(
                "tarnwick-cli: unknown command 'frobnicate' (scan, set, apply, watch, listen, interfaces or site)\n"
                "Try 'tarnwick-cli --help'.\n"));

  EXPECT_EQ(cli::DroppedText(1), QStringLiteral("1 further answer ignored: list full\n"));
  EXPECT_EQ(cli::ScanSummary(1, 0), QStringLiteral("1 device found\n"));
  EXPECT_EQ(cli::ScanSummary(2, 1), QStringLiteral("2 devices found on 1 network card\n"));
  EXPECT_EQ(cli::ScanSummary(1, 3), QStringLiteral("1 device found on 3 network cards\n"));
  EXPECT_EQ(cli::DroppedText(3), QStringLiteral("3 further answers ignored: list full\n"));

  cli::CliTranslations french;
  EXPECT_FALSE(french.Load(QLocale(QStringLiteral("fr_FR"))));
  EXPECT_TRUE(RunInProcess({QStringLiteral("--help")}).out.startsWith(QStringLiteral("Usage: tarnwick-cli")));
}

}  // namespace
}  // namespace tarnwick::test
