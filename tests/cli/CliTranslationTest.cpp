// tarnwick-cli in Korean: the translation installed the way the program
// does at start, its help and usage errors in Korean, what scripts read
// unchanged; English again without it and for a locale without one.
#include <gtest/gtest.h>

#include <QLocale>

#include "cli/CliTranslations.h"
#include "cli/DeviceScanner.h"
#include "cli/InProcessCli.h"
#include "cli/ScanCommand.h"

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
  EXPECT_EQ(unknown.err, QStringLiteral("tarnwick-cli: 알 수 없는 명령 'frobnicate' (scan, set, listen, interfaces 또는 apply)\n"
                                        "'tarnwick-cli --help'을(를) 실행해 보십시오.\n"));

  const CliResult noMode = RunInProcess({QStringLiteral("set"), QStringLiteral("00:1A:2B:00:00:01")});
  EXPECT_EQ(noMode.exitCode, 2);
  EXPECT_TRUE(noMode.err.contains(QStringLiteral("set: --dhcp와 --static 중 하나만 고르십시오\n")))
      << noMode.err.toStdString();

  const CliResult badPort = RunInProcess({QStringLiteral("scan"), QStringLiteral("--port"), QStringLiteral("0")});
  EXPECT_EQ(badPort.exitCode, 2);
  EXPECT_TRUE(badPort.err.contains(QStringLiteral("--port: '0'은(는) 포트 번호가 아닙니다")))
      << badPort.err.toStdString();

  const CliResult badFormat =
      RunInProcess({QStringLiteral("scan"), QStringLiteral("--format"), QStringLiteral("xml")});
  EXPECT_EQ(badFormat.exitCode, 2);
  EXPECT_TRUE(badFormat.err.contains(QStringLiteral("scan: --format: 'xml'은(는) table, json, csv 중 하나가 아닙니다\n")))
      << badFormat.err.toStdString();
  EXPECT_TRUE(RunInProcess({QStringLiteral("listen"), QStringLiteral("--help")})
                  .out.startsWith(QStringLiteral("사용법: tarnwick-cli listen")));

  EXPECT_EQ(cli::DroppedText(3), QStringLiteral("목록이 가득 차서 응답 3개를 더 무시했습니다\n"));
  EXPECT_TRUE(RunInProcess({QStringLiteral("interfaces"), QStringLiteral("--help")})
                  .out.startsWith(QStringLiteral("사용법: tarnwick-cli interfaces")));
  EXPECT_EQ(cli::ScanSummary(12, 2), QStringLiteral("네트워크 카드 2개로 장치 12개를 찾았습니다\n"));

  // The version line is read by scripts and stays as it is.
  EXPECT_EQ(RunInProcess({QStringLiteral("--version")}).out, QStringLiteral("tarnwick-cli 2.0.0.1\n"));
}

TEST(CliTranslationTest, WithoutTheTranslationTheCliSpeaksEnglish) {
  {
    cli::CliTranslations translations;
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  }
  const CliResult help = RunInProcess({QStringLiteral("--help")});
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tarnwick-cli COMMAND [options]\n"))) << help.out.toStdString();
  const CliResult unknown = RunInProcess({QStringLiteral("frobnicate")});
  EXPECT_EQ(unknown.err, QStringLiteral("tarnwick-cli: unknown command 'frobnicate' (scan, set, listen, interfaces or apply)\n"
                                        "Try 'tarnwick-cli --help'.\n"));

  EXPECT_EQ(cli::DroppedText(1), QStringLiteral("1 further answer ignored: list full\n"));
  EXPECT_EQ(cli::DroppedText(3), QStringLiteral("3 further answers ignored: list full\n"));

  cli::CliTranslations french;
  EXPECT_FALSE(french.Load(QLocale(QStringLiteral("fr_FR"))));
  EXPECT_TRUE(RunInProcess({QStringLiteral("--help")}).out.startsWith(QStringLiteral("Usage: tarnwick-cli")));
}

}  // namespace
}  // namespace tarnwick::test
