// Random canonical compiled scripts over the synthetic wording, and the round trip
// text -> compile that they must survive. Canonical means: a record as a ".scr" file holds it
// whose every statement is in a form that the compiler's word arithmetic reads back:
//  - line slots past the line count are zero; a line without condition has no ELSE; a
//    condition line whose ELSE opcode is 0 has an all-zero ELSE; a one-line script has a
//    condition or a THEN opcode (a lone "do nothing" line reads as no line at all);
//  - arguments fill exactly the template's placeholders (the rest of a statement is zero); an
//    object argument holds value 0, except "Local Object" whose value is its number (16 bits,
//    as its object index is 5 or more); a "PC Variable"/"PC Flag" names a one-word object and
//    holds a 16-bit value; Global Variable values are at most 1999 and Global Flag at most 3199;
//  - argument kinds are combined only as the template's shape allows (pairAllowed below), and
//    two arguments of one value kind do not have values of which one begins the other
//    ("Global Flag 22" and "Global Flag 2280"), as the kind and number are replaced as text;
//  - comments begin with "//", stand in increasing order at view line 3 or later, and hold no
//    macro shortcut; the description holds no line break (it is a view line of its own).
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runeslate/core/Compiler.h"
#include "runeslate/core/Macros.h"
#include "runeslate/core/ScriptText.h"
#include "tests/runeslate/SyntheticWording.h"

namespace rstest {

using runeslate::OpcodeKind;
using runeslate::OpcodeTables;
using runeslate::ScriptStatement;
using runeslate::scriptrec;

// Focus indices of the synthetic object list.
inline constexpr std::uint8_t kAttachee = 9;
inline constexpr std::uint8_t kCurrentLooped = 10;
inline constexpr std::uint8_t kExtraObject = 20;
inline constexpr std::uint8_t kLocalObject = 21;
inline constexpr std::uint8_t kPlayer = 22;
inline constexpr std::uint8_t kTriggerer = 23;

// Argument classes: value kinds, and objects by how the compiler finds them.
enum class ArgClass { Counter, GlobalVariable, Local, Number, GlobalFlag, Pc, OneWordObject, LocalObject,
                      ExtraObject, LoopedObject, LongObject };

// The class pairs that a two-placeholder template's shape reads back ("no" = (num) then (obj)).
inline bool pairAllowed(const std::string& shape, ArgClass a, ArgClass b)
{
    using C = ArgClass;
    auto in = [](ArgClass x, std::initializer_list<ArgClass> set) {
        for (ArgClass s : set)
            if (s == x) return true;
        return false;
    };
    if (shape == "nn") return true;
    if (shape == "no") {
        if (a == C::Number) return true;
        if (a == C::Counter || a == C::Local)
            return in(b, {C::LoopedObject, C::ExtraObject, C::LocalObject, C::OneWordObject});
        if (a == C::GlobalFlag || a == C::GlobalVariable) return in(b, {C::LoopedObject, C::OneWordObject});
        if (a == C::Pc) return in(b, {C::LocalObject, C::OneWordObject, C::LongObject});
        return false;
    }
    if (shape == "on") {
        if (b == C::Pc) return in(a, {C::ExtraObject, C::LocalObject, C::OneWordObject});
        return true;
    }
    if (shape == "oo") {
        if (in(a, {C::LoopedObject, C::ExtraObject, C::LocalObject})) return true;
        if (a == C::OneWordObject) return in(b, {C::ExtraObject, C::LocalObject, C::OneWordObject});
        return in(b, {C::ExtraObject, C::LocalObject});
    }
    return true;
}

// Statements whose wording is there for the rule cases, not for random scripts.
inline bool usableAction(int op)
{
    return op <= 24 && op != 10;
}
inline bool usableCondition(int op)
{
    return op >= 1 && op <= 12 && op != 8;
}

class ScriptGenerator {
public:
    ScriptGenerator(const OpcodeTables& tables, std::uint32_t seed) : tables_(tables), rng_(seed) {}

