// The spells sub-form of the armor and weapon ateliers.
#include "atelier/objects/forms/SpellsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/core/ArmorImage.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/shell/core/MesCache.h"
#include "atelier/shell/core/State.h"
#include "platform/Text.h"

// Shows one drop-down list per spell field of an item record and writes a choice straight into the
// bound record. The constructor only builds empty lists; FillSpells gives them rows and selects
// the stored spells, and ComboBoxChange stores the row the user picks. Both work on record_, so
// bindRecord has to come before FillSpells for the stored spells to appear. The OK button just
// hides the window, since the choices are already in the record by then.
SpellsForm::SpellsForm(atelier::SpellListOwner owner, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), owner_(owner)
{
    setWindowTitle("Spells Editor");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* noTyping = new NoTypingFilter(this);
    for (int k = 1; k <= atelier::kSpellFields; ++k) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString("ComboBox%1").arg(k));
        box->setMinimumWidth(320);
        box->installEventFilter(noTyping);
        // activated fires only for a choice made by the user, so the clear, addItems and
        // setCurrentIndex calls in FillSpells do not write back into the record.
        connect(box, &QComboBox::activated, this, [this, k] { ComboBoxChange(k); });
        ComboBoxes[static_cast<std::size_t>(k - 1)] = box;
        grid->addWidget(new QLabel(QString("Spell %1").arg(k), this), k - 1, 0);
        grid->addWidget(box, k - 1, 1);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel("Note:   Spells will consume 'SpellMana' when cast, set it to '-1' for infinite.", this));
    Button1 = new QPushButton("OK", this);
    connect(Button1, &QPushButton::clicked, this, &SpellsForm::Button1Click);
    layout->addWidget(Button1, 0, Qt::AlignRight);
}

void SpellsForm::FillSpells(const std::vector<std::string>& spellFileLines)
{
    std::vector<std::string> rows = atelier::buildSpellList(spellFileLines, owner_);
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) list << platform::fromCp1252(r);
    for (std::size_t k = 0; k < ComboBoxes.size(); ++k) {
        QComboBox* box = ComboBoxes[k];
        box->clear();
        box->addItems(list);
        // The spell fields are consecutive 4-byte integers: k = 2 reads at Spell1 + 8. Without a
        // bound record the list gets the row for kNoSpell.
        std::int32_t stored = record_ ? record_->itemInt(atelier::item_r::Spell1 + 4 * k) : atelier::kNoSpell;
        box->setCurrentIndex(atelier::spellRowFor(stored, box->count()));
    }
}

void SpellsForm::ComboBoxChange(int k)
{
    if (!record_ || k < 1 || k > atelier::kSpellFields) return;
    QComboBox* box = ComboBoxes[static_cast<std::size_t>(k - 1)];
    // k counts from 1 here, so list 3 writes at Spell1 + 8, the place FillSpells reads for its
    // index 2.
    record_->setItemInt(atelier::item_r::Spell1 + 4 * static_cast<std::size_t>(k - 1),
                        atelier::spellForRow(box->currentIndex(), box->count()));
}

void SpellsForm::Button1Click()
{
    hide();
}

std::vector<std::string> projectSpellLines()
{
    return atelier::requireMesFile(atelier::projectPath("Conf\\SpellList.mes"))->lines;
}
