// The operator's language: the Korean translation installed the way the
// program does at start, the main window built on the fake transport, its
// buttons, column titles and the core's status texts in Korean; English
// again once the translators are removed, and for a locale without a
// translation.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "core/change/Change.h"
#include "core/plan/PlanCheck.h"
#include "core/protocol/NetworkCard.h"
#include "core/protocol/Transport.h"
#include "core/scan/DeviceTable.h"
#include "core/scan/ScanController.h"
#include "gui/LoopbackWindow.h"
#include "gui/app/CTarnwickApp.h"
#include "gui/app/CTarnwickDlg.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/InstancePlatform.h"
#include "gui/app/Translations.h"
#include "gui/config/ConfigTexts.h"
#include "gui/listview/DeviceFilterModel.h"
#include "gui/plan/AssignTexts.h"
#include "gui/plan/PlanTexts.h"
#include "gui/site/SiteTexts.h"
#include "net/MessageText.h"
#include "support/AccessKeys.h"
#include "support/ProcessText.h"

namespace tarnwick {
namespace {

// A button's caption as it is shown (its access key underlined).
QString ButtonText(const CTarnwickDlg& dlg, const char* name) {
  // findChild searches the window's whole tree of children by object name and type, and gives null
  // when nothing matches.
  const auto* button = dlg.findChild<QPushButton*>(QString::fromLatin1(name));
  // A missing button yields a text that names it, so the comparison fails with a readable message
  // instead of ending the test run on a null pointer.
  return button != nullptr ? test::WithoutAccessKey(button->text())
                           : QStringLiteral("<no button %1>").arg(QString::fromLatin1(name));
}

// Asks the model behind the view, not the painted header, so the window need not be shown. Without
// a view the title is empty, which fails against the expected titles.
QString ColumnTitle(const CTarnwickDlg& dlg, int column) {
  const auto* view = dlg.findChild<QTableView*>(QStringLiteral("deviceList"));
  return view != nullptr ? view->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString Status(const CTarnwickDlg& dlg) { return dlg.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }

// For tests that only read texts: the pointer to the fake transport is dropped. Call it after
// loading or unloading translators, because the tests expect a window's captions to follow what is
// installed when it is built.
std::unique_ptr<CTarnwickDlg> Window() {
  test::FakeTransport* fake = nullptr;
  return test::FakeWindow(fake);
}

TEST(TranslationTest, KoreanLocaleShowsTheWindowInKoreanAndRemovingItBringsEnglishBack) {
  {
    // The inner block bounds the translators' life. Locals go in reverse order, so the window is
    // destroyed first and then the translations, whose destructor is expected to remove what Load
    // installed; the checks after the block depend on that.
    AppTranslations translations;
    // ASSERT rather than EXPECT: if the translation does not load, every Korean comparison below
    // would fail for the same reason.
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
    const auto dlg = Window();
    // Korean captions name their access key after the word.
    EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("검색(S)"));
    EXPECT_EQ(ButtonText(*dlg, "setNetworkButton"), QStringLiteral("네트워크 설정(N)"));
    EXPECT_EQ(ButtonText(*dlg, "exitButton"), QStringLiteral("종료(X)"));
    // Columns are given by position here; 1 is the MAC address and 4 the device model.
    EXPECT_EQ(ColumnTitle(*dlg, 1), QStringLiteral("MAC 주소"));
    EXPECT_EQ(ColumnTitle(*dlg, 4), QStringLiteral("장치 모델"));
    // The core's status text, its four leading blanks kept.
    EXPECT_EQ(Status(*dlg), QStringLiteral("    검색 시작..."));
    // Qt's own texts (standard buttons) come from qtbase_ko.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("취소"));
  }
  // A second window rather than the first one retranslated: this shows that nothing of the Korean
  // state outlives the block.
  const auto dlg = Window();
  EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("Scan"));
  EXPECT_EQ(ButtonText(*dlg, "setNetworkButton"), QStringLiteral("Set Network"));
  EXPECT_EQ(ButtonText(*dlg, "exitButton"), QStringLiteral("Exit"));
  EXPECT_EQ(ColumnTitle(*dlg, 1), QStringLiteral("MAC Address"));
  EXPECT_EQ(Status(*dlg), QStringLiteral("    Scan Start..."));
  // With no translator installed, translate() returns its source text, so the same lookup that
  // gave Korean above now gives the English word.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The installer's tools speak Korean too: the filter, the count it shows,
// the further columns and the row's menu.
TEST(TranslationTest, KoreanLocaleShowsTheFilterColumnsAndMenuInKorean) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  test::FakeTransport* fake = nullptr;
  const auto dlg = test::FakeWindow(fake);
  EXPECT_EQ(dlg->Filter().placeholderText(), QStringLiteral("MAC, IP, 모델 또는 서버로 거르기 (Ctrl+F)"));
  EXPECT_EQ(ColumnTitle(*dlg, kColumnSubnetMask), QStringLiteral("서브넷 마스크"));
  EXPECT_EQ(ColumnTitle(*dlg, kColumnInterface), QStringLiteral("인터페이스"));
  const auto* save = dlg->findChild<QAction*>(QStringLiteral("saveListAction"));
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), QStringLiteral("목록 저장(&L)\u2026"));
  EXPECT_EQ(texts::ShownOfTotal(12, 240), QStringLiteral("240개 중 12개 표시"));
  EXPECT_EQ(texts::ScanStateText(ScanState{ScanState::Phase::Running, 2, 3, 37, 0}),
            QStringLiteral("검색 중 (요청 2/3)\u2026 장치 37개"));
  ScanState portTaken{ScanState::Phase::Idle, 0, 3, 0, 0};
  portTaken.cause = Message{MessageId::PortHeldBy, {"9001", "tarnwick-cli", "4242"}};
  EXPECT_EQ(texts::ScanStateText(portTaken),
            QStringLiteral(
                "검색하지 않음: UDP 포트 9001을(를) 다른 프로그램이 사용하고 있습니다: tarnwick-cli (프로세스 4242)"));
}

