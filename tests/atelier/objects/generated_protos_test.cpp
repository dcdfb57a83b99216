// Generated prototypes (a fixed seed; files built along the odd-input axes that reach a prototype:
// stored values past what a box lets a user type, script and kind-block arrays of every layout,
// counts that disagree with what follows, truncated files, bytes behind the layout) opened and
// saved through each atelier's own window: the armor, weapon and item ateliers ("Raw Open",
// "Raw Save") and the schematic atelier's slot list ("Load", "Save"). An unchanged save writes the
// same bytes but for what the format's rule makes of them, computed here from the rule:
//   - the canonical layout: a script array of 36 entries behind presence byte 1, the kind-block
//     arrays dense with their fixed tags, the 14 zero bytes; every value kept;
//   - the armor and weapon flag bytes rebuilt from their check boxes: a bit without a box is 0,
//     the armor's size byte keeps the first size set (body armor only);
//   - the schematic item is the template with its eleven fields.
// A file the reader refuses is refused with a message and stays as it was.
#include <gtest/gtest.h>

#include <random>

#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "tests/atelier/objects/ateliers_project.h"
#include "tests/support/builders/DemoWorld.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

void put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

enum class Kind { Armor, Weapon, Item };

// The values of a prototype, as the reader gives them back.
struct Values {
    Bytes header = Bytes(0x48);
    Bytes common = Bytes(285);  // its last byte is set by the layout
    std::array<atelier::ScriptEntry, 36> scripts{};
    Bytes item = Bytes(109);
    std::vector<std::array<std::uint32_t, 5>> arrays;  // armor 2, weapon 3, item none
    Bytes behindArrays;  // armor 8 (silent moves), weapon 60
    Bytes tail;          // behind the 14 zero bytes (armor, weapon) or the item block (item)
};

// How the values are laid out: which attach points and columns are stored.
struct Shape {
    bool scripts = true;
    std::vector<int> points;                 // stored attach points, ascending
    std::vector<bool> arrayPresent;
    std::vector<std::vector<int>> columns;   // stored columns per array, ascending
};

Shape canonicalShape(std::size_t arrays)
{
    Shape s;
    for (int i = 0; i < 36; ++i) s.points.push_back(i);
    s.arrayPresent.assign(arrays, true);
    s.columns.assign(arrays, {0, 1, 2, 3, 4});
    return s;
}

Bytes build(const Values& v, const Shape& s, Kind kind)
{
    Bytes b = v.header;
    b.insert(b.end(), v.common.begin(), v.common.end() - 1);
    b.push_back(s.scripts ? 1 : 0);
    if (s.scripts) {
        put32(b, 12);
        put32(b, static_cast<std::uint32_t>(s.points.size()));
        put32(b, 108);
        std::uint32_t words[2] = {0, 0};
        for (int p : s.points) {
            const atelier::ScriptEntry& e = v.scripts[static_cast<std::size_t>(p)];
            put32(b, e.flags);
            b.insert(b.end(), e.counters.begin(), e.counters.end());
            put32(b, e.script);
            words[p / 32] |= 1u << (p % 32);
        }
        put32(b, 2);
        put32(b, words[0]);
        put32(b, words[1]);
    }
    b.insert(b.end(), v.item.begin(), v.item.end());
    if (kind != Kind::Item) {
        const std::uint32_t tags[] = {4, 3, 0};
        for (std::size_t a = 0; a < v.arrays.size(); ++a) {
            b.push_back(s.arrayPresent[a] ? 1 : 0);
            if (!s.arrayPresent[a]) continue;
            put32(b, 4);
            put32(b, static_cast<std::uint32_t>(s.columns[a].size()));
            put32(b, tags[a]);
            std::uint32_t word = 0;
            for (int c : s.columns[a]) {
                put32(b, v.arrays[a][static_cast<std::size_t>(c)]);
                word |= 1u << c;
            }
            put32(b, 2);
            put32(b, word);
            put32(b, 0);
        }
        b.insert(b.end(), v.behindArrays.begin(), v.behindArrays.end());
        b.insert(b.end(), 14, 0);
    }
    b.insert(b.end(), v.tail.begin(), v.tail.end());
    return b;
}

