// The operator's language: the Korean translation installed the way the
// program does at start, the main window built on the fake transport, its
// buttons, column titles and the core's status texts in Korean; English
// again once the translators are removed, and for a locale without a
// translation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "gui/app/CTarnwickDlg.h"
#include "gui/app/Translations.h"
#include "gui/LoopbackWindow.h"

namespace tarnwick {
namespace {

QString ButtonText(const CTarnwickDlg& dlg, const char* name) {
  const auto* button = dlg.findChild<QPushButton*>(QString::fromLatin1(name));
  return button != nullptr ? button->text() : QStringLiteral("<no button %1>").arg(QString::fromLatin1(name));
}

QString ColumnTitle(const CTarnwickDlg& dlg, int column) {
  const auto* view = dlg.findChild<QTableView*>(QStringLiteral("deviceList"));
  return view != nullptr ? view->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString Status(const CTarnwickDlg& dlg) { return dlg.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); }

std::unique_ptr<CTarnwickDlg> Window() {
  test::FakeTransport* fake = nullptr;
  return test::FakeWindow(fake);
}

TEST(TranslationTest, KoreanLocaleShowsTheWindowInKoreanAndRemovingItBringsEnglishBack) {
  {
    AppTranslations translations;
    ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
    const auto dlg = Window();
    EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("검색"));
    EXPECT_EQ(ButtonText(*dlg, "setNetworkButton"), QStringLiteral("네트워크 설정"));
    EXPECT_EQ(ButtonText(*dlg, "exitButton"), QStringLiteral("종료"));
    EXPECT_EQ(ColumnTitle(*dlg, 1), QStringLiteral("MAC 주소"));
    EXPECT_EQ(ColumnTitle(*dlg, 4), QStringLiteral("장치 모델"));
    // The core's status text, its four leading blanks kept.
    EXPECT_EQ(Status(*dlg), QStringLiteral("    검색 시작..."));
    // Qt's own texts (standard buttons) come from qtbase_ko.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("취소"));
  }
  const auto dlg = Window();
  EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("Scan"));
  EXPECT_EQ(ButtonText(*dlg, "setNetworkButton"), QStringLiteral("Set Network"));
  EXPECT_EQ(ButtonText(*dlg, "exitButton"), QStringLiteral("Exit"));
  EXPECT_EQ(ColumnTitle(*dlg, 1), QStringLiteral("MAC Address"));
  EXPECT_EQ(Status(*dlg), QStringLiteral("    Scan Start..."));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(TranslationTest, UnloadRemovesTheTranslators) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  translations.Unload();
  const auto dlg = Window();
  EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("Scan"));
}

TEST(TranslationTest, LocaleWithoutATranslationStaysEnglish) {
  AppTranslations translations;
  EXPECT_FALSE(translations.Load(QLocale(QStringLiteral("fr_FR"))));
  const auto dlg = Window();
  EXPECT_EQ(ButtonText(*dlg, "scanButton"), QStringLiteral("Scan"));
  EXPECT_EQ(ButtonText(*dlg, "setNetworkButton"), QStringLiteral("Set Network"));
  EXPECT_EQ(ButtonText(*dlg, "exitButton"), QStringLiteral("Exit"));
  EXPECT_EQ(ColumnTitle(*dlg, 0), QStringLiteral("No"));
  // Qt's texts stay English too: no French box buttons under English texts.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(TranslationTest, CoreTextsAreLookedUpKeepingBlanksNumbersAndCodes) {
  AppTranslations translations;
  ASSERT_TRUE(translations.Load(QLocale(QStringLiteral("ko_KR"))));
  EXPECT_EQ(TranslateCoreText("Invalid Password!"), QStringLiteral("비밀번호가 틀렸습니다!"));
  EXPECT_EQ(TranslateCoreText("    Scan 12 Items"), QStringLiteral("    12개 항목 검색됨"));
  EXPECT_EQ(TranslateCoreText("    3 further answers ignored: list full"),
            QStringLiteral("    목록이 가득 차서 응답 3개를 무시했습니다"));
  EXPECT_EQ(TranslateCoreText("bind() Failure! : 98"), QStringLiteral("bind() 실패! : 98"));
  EXPECT_EQ(TranslateCoreText(std::string(16, ' ')), QString(16, QLatin1Char(' ')));
  // A text without a translation (a device's name off the wire) is shown as it came.
  EXPECT_EQ(TranslateCoreText("Not opened: 127.0.0.1\xe9"), QStringLiteral("Not opened: 127.0.0.1\u00e9"));
}

TEST(TranslationTest, CoreTextsStayEnglishWithoutATranslation) {
  EXPECT_EQ(TranslateCoreText("    Scan 1 Item"), QStringLiteral("    Scan 1 Item"));
  EXPECT_EQ(TranslateCoreText("    Scan 12 Items"), QStringLiteral("    Scan 12 Items"));
  EXPECT_EQ(TranslateCoreText("    3 further answers ignored: list full"),
            QStringLiteral("    3 further answers ignored: list full"));
  EXPECT_EQ(TranslateCoreText("bind() Failure! : 98"), QStringLiteral("bind() Failure! : 98"));
}

}  // namespace
}  // namespace tarnwick
