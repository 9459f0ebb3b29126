// Writes the datagram fuzzer's seed corpus: one file per case, in the input
// format of tests/core/DatagramFuzzBody.h. Usage: tarnwick_fuzz_corpus DIR

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/DatagramFuzzBody.h"
#include "core/protocol/Message.h"
#include "core/protocol/PacketCodec.h"
#include "support/PacketBuilder.h"

using namespace tarnwick;
using namespace tarnwick::fuzz;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Wire(const DevicePacket& p) {
  const EncodeResult e = EncodePacket(p);
  if (!e.ok()) {
    // The core has no words: the message by its id.
    std::fprintf(stderr, "cannot encode a seed: message %d\n", e.error ? static_cast<int>(e.error->id) : -1);
    std::exit(1);
  }
  return Bytes(e.bytes.begin(), e.bytes.end());
}

DevicePacket Reply(std::uint8_t code) { return test::PacketBuilder::Blank(code); }

DevicePacket Announcement(const char* mac, const char* ip, std::uint16_t model, std::uint16_t suffix) {
  return test::PacketBuilder::Blank(REPLY_DEVICE)
      .Mac(mac)
      .Ip(ip)
      .Mask("255.255.255.0")
      .Gateway("192.168.0.1")
      .ServerIp("192.168.0.10")
      .ServerPort(20000)
      .HttpPort(80)
      .Model(model)
      .Suffix(suffix);
}

