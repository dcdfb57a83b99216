// Resistance and damage boxes: each edit stores one byte into its array element.
#include "atelier/objects/forms/ArrayGridForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/core/SpellsAndDamage.h"
#include "atelier/objects/forms/TypingRule.h"
#include "atelier/shell/core/Helpers.h"

ArrayGridForm::ArrayGridForm(const QString& caption, const QStringList& rowLabels, const QStringList& columnLabels,
                             bool normalised, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), normalised_(normalised)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    for (int c = 0; c < columnLabels.size(); ++c) grid->addWidget(new QLabel(columnLabels[c], this), 0, c + 1);
    for (int r = 0; r < rowLabels.size(); ++r) {
        grid->addWidget(new QLabel(rowLabels[r], this), r + 1, 0);
        for (int c = 0; c < 5; ++c) {
            int index = static_cast<int>(Edits.size());
            auto* e = new QLineEdit("0", this);
            e->setObjectName(QString("Edit%1").arg(index + 1));
            e->setAlignment(Qt::AlignRight);
            e->setFixedWidth(56);
            // At most three digits typed or pasted; a resistance box may carry the sign its "-" key
            // puts in front. A value loaded from a prototype is shown whole.
            limitTyping(e, numberRule(3, normalised));
            if (normalised) e->installEventFilter(this);
            connect(e, &QLineEdit::textChanged, this, [this, index] { EditChange(index); });
            Edits.push_back(e);
            grid->addWidget(e, r + 1, c + 1);
        }
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel("* Note :  The 'Mag' Values will be applied proportionally to 'Mag'Tech' requirement.", this));
    Button1 = new QPushButton("OK", this);
    connect(Button1, &QPushButton::clicked, this, &ArrayGridForm::Button1Click);
    layout->addWidget(Button1, 0, Qt::AlignRight);
}

bool ArrayGridForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Minus) {
        auto* box = static_cast<QLineEdit*>(watched);
        putSignInFront(box);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ArrayGridForm::EditChange(int index)
{
    QLineEdit* box = Edits[static_cast<std::size_t>(index)];
    std::string t = box->text().toStdString();
    std::uint8_t value = 0;
    if (normalised_) {
        std::string n = atelier::NormalizeSignedNumber(t);
        if (n != t) {
            box->setText(QString::fromStdString(n));  // runs this handler again with the normal form
            return;
        }
        value = atelier::resistanceByte(n);
    } else {
        value = atelier::damageByte(t);
    }
    auto row = static_cast<std::size_t>(index / 5);
    if (row < rows_.size() && rows_[row]) (*rows_[row])[static_cast<std::size_t>(index % 5)] = value;
}

// Every box shows its element whole, a value past a byte too: showing stores nothing, so an
// element the boxes cannot hold is kept as it was read unless the user edits its box.
void ArrayGridForm::ShowValues()
{
    for (std::size_t i = 0; i < Edits.size(); ++i) {
        std::size_t row = i / 5;
        std::uint32_t v = row < rows_.size() && rows_[row] ? (*rows_[row])[i % 5] : 0;
        showText(Edits[i], QString::number(v));
    }
}

void ArrayGridForm::Button1Click()
{
    hide();
}
