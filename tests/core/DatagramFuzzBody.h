#pragma once

// The datagram fuzzer's body as a plain function, shared by the libFuzzer
// target and by the corpus replay test of the core suite.
//
// An input is a small program of steps. Each step starts with an operation
// byte (taken modulo kOpCount):
//   kOpDatagrams (0..3)  one batch: a count byte (1 + b % 4 datagrams), then
//                        per datagram a length byte L: L & 0x80 means 120
//                        bytes, else L bytes (0..127); then that many bytes
//   kOpAdvance           a byte b: the clock moves b * 50 ms, due ticks fire
//   kOpSelect            a byte picking a row (or none), a byte: click too?
//   kOpColumnClick       a byte picking a column (-1..6)
//   kOpDoubleClick       a byte picking a row (or none)
//   kOpScan              the Scan button
//   kOpSetNetwork        a byte of flags (2: static), then five texts
//                        (length byte + bytes): IP address, subnet mask,
//                        gateway, server IP, password
//   kOpBehaviour         a byte of flags for the fakes (see Behaviour)
//   kOpSocket            a byte: socket error, or close and open the sockets
//   kOpCloseBox          the operator closes the oldest open message box
//   kOpCloseDeviceInfo   a byte: the Device Information dialog closes with
//                        OK (odd) or Escape (even), if it is open
// Missing bytes read as 0, so every input is a valid program. Boxes and the
// dialog stay open across steps until a close step; nothing runs inside them.

#include <cstddef>
#include <cstdint>

namespace tarnwick::fuzz {

enum Op : std::uint8_t {
  kOpDatagrams = 0,  // 0, 1, 2 and 3 all mean a batch of datagrams
  kOpAdvance = 4,
  kOpSelect = 5,
  kOpColumnClick = 6,
  kOpDoubleClick = 7,
  kOpScan = 8,
  kOpSetNetwork = 9,
  kOpBehaviour = 10,
  kOpSocket = 11,
  kOpCloseBox = 12,
  kOpCloseDeviceInfo = 13,
  kOpCount = 14,
};

// Flags of kOpBehaviour.
enum Behaviour : std::uint8_t {
  kNoBrowser = 1,  // no web browser can be started
  kOpenFails = 2,  // opening the sockets fails (reported like a busy port)
  kSendsFail = 8,  // the transport reports a send failure
};

// Runs one input. A broken rule prints what broke and aborts, so libFuzzer
// and the replay test both see it as a crash.
void RunDatagramInput(const std::uint8_t* data, std::size_t size);

}  // namespace tarnwick::fuzz
