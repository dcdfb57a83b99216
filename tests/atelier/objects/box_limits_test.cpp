// The boxes of the object ateliers limit what a user types, pastes or deletes, never what a file
// holds: a value loaded past a box's limit is shown whole and an unchanged save writes it back as
// it was; typing and pasting keep to the limit and the box's characters; a change that would make
// a text its message-file reader cannot give back ("//" made by a deletion) is refused whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>

#include "atelier/objects/core/ProtoTemplates.h"
#include "atelier/objects/core/WeaponTemplates.h"
#include "atelier/objects/forms/TypingRule.h"
#include "tests/atelier/objects/ateliers_project.h"
#include "tests/atelier/objects/proto_fixtures.h"
#include "tests/support/Keys.h"

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

constexpr std::size_t kEntries = 0x165 + 12;  // the first script entry of a canonical prototype

void putScript(Bytes& b, std::size_t entry, std::uint32_t script)
{
    platform::putU32(b, kEntries + 12 * entry + 8, script, "script");
}

// Pastes `text` over the whole of a box's text with Ctrl+A and Ctrl+V, as a user does.
void pasteOver(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    testsupport::pressKey(box, Qt::Key_A, {}, Qt::ControlModifier);
    testsupport::pressKey(box, Qt::Key_V, {}, Qt::ControlModifier);
}

class BoxLimits : public ateliers::Project {
protected:
    void SetUp() override
    {
        ateliers::Project::SetUp();
        createAll();
    }

    // Opens a file in the armor or weapon atelier with "Raw Open ... (*.pro)".
    void rawOpen(ObjectAtelier* atelier, const fs::path& file)
    {
        dialogs_.answerFile(QString::fromStdString(file.string()));
        atelier->RawOpen1->trigger();
    }
};

} // namespace

// Script numbers of seven digits, a craft type outside 0..7, numbers of more digits than their
// boxes take, resistances and damage past a byte: each atelier shows them whole, and opening and
// saving without an edit writes the file back byte for byte.
TEST_F(BoxLimits, AnUnchangedSaveKeepsLoadedValuesPastEveryBoxLimit)
{
    // Armor: a file in the canonical layout whose item block already holds values past the boxes.
    protofix::Layout armorLayout = protofix::canonical();
    armorLayout.scripts->stored[0].script = 1234567;
    armorLayout.scripts->stored[5].script = 7654321;
    armorLayout.resist.elements = {1000, 2, 3, 4, 300};
    Bytes armor = protofix::build(armorLayout);
    const std::size_t item = 0x32D;
    armor[item + atelier::item_r::CraftType] = 9;
    platform::putU32(armor, item + atelier::item_r::Worth, 1234567, "worth");
    platform::putU32(armor, item + atelier::item_r::Weight, 99999, "weight");
    const fs::path armorFile = project_ / "Armors" / "008313 - Odd.pro";
    testsupport::writeFile(armorFile, armor);

    Bytes weapon = atelier::makeWeaponTemplate(1);
    putScript(weapon, 0, 1234567);
    putScript(weapon, 5, 7654321);
    weapon[item + atelier::item_r::CraftType] = 12;
    platform::putU32(weapon, 0x43D, 98765, "ammo usage");
    platform::putU32(weapon, 0x39A + 13, 300, "min damage");
    const fs::path weaponFile = project_ / "Weapons" / "006200 - Odd.pro";
    testsupport::writeFile(weaponFile, weapon);

    rawOpen(Form1, armorFile);
    EXPECT_EQ(Form1->edit("Worth :")->text(), "1234567");
    EXPECT_EQ(Form1->edit("Weight :")->text(), "99999");
    EXPECT_EQ(Form1->edit("Craft Type :")->text(), "9");
    EXPECT_EQ(Form7b->edit(1)->text(), "1234567");
    EXPECT_EQ(Form7b->edit(6)->text(), "7654321");
    EXPECT_EQ(Form3->edit(1)->text(), "1000");
    Form1->RawSave1->trigger();
    EXPECT_EQ(platform::readFile(armorFile), armor);

    rawOpen(FormWeapon1, weaponFile);
    EXPECT_EQ(FormWeapon1->edit("Ammo Usage :")->text(), "98765");
    EXPECT_EQ(FormWeapon1->edit("Craft Type :")->text(), "12");
    EXPECT_EQ(FormWeapon3->edit(1)->text(), "300");
    FormWeapon1->RawSave1->trigger();
    EXPECT_EQ(platform::readFile(weaponFile), weapon);
}

