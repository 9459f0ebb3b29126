#pragma once
// Shared pieces of the network tests: a sink that records what the
// transport reports, and packet helpers on the project's own codec.

#include <QByteArray>
#include <QCoreApplication>
#include <QTest>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/protocol/PacketCodec.h"
#include "core/protocol/Transport.h"
#include "net/MessageText.h"
#include "support/PacketBuilder.h"

namespace tarnwick::test {

class RecordingSink : public ITransportSink {
 public:
  // Each failure and its cause in English, as a box shows them.
  void OnSocketError(MessageId failure, int code, const std::optional<Message>& detail = std::nullopt) override {
    errors.push_back(EnglishMessageText(SocketErrorMessage(failure, code)));
    details.push_back(detail ? EnglishMessageText(*detail) : std::string());
    codes.push_back(code);
  }
  void OnPackets(std::span<const ReceivedPacket> batch) override {
    ++batches;
    packets.insert(packets.end(), batch.begin(), batch.end());
  }

  // Runs the event loop until `count` packets have arrived (or the timeout).
  bool WaitForPackets(std::size_t count, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return packets.size() >= count; }, timeoutMs);
  }

  std::vector<std::string> errors;
  std::vector<std::string> details;
  std::vector<int> codes;
  std::vector<ReceivedPacket> packets;
  int batches = 0;
};

inline QByteArray ToByteArray(const PacketBytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

inline QByteArray Encoded(const DevicePacket& packet) {
  const EncodeResult encoded = EncodePacket(packet);
  return encoded.ok() ? ToByteArray(encoded.bytes) : QByteArray();
}

inline DecodeResult Decoded(const QByteArray& bytes) {
  return DecodePacket(
      {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

// A device announcement whose MAC is made from `index`.
inline DevicePacket Announcement(int index) {
  const std::string mac = "02:00:00:00:" + std::to_string(index / 100) + ":" + std::to_string(index % 100);
  return PacketBuilder::Stamped(REPLY_DEVICE).Mac(mac).Ip("127.0.0.1").Suffix(static_cast<std::uint16_t>(index));
}

}  // namespace tarnwick::test
