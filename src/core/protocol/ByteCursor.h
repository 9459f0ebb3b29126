#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace tarnwick {

// Bounds-checked access to a byte buffer at explicit offsets. Numbers are
// little-endian whatever the host's byte order. A read or write that would
// leave the buffer does nothing and marks the cursor as failed.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool ok() const { return m_bOk; }

  std::uint8_t u8(std::size_t offset) {
    if (!check(offset, 1)) return 0;
    return m_bytes[offset];
  }

  std::uint16_t u16le(std::size_t offset) {
    if (!check(offset, 2)) return 0;
    return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
  }

  // The text of a field: up to its first NUL, or the whole width when it
  // holds none. Never reads past the field.
  std::string_view text(std::size_t offset, std::size_t width) {
    if (!check(offset, width)) return {};
    const auto* begin = reinterpret_cast<const char*>(m_bytes.data() + offset);
    const void* nul = std::memchr(begin, 0, width);
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : width;
    return {begin, length};
  }

 private:
  bool check(std::size_t offset, std::size_t width) {
    if (offset > m_bytes.size() || width > m_bytes.size() - offset) {
      m_bOk = false;
    }
    return m_bOk;
  }

  std::span<const std::uint8_t> m_bytes;
  bool m_bOk = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> bytes) : m_bytes(bytes) {}

  bool ok() const { return m_bOk; }

  void u8(std::size_t offset, std::uint8_t value) {
    if (check(offset, 1)) m_bytes[offset] = value;
  }

  void u16le(std::size_t offset, std::uint16_t value) {
    if (!check(offset, 2)) return;
    m_bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    m_bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  }

  // Writes the text and a terminating NUL; the rest of the field is zeroed.
  // The text must leave room for the NUL, else nothing is written.
  void text(std::size_t offset, std::size_t width, std::string_view value) {
    if (!check(offset, width) || value.size() >= width) {
      m_bOk = false;
      return;
    }
    std::memset(m_bytes.data() + offset, 0, width);
    if (!value.empty()) std::memcpy(m_bytes.data() + offset, value.data(), value.size());
  }

 private:
  bool check(std::size_t offset, std::size_t width) {
    if (offset > m_bytes.size() || width > m_bytes.size() - offset) {
      m_bOk = false;
    }
    return m_bOk;
  }

  std::span<std::uint8_t> m_bytes;
  bool m_bOk = true;
};

}  // namespace tarnwick