TEST(TranslationTest, UnloadRemovesTheTranslators) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  // Removes the translators while their owner is still alive, the other way besides destruction
  // that these tests cover. The window is built only afterwards, so its captions must be English.
  translations.Unload();
  const auto dlg = Window();
  EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("Scan"));
}

TEST(TranslationTest, LocaleWithoutATranslationStaysEnglish) {
  AppTranslations translations;
  // The false result is itself under test, hence EXPECT: the checks below hold for a failed Load,
  // which must leave the application without any translator of its own.
  EXPECT_FALSE(translations.Load(QLocale(QStringLiteral("fr_FR"))));
  const auto dlg = Window();
  EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("Scan"));
  EXPECT_EQ(ButtonText(*dlg, "setNetworkButton"), QStringLiteral("Set Network"));
  EXPECT_EQ(ButtonText(*dlg, "exitButton"), QStringLiteral("Exit"));
  EXPECT_EQ(ColumnTitle(*dlg, 0), QStringLiteral("No"));
  // Qt's texts stay English too: no French box buttons under English texts.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Messages are made of an id, a list of text arguments and a count. The lookup may translate the
// sentence but has to carry the arguments, counts and error codes through unchanged.
TEST(TranslationTest, MessagesAreLookedUpKeepingNumbersAndCodes) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  EXPECT_EQ(MessageText(MessageId::InvalidPassword), QStringLiteral("비밀번호가 틀렸습니다!"));
  // Counts take Korean's one plural form.
  EXPECT_EQ(MessageText({MessageId::ScanItems, {}, 12}), QStringLiteral("12개 항목 검색됨"));
  // A count of 1 reads like 12 here, while the English texts tell Item from Items.
  EXPECT_EQ(MessageText({MessageId::ScanItems, {}, 1}), QStringLiteral("1개 항목 검색됨"));
  EXPECT_EQ(MessageText({MessageId::ListFull, {}, 3}), QStringLiteral("목록이 가득 차서 응답 3개를 무시했습니다"));
  // The error code follows the translated sentence after a colon, as in English.
  EXPECT_EQ(MessageText(SocketErrorMessage(MessageId::BindFailure, 98)), QStringLiteral("bind() 실패! : 98"));
  // A message made only of blanks must keep its exact length: 16 in, 16 spaces out, neither
  // trimmed nor replaced.
  EXPECT_EQ(MessageText(Blanks(16)), QString(16, QLatin1Char(' ')));
  // A value off the wire is shown as it came, as Latin-1.
  EXPECT_EQ(MessageText({MessageId::NoBrowser, {"http://10.0.0.7:80\xe9"}}),
            QStringLiteral("http://10.0.0.7:80\u00e9을(를) 열 수 없습니다: 웹 브라우저를 시작할 수 없습니다."));
}