// The item: loaded from the item manager and saved into the same slot, the scripts form never
// opened.
TEST_F(BoxLimits, AnItemSavedIntoItsSlotKeepsItsSevenDigitScriptsAndCraftType)
{
    Bytes item = atelier::makeItemTemplate(1);
    platform::putU32(item, 0x24, 10170, "number");
    putScript(item, 0, 1234567);
    putScript(item, 5, 7654321);
    platform::putU32(item, 0x194 + 456, 12, "craft type");
    const fs::path file = project_ / "Items" / "010170 - Food.pro";
    testsupport::writeFile(file, item);

    Form18->EditItems1Click();
    pickRow(FormPotionManager->ListBox1, 10170, 10165);
    FormPotionManager->Button2Click();
    EXPECT_EQ(Form18->edit("Craft Type :")->text(), "12");
    EXPECT_EQ(Form7->edit(1)->text(), "1234567");
    Form18->EditItems1Click();
    pickRow(FormPotionManager->ListBox1, 10170, 10165);
    dialogs_.answer(platform::MsgResult::Ok);  // "Overwrite item at this slot?"
    FormPotionManager->Button1Click();
    EXPECT_EQ(platform::readFile(file), item);
}

// The schematic atelier: a title and a description longer than their boxes take, and a schematic
// item whose worth, weight and magick/tech value have more digits.
TEST_F(BoxLimits, TheSchematicAtelierShowsAndSavesLongTextsAndNumbersWhole)
{
    const std::string title = "A formula from the game with a title longer than the box takes: " + std::string(5, 'x');
    const std::string description = std::string(150, 'd') + " and more words";
    ASSERT_GT(title.size(), 64u);
    ASSERT_GT(description.size(), 128u);
    testsupport::writeFile(project_ / "Conf" / "schematic_text.mes",
                           "{600}{" + title + "}\r\n{601}{" + description + "}\r\n{610}{Oil lamp}\r\n{611}{Pour}\r\n");
    atelier::SchematicRecord r = SchematicEditRecord;
    r.protoNumber = 14150;
    r.worth = 25000;
    r.weight = 12345;
    r.magTech = static_cast<std::uint32_t>(-12345);
    const fs::path slotFile = project_ / "Schematics" / "014150 - Written.pro";
    atelier::WriteSchematicProto(r, project_ / "Template" / "Generic Schematic.pro", slotFile);
    const Bytes slotBytes = platform::readFile(slotFile);

    Form17->EditSchematics1Click();
    pickRow(Form19->ListBox1, 14150, 14150);
    Form19->Button2Click();
    EXPECT_EQ(Form17->Edit1->text().toStdString(), title);
    EXPECT_EQ(Form17->Memo1->toPlainText().toStdString(), description);
    EXPECT_EQ(Form17->Edit3->text(), "25000");
    EXPECT_EQ(Form17->Edit4->text(), "12345");
    EXPECT_EQ(Form17->Edit5->text(), "-12345");
    // An edit of the long description may be undone: the loaded text stood in the box.
    Form17->Memo1->moveCursor(QTextCursor::End);
    testsupport::pressKey(Form17->Memo1, Qt::Key_Backspace);
    EXPECT_EQ(Form17->Memo1->toPlainText().toStdString(), description.substr(0, description.size() - 1));
    testsupport::pressKey(Form17->Memo1, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(Form17->Memo1->toPlainText().toStdString(), description);

    Form17->Button1Click();  // "Save Formula"
    const std::string text = platform::readFileText(project_ / "Conf" / "schematic_text.mes");
    EXPECT_NE(text.find("{600}{" + title + "}"), std::string::npos) << text;
    EXPECT_NE(text.find("{601}{" + description + "}"), std::string::npos) << text;

    Form17->EditSchematics1Click();
    pickRow(Form19->ListBox1, 14150, 14150);
    dialogs_.answer(platform::MsgResult::Yes);  // "Overwrite schematic at this slot?"
    Form19->Button1Click();
    EXPECT_EQ(platform::readFile(slotFile), slotBytes);
}

// What is typed or pasted keeps to the box's limit and its characters, in every kind of box; a
// longer loaded value may be shortened, never lengthened.
TEST_F(BoxLimits, TypingAndPastingKeepToEachBoxsLimit)
{
    struct Box {
        const char* label;
        QLineEdit* box;
        const char* fits;       // pasted over the text: taken
        const char* tooLong;    // pasted over the text: refused
        const char* notTaken;   // pasted over the text: refused (a character the box does not take)
    };
    const Box boxes[] = {
        {"armor Worth", Form1->edit("Worth :"), "12345", "123456", "12a"},
        {"armor Weight", Form1->edit("Weight :"), "1234", "12345", "-12"},
        {"weapon Ammo Usage", FormWeapon1->edit("Ammo Usage :"), "98", "98765", "9 8"},
        {"item Worth", Form18->edit("Worth :"), "1234567890", "123456789012", "1e3"},
        {"armor script", Form7b->edit(1), "999999", "1234567", "-5"},
        {"item counter", Form7->edit(37), "999999", "1234567", "x"},
        {"resistance", Form3->edit(2), "255", "1000", "2.5"},
        {"damage", FormWeapon3->edit(3), "255", "1000", "-3"},
        {"schematic amount", Form17->Edit2, "123", "1234", "1-2"},
        {"schematic worth", Form17->Edit3, "9999", "12345", "9,9"},
        {"schematic MagTech", Form17->Edit5, "-123", "-1234", "12a"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.label);
        pasteOver(b.box, b.fits);
        EXPECT_EQ(b.box->text(), b.fits);
        pasteOver(b.box, b.tooLong);
        EXPECT_EQ(b.box->text(), b.fits);
        pasteOver(b.box, b.notTaken);
        EXPECT_EQ(b.box->text(), b.fits);
        b.box->end(false);
        testsupport::pressKey(b.box, Qt::Key_9, "9");  // the box is full
        EXPECT_EQ(b.box->text(), b.fits);
    }
    // What was refused was not stored either.
    EXPECT_EQ(FormWeapon1->WeaponRecordImage.kind.intAt(7), 98);

    // A value loaded past the limit: shortened by a deletion, then held to the limit again.
    QLineEdit* worth = Form1->edit("Worth :");
    showText(worth, "1234567");
    worth->end(false);
    testsupport::pressKey(worth, Qt::Key_8, "8");
    EXPECT_EQ(worth->text(), "1234567");
    testsupport::pressKey(worth, Qt::Key_Backspace);
    testsupport::pressKey(worth, Qt::Key_Backspace);
    EXPECT_EQ(worth->text(), "12345");
    testsupport::pressKey(worth, Qt::Key_6, "6");
    EXPECT_EQ(worth->text(), "12345");
    EXPECT_EQ(Form1->ArmorRecordImage.proto.itemInt(atelier::item_r::Worth), 12345);
}

// The schematic title takes 64 typed characters and the description 128: at the limit a key is
// refused and the text and the caret stay as they were, and what was typed is what is saved.
TEST_F(BoxLimits, TypingAtTheTextLimitRefusesTheKeyAndKeepsTheText)
{
    QPlainTextEdit* memo = Form17->Memo1;
    memo->clear();
    for (int i = 0; i < 12; ++i) protofix::typeText(memo, "abcdefghij");
    protofix::typeText(memo, "klmnopqrWXYZ");
    const QString expected = QString("abcdefghij").repeated(12) + "klmnopqr";
    EXPECT_EQ(memo->toPlainText(), expected);
    EXPECT_EQ(memo->textCursor().position(), 128);
    EXPECT_EQ(Form17->statusBar()->currentMessage(), kTooLongHint);
    // In the middle too: the key is refused, the caret stays where it was.
    QTextCursor c = memo->textCursor();
    c.setPosition(5);
    memo->setTextCursor(c);
    protofix::typeText(memo, "Z");
    EXPECT_EQ(memo->toPlainText(), expected);
    EXPECT_EQ(memo->textCursor().position(), 5);
    // The refused keys left nothing in the undo history: one undo takes the typing back whole.
    testsupport::pressKey(memo, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "");
    testsupport::pressKey(memo, Qt::Key_Y, {}, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), expected);

    QLineEdit* title = Form17->Edit1;
    title->clear();
    protofix::typeText(title, QString(70, 't'));
    EXPECT_EQ(title->text(), QString(64, 't'));
    pasteOver(title, QString(65, 'p'));
    EXPECT_EQ(title->text(), QString(64, 't'));

    Form17->Button1Click();
    const std::string text = platform::readFileText(project_ / "Conf" / "schematic_text.mes");
    EXPECT_NE(text.find("{601}{" + expected.toStdString() + "}"), std::string::npos) << text;
    EXPECT_NE(text.find("{600}{" + std::string(64, 't') + "}"), std::string::npos) << text;
}

