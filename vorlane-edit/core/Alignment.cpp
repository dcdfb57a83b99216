// Alignment codec.
#include "vorlane-edit/core/Alignment.h"

#include <charconv>

namespace voredit {

// Converts an alignment between its four stored bytes, their hexadecimal text and the whole number
// shown. Raw text passes through alignmentFromRawText to alignmentShown, and a typed value
// accepted by parseShownAlignment can be turned into bytes by alignmentBytes. The functions share
// no state.
std::string alignmentByteText(std::uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0xF]};
}

std::optional<int> alignmentShown(std::int32_t raw)
{
    // Division by 10 truncates, so 1009 still gives 100, while 1010 would give 101, past the shown
    // maximum.
    if (raw < -kAlignmentRawBand || raw > kAlignmentRawBand) return std::nullopt;
    return raw / 10;
}

int alignmentStoredValue(const std::array<std::uint8_t, 4>& bytes)
{
    const std::uint32_t raw = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(raw) / 10;
}

std::optional<int> alignmentFromRawText(std::string_view rawText)
{
    if (rawText.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    // The last pair is the highest byte, so going backwards puts each pair in its place: E8030000
    // gives 0x3E8, or 1000, shown as 100.
    for (int b = 3; b >= 0; --b) {
        unsigned byte = 0;
        auto pair = rawText.substr(2 * b, 2);
        for (char c : pair)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
        std::from_chars(pair.data(), pair.data() + 2, byte, 16);
        value = (value << 8) | byte;
    }
    return alignmentShown(static_cast<std::int32_t>(value));
}

std::optional<int> parseShownAlignment(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (v < kAlignmentMin || v > kAlignmentMax) return std::nullopt;
    return v;
}

std::array<std::uint8_t, 4> alignmentBytes(int shown)
{
    // The unsigned form keeps the two's complement bits: -5 becomes -50, stored as CE FF FF FF.
    auto raw = static_cast<std::uint32_t>(static_cast<std::int32_t>(shown * 10));
    return {static_cast<std::uint8_t>(raw), static_cast<std::uint8_t>(raw >> 8),
            static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 24)};
}

} // namespace voredit