// Korean particles change with the final sound of the word before them. An inserted address can
// end either way, so the sentences carry both forms, as in 은(는), 을(를) and 이(가); keep the pairs
// when editing a translation.
TEST(TranslationTest, ComposedMessagesKeepTheirAddresses) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  EXPECT_EQ(MessageText({MessageId::NotOpenedOwnAddress, {"127.0.0.1"}}),
            QStringLiteral("열지 않음: 127.0.0.1은(는) 장치가 아니라 이 컴퓨터의 주소입니다."));
  EXPECT_EQ(MessageText({MessageId::NotOpenedUnreachable, {"0.1.2.3"}}),
            QStringLiteral("열지 않음: 0.1.2.3은(는) 장치에 연결할 수 있는 주소가 아닙니다."));
  EXPECT_EQ(MessageText({MessageId::NotOpenedMulticast, {"224.0.0.1"}}),
            QStringLiteral("열지 않음: 224.0.0.1은(는) 장치의 주소가 아니라 멀티캐스트 주소입니다."));
  EXPECT_EQ(MessageText({MessageId::NotOpenedBroadcast, {"255.255.255.255"}}),
            QStringLiteral("열지 않음: 255.255.255.255은(는) 장치의 주소가 아니라 브로드캐스트 주소입니다."));
  EXPECT_EQ(MessageText({MessageId::NoBrowser, {"http://10.0.0.7:8080"}}),
            QStringLiteral("http://10.0.0.7:8080을(를) 열 수 없습니다: 웹 브라우저를 시작할 수 없습니다."));
  // The arguments are the MAC and then the two addresses that announce it. The sentence must keep
  // all three, in that order.
  EXPECT_EQ(MessageText(ConflictMessage("00:11:22:33:44:01", "192.168.1.10", "192.168.1.66")),
            QStringLiteral("MAC 주소 00:11:22:33:44:01을(를) 두 호스트 192.168.1.10와(과) 192.168.1.66이(가) 알리고 "
                           "있습니다. 그중 하나는 이 장치가 아니며, 그 값은 다른 호스트의 것일 수 있습니다."));
}

