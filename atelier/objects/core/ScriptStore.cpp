// Attach-point texts and the number conversions of the scripts sub-form.
#include "atelier/objects/core/ScriptStore.h"

#include <charconv>

namespace atelier {

// Looks up attach-point texts and parses number boxes; both parsers share digitsValue but differ
// on empty and oversized input.
std::string scriptAttachCaption(std::size_t point)
{
    return kScriptAttachPointNames.at(point);
}

std::string scriptAttachCurrentText(std::size_t point)
{
    if (point == static_cast<std::size_t>(ScriptAttachPoint::TakingDmg)) return "TakingDamage";
    return kScriptAttachPointNames.at(point);
}

namespace {
std::optional<std::uint64_t> digitsValue(const std::string& text)
{
    // Eighteen digits always fit in 64 bits, so the parse cannot overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping early means a stray character: "12a" is refused, not read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}
} // namespace

std::optional<std::uint32_t> scriptNumberFromText(const std::string& text)
{
    // Handled first because digitsValue refuses empty text.
    if (text.empty()) return 0u;
    auto v = digitsValue(text);
    if (!v || *v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

std::optional<std::uint8_t> counterFromText(const std::string& text)
{
    auto v = digitsValue(text);
    if (!v) return std::nullopt;
    // Wraps instead of refusing: "300" gives 44.
    return static_cast<std::uint8_t>(*v % 256);
}

} // namespace atelier