// The bits of each flag byte that have a check box, by the byte's offset in its block.
struct FlagMask {
    bool inItem;
    std::size_t offset;
    std::uint8_t mask;
};
const FlagMask kCommonMasks[] = {{false, 0x133, 0x34}, {false, 0x134, 0x0C}, {false, 0x135, 0x50},
                                 {false, 0x138, 0x80}, {false, 0x139, 0x01}, {true, 0x0A, 0xFF},
                                 {true, 0x0B, 0xBD},   {true, 0x0C, 0x0E}};

// The flag rule of a save from the check boxes.
void applyFlagRule(Values& v, Kind kind)
{
    for (const FlagMask& m : kCommonMasks) {
        std::uint8_t& byte = m.inItem ? v.item[m.offset] : v.common[m.offset - 0x48];
        byte &= m.mask;
    }
    std::uint8_t& kindFlags = v.item[0x5D];
    if (kind == Kind::Weapon) kindFlags &= 0x5F;
    if (kind == Kind::Armor && v.item[0x04] < 8) {
        for (std::uint8_t size : {1, 2, 4})
            if (kindFlags & size) {
                kindFlags = size;
                break;
            }
    }
}

class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    std::uint32_t any() { return rng_(); }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    // A number a box shows: small, at or past the box's digits, the ends of the int range.
    std::uint32_t number()
    {
        static const std::int64_t edges[] = {0, 1, 7, 8, 255, 256, 999, 9999, 10000, 99999, 100000, 999999, 1000000,
                                             1234567, 2147483647, -1, -5, -9999, -10000, -2147483647 - 1};
        if (chance(70)) return static_cast<std::uint32_t>(edges[below(static_cast<int>(std::size(edges)))]);
        return any();
    }

    void bytes(Bytes& b)
    {
        for (auto& x : b) x = static_cast<std::uint8_t>(any());
    }
    void putNumber(Bytes& b, std::size_t at)
    {
        platform::putU32(b, at, number(), "number");
    }

    Values values(Kind kind)
    {
        Values v;
        bytes(v.header);
        platform::putU32(v.header, 0x34, static_cast<std::uint32_t>(5 + below(10)), "type");
        bytes(v.common);
        bytes(v.item);
        // The numbers the boxes show, past their limits as often as not.
        for (std::size_t at : {0x153u, 0x15Fu, 0x13Fu, 0x143u}) platform::putU32(v.common, at - 0x48, number(), "n");
        for (std::size_t r : {0x00u, 0x0Fu, 0x13u, 0x17u, 0x1Bu, 0x2Bu, 0x4Fu, 0x65u, 0x69u, 0x33u, 0x37u})
            putNumber(v.item, r);
        v.item[0x2F] = static_cast<std::uint8_t>(chance(50) ? below(8) : any());  // craft type
        if (kind == Kind::Item) platform::putU32(v.item, 0x2F, number(), "craft");
        for (int i = 0; i < 5; ++i) platform::putU32(v.item, 0x3B + 4 * i, chance(50) ? 10000 : number(), "spell");
        for (auto& e : v.scripts) {
            e.flags = any();
            for (auto& c : e.counters) c = static_cast<std::uint8_t>(any());
            e.script = number();
        }
        if (kind != Kind::Item) {
            v.arrays.resize(kind == Kind::Armor ? 2 : 3);
            for (auto& a : v.arrays)
                for (auto& x : a) x = chance(60) ? static_cast<std::uint32_t>(below(256)) : number();
            v.behindArrays.resize(kind == Kind::Armor ? 8 : 60);
            bytes(v.behindArrays);
            for (std::size_t i = 0; i + 4 <= v.behindArrays.size(); i += 4) putNumber(v.behindArrays, i);
        }
        if (chance(30)) {
            v.tail.resize(static_cast<std::size_t>(1 + below(40)));
            bytes(v.tail);
        }
        return v;
    }

    // A layout of any kind; the values it does not store are zero, as the reader gives them.
    Shape shape(Values& v, std::size_t arrays)
    {
        Shape s = canonicalShape(arrays);
        if (chance(40)) return s;
        s.scripts = !chance(15);
        s.points.clear();
        for (int p = 0; p < 36; ++p)
            if (s.scripts && chance(60)) s.points.push_back(p);
        for (int p = 0; p < 36; ++p)
            if (std::find(s.points.begin(), s.points.end(), p) == s.points.end()) v.scripts[std::size_t(p)] = {};
        for (std::size_t a = 0; a < arrays; ++a) {
            s.arrayPresent[a] = !chance(10);
            s.columns[a].clear();
            for (int c = 0; c < 5; ++c)
                if (s.arrayPresent[a] && chance(60)) s.columns[a].push_back(c);
            for (int c = 0; c < 5; ++c)
                if (std::find(s.columns[a].begin(), s.columns[a].end(), c) == s.columns[a].end())
                    v.arrays[a][std::size_t(c)] = 0;
        }
        return s;
    }

    // A file the reader must refuse: cut short, a count its bitset or its size disagrees with, a
    // count that declares huge work, a presence byte other than 0 or 1.
    Bytes refused(const Bytes& good)
    {
        Bytes b = good;
        switch (below(4)) {
        case 0: b.resize(static_cast<std::size_t>(below(0x165))); break;  // inside the common block
        case 1:  // more entries than attach points
            b[0x164] = 1;
            platform::putU32(b, 0x165, 12, "size");
            platform::putU32(b, 0x165 + 4, 37 + static_cast<std::uint32_t>(below(1000)), "count");
            break;
        case 2:  // a count that declares gigabytes
            b[0x164] = 1;
            platform::putU32(b, 0x165 + 4, 0xFFFFFFF0u, "count");
            break;
        default: b[0x164] = static_cast<std::uint8_t>(2 + below(254)); break;
        }
        return b;
    }