class Program {
 public:
  Program& Batch(const std::vector<Bytes>& datagrams) {
    m_bytes.push_back(kOpDatagrams);
    m_bytes.push_back(static_cast<std::uint8_t>(datagrams.size() - 1));
    for (const Bytes& d : datagrams) {
      m_bytes.push_back(d.size() == wire::kPacketSize ? 0x80 : static_cast<std::uint8_t>(d.size()));
      m_bytes.insert(m_bytes.end(), d.begin(), d.end());
    }
    return *this;
  }
  Program& One(const Bytes& datagram) { return Batch({datagram}); }
  Program& Op(std::uint8_t op, std::vector<std::uint8_t> args = {}) {
    m_bytes.push_back(op);
    m_bytes.insert(m_bytes.end(), args.begin(), args.end());
    return *this;
  }
  Program& Text(const std::string& text) {
    m_bytes.push_back(static_cast<std::uint8_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
  }
  // Selects the first row with a click and sends a change request for it.
  Program& ChangeRequest() {
    Op(kOpSelect, {1, 1});
    return SetNetwork();
  }
  // A static-address change request for the selected row; its password
  // is unprintable so the fuzzer's debug-channel rule watches it.
  Program& SetNetwork() {
    Op(kOpSetNetwork, {2});
    return Text("192.168.0.50").Text("255.255.255.0").Text("192.168.0.1").Text("192.168.0.10").Text("\x01\x02\x03\x04");
  }
  const Bytes& bytes() const { return m_bytes; }

 private:
  Bytes m_bytes;
};

void Write(const std::string& dir, const std::string& name, const Program& program) {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(program.bytes().data()),
            static_cast<std::streamsize>(program.bytes().size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const Bytes device = Wire(Announcement("00:11:22:33:44:55", "192.168.0.20", 4, 2));

  Write(dir, "scan-request", Program().One(Wire(BuildScanRequest())));
  Write(dir, "answer-11", Program().One(device));
  for (int code : {22, 33, 44, 55, 66, 12, 0}) {
    // Each answer once as the reply to a change request, once unasked.
    Write(dir, "answer-" + std::to_string(code),
          Program().One(device).ChangeRequest().One(Wire(Reply(static_cast<std::uint8_t>(code)))));
    Write(dir, "answer-" + std::to_string(code) + "-unasked",
          Program().One(Wire(Reply(static_cast<std::uint8_t>(code)))));
  }

  // Texts that fill their fields with no NUL: an 18-byte MAC, a 16-byte address.
  Bytes unterminated = device;
  std::memset(unterminated.data() + wire::kMacOffset, 'A', wire::kMacWidth);
  std::memset(unterminated.data() + wire::kIpAddressOffset, '9', wire::kAddressWidth);
  std::memset(unterminated.data() + wire::kPasswordOffset, 'p', wire::kPasswordWidth);
  Write(dir, "unterminated-field", Program().One(unterminated).ChangeRequest());

  Bytes shorter(device.begin(), device.end() - 1);
  Bytes longer = device;
  longer.push_back(0);
  Write(dir, "wrong-length", Program().Batch({shorter, longer, Bytes{}, device}));

  // A session: announcements (a repeated MAC, MACs differing in case), sort
  // clicks, a selection that holds the table, ticks, change requests whose
  // answers meet an open box, boxes closed, a double-click with and without
  // a browser, a Scan whose send fails while rows arrive under its box, a
  // socket error, a failed socket set-up and the Scan that opens it again.
  Program session;
  session.Batch({Wire(Announcement("00:11:22:33:44:55", "192.168.0.20", 1, 3)),
                 Wire(Announcement("aa:bb:cc:dd:ee:ff", "192.168.0.3", 7, 3)),
                 Wire(Announcement("AA:BB:CC:DD:EE:FF", "10.0.0.5", 0, 5)),
                 Wire(Announcement("00:11:22:33:44:55", "192.168.0.21", 8, 0))});
  session.Op(kOpColumnClick, {3}).Op(kOpColumnClick, {3}).Op(kOpColumnClick, {2});
  session.Op(kOpAdvance, {110});
  session.ChangeRequest();
  // 33 opens its box; the announcement waits for the selection to go.
  session.Batch({Wire(Reply(33)), Wire(Announcement("01:02:03:04:05:06", "192.168.0.9", 5, 1))});
  // 55 answers the second request beside the open box; 66 comes too late.
  session.SetNetwork().Batch({Wire(Reply(55)), Wire(Reply(66))});
  session.Op(kOpCloseBox).Op(kOpCloseBox);
  session.Op(kOpSelect, {0, 0}).Op(kOpDoubleClick, {1});
  session.Op(kOpBehaviour, {kNoBrowser}).Op(kOpDoubleClick, {2});
  session.One(Wire(Reply(12))).One(device).Op(kOpScan);
  session.Op(kOpBehaviour, {kSendsFail}).Op(kOpAdvance, {120}).One(device);
  session.Op(kOpScan).One(device).Op(kOpScan).Op(kOpCloseBox);
  session.Op(kOpBehaviour, {0}).Op(kOpSocket, {1}).Op(kOpSocket, {0});
  session.Op(kOpAdvance, {255}).Op(kOpAdvance, {255});
  session.Op(kOpBehaviour, {kOpenFails}).Op(kOpSocket, {0}).One(device).Op(kOpScan);
  session.Op(kOpBehaviour, {0}).Op(kOpScan).One(device);
  session.Op(kOpCloseBox).Op(kOpCloseBox).Op(kOpCloseBox).Op(kOpCloseBox);
  Write(dir, "sequence", session);

  // Details: the dialog opens once, a second answer waits, the closed
  // device stays quiet until Scan, another device's details may open.
  DevicePacket detailsPacket = Announcement("00:11:22:33:44:55", "192.168.0.20", 4, 2);
  detailsPacket.command = REPLY_DEVICE_INFO;
  DevicePacket otherDetails = detailsPacket;
  otherDetails.macAddress.assign("01:02:03:04:05:06");
  const Bytes details = Wire(detailsPacket);
  Program dialog;
  dialog.One(device).One(details).One(details).Op(kOpCloseDeviceInfo, {1});
  dialog.One(details).Op(kOpAdvance, {200}).One(details).Op(kOpCloseDeviceInfo, {0});
  dialog.Op(kOpScan).One(details).Batch({Wire(otherDetails), details}).Op(kOpCloseDeviceInfo, {0});
  dialog.One(Wire(otherDetails)).Op(kOpCloseDeviceInfo, {1});
  Write(dir, "details-dialog", dialog);
  return 0;
}