// The "//" guard of the description looks at the text as it stands after every change: a "//"
// made by deleting what stood between two slashes (Delete, Backspace, cutting a selection) or
// by pasting a slash beside one is refused, and so is an undo that would bring one back.
TEST_F(BoxLimits, ADoubleSlashMadeByDeletingOrPastingIsRefused)
{
    QPlainTextEdit* memo = Form17->Memo1;
    auto caretAt = [memo](int position, int anchor = -1) {
        QTextCursor c = memo->textCursor();
        c.setPosition(anchor < 0 ? position : anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        memo->setTextCursor(c);
    };
    struct Edit {
        const char* how;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"Delete before x", [&] { caretAt(6); testsupport::pressKey(memo, Qt::Key_Delete); }},
        {"Backspace after x", [&] { caretAt(7); testsupport::pressKey(memo, Qt::Key_Backspace); }},
        {"cut of x", [&] { caretAt(7, 6); testsupport::pressKey(memo, Qt::Key_X, {}, Qt::ControlModifier); }},
        {"paste of a slash over x", [&] {
             QGuiApplication::clipboard()->setText("/");
             caretAt(7, 6);
             testsupport::pressKey(memo, Qt::Key_V, {}, Qt::ControlModifier);
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.how);
        memo->clear();
        Form17->statusBar()->clearMessage();
        protofix::typeText(memo, "see p/x/q");
        e.act();
        EXPECT_EQ(memo->toPlainText(), "see p/x/q");
        EXPECT_EQ(Form17->statusBar()->currentMessage(), kDoubleSlashRefusedHint);
    }

    // Deleting the x and then the slash behind it is two changes; the second leaves one slash.
    memo->clear();
    protofix::typeText(memo, "see p/x/q");
    caretAt(7);
    testsupport::pressKey(memo, Qt::Key_Backspace);  // refused
    testsupport::pressKey(memo, Qt::Key_Delete);     // "/" behind the caret: "see p/xq"
    EXPECT_EQ(memo->toPlainText(), "see p/xq");
    // Undo goes back through what was accepted, past the refused change, never to a "//".
    testsupport::pressKey(memo, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "see p/x/q");
    testsupport::pressKey(memo, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "");
    testsupport::pressKey(memo, Qt::Key_Y, {}, Qt::ControlModifier);
    testsupport::pressKey(memo, Qt::Key_Y, {}, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), "see p/xq");

    memo->clear();
    protofix::typeText(memo, "see p/x/q");
    caretAt(6);
    testsupport::pressKey(memo, Qt::Key_Delete);
    Form17->Button1Click();
    EXPECT_NE(platform::readFileText(project_ / "Conf" / "schematic_text.mes").find("{601}{see p/x/q}"),
              std::string::npos);
}