private:
    std::mt19937 rng_;
};

class GeneratedPrototypes : public ateliers::Project {
protected:
    void SetUp() override
    {
        ateliers::Project::SetUp();
        createAll();
    }

    // Raw Open, then Raw Save, through the atelier's menu.
    void openAndSave(QAction* rawOpen, QAction* rawSave, const fs::path& file)
    {
        dialogs_.answerFile(QString::fromStdString(file.string()));
        rawOpen->trigger();
        rawSave->trigger();
    }
};

} // namespace

TEST_F(GeneratedPrototypes, ArmorAndWeaponFilesComeBackAsTheFormatsRuleMakesThem)
{
    Generator g(20240611);
    struct Atelier {
        Kind kind;
        ObjectAtelier* atelier;
        const char* folder;
        std::size_t arrays;
    };
    for (const Atelier& a : {Atelier{Kind::Armor, Form1, "Armors", 2}, Atelier{Kind::Weapon, FormWeapon1, "Weapons", 3}}) {
        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE(std::string(a.folder) + " file " + std::to_string(i));
            Values v = g.values(a.kind);
            const Shape shape = g.shape(v, a.arrays);
            const Bytes input = build(v, shape, a.kind);
            Values rule = v;
            applyFlagRule(rule, a.kind);
            const Bytes expected = build(rule, canonicalShape(a.arrays), a.kind);
            const fs::path file = project_ / a.folder / "generated.pro";
            testsupport::writeFile(file, input);
            dialogs_.clear();
            openAndSave(a.atelier->RawOpen1, a.atelier->RawSave1, file);
            ASSERT_TRUE(a.atelier->slotAtelier().canSave()) << (dialogs_.last() ? dialogs_.last()->text.toStdString() : "");
            const Bytes saved = platform::readFile(file);
            ASSERT_EQ(saved.size(), expected.size());
            for (std::size_t at = 0; at < saved.size(); ++at)
                ASSERT_EQ(int(saved[at]), int(expected[at])) << "at offset 0x" << std::hex << at;

            const fs::path bad = project_ / a.folder / "refused.pro";
            const Bytes refused = g.refused(input);
            testsupport::writeFile(bad, refused);
            dialogs_.clear();
            openAndSave(a.atelier->RawOpen1, a.atelier->RawSave1, bad);
            EXPECT_FALSE(a.atelier->slotAtelier().canSave());
            EXPECT_EQ(platform::readFile(bad), refused);
        }
    }
}

TEST_F(GeneratedPrototypes, ItemFilesComeBackAsTheFormatsRuleMakesThem)
{
    Generator g(7);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("item file " + std::to_string(i));
        Values v = g.values(Kind::Item);
        const Shape shape = g.shape(v, 0);
        const Bytes input = build(v, shape, Kind::Item);
        const Bytes expected = build(v, canonicalShape(0), Kind::Item);
        const fs::path file = project_ / "Items" / "generated.pro";
        testsupport::writeFile(file, input);
        dialogs_.clear();
        openAndSave(Form18->RawOpen1, Form18->RawSave1, file);
        ASSERT_EQ(Form18->CurrentItemFile, file) << (dialogs_.last() ? dialogs_.last()->text.toStdString() : "");
        EXPECT_EQ(platform::readFile(file), expected);
    }
}

