// The scripts sub-form: number boxes of the 36 attach points, counters and flags of the current one.
#include "atelier/objects/forms/ScriptsForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "atelier/objects/forms/TypingRule.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

namespace {

QLineEdit* numberBox(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit("0", parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    // Six digits typed or pasted at most; a number loaded from a prototype is shown whole.
    limitTyping(e, numberRule(6, false));
    e->setFixedWidth(64);
    return e;
}

} // namespace

ScriptsForm::ScriptsForm(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    for (std::size_t i = 0; i < atelier::kScriptCount; ++i) {
        QLineEdit* e = numberBox(this, QString("Edit%1").arg(i + 1));
        e->setProperty("attachPoint", static_cast<int>(i));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, i] { EditChange(static_cast<int>(i)); });
        Edits[i] = e;
        int row = static_cast<int>(i) % 12, col = (static_cast<int>(i) / 12) * 2;
        grid->addWidget(new QLabel(QString::fromStdString(atelier::scriptAttachCaption(i)), this), row, col);
        grid->addWidget(e, row, col + 1);
    }
    Edit25 = Edits[24];
    Edit26 = Edits[25];
    layout->addLayout(grid);

    auto* current = new QHBoxLayout();
    current->addWidget(new QLabel("Current : ", this));
    Label45 = new QLabel(QString::fromStdString(atelier::scriptAttachCurrentText(0)), this);
    current->addWidget(Label45);
    current->addStretch();
    layout->addLayout(current);

    auto* flags = new QGridLayout();
    flags->setHorizontalSpacing(2);
    flags->addWidget(new QLabel("Flags :", this), 1, 0);
    flags->addWidget(new QLabel("Low", this), 0, 1, 1, 3);
    for (int k = 1; k <= 32; ++k) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString("CheckBox%1").arg(k));
        connect(c, &QCheckBox::clicked, this, [this, k] { CheckBoxClick(k); });
        CheckBoxes[static_cast<std::size_t>(k - 1)] = c;
        flags->addWidget(c, 1, k + (k - 1) / 8);  // four groups of eight, an empty column between
    }
    for (int gap : {9, 18, 27}) flags->setColumnMinimumWidth(gap, 10);
    flags->addWidget(new QLabel("High", this), 0, 33, 1, 3, Qt::AlignRight);
    layout->addLayout(flags);

    auto* counters = new QHBoxLayout();
    counters->addWidget(new QLabel("Counters :", this));
    for (int j = 0; j < 4; ++j) {
        QLineEdit* e = numberBox(this, QString("Edit%1").arg(37 + j));
        connect(e, &QLineEdit::textChanged, this, [this, j] { CounterChange(j); });
        Edits[static_cast<std::size_t>(36 + j)] = e;
        counters->addWidget(new QLabel(QString("C%1").arg(j), this));
        counters->addWidget(e);
    }
    counters->addStretch();
    layout->addLayout(counters);

    auto* note = new QLabel("* Note: Counters are used to pass custom values (variables) to a script, each script "
                            "attach point can have up to 4 counters and 32 flags.  ",
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    SpeedButton2 = new QPushButton("OK", this);
    connect(SpeedButton2, &QPushButton::clicked, this, &ScriptsForm::SpeedButton2Click);
    layout->addWidget(SpeedButton2, 0, Qt::AlignRight);

    StatusBar1 = new QLineEdit(this);
    StatusBar1->setReadOnly(true);
    StatusBar1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(StatusBar1);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed single border: no resizing
}

ScriptsForm::~ScriptsForm() = default;

void ScriptsForm::bindStore(std::unique_ptr<atelier::ScriptStore> store)
{
    store_ = std::move(store);
}

bool ScriptsForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        QVariant point = watched->property("attachPoint");
        if (point.isValid()) EditEnter(point.toInt());
    }
    return QWidget::eventFilter(watched, e);
}

bool ScriptsForm::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

void ScriptsForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (Form16) move(Form16->frameGeometry().center() - rect().center());  // centred on the main window
    // Each showing starts at "Examine", with the caret in its box.
    Edits[0]->setFocus();
    EditEnter(0);
}

// The current attach point follows the box that has the focus: a number box makes its own
// attach point current; the counter and flag boxes belong to the attach point shown, so an
// activation with the caret in one of them (after the form's own error box, or after a click
// into the atelier) changes nothing. Otherwise "Examine" becomes current.
void ScriptsForm::FormActivate()
{
    QWidget* focused = focusWidget();
    if (focused) {
        QVariant point = focused->property("attachPoint");
        if (point.isValid()) {
            EditEnter(point.toInt());
            return;
        }
        for (std::size_t j = 0; j < 4; ++j)
            if (focused == Edits[36 + j]) return;
        for (QCheckBox* c : CheckBoxes)
            if (focused == c) return;
    }
    EditEnter(0);
}

void ScriptsForm::EditEnter(int point)
{
    if (point < 0 || point >= static_cast<int>(atelier::kScriptCount)) return;
    auto p = static_cast<std::size_t>(point);
    StatusBar1->setText(platform::fromCp1252(atelier::LanguageTable[static_cast<std::size_t>(atelier::scriptAttachPointHint(p))]));
    CurrentAttachPoint = point;
    for (std::size_t j = 0; j < 4; ++j) showText(Edits[36 + j], QString::number(store_ ? store_->counter(p, j) : 0));
    FillFlags();
    Label45->setText(QString::fromStdString(atelier::scriptAttachCurrentText(p)));
}

void ScriptsForm::FillFlags()
{
    std::uint32_t word = store_ ? store_->flagWord(static_cast<std::size_t>(CurrentAttachPoint)) : 0;
    for (int k = 1; k <= 32; ++k) CheckBoxes[static_cast<std::size_t>(k - 1)]->setChecked(atelier::GetFlagBit(word, k));
}

void ScriptsForm::EditChange(int point)
{
    QLineEdit* box = Edits[static_cast<std::size_t>(point)];
    if (box->text().isEmpty()) {
        box->setText("0");  // runs this handler again with "0"
        return;
    }
    auto v = atelier::scriptNumberFromText(box->text().toStdString());
    if (v && store_) store_->setScriptNumber(static_cast<std::size_t>(point), *v);
}

void ScriptsForm::CounterChange(int j)
{
    if (!store_) return;
    QString t = Edits[static_cast<std::size_t>(36 + j)]->text();
    auto v = atelier::counterFromText(t.toStdString());
    if (!v) {
        // The stored counter stays; the box tells why nothing was taken.
        platform::showError(this, "Vorlane Atelier", QString("'%1' is not a valid integer value.").arg(t));
        return;
    }
    store_->setCounter(static_cast<std::size_t>(CurrentAttachPoint), static_cast<std::size_t>(j), *v);
}

void ScriptsForm::CheckBoxClick(int k)
{
    if (!store_) return;
    auto p = static_cast<std::size_t>(CurrentAttachPoint);
    std::uint32_t word = store_->flagWord(p);
    atelier::SetFlagBit(word, k - 1, CheckBoxes[static_cast<std::size_t>(k - 1)]->isChecked());
    store_->setFlagWord(p, word);
}

void ScriptsForm::SpeedButton2Click()
{
    hide();
}

void ScriptsForm::ShowStore()
{
    // Each box shows its number whole (a number of more digits than a user may type included);
    // showing stores nothing, so the store keeps what was read.
    for (std::size_t i = 0; i < atelier::kScriptCount; ++i)
        showText(Edits[i], QString::number(store_ ? store_->scriptNumber(i) : 0));
    // The counter boxes show what the store holds for the current attach point.
    EditEnter(CurrentAttachPoint);
}
