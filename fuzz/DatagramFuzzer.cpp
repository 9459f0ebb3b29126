// libFuzzer entry: arbitrary bytes as a program of datagrams and operator
// steps against the scan logic (see tests/core/DatagramFuzzBody.h).

#include <cstddef>
#include <cstdint>

#include "core/DatagramFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarnwick::fuzz::RunDatagramInput(data, size);
  return 0;
}