// Undo and redo in a line box go back to texts that stood in it (a loaded value past the limit
// among them): taken without a refusal, and the box's rule holds for the next key as before.
TEST_F(BoxLimits, AnUndoBackToALoadedValuePastTheLimitKeepsTheRuleForTheNextKey)
{
    struct Box {
        const char* label;
        QLineEdit* box;
        const char* loaded;
    };
    const Box boxes[] = {
        {"armor Worth", Form1->edit("Worth :"), "1234567"},
        {"armor script", Form7b->edit(1), "1234567"},
        {"schematic title", Form17->Edit1, nullptr},
    };
    const QString longTitle = QString(70, 't');
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.label);
        const QString loaded = b.loaded ? QString(b.loaded) : longTitle;
        showText(b.box, loaded);
        b.box->end(false);
        testsupport::pressKey(b.box, Qt::Key_Backspace);
        EXPECT_EQ(b.box->text().toStdString(), loaded.left(loaded.size() - 1).toStdString());
        testsupport::pressKey(b.box, Qt::Key_Z, {}, Qt::ControlModifier);
        EXPECT_EQ(b.box->text().toStdString(), loaded.toStdString());
        // The box is past its limit: a key is refused, whatever came before it.
        testsupport::pressKey(b.box, Qt::Key_8, "8");
        testsupport::pressKey(b.box, Qt::Key_9, "9");
        EXPECT_EQ(b.box->text().toStdString(), loaded.toStdString());
        // Shortened again, then held to the limit.
        testsupport::pressKey(b.box, Qt::Key_Backspace);
        EXPECT_EQ(b.box->text().toStdString(), loaded.left(loaded.size() - 1).toStdString());
        testsupport::pressKey(b.box, Qt::Key_8, "8");
        testsupport::pressKey(b.box, Qt::Key_9, "9");
        EXPECT_EQ(b.box->text().toStdString(), loaded.left(loaded.size() - 1).toStdString());
    }
    EXPECT_EQ(Form1->ArmorRecordImage.proto.itemInt(atelier::item_r::Worth), 123456);
}
