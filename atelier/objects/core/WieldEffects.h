// Effects carried by armor and weapons: up to four effect numbers packed into the counters and
// flag bits of the "WieldOn" script entry (script 30500), mirrored into "WieldOff" (30501).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "atelier/objects/core/ScriptStore.h"

namespace atelier {

constexpr std::size_t kWieldOnPoint = 24;
constexpr std::size_t kWieldOffPoint = 25;
constexpr std::uint32_t kWieldOnScript = 30500;
constexpr std::uint32_t kWieldOffScript = 30501;
// The effect a slot shows when it carries none; it is stored as counter 0.
constexpr std::int32_t kNoEffect = 86;
constexpr std::int32_t kFirstEffect = 50;
// The largest number a slot can carry: eight flag bits and a counter of 255.
constexpr std::int32_t kLastCarriedEffect = 9 * 255;

using WieldEffects = std::array<std::int32_t, 4>;

// One effect number as its slot stores it: the counter (n mod 255, or 255 when that is 0) and
// how many flag bits from bit 8 x slot are set (n div 255, one fewer when the counter is 255).
struct EncodedEffect {
    std::uint8_t counter = 0;
    int bits = 0;
};
EncodedEffect encodeEffect(std::int32_t n);

// The four effect numbers the WieldOn entry carries: counter minus 50 plus 255 for every set
// bit of the slot's flag byte, plus 50; a result outside 50..12000 (or a WieldOn script other
// than 30500) gives kNoEffect.
WieldEffects decodeWieldEffects(const ScriptStore& store);

// Whether the entries carry effects: scripts 30500 and 30501 with equal flags and counters.
bool wieldEffectsActive(const ScriptStore& store);

// "Apply": with effects, the scripts become 30500/30501 and the four numbers are packed into the
// WieldOn flags and counters; without, both scripts become 0 and the WieldOn flags and counters
// are cleared. WieldOff then receives a copy of the WieldOn flags and counters.
void applyWieldEffects(ScriptStore& store, bool active, const WieldEffects& effects);

// The effect number at the front of an effect row ("0510: ..." gives 510); false when the row
// does not start with a number.
bool effectNumberOfRow(const std::string& row, std::int32_t& n);

} // namespace atelier
