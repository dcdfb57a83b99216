// Synthetic script wording files ("action.mes", "condition.mes", "focus.mes", "value.mes"),
// written by us for the tests and the benchmark: value kinds 0..6 and the object names the
// compiler keys on, and templates that exercise every kind of argument.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runeslate/core/ObjectNames.h"
#include "runeslate/core/OpcodeTables.h"
#include "runeslate/core/ScriptMes.h"
#include "tests/support/builders/GameBuilder.h"

namespace rstest {

// Supplies one set of test wording in two forms: as four files on disk through
// writeSyntheticWording, and as ready-made tables through syntheticTables. Both draw on the same
// four lists, each a static built on the first call and handed out by const reference. A text's
// number is not stored with it but comes from its position plus the starting number passed by the
// caller. Both forms must therefore pass the same starts, 1 for conditions and 0 for the rest, or
// tests that load files and tests that use the tables would see different opcodes.
inline const std::vector<std::string>& syntheticActions()
{
    // The position alone gives the opcode; the trailing numbers are only remarks. A text inserted
    // in the middle shifts all later opcodes, and the compiler tests expect fixed ones, such as 7
    // for destroy and 11 for print, so new texts belong at the end. Some wordings are there for
    // their letters: "life" and "modify" contain "if", and "strengthen" contains "then".
    static const std::vector<std::string> a = {
        "do nothing",                                   // 0
        "assign (num) to (num)",                        // 1
        "add (num) to (num)",                           // 2
        "float line (num) over (obj)",                  // 3
        "give (obj) a reward of (num) experience",      // 4
        "teleport (obj) to map (num)",                  // 5
        "create object (num) near (obj)",               // 6
        "destroy (obj)",                                // 7
        "pay 100 coins to (obj)",                       // 8
        "start combat between (obj) and (obj)",         // 9
        "call script (num) at line (num)",              // 10
        "print (num)",                                  // 11
        "return and skip default",                      // 12
        "end the script",                               // 13
        "loop over (obj)",                              // 14
        "mark (obj) as hostile",                        // 15
        "remember (num) as (num)",                      // 16
        "heal (obj) by (num) points",                   // 17
        "play sound (num)",                             // 18
        "make (obj) follow (obj)",                      // 19
        "open the door of (obj)",                       // 20
        "wait (num) turns",                             // 21
        "spawn (num) monsters around (obj)",            // 22
        "clear the map",                                // 23
        "say (num) to (obj)",                           // 24
        "set global flag (num)",                        // 25
        "raise (num) of (obj) stat",                    // 26
        "transfer with triggerer (obj)",                // 27
        "remove from time queue with attachee (obj)",   // 28
        "bind with triggerer (obj) and attachee (obj)", // 29
        "give life to (obj)",                           // 30
        "modify the stance of (obj)",                   // 31
        "strengthen (obj)",                             // 32
    };
    return a;
}

// Number 0 has no text because the compiler tests read condition opcode 0 as "no condition": a
// line that holds only an action ends up with it.
inline const std::vector<std::string>& syntheticConditions()
{
    // Entry k is condition opcode k + 1.
    static const std::vector<std::string> c = {
        "(num) == (num)",                               // 1
        "(num) <= (num)",                               // 2
        "(obj) is dead",                                // 3
        "(obj) is in party",                            // 4
        "(obj) has item (num)",                         // 5
        "(obj) is a follower of (obj)",                 // 6
        "a random roll is below (num)",                 // 7
        "(num) is set",                                 // 8
        "the day is over",                              // 9
        "(obj) can see (obj)",                          // 10
        "(obj) is near map (num)",                      // 11
        "always",                                       // 12
    };
    return c;
}

// Copied from kObjectNames, so an object's number in focus.mes is its index there, and the list
// grows or shrinks with that table.
inline const std::vector<std::string>& syntheticFocus()
{
    // In the order of the script view's object list.
    static const std::vector<std::string> f(runeslate::kObjectNames.begin(), runeslate::kObjectNames.end());
    return f;
}

inline const std::vector<std::string>& syntheticValueKinds()
{
    // The position is the number of the kind: Counter is 0, Number is 3 and PC Flag is 6. Test
    // statements spell these words out, as in "print Counter 2", so a changed wording here breaks
    // them.
    static const std::vector<std::string> v = {"Counter", "Global Variable", "Local", "Number",
                                               "Global Flag", "PC Variable", "PC Flag"};
    return v;
}

// Writes the four files into the folder.
inline void writeSyntheticWording(const std::filesystem::path& folder)
{
    // Pairs each text with a running number. With first = 1 the text at index 0 becomes entry 1,
    // and "always" at index 11 becomes entry 12.
    auto entries = [](const std::vector<std::string>& texts, int first) {
        testsupport::MesEntries e;
        for (std::size_t i = 0; i < texts.size(); ++i) e.emplace_back(first + static_cast<int>(i), texts[i]);
        return e;
    };
    // Creates missing parent folders as well, and a folder that already exists is no error, so
    // tests can pass a fresh temporary folder.
    std::filesystem::create_directories(folder);
    testsupport::writeMesFile(folder / "action.mes", entries(syntheticActions(), 0));
    testsupport::writeMesFile(folder / "condition.mes", entries(syntheticConditions(), 1));
    testsupport::writeMesFile(folder / "focus.mes", entries(syntheticFocus(), 0));
    testsupport::writeMesFile(folder / "value.mes", entries(syntheticValueKinds(), 0));
}

// The four opcode tables filled from the synthetic wording, built once.
inline const runeslate::OpcodeTables& syntheticTables()
{
    // The lambda runs once, on the first call. Later callers share the same const object, which
    // lives until the program ends, so keeping the reference is fine.
    static const runeslate::OpcodeTables t = [] {
        // Builds the file text in memory and parses it, so no folder is needed. Action 7, for
        // example, becomes the line "{7}{destroy (obj)}" ended by CR LF.
        auto mes = [](const std::vector<std::string>& texts, int first) {
            std::string s;
            for (std::size_t i = 0; i < texts.size(); ++i)
                s += "{" + std::to_string(first + static_cast<int>(i)) + "}{" + texts[i] + "}\r\n";
            return runeslate::ScriptMesFile::parse(s);
        };
        runeslate::OpcodeTables filled;
        // The four arguments have the same type, so a swapped pair would still compile; the order
        // is actions, conditions, objects, value kinds.
        filled.fill(mes(syntheticActions(), 0), mes(syntheticConditions(), 1), mes(syntheticFocus(), 0),
                    mes(syntheticValueKinds(), 0));
        return filled;
    }();
    return t;
}

} // namespace rstest
