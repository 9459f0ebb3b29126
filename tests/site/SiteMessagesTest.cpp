#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "core/protocol/Message.h"
#include "net/MessageText.h"

namespace tarnwick {
namespace {

// A site file's path is the operator's own: a folder with Hangul in its
// name reads as it is, in English and in Korean.
TEST(SiteMessagesTest, APathReadsAsWrittenInEveryLanguage) {
  const QString folder = QString::fromUtf8("C:/현장/북관");
  const std::string path = (folder + QStringLiteral("/north.tarnwick")).toUtf8().toStdString();
  const Message missing{MessageId::SiteNotFound, {path}};
  EXPECT_EQ(MessageTexts::English(missing), QStringLiteral("There is no site file at ") + folder +
                                                QStringLiteral("/north.tarnwick."));
  const Message readOnly{MessageId::SiteReadOnly, {}, {},
                         {Message{MessageId::SiteFolderReadOnly, {folder.toUtf8().toStdString()}}}};
  EXPECT_EQ(MessageTexts::English(readOnly),
            QStringLiteral("The site file is open read-only: the folder ") + folder +
                QStringLiteral(" cannot be written (the file needs its folder for the journal of a write)."));

  QTranslator korean;
  ASSERT_TRUE(korean.load(QStringLiteral(":/i18n/tarnwick-messages_ko.qm")));
  ASSERT_TRUE(QCoreApplication::installTranslator(&korean));
  EXPECT_EQ(MessageText(missing), folder + QString::fromUtf8("/north.tarnwick에 현장 파일이 없습니다."));
  EXPECT_EQ(MessageText(readOnly), QString::fromUtf8("현장 파일이 읽기 전용으로 열려 있습니다: 폴더 ") + folder +
                                       QString::fromUtf8("에 쓸 수 없습니다(파일에 쓰려면 그 폴더에 저널 파일을 "
                                                         "만들어야 합니다)."));
  QCoreApplication::removeTranslator(&korean);
}

TEST(SiteMessagesTest, TheNewerSchemaNamesBothVersions) {
  const Message newer{MessageId::SiteNewerSchema, {"a.tarnwick", "3", "1"}};
  EXPECT_EQ(MessageTexts::English(newer),
            QStringLiteral("The site file a.tarnwick was written by a newer Tarnwick (schema version 3; this program "
                           "knows up to 1): it is left as it is."));
}

}  // namespace
}  // namespace tarnwick