// Messages of network cards, boxes with lines of their own and the Set
// Network checks: each sentence translated whole, its addresses, MACs,
// cards and codes kept as they are.
TEST(TranslationTest, CardMessagesBoxLinesAndChecksKeepTheirValues) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  const NetworkCard twb{"twb", 0x0A4D0201u, 24, 5};
  const NetworkCard eth0{"eth0", 0x0A000005u, 24, 2};
  const struct {
    Message message;
    QString korean;
  } cases[] = {
      {ScanDoneMessage(240, 2), QStringLiteral("검색 완료: 네트워크 카드 2개에서 장치 240개")},
      {ScanDoneMessage(1, 0), QStringLiteral("검색 완료: 장치 1개")},
      {OutsideNetworksMessage("192.168.0.100", std::vector<NetworkCard>{eth0}),
       QStringLiteral(
           "192.168.0.100은(는) 이 컴퓨터의 네트워크(eth0 10.0.0.5/24) 밖에 있습니다: 네트워크 설정으로 주소를 "
           "바꾸기 전에는 웹 페이지가 열리지 않습니다")},
      {SocketErrorMessage(MessageId::SendFailure, 101, CardSendFailureMessage(twb)),
       QStringLiteral("패킷을 보낼 수 없습니다! 연결이나 네트워크 환경을 확인하십시오. : 101\n"
                      "요청을 네트워크 카드 twb 10.77.2.1/24(으)로 보낼 수 없었습니다.")},
      {SocketErrorMessage(MessageId::BindFailure, 98, Message{MessageId::PortInUse, {"9001"}}),
       QStringLiteral("bind() 실패! : 98\nUDP 포트 9001을(를) 다른 프로그램이 사용하고 있습니다")},
      {SocketErrorMessage(MessageId::BindFailure, 98, Message{MessageId::PortHeldBy, {"9001", "tarnwick", "77"}}),
       QStringLiteral(
           "bind() 실패! : 98\nUDP 포트 9001을(를) 다른 프로그램이 사용하고 있습니다: tarnwick (프로세스 77)")},
      {{MessageId::GatewayOutsideSubnet, {"10.0.0.1", "192.168.1.0/24", "192.168.1.50"}},
       QStringLiteral("게이트웨이 10.0.0.1이(가) IP 주소 192.168.1.50의 서브넷 192.168.1.0/24 밖에 있습니다.")},
      {{MessageId::IpAnnouncedByDevice, {"192.168.1.15", "00:1A:2B:00:00:05"}},
       QStringLiteral(
           "IP 주소 192.168.1.15은(는) 이미 장치 00:1A:2B:00:00:05이(가) 알리고 있습니다. 한 주소의 두 장치에 모두 "
           "연결할 수는 없습니다.")},
      // A MAC of a device's own making with a placeholder in it stays as it came.
      {{MessageId::IpAnnouncedByDevice, {"10.0.0.9", "%2%1"}},
       QStringLiteral(
           "IP 주소 10.0.0.9은(는) 이미 장치 %2%1이(가) 알리고 있습니다. 한 주소의 두 장치에 모두 연결할 수는 "
           "없습니다.")},
      // A change request that does not leave: the card the device answered on is gone.
      {CardGoneMessage("twb"),
       QStringLiteral(
           "장치가 응답한 네트워크 카드(twb)가 없어졌거나 지금 요청을 내보내는 카드 가운데 없습니다. 요청에는 "
           "비밀번호가 평문으로 들어 있어 그 카드로만 나갑니다: 아무것도 보내지 않았습니다. 다시 검색하십시오.")},
      {CardGoneMessage(""),
       QStringLiteral(
           "장치가 어느 네트워크 카드로 응답했는지 알 수 없습니다. 요청에는 비밀번호가 평문으로 들어 있어 그 "
           "카드로만 나갑니다: 아무것도 보내지 않았습니다. 다시 검색하십시오.")},
      {OutsideCardsMessage("10.77.1.60", std::vector<NetworkCard>{twb}),
       QStringLiteral(
           "IP 주소 10.77.1.60은(는) 장치가 응답한 카드의 네트워크(twb 10.77.2.1/24) 밖에 있습니다: 요청은 그 "
           "카드로만 나가며, 이 컴퓨터는 그 주소의 장치에 연결할 수 없습니다.")},
      // A plan's fault in its column: both parts translated.
      {{MessageId::InColumn, {"ip"}, {}, {Message{MessageId::NotAnIpv4Address, {"10.0.0.256"}}}},
       QStringLiteral(
           "열 ip: '10.0.0.256'은(는) IPv4 주소가 아닙니다 (점으로 나눈 0~255의 숫자 네 개, 앞에 0을 붙이지 않음)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnglishMessageText(c.message));
    EXPECT_EQ(MessageText(c.message), c.korean);
  }
}

TEST(TranslationTest, StartProblemsAreInTheOperatorsLanguage) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // The user id is part of the folder name, so the blocking file must be named with the same id
  // that is passed to ResolveInstancePaths.
  const unsigned uid = platform::CurrentUserId();
  // Where the lock folder would be, a file.
  QFile blocker(QDir(temp.path()).filePath(QStringLiteral("tarnwick-%1").arg(uid)));
  // Opening for writing creates the file, and it stays after close(). With the name taken by a
  // file, no folder of that name can be made.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Resolved before any translator exists, so this error is the English one. Moving it below Load
  // would break the two checks that follow.
  const QString english = CTarnwickApp::ResolveInstancePaths(QString(), temp.path(), uid).error;
  EXPECT_TRUE(english.startsWith(QStringLiteral("Tarnwick does not start: "))) << qPrintable(english);
  EXPECT_TRUE(english.endsWith(QStringLiteral(" and start Tarnwick again."))) << qPrintable(english);
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  // The same call again with the same obstacle: the error is a finished string, so only a new call
  // can give the Korean one.
  const QString korean = CTarnwickApp::ResolveInstancePaths(QString(), temp.path(), uid).error;
  EXPECT_TRUE(korean.startsWith(QStringLiteral("Tarnwick을 시작하지 않습니다: "))) << qPrintable(korean);
  // The path is data and must appear untranslated, written with the platform's own separators.
  EXPECT_TRUE(korean.contains(QDir::toNativeSeparators(blocker.fileName()))) << qPrintable(korean);
  EXPECT_TRUE(korean.endsWith(QStringLiteral("Tarnwick을 다시 시작하십시오."))) << qPrintable(korean);
}

