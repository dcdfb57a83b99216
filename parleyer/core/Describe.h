// The description of a dialog line in words: who speaks and under which conditions, what the
// texts and generated dialogs mean, what each test and result does, where the line leads, and
// which entries of the module's message files it names; also the jump list and status texts.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "parleyer/core/Config.h"
#include "parleyer/core/DialogFile.h"
#include "parleyer/core/MesCache.h"

namespace parleyer {

struct DescLine {
    std::string text;
    bool bold = false;
};

struct ViewSwitches {
    bool showKinds = true;       // descriptions of generated-dialog kinds
    bool showMesEntries = true;  // collected message entries
};

// An operand of a test or result item: its class by its first character and its value.
struct Operand {
    int cls = 5;
    long long value = 1;
};

Operand TestOperand(const std::string& text);
Operand FirstResultOperand(const std::string& text);
inline Operand SecondResultOperand(const std::string& text) { return TestOperand(text); }

struct LineDescription {
    std::vector<DescLine> lines;
    std::vector<std::string> jumpList;
    std::array<std::string, 3> panels;  // comment of the block, comment of the line, line count
    std::array<std::vector<std::string>, 9> collected;  // message entries by kind
};

// Builds descriptions; one instance serves one description at a time.
class LineDescriber {
public:
    static constexpr std::size_t kMaxEntriesPerKind = 20;
    static constexpr std::size_t kMaxEntryLength = 160;
    static constexpr std::size_t kMaxListNumbers = 100;

    LineDescriber(const LanguageTables& language, MessageFileCache& cache,
                  std::filesystem::path moduleFolder, ViewSwitches view = {});

    // The description of grid row `current` (1-based).
    LineDescription MakeLineDescr(const DialogGrid& grid, int current);

    // The pieces, each adding to the description being built.
    void GenerDialog(const std::string& text);
    void TestDesc(const std::string& tests);
    void ResultDesc(const std::string& results);
    void CollectMesEntries(int kind, const std::string& list);
    std::string ExpandTestTemplate(std::size_t entry, const std::array<Operand, 3>& ops) const;
    std::string ExpandResultTemplate(std::size_t entry, const std::array<Operand, 2>& ops) const;

    const LineDescription& result() const { return out_; }
    void reset() { out_ = LineDescription{}; }

    // The numbers a list such as "3-5,7" names (at most 100).
    static std::vector<long long> ListNumbers(const std::string& list);

private:
    void add(std::string text, bool bold = false);
    void jump(const std::string& entry);
    // The text a lookup letter gives for a value; `append` false when nothing is appended.
    std::string lookup(char letter, long long value, bool& append) const;
    std::string expand(const std::string& templ, const Operand* ops, int count, bool tests) const;
    void greetings(const std::string& params, int from);

    const LanguageTables& lang_;
    MessageFileCache& cache_;
    std::filesystem::path module_;
    ViewSwitches view_;
    bool jumpSwitch_ = false;
    LineDescription out_;
};

} // namespace parleyer
