// The programs' text of each core message: every id has a text; without a
// translation it is the source's English (plural forms from the English
// catalogue), values kept as they are (Latin-1, a "%2" inside a value left
// alone); counts, nested messages and the lines under a socket failure.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <string>
#include <vector>

#include "core/protocol/Message.h"
#include "core/protocol/Transport.h"
#include "core/scan/ScanController.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {
namespace {

constexpr MessageId kLastId = MessageId::TextTooLong;

// How many values the message's text takes (%1 to %5).
std::size_t ValueCount(MessageId id) {
  const std::string source = MessageTexts::Source(id);
  std::size_t n = 0;
  while (n < 5 && source.find("%" + std::to_string(n + 1)) != std::string::npos) ++n;
  return n;
}

// A new id without a text fails the build (the switch of MessageTexts::Source
// names every id); an empty one fails here.
TEST(MessageTextTest, EveryMessageHasAnEnglishTextAndShowsItWithoutATranslation) {
  // Values as devices send them: a Latin-1 byte, and a "%2" that must not
  // be filled in turn.
  const std::vector<std::string> values{"10.0.0.7%2\xE9", "00:1A:2B:00:00:05", "eth0 10.0.0.5/24", "10.0.0.1", "20000"};
  for (int i = 0; i <= static_cast<int>(kLastId); ++i) {
    const auto id = static_cast<MessageId>(i);
    SCOPED_TRACE(i);
    if (id == MessageId::Blanks) continue;  // made of its count
    ASSERT_STRNE(MessageTexts::Source(id), "") << "a message without a text";
    for (const long long count : {1LL, 3LL}) {
      const Message message{id, {values.begin(), values.begin() + static_cast<long>(ValueCount(id))}, count};
      const QString english = MessageTexts::English(message);
      EXPECT_FALSE(english.contains(QLatin1String("%n")) || english.contains(QLatin1String("(s)")))
          << english.toStdString();
      EXPECT_EQ(MessageText(message), english);
    }
  }
}

// A device's MAC may hold "%2%1": it is shown as it came, not filled in turn.
TEST(MessageTextTest, AValueIsPutInOnceAndNeverReadAgain) {
  const Message message{MessageId::IpAnnouncedByDevice, {"10.0.0.9", "%2%1"}};
  const char* english =
      "The IP address 10.0.0.9 is already announced by the device %2%1; two devices on one address cannot both be "
      "reached.";
  EXPECT_EQ(MessageTexts::English(message), QString::fromLatin1(english));
  EXPECT_EQ(MessageText(message), QString::fromLatin1(english));
}

TEST(MessageTextTest, CountsReadAsTheEnglishHasAlwaysShownThem) {
  struct Case {
    Message message;
    const char* english;
  };
  const Case cases[] = {
      {{MessageId::ScanItems, {}, 1}, "Scan 1 Item"},
      {{MessageId::ScanItems, {}, 3}, "Scan 3 Items"},
      {{MessageId::ListFull, {}, 1}, "1 further answers ignored: list full"},
      {{MessageId::ListFull, {}, 40}, "40 further answers ignored: list full"},
      {{MessageId::Blanks, {}, 4}, "    "},
      {{MessageId::ScanDone, {}, {}, {Message{MessageId::Devices, {}, 1}}}, "Scan done: 1 device"},
      {{MessageId::ScanDone, {}, {}, {Message{MessageId::Devices, {}, 7}}}, "Scan done: 7 devices"},
      {{MessageId::ScanDone, {}, {}, {Message{MessageId::Devices, {}, 7}, Message{MessageId::NetworkCards, {}, 1}}},
       "Scan done: 7 devices on 1 network card"},
      {{MessageId::ScanDone, {}, {}, {Message{MessageId::Devices, {}, 1}, Message{MessageId::NetworkCards, {}, 2}}},
       "Scan done: 1 device on 2 network cards"},
      // A count the text does not show: it picks the words around a list.
      {{MessageId::IpAnnouncedByDevice, {"10.0.0.9", "00:1A:2B:00:00:05"}, 1},
       "The IP address 10.0.0.9 is already announced by the device 00:1A:2B:00:00:05; two devices on one address "
       "cannot both be reached."},
      {{MessageId::IpAnnouncedByDevice, {"10.0.0.9", "00:1A:2B:00:00:05, 00:1A:2B:00:00:06"}, 2},
       "The IP address 10.0.0.9 is already announced by the devices 00:1A:2B:00:00:05, 00:1A:2B:00:00:06; two "
       "devices on one address cannot both be reached."},
      {{MessageId::IpPlannedForLine, {"10.0.0.9", "4"}, 1},
       "the IP address 10.0.0.9 is planned for line 4 as well; two devices on one address cannot both be reached"},
      {{MessageId::IpPlannedForLine, {"10.0.0.9", "3, 4"}, 2},
       "the IP address 10.0.0.9 is planned for lines 3, 4 as well; two devices on one address cannot both be reached"},
      {{MessageId::ProblemOnLine, {"4"}, 1}, "Problems on line 4."},
      {{MessageId::ProblemOnLine, {"4, 17, 33"}, 3}, "Problems on lines 4, 17, 33."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageTexts::English(c.message), QString::fromLatin1(c.english));
    EXPECT_EQ(MessageText(c.message), QString::fromLatin1(c.english));
  }
}

TEST(MessageTextTest, NestedMessagesAndTheLinesUnderASocketFailure) {
  const Message inColumn{MessageId::InColumn, {"ipType"}, {}, {Message{MessageId::NotAnAddressingMode, {"maybe"}}}};
  const char* columnText =
      "column ipType: 'maybe' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)";
  EXPECT_EQ(MessageTexts::English(inColumn), QString::fromLatin1(columnText));
  EXPECT_EQ(MessageText(inColumn), QString::fromLatin1(columnText));

  const Message notSent{MessageId::NotSent, {}, {}, {Message{MessageId::PasswordFieldTooLong, {"19"}}}};
  EXPECT_EQ(MessageText(notSent), QStringLiteral("not sent: password is longer than 19 characters"));

  const Message skipped{MessageId::Skipped, {}, {}, {Message{MessageId::NotFound}, Message{MessageId::DhcpStays}}};
  EXPECT_EQ(MessageText(skipped),
            QStringLiteral("skipped: not found: no device with this MAC address answered the scan; the device stays on "
                           "DHCP, which gives it its address, mask and gateway: leave ip, mask and gateway empty, or "
                           "write STATIC in ipType"));

  const Message failure = SocketErrorMessage(MessageId::SendFailure, 101, Message{MessageId::NoUsableCard});
  EXPECT_EQ(MessageText(failure),
            QStringLiteral("Can't send a packet! Check a connection or network environment. : 101\n"
                           "No network card is connected: connect a cable or choose another card."));
  EXPECT_EQ(MessageTexts::English(failure), MessageText(failure));
}

// The CSV report and the debug channel stay English whatever the operator
// reads: English never asks the installed translators.
TEST(MessageTextTest, EnglishWhileAnotherLanguageIsInstalled) {
  QTranslator korean;
  ASSERT_TRUE(korean.load(QStringLiteral(":/i18n/tarnwick-messages_ko.qm")));
  ASSERT_TRUE(QCoreApplication::installTranslator(&korean));
  const Message done = ScanDoneMessage(1, 2);
  const Message refused{MessageId::InvalidPassword};
  EXPECT_EQ(MessageTexts::English(done), QStringLiteral("Scan done: 1 device on 2 network cards"));
  EXPECT_EQ(MessageTexts::English(refused), QStringLiteral("Invalid Password!"));
  EXPECT_NE(MessageText(done), MessageTexts::English(done)) << "the operator's text is the translation";
  EXPECT_NE(MessageText(refused), MessageTexts::English(refused));
  QCoreApplication::removeTranslator(&korean);
  EXPECT_EQ(MessageText(done), MessageTexts::English(done));
}

}  // namespace
}  // namespace tarnwick