// The program's help and its command-line errors come before the window,
// in the operator's language too.
TEST(TranslationTest, HelpAndCommandLineErrorsFollowTheLocale) {
  const auto run = [](const QString& lang, const QStringList& args) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LC_ALL"), lang);
    env.insert(QStringLiteral("LANG"), lang);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TARNWICK_BIN), args);
    EXPECT_TRUE(program.waitForFinished(30000));
    return std::make_pair(program.exitCode(),
                          QString::fromUtf8(::tarnwick::test::ProcessBytes(program.readAllStandardOutput()) +
                                            ::tarnwick::test::ProcessBytes(program.readAllStandardError())));
  };
  const QString help = QStringLiteral("--help");
  const auto [koHelpCode, koHelp] = run(QStringLiteral("ko_KR.UTF-8"), {help});
  EXPECT_EQ(koHelpCode, 0);
  EXPECT_TRUE(koHelp.contains(QStringLiteral("로컬 네트워크의 출입 통제 패널을 찾고 주소 설정을 바꿉니다.")))
      << qPrintable(koHelp);
  const auto [koErrorCode, koError] =
      run(QStringLiteral("ko_KR.UTF-8"), {QStringLiteral("--port"), QStringLiteral("0")});
  EXPECT_EQ(koErrorCode, 2);
  // The words of tarnwick-cli for the same value.
  EXPECT_TRUE(koError.contains(QStringLiteral("--port: '0'은(는) 포트 번호가 아닙니다 (1에서 65535 사이의 정수)\n")))
      << qPrintable(koError);
  EXPECT_TRUE(koError.endsWith(QStringLiteral("\n(tarnwick --help 참조)\n"))) << qPrintable(koError);
  const auto [enErrorCode, enError] = run(QStringLiteral("C"), {QStringLiteral("--port"), QStringLiteral("0")});
  EXPECT_EQ(enErrorCode, 2);
  EXPECT_TRUE(enError.endsWith(QStringLiteral("\n(see tarnwick --help)\n"))) << qPrintable(enError);
  const auto [enHelpCode, enHelp] = run(QStringLiteral("C"), {help});
  EXPECT_EQ(enHelpCode, 0);
  EXPECT_TRUE(enHelp.contains(
      QStringLiteral("Finds the access-control panels on the local network and sets their addressing.")))
      << qPrintable(enHelp);
}

// The addressing mode reads the same in the list, the IP Setting dialog and
// the plan dialog's IP Type column: Korean under Korean, the described
// English otherwise, there word for word the core's report text.
TEST(TranslationTest, ModesAndPlanValuesFollowTheLocale) {
  DevicePacket dhcp;
  dhcp.command = REPLY_DEVICE;
  dhcp.macAddress.assign("00:1A:2B:00:00:01");
  dhcp.ipAddress.assign("10.0.0.1");
  DevicePacket fixed = dhcp;
  fixed.macAddress.assign("00:1A:2B:00:00:02");
  fixed.ipAddress.assign("10.0.0.2");
  fixed.ipType = 1;
  const auto modes = [&] {
    test::FakeTransport* fake = nullptr;
    const auto dlg = test::FakeWindow(fake);
    fake->Deliver({dhcp, fixed});
    const DeviceFilterModel& model = dlg->Model();
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, kColumnIpType).data().toString();
    texts.sort();
    return texts;
  };
  {
    AppTranslations translations;
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
    EXPECT_EQ(modes(), (QStringList{QStringLiteral("DHCP"), QStringLiteral("고정")}));
    // The dialog's radio button, its access key aside.
    EXPECT_TRUE(ConfigTexts::Static().startsWith(QStringLiteral("고정"))) << ConfigTexts::Static().toStdString();
    EXPECT_EQ(PlanTexts::Mode(1), QStringLiteral("고정"));
    EXPECT_EQ(PlanTexts::Mode(0), QStringLiteral("DHCP"));
    EXPECT_EQ(PlanTexts::ColumnMode(), QStringLiteral("IP 방식"));
  }
  EXPECT_EQ(modes(), (QStringList{QStringLiteral("DHCP"), QStringLiteral("Static")}));
  for (const DevicePacket& device : {dhcp, fixed}) {
    // The report's settings text starts with the mode.
    const QString settings = MessageText(SettingsMessage(device));
    EXPECT_TRUE(settings.startsWith(PlanTexts::Mode(device.ipType) + QLatin1Char(','))) << settings.toStdString();
  }
}

