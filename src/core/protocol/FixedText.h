#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

// Single-byte text of a fixed-width packet field. Holds up to Width bytes:
// a received field without a NUL keeps all of its bytes, but a request may
// only carry Width - 1 of them, leaving room for the terminating NUL
// (the encoder refuses anything longer). Bytes are kept as they are, 0x80
// and above included; no character set is assumed.
template <std::size_t Width>
class FixedText {
  static_assert(Width > 1 && Width < 256);

 public:
  static constexpr std::size_t kWidth = Width;
  static constexpr std::size_t kMaxRequestLength = Width - 1;

  FixedText() = default;

  // Stores text cut at its first NUL. Returns false (and stores nothing)
  // when the text does not fit into the field's width.
  bool assign(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) {
      text = text.substr(0, nul);
    }
    if (text.size() > Width) {
      return false;
    }
    m_bytes.fill('\0');
    text.copy(m_bytes.data(), text.size());
    m_nLength = static_cast<std::uint8_t>(text.size());
    return true;
  }

  void clear() {
    m_bytes.fill('\0');
    m_nLength = 0;
  }

  std::string_view view() const { return {m_bytes.data(), m_nLength}; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return m_nLength; }
  bool empty() const { return m_nLength == 0; }
  // True when the text fits a request field (room left for its NUL).
  bool fitsRequest() const { return m_nLength <= kMaxRequestLength; }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, Width> m_bytes{};
  std::uint8_t m_nLength = 0;
};

}  // namespace tarnwick