TEST_F(GeneratedPrototypes, SchematicItemsComeBackByteForByte)
{
    Generator g(99);
    const Bytes templ = platform::readFile(project_ / "Template" / "Generic Schematic.pro");
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("schematic file " + std::to_string(i));
        atelier::SchematicRecord r = SchematicEditRecord;
        r.protoNumber = 14150;
        r.nameDesc = 9300;
        r.unknownDesc = 9301;
        r.worth = g.number();
        r.weight = g.number();
        r.magTech = g.number();
        r.itemEffect = g.number();
        Bytes file = templ;
        atelier::WriteSchematicProtoBytes(r, file);
        const fs::path path = project_ / "Schematics" / "014150 - Written.pro";
        testsupport::writeFile(path, file);
        Form17->EditSchematics1Click();
        pickRow(Form19->ListBox1, 14150, 14150);
        Form19->Button2Click();
        Form17->EditSchematics1Click();
        pickRow(Form19->ListBox1, 14150, 14150);
        dialogs_.answer(platform::MsgResult::Yes);  // "Overwrite schematic at this slot?"
        Form19->Button1Click();
        EXPECT_EQ(platform::readFile(path), file);
    }
}

// Every template the ateliers ship and every prototype of the demo world, opened and saved without
// an edit through its atelier, comes back byte for byte.
TEST_F(GeneratedPrototypes, EveryTemplateAndDemoPrototypeComesBackByteForByte)
{
    struct File {
        std::string label;
        Bytes bytes;
        int kind;  // 0 armor, 1 weapon, 2 item
    };
    std::vector<File> files;
    for (std::size_t i = 0; i < atelier::kArmorTemplates.size(); ++i)
        files.push_back({atelier::kArmorTemplates[i].fileName, atelier::makeArmorTemplate(i), 0});
    for (std::size_t i = 0; i < atelier::kWeaponTemplates.size(); ++i)
        files.push_back({atelier::kWeaponTemplates[i].fileName, atelier::makeWeaponTemplate(i), 1});
    for (std::size_t i = 0; i < atelier::kItemTemplates.size(); ++i)
        files.push_back({atelier::kItemTemplates[i].fileName, atelier::makeItemTemplate(i), 2});
    const testsupport::DemoWorld demo = testsupport::makeDemoWorld(dir_ / "Demo");
    // The demo world holds one prototype of each kind: an armor, a weapon, an item.
    ASSERT_EQ(demo.prototypes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string& name = demo.prototypes[static_cast<std::size_t>(i)].file;
        files.push_back({name, platform::readFile(platform::join(demo.game.root / "data", name)), i});
    }
    for (const File& f : files) {
        SCOPED_TRACE(f.label);
        const char* folders[] = {"Armors", "Weapons", "Items"};
        const fs::path file = project_ / folders[f.kind] / "copy.pro";
        testsupport::writeFile(file, f.bytes);
        dialogs_.clear();
        if (f.kind == 0) openAndSave(Form1->RawOpen1, Form1->RawSave1, file);
        if (f.kind == 1) openAndSave(FormWeapon1->RawOpen1, FormWeapon1->RawSave1, file);
        if (f.kind == 2) openAndSave(Form18->RawOpen1, Form18->RawSave1, file);
        EXPECT_EQ(platform::readFile(file), f.bytes);
    }

    // The schematic template, through the slot list.
    const Bytes templ = platform::readFile(project_ / "Template" / "Generic Schematic.pro");
    Bytes slot = templ;
    platform::putU32(slot, 0x24, 14150, "number");
    const fs::path path = project_ / "Schematics" / "014150 - Written.pro";
    testsupport::writeFile(path, slot);
    Form17->EditSchematics1Click();
    pickRow(Form19->ListBox1, 14150, 14150);
    Form19->Button2Click();
    Form17->EditSchematics1Click();
    pickRow(Form19->ListBox1, 14150, 14150);
    dialogs_.answer(platform::MsgResult::Yes);
    Form19->Button1Click();
    EXPECT_EQ(platform::readFile(path), slot);
}