// The Site menu's reason for staying and a panel's history caption, which
// names the panel by door and MAC.
TEST(TranslationTest, SiteTextsFollowTheLocale) {
  const QString mac = QStringLiteral("00:1A:2B:00:00:EC");
  {
    AppTranslations translations;
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
    EXPECT_EQ(SiteTexts::HistoryCaption(QStringLiteral("336"), mac), QStringLiteral("336 (00:1A:2B:00:00:EC) 기록"));
    EXPECT_EQ(SiteTexts::HistoryCaption(mac), QStringLiteral("00:1A:2B:00:00:EC 기록"));
    EXPECT_TRUE(SiteTexts::BusyWithChange().startsWith(QStringLiteral("네트워크 변경이 진행 중")))
        << SiteTexts::BusyWithChange().toStdString();
  }
  EXPECT_EQ(SiteTexts::HistoryCaption(QStringLiteral("336"), mac),
            QStringLiteral("History of 336 (00:1A:2B:00:00:EC)"));
}

// No AppTranslations is made here. Translators are installed for the whole application, so this
// also relies on the earlier tests having removed theirs.
TEST(TranslationTest, MessagesStayEnglishWithoutATranslation) {
  // The count picks the form: 1 gives Item and 12 gives Items, even with no translation loaded.
  EXPECT_EQ(MessageText({MessageId::ScanItems, {}, 1}), QStringLiteral("Scan 1 Item"));
  EXPECT_EQ(MessageText({MessageId::ScanItems, {}, 12}), QStringLiteral("Scan 12 Items"));
  EXPECT_EQ(MessageText({MessageId::ListFull, {}, 3}), QStringLiteral("3 further answers ignored: list full"));
  EXPECT_EQ(MessageText(SocketErrorMessage(MessageId::BindFailure, 98)), QStringLiteral("bind() Failure! : 98"));
  EXPECT_EQ(MessageText({MessageId::NotOpenedOwnAddress, {"127.0.0.1"}}),
            QStringLiteral("Not opened: 127.0.0.1 is an address of this computer, not of a device."));
  EXPECT_EQ(MessageText({MessageId::NoBrowser, {"http://10.0.0.7:8080"}}),
            QStringLiteral("Cannot open http://10.0.0.7:8080: no web browser could be started."));
  // Here devices come before cards, the reverse of the Korean sentence for the same 240 and 2.
  EXPECT_EQ(MessageText(ScanDoneMessage(240, 2)), QStringLiteral("Scan done: 240 devices on 2 network cards"));
}

// The window's counts are Qt's %n: English singular and plural from the
// English plural catalogue, Korean in its one form.
TEST(TranslationTest, CountsReadInEachLanguagesOwnForms) {
  const struct {
    std::function<QString(int)> text;
    int n;
    const char* english;
    const char* korean;
  } cases[] = {
      {PlanTexts::OutsideNetworks, 1, "Send to addresses outside this computer's networks (1 row)",
       "이 컴퓨터의 네트워크 밖 주소로 보내기 (1개 행)"},
      {PlanTexts::OutsideNetworks, 4, "Send to addresses outside this computer's networks (4 rows)",
       "이 컴퓨터의 네트워크 밖 주소로 보내기 (4개 행)"},
      {PlanTexts::EmptyPassword, 1, "Send an empty password to 1 device?", "장치 1대에 빈 비밀번호를 보내시겠습니까?"},
      {AssignTexts::AssignedSource, 2, "Assign Addresses (2 devices)", "주소 할당 (장치 2대)"},
      {[](int n) { return PlanTexts::Done(1, n); }, 1, "Done: 1 of 1 rows have their planned values.",
       "완료: 1개 행 중 1개가 계획한 값을 갖습니다."},
      {[](int n) { return texts::ListSaved(QStringLiteral("/tmp/a.csv"), n); }, 1, "1 device saved to /tmp/a.csv",
       "장치 1개를 /tmp/a.csv에 저장했습니다"},
      {[](int n) { return texts::ListSaved(QStringLiteral("/tmp/a.csv"), n); }, 7, "7 devices saved to /tmp/a.csv",
       "장치 7개를 /tmp/a.csv에 저장했습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(c.text(c.n), QString::fromUtf8(c.english));
  }
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(c.text(c.n), QString::fromUtf8(c.korean));
  }
}

}  // namespace
}  // namespace tarnwick
