// The alignment codec: the stored signed 32-bit value is ten times the shown one. The raw bytes
// travel as hexadecimal text, two upper-case digits a byte in file order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace voredit {

inline constexpr int kAlignmentMin = -100;
inline constexpr int kAlignmentMax = 100;
// Raw values from -1009 to 1009 have a shown value; others show nothing.
inline constexpr int kAlignmentRawBand = 1009;

// Two upper-case hexadecimal digits of one byte ("0F").
std::string alignmentByteText(std::uint8_t byte);
// The shown value of a raw text: eight digits, the byte at P+89 first. Nothing for a shorter
// text or a raw value outside the band.
std::optional<int> alignmentFromRawText(std::string_view rawText);
// The shown value of a raw value (divided by 10, truncated toward zero), nothing outside the band.
std::optional<int> alignmentShown(std::int32_t raw);
// The value the four stored bytes (lowest first) stand for on the shown scale, also outside the
// band (the raw value divided by 10, truncated toward zero): where a step over a blank
// alignment starts.
int alignmentStoredValue(const std::array<std::uint8_t, 4>& bytes);
// The shown value typed as text, when it is a whole number from -100 to 100.
std::optional<int> parseShownAlignment(std::string_view text);
// The four bytes stored for a shown value, lowest first.
std::array<std::uint8_t, 4> alignmentBytes(int shown);

} // namespace voredit
