// Effects sub-form: decoding on "Effects", encoding on "Apply".
#include "atelier/objects/forms/EffectsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "atelier/objects/forms/ScriptsForm.h"
#include "atelier/shell/core/MesFiles.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

// Edits the four effects an item carries and writes them to the script store that scriptsForm
// supplies. Prepare decodes the store into Selections and ActiveState and then shows the form; the
// first show fills the lists, and selectAll turns the numbers into rows. Selections holds what was
// decoded, not what the user picks, so Button1Click reads the boxes afresh. Without a store,
// Prepare shows the defaults and Button1Click does nothing.
EffectsForm::EffectsForm(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(caption);
    Selections.fill(atelier::kNoEffect);
    auto* grid = new QGridLayout(this);
    for (std::size_t g = 0; g < EffectBoxes.size(); ++g) {
        auto* box = new QComboBox(this);
        box->setEditable(true);  // these lists take typed text
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(320);
        box->setMaxVisibleItems(20);
        EffectBoxes[g] = box;
        grid->addWidget(new QLabel(QString("Effect %1 :").arg(g + 1), this), static_cast<int>(g), 0);
        grid->addWidget(box, static_cast<int>(g), 1);
    }
    CheckBox1 = new QCheckBox("Activate Effects", this);
    Button1 = new QPushButton("Apply", this);
    connect(Button1, &QPushButton::clicked, this, &EffectsForm::Button1Click);
    grid->addWidget(CheckBox1, 4, 0, 1, 2);
    auto* note = new QLabel("Note : Applying will change this item's wieldon/wieldoff scripts to 30500/30501 and use "
                            "its counters and flags.", this);
    note->setWordWrap(true);
    grid->addWidget(note, 5, 0, 1, 2);
    grid->addWidget(new QLabel("The effects you add will be active while the character is wearing this item.", this),
                    6, 0, 1, 2);
    grid->addWidget(Button1, 7, 1, Qt::AlignRight);
}

EffectsForm::~EffectsForm() = default;

// Each list shows its effect by number; an effect the list lacks shows as its number.
void EffectsForm::selectAll()
{
    for (std::size_t g = 0; g < EffectBoxes.size(); ++g) {
        QComboBox* box = EffectBoxes[g];
        int row = -1;
        for (int i = 0; i < box->count(); ++i) {
            std::int32_t n = 0;
            // Rows are matched by the number read from their text, so the order of the list does
            // not matter.
            if (atelier::effectNumberOfRow(platform::toCp1252(box->itemText(i)), n) && n == Selections[g]) {
                row = i;
                break;
            }
        }
        box->setCurrentIndex(row);
        // Padded to four digits: effect 86 shows as "0086". Before the lists are filled no row can
        // match, so every box shows its number this way.
        if (row < 0) box->setEditText(QString("%1").arg(Selections[g], 4, 10, QChar('0')));
    }
}

void EffectsForm::Prepare()
{
    // Defaults come first, so a missing form or store shows four empty effects and an inactive
    // state, not those of an earlier opening.
    Selections.fill(atelier::kNoEffect);
    ActiveState = false;
    if (ScriptsForm* s = scriptsForm(); s && s->store()) {
        Selections = atelier::decodeWieldEffects(*s->store());
        // The store alone is not enough: both script boxes must also hold 30500 and 30501, or the
        // effects count as inactive.
        ActiveState = atelier::wieldEffectsActive(*s->store()) && s->Edit25->text() == "30500" &&
                      s->Edit26->text() == "30501";
    }
    selectAll();
    // On the first opening FormActivate sets the check box, from within show() below; that is also
    // why the decoding must be finished before show().
    if (shownBefore_) CheckBox1->setChecked(ActiveState);
    show();
    raise();
    activateWindow();
}

void EffectsForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (firstActivation_) FormActivate();
    shownBefore_ = true;
}

void EffectsForm::FormActivate()
{
    if (!firstActivation_) return;
    // The effect list is read once in the life of the form; later openings only select again.
    firstActivation_ = false;
    std::vector<std::string> rows;
    atelier::LoadEffectList(rows);  // shows "Loading Effects ..."
    QStringList list;
    list.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& r : rows) list << platform::fromCp1252(r);
    for (QComboBox* box : EffectBoxes) {
        box->clear();
        box->addItems(list);
    }
    // Filling an empty combo box makes its first row current, so the decoded effects have to be
    // selected again.
    selectAll();
    CheckBox1->setChecked(ActiveState);
    atelier::closeProgress();
}

void EffectsForm::Button1Click()
{
    ScriptsForm* s = scriptsForm();
    if (!s || !s->store()) return;
    bool active = CheckBox1->isChecked();
    // Stays all zero when the check box is off, as the boxes are then neither read nor checked.
    atelier::WieldEffects effects{};
    if (active) {
        // Every list must name an effect before anything is changed.
        for (std::size_t g = 0; g < EffectBoxes.size(); ++g) {
            // Reads the edit text rather than the current row, since the user may have typed it.
            // The range tests run only once a number has been read.
            if (!atelier::effectNumberOfRow(platform::toCp1252(EffectBoxes[g]->currentText()), effects[g]) ||
                effects[g] < 0 || effects[g] > atelier::kLastCarriedEffect) {
                platform::showError(this, "Effects",
                                    QString("\"%1\" does not start with an effect number the item can carry; nothing was changed.")
                                        .arg(EffectBoxes[g]->currentText()));
                return;
            }
        }
    }
    atelier::applyWieldEffects(*s->store(), active, effects);
    // The scripts form's boxes show the new numbers (their handlers store the same values).
    s->Edit25->setText(active ? "30500" : "0");
    s->Edit26->setText(active ? "30501" : "0");
    close();
}