    scriptrec next(int maxLines = 12)
    {
        scriptrec x;
        x.attachedBits = static_cast<std::uint32_t>(rng_());
        for (auto& c : x.counters) c = static_cast<std::uint8_t>(rng_());
        x.setDescription(randomDescription());
        x.flags = pick(0, 511);
        x.maxLinesAllocated = pick(0, 600);
        x.reserved = pick(0, 3) == 0 ? static_cast<std::int32_t>(rng_()) : 0;
        x.lineCount = pick(0, maxLines);
        for (int n = 0; n < x.lineCount; ++n) {
            auto& line = x.lines[n];
            bool condition = pick(0, 1) == 1;
            if (condition) line.condition = statement(OpcodeKind::Condition);
            line.thenAction = statement(OpcodeKind::Action);
            if (!condition && x.lineCount == 1 && line.thenAction.opcode == 0) line.thenAction = statement(OpcodeKind::Action, 1);
            if (condition && pick(0, 1) == 1) {
                line.elseAction = statement(OpcodeKind::Action, 1);
            }
        }
        addComments(x);
        return x;
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    std::string randomDescription()
    {
        static const std::string chars = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789-_'!?()";
        std::string d;
        int len = pick(0, 40);
        for (int i = 0; i < len; ++i) d += chars[static_cast<std::size_t>(pick(0, static_cast<int>(chars.size()) - 1))];
        return d;
    }

    ArgClass randomClass(bool object)
    {
        if (object) {
            static const ArgClass o[] = {ArgClass::OneWordObject, ArgClass::LocalObject, ArgClass::ExtraObject,
                                         ArgClass::LoopedObject, ArgClass::LongObject};
            return o[pick(0, 4)];
        }
        static const ArgClass n[] = {ArgClass::Counter, ArgClass::GlobalVariable, ArgClass::Local,
                                     ArgClass::Number, ArgClass::GlobalFlag, ArgClass::Pc};
        return n[pick(0, 5)];
    }

    void fill(ScriptStatement& st, int k, ArgClass c)
    {
        static const std::uint8_t oneWord[] = {kAttachee, kPlayer, kTriggerer};
        auto anyValue = [this] { return pick(0, 3) == 0 ? pick(-1000, -1) : pick(0, 100000); };
        switch (c) {
        case ArgClass::Counter: st.types[k] = 0; st.values[k] = anyValue(); break;
        case ArgClass::GlobalVariable: st.types[k] = 1; st.values[k] = pick(-50, 1999); break;
        case ArgClass::Local: st.types[k] = 2; st.values[k] = anyValue(); break;
        case ArgClass::Number: st.types[k] = 3; st.values[k] = anyValue(); break;
        case ArgClass::GlobalFlag: st.types[k] = 4; st.values[k] = pick(-50, 3199); break;
        case ArgClass::Pc:
            st.types[k] = static_cast<std::uint8_t>(pick(5, 6));
            st.values[k] = pick(0, 65535);
            st.extras[k] = oneWord[pick(0, 2)];
            break;
        case ArgClass::OneWordObject: st.types[k] = oneWord[pick(0, 2)]; break;
        case ArgClass::LocalObject: st.types[k] = kLocalObject; st.values[k] = pick(0, 65535); break;
        case ArgClass::ExtraObject: st.types[k] = kExtraObject; break;
        case ArgClass::LoopedObject: st.types[k] = kCurrentLooped; break;
        case ArgClass::LongObject: {
            int o;
            do {
                o = pick(0, 19);
            } while (o == kAttachee || o == kCurrentLooped);
            st.types[k] = static_cast<std::uint8_t>(o);
            break;
        }
        }
    }

    ScriptStatement statement(OpcodeKind kind, int minOpcode = 0)
    {
        ScriptStatement st;
        int op;
        do {
            op = kind == OpcodeKind::Action ? pick(minOpcode, tables_.lastAction) : pick(1, runeslate::kLastCondition);
        } while (kind == OpcodeKind::Action ? !usableAction(op) : !usableCondition(op));
        st.opcode = op;
        const std::string& templ = tables_.OpcodeTemplate(op, kind);
        int count = runeslate::CountPlaceholders(templ);
        std::string shape;
        for (int k = 0; k < count; ++k) shape += runeslate::PlaceholderKind(k, templ) == "(num)" ? "n" : "o";
        std::vector<ArgClass> classes;
        while (true) {
            classes.clear();
            for (char s : shape) classes.push_back(randomClass(s == 'o'));
            if (count < 2 || pairAllowed(shape, classes[0], classes[1])) break;
        }
        do {
            for (int k = 0; k < count; ++k) fill(st, k, classes[static_cast<std::size_t>(k)]);
        } while (count == 2 && shape == "nn" && sharesPrefix(st));
        return st;
    }

    // Two value arguments of one kind whose numbers begin alike.
    static bool sharesPrefix(const ScriptStatement& st)
    {
        if (st.types[0] == 3 || st.types[0] != st.types[1]) return false;
        std::string a = std::to_string(st.values[0]), b = std::to_string(st.values[1]);
        return a.rfind(b, 0) == 0 || b.rfind(a, 0) == 0;
    }

    void addComments(scriptrec& x)
    {
        static const char* words[] = {"guard", "door", "opens", "when", "the", "player", "arrives", "note", "1.", "x"};
        int m = pick(0, 3);
        if (m == 0) return;
        std::size_t textLines = runeslate::ScriptTextLines(x, tables_, {}).size();
        int hi = static_cast<int>(textLines) + m - 1;
        std::set<int> at;
        while (static_cast<int>(at.size()) < m) at.insert(pick(3, hi));
        for (int line : at) {
            std::string text = "//";
            int w = pick(0, 4);
            for (int i = 0; i < w; ++i) text += std::string(i ? " " : "") + words[pick(0, 9)];
            x.comments.push_back({text, line});
        }
    }

    const OpcodeTables& tables_;
    std::mt19937 rng_;
};

// Macros that the writer puts back and the compile expands, and one that never matches.
inline runeslate::OpcodeMacros syntheticMacros()
{
    runeslate::OpcodeMacros m(3);
    m[0].shortcut = "tlp";
    m[0].replacement = "teleport";
    m[0].valid = 1;
    m[0].actionOpcode = 5;
    m[0].wordNumber = 1;
    m[1].shortcut = "dst";
    m[1].replacement = "destroy";
    m[1].valid = 1;
    m[1].actionOpcode = 7;
    m[1].wordNumber = 2;
    m[2].shortcut = "bd";
    m[2].replacement = "do nothing";
    return m;
}

// Writes the statement text, builds the compile input as the script view would, and compiles
// into a record that starts with the same header. True when the result equals the original.
inline bool roundTrip(const scriptrec& x, const OpcodeTables& tables, const runeslate::OpcodeMacros& macros,
                      runeslate::ScriptCompiler& compiler, scriptrec& y)
{
    auto lines = runeslate::ScriptTextLines(x, tables, macros);
    auto input = runeslate::BuildCompileInput(lines, false, macros);
    y.attachedBits = x.attachedBits;
    y.counters = x.counters;
    y.description = x.description;
    y.flags = x.flags;
    y.scriptId = x.scriptId;
    y.maxLinesAllocated = x.maxLinesAllocated;
    y.reserved = x.reserved;
    y.clearLines();
    y.lineCount = 0;
    y.comments.clear();
    return compiler.CompileLines(input, y) && y == x;
}

} // namespace rstest
