// Packing effect numbers into the WieldOn and WieldOff script entries.
#include "atelier/objects/core/WieldEffects.h"

#include <charconv>

namespace atelier {

// Packs up to four effect numbers into a counter and a flag byte each, and reads them back from
// the script entries. A number is its counter plus 255 per set bit: 300 becomes counter 45 with
// one bit, and 510 becomes counter 255 with one bit, because counter 0 is kept for "no effect".
// applyWieldEffects writes the same data to both entries, and wieldEffectsActive checks for that
// equality.
EncodedEffect encodeEffect(std::int32_t n)
{
    EncodedEffect e;
    if (n == kNoEffect || n <= 0) return e;
    int k = n / 255;
    int c = n % 255;
    if (c == 0) {
        e.counter = 255;
        e.bits = k > 0 ? k - 1 : 0;
    } else {
        e.counter = static_cast<std::uint8_t>(c);
        e.bits = k;
    }
    // A ninth bit would spill into the next slot's byte, or shift past the word for the last slot.
    // Numbers above kLastCarriedEffect do not survive: 2400 keeps counter 105 and eight bits,
    // which reads back as 2145.
    if (e.bits > 8) e.bits = 8;  // a slot owns one byte of the flag word
    return e;
}

WieldEffects decodeWieldEffects(const ScriptStore& store)
{
    WieldEffects out;
    out.fill(kNoEffect);
    if (store.scriptNumber(kWieldOnPoint) != kWieldOnScript) return out;
    const std::uint32_t flags = store.flagWord(kWieldOnPoint);
    for (std::size_t g = 0; g < 4; ++g) {
        int v = static_cast<int>(store.counter(kWieldOnPoint, g)) - kFirstEffect;
        // Counts the set bits, whatever their position within the slot's byte.
        for (int bit = 0; bit < 8; ++bit)
            if (flags & (1u << (8 * g + static_cast<std::size_t>(bit)))) v += 255;
        // An empty slot has counter 0 and no bits, giving -50 here, and so shows as kNoEffect.
        // Numbers below 50 end the same way.
        if (v < 0 || v > 11950) v = kNoEffect - kFirstEffect;
        out[g] = v + kFirstEffect;
    }
    return out;
}

bool wieldEffectsActive(const ScriptStore& store)
{
    if (store.scriptNumber(kWieldOnPoint) != kWieldOnScript) return false;
    if (store.scriptNumber(kWieldOffPoint) != kWieldOffScript) return false;
    if (store.flagWord(kWieldOnPoint) != store.flagWord(kWieldOffPoint)) return false;
    for (std::size_t j = 0; j < 4; ++j)
        if (store.counter(kWieldOnPoint, j) != store.counter(kWieldOffPoint, j)) return false;
    return true;
}

// With active set and four times kNoEffect, the scripts are still written, so wieldEffectsActive
// then returns true with all counters 0.
void applyWieldEffects(ScriptStore& store, bool active, const WieldEffects& effects)
{
    std::uint32_t flags = 0;
    std::array<std::uint8_t, 4> counters{};
    if (active) {
        for (std::size_t g = 0; g < 4; ++g) {
            EncodedEffect e = encodeEffect(effects[g]);
            counters[g] = e.counter;
            for (int bit = 0; bit < e.bits; ++bit) flags |= 1u << (8 * g + static_cast<std::size_t>(bit));
        }
    }
    store.setScriptNumber(kWieldOnPoint, active ? kWieldOnScript : 0);
    store.setScriptNumber(kWieldOffPoint, active ? kWieldOffScript : 0);
    for (std::size_t point : {kWieldOnPoint, kWieldOffPoint}) {
        store.setFlagWord(point, flags);
        for (std::size_t j = 0; j < 4; ++j) store.setCounter(point, j, counters[j]);
    }
}

// Only the first four characters count, after leading spaces: "  86: x" gives 86, but "86: x"
// fails on the colon. n may already have been changed when the result is false, so test the result
// before using it.
bool effectNumberOfRow(const std::string& row, std::int32_t& n)
{
    std::size_t len = std::min<std::size_t>(4, row.size());
    if (len == 0) return false;
    std::size_t start = 0;
    while (start < len && row[start] == ' ') ++start;
    auto [end, ec] = std::from_chars(row.data() + start, row.data() + len, n);
    return ec == std::errc() && end == row.data() + len;
}

} // namespace atelier
