// The script store that a scripts sub-form edits: for each of the 36 attach points a script
// number, a flag word and four counters. The armor and weapon ateliers keep the numbers in their
// image's script array and the flags and counters in two arrays beside it; the item atelier keeps
// whole script entries. Both shapes are reached through one interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "atelier/objects/core/ProtoRecord.h"

namespace atelier {

using ScriptFlagArray = std::array<std::uint32_t, kScriptCount>;
using ScriptCounterArray = std::array<std::array<std::uint8_t, 4>, kScriptCount>;

class ScriptStore {
public:
    virtual ~ScriptStore() = default;
    virtual std::uint32_t scriptNumber(std::size_t point) const = 0;
    virtual void setScriptNumber(std::size_t point, std::uint32_t script) = 0;
    virtual std::uint32_t flagWord(std::size_t point) const = 0;
    virtual void setFlagWord(std::size_t point, std::uint32_t word) = 0;
    virtual std::uint8_t counter(std::size_t point, std::size_t j) const = 0;
    virtual void setCounter(std::size_t point, std::size_t j, std::uint8_t value) = 0;
};

// Script numbers in a script array, flags and counters in the arrays beside it.
class SplitScriptStore : public ScriptStore {
public:
    SplitScriptStore(std::array<ScriptEntry, kScriptCount>& scripts, ScriptFlagArray& flags,
                     ScriptCounterArray& counters)
        : scripts_(scripts), flags_(flags), counters_(counters)
    {
    }
    std::uint32_t scriptNumber(std::size_t p) const override { return scripts_.at(p).script; }
    void setScriptNumber(std::size_t p, std::uint32_t s) override { scripts_.at(p).script = s; }
    std::uint32_t flagWord(std::size_t p) const override { return flags_.at(p); }
    void setFlagWord(std::size_t p, std::uint32_t w) override { flags_.at(p) = w; }
    std::uint8_t counter(std::size_t p, std::size_t j) const override { return counters_.at(p).at(j); }
    void setCounter(std::size_t p, std::size_t j, std::uint8_t v) override { counters_.at(p).at(j) = v; }

private:
    std::array<ScriptEntry, kScriptCount>& scripts_;
    ScriptFlagArray& flags_;
    ScriptCounterArray& counters_;
};

// Whole script entries (flags, counters and script number together).
class EntryScriptStore : public ScriptStore {
public:
    explicit EntryScriptStore(std::array<ScriptEntry, kScriptCount>& entries) : entries_(entries) {}
    std::uint32_t scriptNumber(std::size_t p) const override { return entries_.at(p).script; }
    void setScriptNumber(std::size_t p, std::uint32_t s) override { entries_.at(p).script = s; }
    std::uint32_t flagWord(std::size_t p) const override { return entries_.at(p).flags; }
    void setFlagWord(std::size_t p, std::uint32_t w) override { entries_.at(p).flags = w; }
    std::uint8_t counter(std::size_t p, std::size_t j) const override { return entries_.at(p).counters.at(j); }
    void setCounter(std::size_t p, std::size_t j, std::uint8_t v) override { entries_.at(p).counters.at(j) = v; }

private:
    std::array<ScriptEntry, kScriptCount>& entries_;
};

// The caption beside an attach point's number box and the text shown after "Current : ".
// They are the attach point's name, except that "TakingDmg" is current as "TakingDamage".
std::string scriptAttachCaption(std::size_t point);
std::string scriptAttachCurrentText(std::size_t point);

// A number box's text as a script number: an empty text is 0; digits only (at most six are
// accepted by the box). Nothing for any other text.
std::optional<std::uint32_t> scriptNumberFromText(const std::string& text);
// A counter box's text as the stored byte (the value modulo 256). Nothing for an empty or
// non-numeric text: the stored counter then stays.
std::optional<std::uint8_t> counterFromText(const std::string& text);

} // namespace atelier
