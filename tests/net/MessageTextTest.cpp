// The programs' text of each core message: without a translation it is the
// core's English word for word, values kept as they are (Latin-1, a "%2"
// inside a value left alone); counts, nested messages and the lines under
// a socket failure.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "core/protocol/Message.h"
#include "core/protocol/Transport.h"
#include "net/MessageText.h"
#include "net/WireText.h"

namespace tarnwick {
namespace {

constexpr MessageId kLastId = MessageId::ProblemLinesMore;

// How many values the message's English takes (%1 to %5).
std::size_t ValueCount(MessageId id) {
  const std::string probe = EnglishText(Message{id, {"\x01", "\x02", "\x03", "\x04", "\x05"}});
  std::size_t n = 0;
  while (n < 5 && probe.find(static_cast<char>(n + 1)) != std::string::npos) ++n;
  return n;
}

TEST(MessageTextTest, EveryMessageReadsAsTheCoresEnglishWithoutATranslation) {
  // Values as devices send them: a Latin-1 byte, and a "%2" that must not
  // be filled in turn.
  const std::vector<std::string> values{"10.0.0.7%2\xE9", "00:1A:2B:00:00:05", "eth0 10.0.0.5/24", "10.0.0.1",
                                        "20000"};
  for (int i = 0; i <= static_cast<int>(kLastId); ++i) {
    const auto id = static_cast<MessageId>(i);
    if (id == MessageId::ScanDone) continue;  // made of two messages, below
    SCOPED_TRACE(i);
    Message message{id, {values.begin(), values.begin() + static_cast<long>(ValueCount(id))}, 3};
    const std::string english = EnglishText(message);
    ASSERT_FALSE(english.empty() && id != MessageId::Blanks) << "a message without English";
    EXPECT_EQ(MessageText(message), FromWireText(english));
  }
}

// A device's MAC may hold "%2%1": it is shown as it came, not filled in turn.
TEST(MessageTextTest, AValueIsPutInOnceAndNeverReadAgain) {
  const Message message{MessageId::IpAnnouncedByDevice, {"10.0.0.9", "%2%1"}};
  const char* english =
      "The IP address 10.0.0.9 is already announced by the device %2%1; two devices on one address cannot both be "
      "reached.";
  EXPECT_EQ(EnglishText(message), english);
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnglishText(c.message), c.english);
    EXPECT_EQ(MessageText(c.message), QString::fromLatin1(c.english));
  }
}

TEST(MessageTextTest, NestedMessagesAndTheLinesUnderASocketFailure) {
  const Message inColumn{MessageId::InColumn, {"ipType"}, {}, {Message{MessageId::NotAnAddressingMode, {"maybe"}}}};
  const char* columnText =
      "column ipType: 'maybe' is not an addressing mode (DHCP or STATIC, or empty to keep the device's own)";
  EXPECT_EQ(EnglishText(inColumn), columnText);
  EXPECT_EQ(MessageText(inColumn), QString::fromLatin1(columnText));

  const Message notSent{MessageId::NotSent, {}, {}, {Message{MessageId::PasswordFieldTooLong, {"19"}}}};
  EXPECT_EQ(MessageText(notSent), QStringLiteral("not sent: password is longer than 19 characters"));

  const Message skipped{MessageId::Skipped, {}, {}, {Message{MessageId::NotFound}, Message{MessageId::DhcpStays}}};
  EXPECT_EQ(EnglishText(skipped),
            "skipped: not found: no device with this MAC address answered the scan; the device stays on DHCP, which "
            "gives it its address, mask and gateway: leave ip, mask and gateway empty, or write STATIC in ipType");
  EXPECT_EQ(MessageText(skipped), FromWireText(EnglishText(skipped)));

  const Message failure = SocketErrorMessage(MessageId::SendFailure, 101, Message{MessageId::NoUsableCard});
  EXPECT_EQ(MessageText(failure),
            QStringLiteral("Can't send a packet! Check a connection or network environment. : 101\n"
                           "No network card is connected: connect a cable or choose another card."));
  EXPECT_EQ(MessageText(failure), FromWireText(EnglishText(failure)));
}

}  // namespace
}  // namespace tarnwick
