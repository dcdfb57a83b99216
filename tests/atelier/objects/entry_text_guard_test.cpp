// Every text box of the object ateliers that writes message-file text refuses, as it is typed,
// what the reader of its entry cannot give back, and says why on the status line.
#include <gtest/gtest.h>

#include <functional>

#include <QStatusBar>

#include "atelier/objects/forms/BackgroundAtelierForm.h"
#include "atelier/objects/forms/BraceGuard.h"
#include "atelier/objects/forms/GlobalEffectsForm.h"
#include "atelier/objects/forms/SchematicAtelierForm.h"
#include "tests/atelier/objects/proto_fixtures.h"

TEST(EntryTextGuard, EachBoxRefusesWhatItsReaderCannotGiveBack)
{
    TFormBackgrounds backgrounds;
    TForm17 schematic;
    TFormArmorBonus effects;

    struct Box {
        const char* name;
        QMainWindow* window;
        QWidget* box;
        bool hash, doubleSlash, leadingQuote;
    };
    const Box boxes[] = {
        {"background title", &backgrounds, backgrounds.Edit1, true, false, true},
        {"background description", &backgrounds, backgrounds.Memo1, false, false, false},
        {"schematic title", &schematic, schematic.Edit1, true, false, true},
        {"schematic description", &schematic, schematic.Memo1, false, true, true},
        {"effect comment", &effects, effects.Edit2, false, false, false},
    };
    struct Typed {
        const char* typed;
        const char* refused;     // what the box keeps when the character is refused
        const char* hint;
        bool Box::*limit;        // nullptr: every box refuses it
    };
    const Typed typed[] = {
        {"Kit {v2}", "Kit v2", kBraceRefusedHint, nullptr},
        {"Hero #1", "Hero 1", kHashRefusedHint, &Box::hash},
        {"a//b///c", "a/b/c", kDoubleSlashRefusedHint, &Box::doubleSlash},
        {"\"Quoted\" name", "Quoted\" name", kLeadingQuoteRefusedHint, &Box::leadingQuote},
    };
    for (const Box& b : boxes) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(b.name) + ": " + t.typed);
            b.window->statusBar()->clearMessage();
            protofix::retypeText(b.box, QString::fromLatin1(t.typed));
            bool refused = t.limit == nullptr || b.*(t.limit);
            EXPECT_EQ(protofix::shownText(b.box).toStdString(), refused ? t.refused : t.typed);
            EXPECT_EQ(b.window->statusBar()->currentMessage().toStdString(), refused ? t.hint : "");
        }
    }
}
