// The main window at its default size: every label, value and list entry shows in full.
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "tests/vorlane-edit/vor_edit_fixture.h"

using namespace voredit_test;

TEST_F(VorEditTest, EveryLabelAndValueShowsInFullAtTheDefaultSize)
{
    // Long texts: the longest background name, a long character name, wide numbers.
    SaveBuilder b;
    b.filler(32);
    CharRecipe recipe;
    recipe.backgroundMale = 0x156;  // "Mage/Bandit/Agoraphobic/NSight"
    recipe.level = 50;
    recipe.fatigueAdjustment = 200;
    recipe.healthAdjustment = 200;
    recipe.alignmentRaw = -1000;
    recipe.race = 7;
    b.mainCharacter("Geoffrey Tarellond-Ashe the Younger", recipe);
    b.filler(8);
    open(b, "Geoffrey Tarellond-Ashe the Younger");
    ASSERT_TRUE(form->shownRecord().has_value());
    QApplication::processEvents();

    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        if (!box->isVisible() || box->text().isEmpty()) continue;
        const int needed = box->fontMetrics().horizontalAdvance(box->text()) + 8;  // frame and margins
        EXPECT_GE(box->width(), needed) << box->objectName().toStdString() << " " << box->text().toStdString();
    }
    for (QComboBox* combo : form->findChildren<QComboBox*>()) {
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        // The field the entry is drawn in, inside the frame and beside the arrow.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = true;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        EXPECT_GE(field.width(), widest) << combo->objectName().toStdString();
    }
}
