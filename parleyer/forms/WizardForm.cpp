// Line wizard.
#include "parleyer/forms/WizardForm.h"

#include <algorithm>
#include <cstdlib>

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "parleyer/core/Describe.h"
#include "parleyer/core/Misc.h"
#include "parleyer/forms/FieldEditor.h"
#include "parleyer/forms/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace parleyer {

namespace {

// Row cells hold Windows-1251 bytes while the widgets hold Unicode, so a field goes through here
// on its way to a control and through b() or typed() on its way back.
QString q(const std::string& bytes)
{
    return platform::fromCp1251(bytes);
}

// Bytes of a text shown from the row, to look something up (a number, a choice).
std::string b(const QString& text)
{
    return platform::toCp1251(text);
}

// These two words are state as well as caption: atMost() compares the button's text with kMax to
// learn which way the condition points. A translated caption on IntBtn would break that test, and
// applyLanguage leaves the button alone.
const char* const kMin = "MIN";
const char* const kMax = "MAX";

// A cell of the one-row grid: shows the beginning of a long field, as the main grid does, and
// gives its editor the whole field.
class FieldItem : public QTableWidgetItem {
public:
    // Only the display role is shortened. The edit role falls through to the base class, which
    // keeps the whole text, so an editor or a handler that asks for Qt::EditRole gets the full
    // field back.
    QVariant data(int role) const override
    {
        if (role == Qt::DisplayRole && cut_) return shown_;
        return QTableWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override
    {
        // Before the base class tells the table: a handler of that may set the item again.
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            // Only the beginning is converted: one character is one byte of the field.
            const QString whole = value.toString();
            // A text of exactly kShownTextLimit characters is still shown whole; one more
            // character makes it cut. For an uncut text shown_ stays empty and data() uses the
            // base class value.
            cut_ = static_cast<std::size_t>(whole.size()) > kShownTextLimit;
            // One character more than the limit is passed on, so ShownText still receives an
            // overlong text, while the cost of the conversion stays bounded for a very long field.
            shown_ = cut_ ? q(ShownText(b(whole.left(static_cast<qsizetype>(kShownTextLimit) + 1)))) : QString();
        }
        QTableWidgetItem::setData(role, value);
    }

private:
    bool cut_ = false;
    QString shown_;
};

// Runs a change with the wizard's handlers switched off.
class Filling {
public:
    // The old value is remembered instead of assuming true, so guards can nest. Text2Form holds
    // one and calls FillDialogKinds, which holds another: the inner one puts back false, and the
    // handlers stay off until the outer one ends.
    explicit Filling(bool& update) : update_(update), previous_(update) { update_ = false; }
    ~Filling() { update_ = previous_; }

private:
    // Refers to the flag of the form itself, so a guard must be a local that ends before the form
    // does.
    bool& update_;
    bool previous_;
};

} // namespace

// Only the controls are built here. The row is loaded by ShowFor and the controls are filled when
// the dialog is shown, so main_ has to be usable by then; it is both the parent and the source of
// language, grid and messages.
TWizardForm::TWizardForm(TMainForm* main) : QDialog(main), main_(main)
{
    setWindowTitle(QStringLiteral("Line wizard"));
    setModal(true);
    createControls();
}

// The tables are fetched from the main window at each call and not stored here, so lists filled
// after a language change use the new texts.
const LanguageTables& TWizardForm::lang() const
{
    return main_->language();
}

// An unknown name gives nullptr, so callers must check. The code in this class that builds and
// captions the bars uses buttons_.at() instead, which throws for a name that was not registered.
QToolButton* TWizardForm::toolButton(const std::string& name) const
{
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* TWizardForm::menuItem(const std::string& name) const
{
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

// The order matters: itemGroup creates the pointers that tests_ and results_ copy, and the two
// bars it returns are what createToolBars fills. Many controls start as children of the dialog and
// move to their group box when its layout takes them.
void TWizardForm::createControls()
{
    // Braces would shift every later field of the line when the file is read back, and a line
    // feed would end it. (A carriage return read from the file may stay; a new one is refused
    // with its reason when the text is taken.)
    auto* noBraces = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^{}\\n]*")), this);
    // The edits made here share one validator, owned by the dialog. The length limit differs by
    // use: 2 for an item code or the intelligence number, 6 for an operand, 5 for a line number.
    auto edit = [&](int maxLength = 32767) {
        auto* e = new QLineEdit(this);
        e->setValidator(noBraces);
        e->setMaxLength(maxLength);
        return e;
    };
    auto button = [this](const char* text) {
        auto* p = new QPushButton(QString::fromLatin1(text), this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
        // would then click one of them. Here Enter in the code and operand edits has to mean
        // "store this item" (TEditEnter, REditEnter).
        p->setAutoDefault(false);
        return p;
    };
    auto tool = [this](const char* text) {
        auto* t = new QToolButton(this);
        t->setText(QString::fromLatin1(text));
        return t;
    };

    SG = new QTableWidget(1, ColumnCount, this);
    QStringList headers;
    // The length is passed along with the pointer, so a header text need not end with a zero byte.
    // The comment column has no entry in ColumnHeaders and gets its title separately below.
    for (auto h : ColumnHeaders) headers << QString::fromLatin1(h.data(), static_cast<int>(h.size()));
    headers << QStringLiteral("Comment");
    SG->setHorizontalHeaderLabels(headers);
    SG->verticalHeader()->setVisible(false);
    // Room for the header, the row and the scroll bar that wide columns bring.
    SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SG->setFixedHeight(SG->horizontalHeader()->sizeHint().height() + SG->verticalHeader()->defaultSectionSize() +
                       SG->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * SG->frameWidth() + 2);
    SG->setItemDelegate(new FieldDelegate(SG));
    // The table takes ownership of the items. They must exist in all columns before anything is
    // shown, because showField uses item(0, column) without a check.
    for (int c = 0; c < ColumnCount; ++c) SG->setItem(0, c, new FieldItem);
    // Connected after the cells are in place, so creating them cannot reach the handler. The edit
    // role is read because the display text of a long field is only its beginning, and storing
    // that would cut the field.
    connect(SG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        SGSetEditText(item->column(), item->data(Qt::EditRole).toString());
    });

    GroupBox1 = new QGroupBox(QStringLiteral("Line kind"), this);
    NPCRB = new QRadioButton(QStringLiteral("Speaker"), GroupBox1);
    PCRB = new QRadioButton(QStringLiteral("Player"), GroupBox1);
    NPCRB->setChecked(true);
    auto* kindLayout = new QVBoxLayout(GroupBox1);
    kindLayout->addWidget(NPCRB);
    kindLayout->addWidget(PCRB);
    // The signal is clicked and not toggled, since Text2Form also checks these buttons while it
    // shows a row. Only a click by the user may empty the texts as the two handlers do.
    connect(PCRB, &QRadioButton::clicked, this, &TWizardForm::PCRBClick);
    connect(NPCRB, &QRadioButton::clicked, this, &TWizardForm::NPCRBClick);

    GroupBox2 = new QGroupBox(QStringLiteral("Texts"), this);
    LineEdit1 = edit();
    LineEdit2 = edit();
    takeAnyLength(LineEdit1);
    takeAnyLength(LineEdit2);
    LongEdit1 = new LongFieldEdit(this);
    LongEdit2 = new LongFieldEdit(this);
    // Each long editor shares its grid cell with the one-line edit of the same text and stays
    // hidden until needsLongFieldEdit asks for it. setEditText and UpdateLayout see to it that at
    // most one of the pair is visible.
    for (LongFieldEdit* e : {LongEdit1, LongEdit2}) {
        e->setFixedHeight(LineEdit1->sizeHint().height() * 3);
        e->hide();
    }
    DiaBtn1 = tool("Generated");
    DiaBtn2 = tool("Generated");
    CBL1 = new QComboBox(this);
    CBL2 = new QComboBox(this);
    DiaParamsBtn1 = button("Parameters");
    DiaParamsBtn2 = button("Parameters");
    CopyLine21Btn = tool("^");
    CopyLine12Btn = tool("v");
    for (QToolButton* t : {DiaBtn1, DiaBtn2}) t->setCheckable(true);
    auto* texts = new QGridLayout(GroupBox2);
    texts->addWidget(DiaBtn1, 0, 0);
    texts->addWidget(CBL1, 0, 1);
    texts->addWidget(DiaParamsBtn1, 0, 2);
    texts->addWidget(LineEdit1, 0, 3);
    texts->addWidget(LongEdit1, 0, 3);
    texts->addWidget(CopyLine21Btn, 0, 4);
    texts->addWidget(DiaBtn2, 1, 0);
    texts->addWidget(CBL2, 1, 1);
    texts->addWidget(DiaParamsBtn2, 1, 2);
    texts->addWidget(LineEdit2, 1, 3);
    texts->addWidget(LongEdit2, 1, 3);
    texts->addWidget(CopyLine12Btn, 1, 4);
    texts->setColumnStretch(3, 1);
    // textEdited and activated report the user's changes only, so filling the controls from the
    // row does not write to the row again.
    connect(LineEdit1, &QLineEdit::textEdited, this, &TWizardForm::LineEdit1Change);
    connect(LineEdit2, &QLineEdit::textEdited, this, &TWizardForm::LineEdit2Change);
    connect(LongEdit1, &LongFieldEdit::textEdited, this, &TWizardForm::LineEdit1Change);
    connect(LongEdit2, &LongFieldEdit::textEdited, this, &TWizardForm::LineEdit2Change);
    connect(CBL1, &QComboBox::activated, this, &TWizardForm::CBL1Change);
    connect(CBL2, &QComboBox::activated, this, &TWizardForm::CBL2Change);
    connect(DiaBtn1, &QToolButton::clicked, this, &TWizardForm::DiaBtn1Click);
    connect(DiaBtn2, &QToolButton::clicked, this, &TWizardForm::DiaBtn2Click);
    connect(CopyLine21Btn, &QToolButton::clicked, this, &TWizardForm::CopyLine21BtnClick);
    connect(CopyLine12Btn, &QToolButton::clicked, this, &TWizardForm::CopyLine12BtnClick);

    GenderLabel = new QLabel(QStringLiteral("Gender"), this);
    GenderBox = new QComboBox(this);
    IntLabel = new QLabel(QStringLiteral("Intelligence"), this);
    IntBtn = button(kMin);
    IntBetweenLabel = new QLabel(QStringLiteral("at least"), this);
    IntEdit = edit(2);
    IntEdit->setFixedWidth(36);
    IntTrack = new QSlider(Qt::Horizontal, this);
    // The range is repeated in setTrackPosition, which clamps to the same 1 to 20; change both
    // together.
    IntTrack->setRange(1, 20);
    auto shape = [this](const char* colour) {
        auto* f = new QFrame(this);
        f->setFixedSize(24, 12);
        f->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
        // A QFrame has no click signal, so eventFilter catches the mouse release on these coloured
        // frames and calls the matching ShapeNMouseUp.
        f->installEventFilter(this);
        return f;
    };
    Shape1 = shape("red");
    Shape2 = shape("green");
    Shape3 = shape("lime");
    auto* conditions = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{GenderLabel, GenderBox, IntLabel, IntBtn, IntBetweenLabel, IntEdit,
                                                      IntTrack, Shape1, Shape2, Shape3})
        conditions->addWidget(w);
    conditions->setStretchFactor(IntTrack, 1);
    connect(GenderBox, &QComboBox::activated, this, &TWizardForm::GenderBoxChange);
    connect(IntBtn, &QPushButton::clicked, this, &TWizardForm::IntBtnClick);
    connect(IntEdit, &QLineEdit::textEdited, this, &TWizardForm::IntEditChange);
    // Unlike the other signals used here, valueChanged also fires when the program moves the
    // slider. That is why setTrackPosition blocks it, and why the coloured frames need only call
    // setValue to have the row updated.
    connect(IntTrack, &QSlider::valueChanged, this, &TWizardForm::IntTrackChange);

    // Builds one side of the form, tests or results. The pointers are passed by reference so that
    // a single lambda can fill the members of either side; the empty bar is handed back for
    // createToolBars.
    auto itemGroup = [&](const char* title, QGroupBox*& group, QListWidget*& list, QLabel*& codeLabel,
                         QLabel*& opLabel, QLineEdit*& code, QLineEdit*& op1, QLineEdit*& op2, QComboBox*& cb1,
                         QComboBox*& cb2, QPushButton*& del, QPushButton*& add, QWidget*& bar) {
        group = new QGroupBox(QString::fromLatin1(title), this);
        bar = new QWidget(group);
        list = new QListWidget(group);
        // Lets eventFilter turn the Delete key in the list into a click on the side's delete
        // button.
        list->installEventFilter(this);
        codeLabel = new QLabel(QStringLiteral("Code"), group);
        opLabel = new QLabel(QStringLiteral("Parameters"), group);
        code = edit(2);
        code->setFixedWidth(36);
        op1 = edit(6);
        op2 = edit(6);
        cb1 = new QComboBox(this);
        cb2 = new QComboBox(this);
        // The choice boxes stay hidden until listClick finds that the operand of the selected item
        // has a list of choices; the box then stands in for the plain edit.
        cb1->hide();
        cb2->hide();
        del = button("Delete");
        add = button("Add");
        auto* editRow = new QHBoxLayout;
        for (QWidget* w : std::initializer_list<QWidget*>{codeLabel, code, opLabel, op1, cb1, op2, cb2, add, del})
            editRow->addWidget(w);
        editRow->addStretch();
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(bar);
        layout->addWidget(list);
        layout->addLayout(editRow);
        // Item codes are typed in small letters.
        connect(code, &QLineEdit::textEdited, code, [code](const QString& text) {
            // setText does not emit textEdited, so this cannot call itself. It is skipped for text
            // already in small letters, because setText also moves the cursor to the end.
            if (text != text.toLower()) code->setText(text.toLower());
        });
    };
    QWidget *testBar = nullptr, *resultBar = nullptr;
    itemGroup("Tests", GroupBox3, TestList, TCodeLabel, TOperandLabel, TEdit, TNumEdit1, TNumEdit2, TCB1, TCB2, TDelBtn,
              SpeedButton3, testBar);
    itemGroup("Results", GroupBox4, ResultList, RCodeLabel, ROperandLabel, REdit, RNumEdit1, RNumEdit2, RCB1, RCB2,
              RDelBtn, SpeedButton1, resultBar);
    // A Side bundles what the tests and the results have in common, so listClick, itemEnter,
    // choiceMade, addClick and deleteClick are written once. The initialisers follow the member
    // order; the last two are the operand choices, empty until an item is selected.
    tests_ = Side{true, ColTest, TestList, TEdit, TNumEdit1, TNumEdit2, TCB1, TCB2, {}, {}};
    results_ = Side{false, ColResult, ResultList, REdit, RNumEdit1, RNumEdit2, RCB1, RCB2, {}, {}};
    // Both signals are needed. Moving with the keys changes the current row, but a click on the
    // row that is already current does not, and it should still bring the item's stored values
    // back into the edits. A click on another row runs listClick twice with the same result.
    connect(TestList, &QListWidget::currentRowChanged, this, &TWizardForm::TestListClick);
    connect(TestList, &QListWidget::itemClicked, this, &TWizardForm::TestListClick);
    connect(ResultList, &QListWidget::currentRowChanged, this, &TWizardForm::ResultListClick);
    connect(ResultList, &QListWidget::itemClicked, this, &TWizardForm::ResultListClick);
    for (QLineEdit* e : {TEdit, TNumEdit1, TNumEdit2}) connect(e, &QLineEdit::returnPressed, this, &TWizardForm::TEditEnter);
    for (QLineEdit* e : {REdit, RNumEdit1, RNumEdit2}) connect(e, &QLineEdit::returnPressed, this, &TWizardForm::REditEnter);
    connect(TCB1, &QComboBox::activated, this, &TWizardForm::TCB1Change);
    connect(TCB2, &QComboBox::activated, this, &TWizardForm::TCB2Change);
    connect(RCB1, &QComboBox::activated, this, &TWizardForm::RCB1Change);
    connect(RCB2, &QComboBox::activated, this, &TWizardForm::RCB2Change);
    connect(SpeedButton3, &QPushButton::clicked, this, &TWizardForm::SpeedButton3Click);
    connect(TDelBtn, &QPushButton::clicked, this, &TWizardForm::TDelBtnClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TWizardForm::SpeedButton1Click);
    connect(RDelBtn, &QPushButton::clicked, this, &TWizardForm::RDelBtnClick);

    ResLabel = new QLabel(QStringLiteral("Response"), this);
    ResLineBox = new QComboBox(this);
    // The order of these entries is a contract: 0 is a line number, 1 the end, 2 a negative line,
    // 3 an empty field. Text2Form, UpdateLayout and ResLineBoxChange go by the index, and
    // applyLanguage refills the box in the same order.
    ResLineBox->addItems({QStringLiteral("to line"), QStringLiteral("end of conversation"),
                          QStringLiteral("to negative line"), QStringLiteral("none")});
    ResLineEdit = edit(5);
    ResLineEdit->setFixedWidth(60);
    connect(ResLineBox, &QComboBox::activated, this, &TWizardForm::ResLineBoxChange);
    // Typing a number and choosing a kind share one slot, which reads both controls; the arguments
    // of the two signals are dropped.
    connect(ResLineEdit, &QLineEdit::textEdited, this, &TWizardForm::ResLineBoxChange);

    SpeedButton4 = tool("<");
    SpeedButton7 = tool("Reload");
    SpeedButton6 = tool("Apply");
    SpeedButton2 = tool(">");
    SpeedButton5 = tool("OK");
    SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    SpeedButton7->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(SpeedButton4, &QToolButton::clicked, this, &TWizardForm::SpeedButton4Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TWizardForm::SpeedButton7Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TWizardForm::SpeedButton6Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TWizardForm::SpeedButton2Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TWizardForm::SpeedButton5Click);

    createToolBars(testBar, resultBar);

    auto* top = new QHBoxLayout;
    top->addWidget(GroupBox1);
    top->addWidget(GroupBox2, 1);
    auto* response = new QHBoxLayout;
    response->addWidget(ResLabel);
    response->addWidget(ResLineBox);
    response->addWidget(ResLineEdit);
    response->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QToolButton* t : {SpeedButton4, SpeedButton7, SpeedButton6, SpeedButton2, SpeedButton5}) {
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bottom->addWidget(t);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SG);
    layout->addLayout(top);
    layout->addLayout(conditions);
    layout->addWidget(GroupBox3, 1);
    layout->addWidget(GroupBox4, 1);
    layout->addLayout(response);
    layout->addLayout(bottom);
    resize(760, 640);
}

void TWizardForm::createToolBars(QWidget* testBar, QWidget* resultBar)
{
    auto* testLayout = new QHBoxLayout(testBar);
    auto* resultLayout = new QHBoxLayout(resultBar);
    for (auto* l : {testLayout, resultLayout}) {
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
    }
    // The object name is more than a label: eventFilter passes it to SkillButtonDown to find the
    // preset. The running number is the caption, and applyLanguage adds the tool tip.
    auto make = [this](const std::string& name, QWidget* bar, QHBoxLayout* layout, int number) {
        auto* t = new QToolButton(bar);
        t->setObjectName(QString::fromStdString(name));
        t->setText(QString::number(number));
        t->setAutoRaise(true);
        layout->addWidget(t);
        buttons_[name] = t;
    };
    int n = 0;
    for (const auto& name : TestToolButtons()) make(name, testBar, testLayout, ++n);
    n = 0;
    for (const auto& name : ResultToolButtons()) make(name, resultBar, resultLayout, ++n);
    testLayout->addStretch();
    resultLayout->addStretch();

    std::map<std::string, QMenu*> menus;
    // The table decides what each button does. An entry without a name makes the button itself add
    // the item; a named entry becomes a menu action under its button. A button missing from the
    // two name lists makes at() throw while the form is being built.
    for (const WizardMenuItem& item : WizardMenuItems()) {
        QToolButton* t = buttons_.at(item.button);
        if (item.name.empty()) {
            // The entry is captured by value, so the handler owns its code and operands and does
            // not depend on the loop variable.
            connect(t, &QToolButton::clicked, this,
                    [this, item] { AddItem(item.tests, item.code, item.op1, item.op2); });
            continue;
        }
        // The map hands out a null pointer for a button seen for the first time, and the menu is
        // made then; later entries of that button join it. The map is needed only during building,
        // since the button owns the menu as its child.
        QMenu*& menu = menus[item.button];
        if (!menu) {
            menu = new QMenu(t);
            t->setMenu(menu);
            t->setPopupMode(QToolButton::InstantPopup);
        }
        QMenu* into = menu;
        if (!item.submenu.empty()) {
            // Submenus are kept by name alone, not by button. The same submenu name under a second
            // button would therefore put its actions into the submenu made for the first.
            QMenu*& sub = submenus_[item.submenu];
            if (!sub) {
                sub = menu->addMenu(QString::fromStdString(item.submenu));
                sub->setObjectName(QString::fromStdString(item.submenu));
            }
            into = sub;
        }
        QAction* a = into->addAction(QString::fromStdString(item.fixedCaption.empty() ? item.name : item.fixedCaption));
        a->setObjectName(QString::fromStdString(item.name));
        items_[item.name] = a;
        connect(a, &QAction::triggered, this, [this, item] { AddItem(item.tests, item.code, item.op1, item.op2); });
    }

    SkillMenu = new QMenu(this);
    for (int k = 0; k < 4; ++k) {
        SkillKinds[static_cast<std::size_t>(k)] = SkillMenu->addMenu(QStringLiteral("Skill%1").arg(k + 5));
        SkillKinds[static_cast<std::size_t>(k)]->setObjectName(QStringLiteral("Skill%1").arg(k + 5));
        for (int i = 0; i < 4; ++i) {
            // Four kinds of four skills give the numbers 0 to 15: the last action (i = 3) of the
            // third kind (k = 2) is 2 * 4 + 3 = 11. The number is also the index in SkillItems and
            // the operand that SkillItemClick writes.
            int skill = k * 4 + i;
            QAction* a = SkillKinds[static_cast<std::size_t>(k)]->addAction(QStringLiteral("Sk%1").arg(skill));
            a->setObjectName(QStringLiteral("Sk%1").arg(skill));
            connect(a, &QAction::triggered, this, [this, skill] { SkillItemClick(skill); });
            SkillItems[static_cast<std::size_t>(skill)] = a;
        }
    }
    // One menu serves all the preset buttons, so its actions cannot tell which button opened it.
    // The event filter set here notes the button beforehand, in preset_.
    for (const SkillPreset& preset : SkillPresets()) {
        QToolButton* t = buttons_.at(preset.button);
        t->setMenu(SkillMenu);
        t->setPopupMode(QToolButton::InstantPopup);
        t->installEventFilter(this);
    }
}

// ---- Language -------------------------------------------------------------------------------

void TWizardForm::applyLanguage(const LanguageTables& l)
{
    // An empty caption line leaves the control as it is, so an incomplete language keeps the
    // built-in English or the text set before. The lambda is generic because labels and buttons
    // share only the name setText.
    auto set = [&](auto* control, int line) {
        const std::string& text = l.captions[static_cast<std::size_t>(line)];
        if (!text.empty()) control->setText(q(text));
    };
    auto title = [&](QGroupBox* box, int line) {
        const std::string& text = l.captions[static_cast<std::size_t>(line)];
        if (!text.empty()) box->setTitle(q(text));
    };
    title(GroupBox1, 11);
    title(GroupBox2, 12);
    title(GroupBox3, 13);
    title(GroupBox4, 14);
    set(TCodeLabel, 15);
    set(RCodeLabel, 16);
    for (auto* c : {TOperandLabel, ROperandLabel}) set(c, 17);
    for (auto* c : {DiaParamsBtn1, DiaParamsBtn2}) set(c, 17);
    for (auto* c : {TDelBtn, RDelBtn}) set(c, 18);
    for (auto* c : {SpeedButton3, SpeedButton1}) set(c, 19);
    set(ResLabel, 20);
    {
        // Clearing the box loses its selection, so the index is saved and set again; max() turns
        // the -1 of a box without selection into the first entry. All four lines are added even
        // when empty, since the index carries the meaning.
        Filling filling(update_);
        int kind = ResLineBox->currentIndex();
        ResLineBox->clear();
        for (int line = 21; line <= 24; ++line) ResLineBox->addItem(q(l.captions[static_cast<std::size_t>(line)]));
        ResLineBox->setCurrentIndex(std::max(0, kind));
    }
    set(SpeedButton5, 25);
    set(SpeedButton7, CapReload);
    set(SpeedButton6, CapApply);
    for (auto* c : {DiaBtn1, DiaBtn2}) set(c, 26);
    set(GenderLabel, 27);
    set(IntLabel, 28);
    set(IntBetweenLabel, 29);
    if (!l.captions[30].empty()) setWindowTitle(q(l.captions[30]));
    if (!l.captions[33].empty()) CopyLine21Btn->setToolTip(q(l.captions[33]));
    if (!l.captions[34].empty()) CopyLine12Btn->setToolTip(q(l.captions[34]));
    if (!l.captions[35].empty())
        SG->setHorizontalHeaderItem(ColComment, new QTableWidgetItem(q(l.captions[35])));
    // Measured again because the new title may be wider than the old one.
    fitColumn(ColComment);

    if (!l.player[1].empty()) PCRB->setText(q(l.player[1]));
    if (!l.player[0].empty()) NPCRB->setText(q(l.player[0]));
    {
        Filling filling(update_);
        int gender = GenderBox->currentIndex();
        GenderBox->clear();
        for (int line = 3; line <= 5; ++line) GenderBox->addItem(q(l.gender[static_cast<std::size_t>(line)]));
        GenderBox->setCurrentIndex(std::max(0, gender));
    }

    const auto& testButtons = TestToolButtons();
    // The hints run parallel to the button names, so the n-th hint belongs to the n-th button of
    // the bar.
    for (std::size_t i = 0; i < testButtons.size(); ++i) buttons_.at(testButtons[i])->setToolTip(q(l.testButtonsHints[i]));
    const auto& resultButtons = ResultToolButtons();
    for (std::size_t i = 0; i < resultButtons.size(); ++i)
        buttons_.at(resultButtons[i])->setToolTip(q(l.resultButtonsHints[i]));
    QToolButton* bottom[] = {SpeedButton4, SpeedButton7, SpeedButton6, SpeedButton2, SpeedButton5};
    // Hints 15 to 19 of the results table belong to the five buttons at the bottom, in their order
    // on the form from left to right.
    for (int i = 0; i < 5; ++i) bottom[i]->setToolTip(q(l.resultButtonsHints[static_cast<std::size_t>(15 + i)]));

    // Looks a caption up by table letter and line. An unknown letter or a line past the end gives
    // an empty text, and the callers then keep the present caption.
    auto caption = [&](char source, int line) -> std::string {
        std::size_t k = static_cast<std::size_t>(line);
        switch (source) {
        case 'T': return k < l.testButtons.size() ? l.testButtons[k] : std::string();
        case 'R': return k < l.resultButtons.size() ? l.resultButtons[k] : std::string();
        case 'A': return k < l.races.size() ? l.races[k] : std::string();
        default: return {};
        }
    };
    for (const WizardMenuItem& item : WizardMenuItems()) {
        if (item.name.empty()) continue;
        // 'F' marks an entry whose caption does not depend on the language.
        if (item.captionSource != 'F') {
            std::string text = caption(item.captionSource, item.captionLine);
            if (!text.empty()) items_.at(item.name)->setText(q(text));
        }
        if (!item.submenu.empty()) {
            std::string text = caption(item.submenuSource, item.submenuLine);
            if (!text.empty()) submenus_.at(item.submenu)->setTitle(q(text));
        }
    }
}

// ---- Row 1 ----------------------------------------------------------------------------------

bool TWizardForm::setField(Column column, const std::string& text)
{
    // Changes made by the user reach the row through here. The new text is checked against the row
    // as it stands before anything is stored; on refusal the reason is shown, the controls are
    // filled from the unchanged row and the result is false.
    if (FieldRefusal why = CheckFieldChange(row_, column, text); why != FieldRefusal::None) {
        refuse(main_->refusalText(why));
        return false;
    }
    showField(column, text);
    return true;
}

void TWizardForm::refuse(const QString& why)
{
    platform::showWarning(this, main_->text(CapWarning, "Warning"), why);
    // The controls show the row as it stays.
    Text2Form();
}

std::optional<std::string> TWizardForm::typed(const QString& text)
{
    // An empty result means that the user has already been told and the controls have been reset,
    // so a caller only has to return. On failure the conversion leaves the offending character in
    // missing, for the message.
    char32_t missing = 0;
    std::optional<std::string> bytes = typedFieldBytes(text, missing);
    if (!bytes) refuse(main_->codePageRefusalText(missing));
    return bytes;
}

void TWizardForm::showField(Column column, const std::string& text)
{
    // The row is written first because fitColumn measures the stored field. The table's signals
    // are blocked, or the new cell text would come back through itemChanged into SGSetEditText.
    // Nothing is checked here; that is up to setField.
    row_.cells[static_cast<std::size_t>(column)] = text;
    QSignalBlocker block(SG);
    SG->item(0, column)->setText(q(text));
    fitColumn(column);
}

void TWizardForm::fitColumn(int column)
{
    // Wide enough for the header and the value (of a very long value, its beginning).
    const QFontMetrics header(SG->horizontalHeader()->font());
    const QFontMetrics cell(SG->font());
    const QTableWidgetItem* title = SG->horizontalHeaderItem(column);
    const int margin = 2 * SG->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    int width = title ? header.horizontalAdvance(title->text()) + margin : 20;
    // At most a beginning of 400 is measured, so a huge field neither costs much time nor makes a
    // column of its full width. The header sets the lower bound, and a column is never narrower
    // than 30 pixels.
    width = std::max(width, cell.horizontalAdvance(q(ShownText(field(static_cast<Column>(column)), 400))) + margin);
    SG->setColumnWidth(column, std::max(width, 30));
}

void TWizardForm::loadFromMain()
{
    // Copies the current row of the main grid into row_. From then on the wizard works on its own
    // copy, and the grid changes only through apply(). The cells go in by showField, without the
    // check, so existing contents are shown as they are.
    const DialogRow& current = main_->grid().row(main_->currentRow());
    for (int c = 0; c < ColumnCount; ++c) showField(static_cast<Column>(c), current.cells[static_cast<std::size_t>(c)]);
}

void TWizardForm::SGSetEditText(int column, const QString& text)
{
    if (column < 0 || column >= ColumnCount) return;
    const std::optional<std::string> bytes = typed(text);
    // A refusal refills the controls below, but the grid cell still holds what was typed, since
    // Text2Form does not touch the grid. Showing the stored field again brings the cell back in
    // step with the row.
    if (!bytes || !setField(static_cast<Column>(column), *bytes)) {
        showField(static_cast<Column>(column), field(static_cast<Column>(column)));
        return;
    }
    Text2Form();
}

// ---- Opening --------------------------------------------------------------------------------

int TWizardForm::ShowFor()
{
    // The row must be loaded before exec(), because showing the dialog runs FormActivate, which
    // fills the controls from row_. The result is that of exec(); rows already applied stay
    // changed even when the dialog is then cancelled.
    loadFromMain();
    return exec();
}

void TWizardForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TWizardForm::FormActivate()
{
    const auto& l = lang();
    for (int k = 0; k < 4; ++k)
        if (!l.skillKind[static_cast<std::size_t>(k)].empty())
            SkillKinds[static_cast<std::size_t>(k)]->setTitle(q(l.skillKind[static_cast<std::size_t>(k)]));
    // The skill names start at entry 1 of the language table while the actions count from 0, so
    // action 0 takes skills[1] and action 15 takes skills[16].
    for (int i = 0; i < 16; ++i)
        if (!l.skills[static_cast<std::size_t>(i + 1)].empty())
            SkillItems[static_cast<std::size_t>(i)]->setText(q(l.skills[static_cast<std::size_t>(i + 1)]));
    Text2Form();
    UpdateLayout();
}

// ---- Filling the controls -------------------------------------------------------------------

void TWizardForm::FillDialogKinds()
{
    // Offers the kinds that suit the checked line kind, so the radio buttons must be set before
    // the call. The former selection is lost; a caller that needs one has to select it afterwards.
    Filling filling(update_);
    const bool player = PCRB->isChecked();
    CBL1->clear();
    CBL2->clear();
    const auto& kinds = lang().dialogKinds;
    for (int k = 0; k < 26; ++k) {
        const TDLGKind& kind = kinds[static_cast<std::size_t>(k)];
        // Bit 1 of the flags admits a kind for speaker lines, bit 2 for player lines. A kind with
        // flags 3 appears for both, one with flags 2 only when the player button is checked.
        if (!(kind.flags & (player ? 2 : 1))) continue;
        // The entry must start with the letter and a colon: kindFlags reads the first character,
        // kindPrefix the first two, and Text2Form searches by the letter.
        QString entry = QChar(QLatin1Char(static_cast<char>('A' + k))) + QStringLiteral(": - ") + q(kind.name);
        CBL1->addItem(entry);
        CBL2->addItem(entry);
    }
    CBL1->setCurrentIndex(CBL1->count() > 0 ? 0 : -1);
    CBL2->setCurrentIndex(CBL2->count() > 0 ? 0 : -1);
}

namespace {

int kindFlags(const LanguageTables& lang, const QComboBox* list)
{
    // Finds the flags through the letter in the entry, not its position, because the list leaves
    // kinds out: 'C' leads to index 2 wherever it stands. An empty list or an odd entry gives 0.
    // Callers take a value above 4 to mean that text may follow the prefix, so 6 does and 3 does
    // not.
    QString entry = list->currentText();
    if (entry.isEmpty()) return 0;
    char letter = entry.at(0).toLatin1();
    if (letter < 'A' || letter > 'Z') return 0;
    return lang.dialogKinds[static_cast<std::size_t>(letter - 'A')].flags;
}

// "X:" of the kind list's current entry.
std::string kindPrefix(const QComboBox* list)
{
    return platform::toGameText(list->currentText().left(2), platform::CodePage::Windows1251);
}

} // namespace

void TWizardForm::Text2Form()
{
    // Fills all controls from row_ with the handlers off, so nothing is written back meanwhile;
    // that also keeps the four references valid. It goes from the line kind to the kind lists,
    // then the texts, the item lists and the response, as the later steps read what the earlier
    // ones set.
    Filling filling(update_);
    const std::string& text = field(ColText);
    const std::string& G = field(ColG);
    const std::string& I = field(ColI);
    const std::string& R = field(ColR);

    setEditText(1, q(text));
    // The size of the number goes to the slider and its sign to the button: "-4" shows MAX and 4,
    // "5" shows MIN and 5. The slider clamps to 1 to 20, so "-25" shows 20 while the row keeps its
    // text until the user changes the condition.
    setTrackPosition(std::abs(StrToIntOr(I)));
    IntEdit->setText(QString::number(IntTrack->value()));
    if (isPlayerLine(row_)) {
        IntBtn->setText(QString::fromLatin1(StrToIntOr(I) <= 0 ? kMax : kMin));
        int g = StrToIntOr(G);
        // The sign picks the entry: negative 0, zero 1, positive 2. A field of "1" thus selects
        // entry 2, the one for which GenderBoxChange writes "1".
        GenderBox->setCurrentIndex((g > 0 ? 1 : g < 0 ? -1 : 0) + 1);
        setEditText(2, {});
        PCRB->setChecked(true);
    } else {
        NPCRB->setChecked(true);
        // The same column has two uses: on a speaker line it is the second text, on a player line
        // the gender number. That is why it goes either to the box or to GenderBox.
        setEditText(2, q(G));
    }
    FillDialogKinds();

    struct TextControls {
        QToolButton* toggle;
        QComboBox* kinds;
        int box;
        QPushButton* params;
        const std::string* value;  // what the box was given
    };
    // The loop keeps pointers to the texts, so the empty text for a player line needs a variable
    // that outlives the table.
    const std::string none;
    for (const TextControls& t : {TextControls{DiaBtn1, CBL1, 1, DiaParamsBtn1, &text},
                                  TextControls{DiaBtn2, CBL2, 2, DiaParamsBtn2, isPlayerLine(row_) ? &none : &G}}) {
        const std::string& value = *t.value;
        int found = -1;
        if (value.size() >= 2 && value[1] == ':') {
            // A small letter in the file finds its kind too. The cast is needed because toupper is
            // undefined for the negative values that bytes above 127 have where char is signed.
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
            for (int i = 0; i < t.kinds->count() && found < 0; ++i)
                if (t.kinds->itemText(i).startsWith(QLatin1Char(letter))) found = i;
        }
        // A kind the list does not offer for this line kind stays plain text, so that editing
        // it never puts another kind's letter in its place.
        if (found >= 0) {
            t.toggle->setChecked(true);
            t.kinds->setCurrentIndex(found);
            // The box shows the text without its prefix: "C:5" switches the toggle on, selects the
            // C entry and leaves "5". textEdited puts the prefix back when the user types, so the
            // two must agree on its two characters.
            setEditText(t.box, q(value.substr(2)));
            t.params->setEnabled(kindFlags(lang(), t.kinds) > 4);
        } else {
            t.toggle->setChecked(false);
            t.params->setEnabled(false);
        }
    }

    fillList(tests_);
    fillList(results_);

    if (!R.empty()) {
        int r = StrToIntOr(R);
        ResLineBox->setCurrentIndex(r > 0 ? 0 : r == 0 ? 1 : 2);
        // Widened before taking the absolute value, because the smallest int has no positive
        // counterpart. A field of "-7" shows 7 with entry 2 selected.
        ResLineEdit->setText(QString::number(std::abs(static_cast<long long>(r))));
    } else {
        ResLineBox->setCurrentIndex(3);
    }
    UpdateLayout();
}

void TWizardForm::fillList(Side& s)
{
    LineDescriber describer(lang(), main_->mesCache(), {});
    int keep = s.list->currentRow();
    // Clearing and refilling would otherwise emit currentRowChanged and run listClick on a list
    // that is only half built. With the signal blocked, the call to listClick for the kept row has
    // to be made by hand.
    QSignalBlocker block(s.list);
    s.list->clear();
    for (const std::string& entry : DescribeItems(field(s.column), s.tests, describer, lang())) s.list->addItem(q(entry));
    if (keep >= 0 && keep < s.list->count()) {
        s.list->setCurrentRow(keep);
        // The code and operand edits always show the selected item, never one of another line.
        listClick(s);
    } else {
        for (QLineEdit* e : {s.code, s.op1, s.op2}) e->clear();
    }
}

void TWizardForm::UpdateLayout()
{
    // Visibility is worked out afresh from the state of the controls, without looking at the row.
    // Call it after changing the line kind, a toggle, a parameter button's enabled state or the
    // response kind.
    const bool player = PCRB->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{CopyLine21Btn, CopyLine12Btn, DiaBtn2})
        w->setVisible(!player);
    for (QWidget* w : std::initializer_list<QWidget*>{GenderBox, GenderLabel, IntLabel, IntBetweenLabel, IntBtn,
                                                      IntEdit, IntTrack, Shape1, Shape2, Shape3})
        w->setVisible(player);
    const bool kinds1 = DiaBtn1->isChecked();
    const bool kinds2 = DiaBtn2->isChecked() && !player;
    CBL1->setVisible(kinds1);
    DiaParamsBtn1->setVisible(kinds1);
    CBL2->setVisible(kinds2);
    DiaParamsBtn2->setVisible(kinds2);
    // A text box is shown for plain text, or for a kind that takes parameters. For a kind without
    // them the prefix is the entire field and there is nothing to type.
    const bool box1 = !kinds1 || DiaParamsBtn1->isEnabled();
    const bool box2 = !player && (!kinds2 || DiaParamsBtn2->isEnabled());
    LineEdit1->setVisible(box1 && !longText_[0]);
    LongEdit1->setVisible(box1 && longText_[0]);
    LineEdit2->setVisible(box2 && !longText_[1]);
    LongEdit2->setVisible(box2 && longText_[1]);
    const int response = ResLineBox->currentIndex();
    ResLineEdit->setVisible(response == 0 || response == 2);
}

// ---- Line kind and texts --------------------------------------------------------------------

void TWizardForm::PCRBClick()
{
    if (!update_) return;
    {
        // The texts are dropped because the columns change their use with the line kind: the
        // second text of a speaker must not be read as the gender of a player.
        Filling filling(update_);
        PCRB->setChecked(true);
        DiaBtn1->setChecked(false);
        DiaBtn2->setChecked(false);
        setEditText(1, {});
        setEditText(2, {});
        GenderBox->setCurrentIndex(0);
    }
    FillDialogKinds();
    setField(ColText, {});
    setField(ColG, {});
    // A player line gets its condition from the slider and the button as they stand; NPCRBClick
    // empties the same column.
    writeIntelligence();
    UpdateLayout();
}

void TWizardForm::NPCRBClick()
{
    if (!update_) return;
    {
        Filling filling(update_);
        NPCRB->setChecked(true);
        DiaBtn1->setChecked(false);
        DiaBtn2->setChecked(false);
        setEditText(1, {});
        setEditText(2, {});
    }
    FillDialogKinds();
    setField(ColText, {});
    setField(ColG, {});
    setField(ColI, {});
    UpdateLayout();
}

void TWizardForm::textEdited(int which)
{
    if (!update_) return;
    QToolButton* toggle = which == 1 ? DiaBtn1 : DiaBtn2;
    QComboBox* kinds = which == 1 ? CBL1 : CBL2;
    const std::optional<std::string> text = typed(editText(which));
    if (!text) return;
    // With the toggle down the kind's prefix goes before the typed text, so "5" under the C entry
    // is stored as "C:5". Without it the text is stored as typed.
    setField(which == 1 ? ColText : ColG, (toggle->isChecked() ? kindPrefix(kinds) : std::string()) + *text);
}

QString TWizardForm::editText(int which) const
{
    // Reads whichever editor setEditText last chose. The other one is empty, so asking the wrong
    // one would lose the text. The boxes are numbered 1 and 2, the array from 0.
    if (longText_[static_cast<std::size_t>(which - 1)]) return (which == 1 ? LongEdit1 : LongEdit2)->text();
    return (which == 1 ? LineEdit1 : LineEdit2)->text();
}

void TWizardForm::setEditText(int which, const QString& text)
{
    QLineEdit* line = which == 1 ? LineEdit1 : LineEdit2;
    LongFieldEdit* long_ = which == 1 ? LongEdit1 : LongEdit2;
    const bool wasLong = longText_[static_cast<std::size_t>(which - 1)];
    const bool isLong = needsLongFieldEdit(text);
    longText_[static_cast<std::size_t>(which - 1)] = isLong;
    // The editor not in use is emptied (setting a text is no edit: neither tells of it).
    if (isLong) {
        line->clear();
        long_->setText(text);
    } else {
        long_->setText({});
        line->setText(text);
    }
    // isHidden is asked and not isVisible, because a control counts as invisible while the dialog
    // itself is not yet on screen. If both editors are hidden they stay so, until UpdateLayout
    // decides to show the box.
    if (isLong != wasLong) {
        // The shown editor follows at once when the box is shown.
        const bool shown = !line->isHidden() || !long_->isHidden();
        line->setVisible(shown && !isLong);
        long_->setVisible(shown && isLong);
    }
}

void TWizardForm::LineEdit1Change() { textEdited(1); }
void TWizardForm::LineEdit2Change() { textEdited(2); }

void TWizardForm::kindChanged(int which)
{
    if (!update_) return;
    QToolButton* toggle = which == 1 ? DiaBtn1 : DiaBtn2;
    QComboBox* kinds = which == 1 ? CBL1 : CBL2;
    QPushButton* params = which == 1 ? DiaParamsBtn1 : DiaParamsBtn2;
    {
        // Changing the kind drops the text, as the parameters of one kind mean nothing to another.
        // The field then holds just the new prefix, or nothing with the toggle up.
        Filling filling(update_);
        setEditText(which, {});
    }
    // With the toggle up the text is plain again and starts empty.
    setField(which == 1 ? ColText : ColG, toggle->isChecked() ? kindPrefix(kinds) : std::string());
    params->setEnabled(toggle->isChecked() && kindFlags(lang(), kinds) > 4);
    UpdateLayout();
}

void TWizardForm::CBL1Change() { kindChanged(1); }
void TWizardForm::CBL2Change() { kindChanged(2); }
void TWizardForm::DiaBtn1Click() { kindChanged(1); }
void TWizardForm::DiaBtn2Click() { kindChanged(2); }

bool TWizardForm::copyAllowed(Column to, const QString& copied, int captionLine, const char* command)
{
    // Asked before a copy touches anything. Taking over the kind empties the target box and its
    // field, so a refusal coming only at the end would cost the user the old text.
    const std::string value = b(copied);
    FieldRefusal why = CheckFieldChange(row_, to, value);
    if (why == FieldRefusal::None) return true;
    refuse(main_->copyRefusalText(main_->text(captionLine, command), value, why));
    return false;
}

void TWizardForm::CopyLine21BtnClick()
{
    if (!update_) return;
    if (!copyAllowed(ColText, editText(2), 33, "Copy second text to text")) return;
    // The toggle of the second text can still be down on a line where it is hidden, and then it
    // does not count.
    if (DiaBtn2->isChecked() && !DiaBtn2->isHidden()) {
        // setChecked emits no clicked signal, so the handler is called by hand below. It returns
        // at once while update_ is off, which is why the guard ends before the call.
        DiaBtn1->setChecked(true);
        {
            Filling filling(update_);
            // Both lists are filled together with the same entries, so an index means the same
            // kind in either.
            CBL1->setCurrentIndex(CBL2->currentIndex());
        }
        CBL1Change();
    }
    // Must follow CBL1Change, which empties the box. Setting the text is silent, and the next call
    // stores it in the row with the prefix in front.
    setEditText(1, editText(2));
    LineEdit1Change();
    UpdateLayout();
}

void TWizardForm::CopyLine12BtnClick()
{
    if (!update_) return;
    if (!copyAllowed(ColG, editText(1), 34, "Copy text to second text")) return;
    if (DiaBtn1->isChecked() && !DiaBtn1->isHidden()) {
        DiaBtn2->setChecked(true);
        {
            Filling filling(update_);
            CBL2->setCurrentIndex(CBL1->currentIndex());
        }
        CBL2Change();
    }
    // As in the copy the other way, the text comes after the kind change that empties the box, and
    // the handler is called by hand to store it.
    setEditText(2, editText(1));
    LineEdit2Change();
    UpdateLayout();
}

// ---- Player conditions ----------------------------------------------------------------------

bool TWizardForm::atMost() const
{
    return IntBtn->text() == QLatin1String(kMax);
}

void TWizardForm::setTrackPosition(int position)
{
    // Blocked so that placing the slider does not run IntTrackChange and write to the row.
    // Out-of-range numbers move to the nearest end: 0 becomes 1 and 25 becomes 20.
    QSignalBlocker block(IntTrack);
    IntTrack->setValue(std::clamp(position, 1, 20));
}

void TWizardForm::writeIntelligence()
{
    setField(ColI, IntelligenceText(IntTrack->value(), atMost()));
}

void TWizardForm::IntBtnClick()
{
    if (!update_) return;
    IntBtn->setText(QString::fromLatin1(atMost() ? kMin : kMax));
    writeIntelligence();
}

void TWizardForm::IntEditChange()
{
    if (!update_) return;
    // The clamped slider value is what gets stored, while the edit keeps the typed text: after
    // typing 25 the row receives the condition for 20.
    setTrackPosition(StrToIntOr(b(IntEdit->text())));
    writeIntelligence();
}

void TWizardForm::IntTrackChange()
{
    if (!update_) return;
    // Passes through the edit so that a single place writes the condition. IntEditChange places
    // the slider again, but with its signal blocked, so the two do not call each other without
    // end.
    IntEdit->setText(QString::number(IntTrack->value()));
    IntEditChange();
}

void TWizardForm::Shape1MouseUp()
{
    // A second click switches back: from 4 to 1, and from any other value to 4. The change of
    // value runs IntTrackChange, which updates the edit and the row.
    IntTrack->setValue(IntTrack->value() == 4 ? 1 : 4);
}

void TWizardForm::Shape2MouseUp()
{
    IntTrack->setValue(IntTrack->value() == 5 ? 15 : 5);
}

void TWizardForm::Shape3MouseUp()
{
    IntTrack->setValue(20);
}

void TWizardForm::GenderBoxChange()
{
    if (!update_) return;
    static const char* const values[] = {"", "0", "1"};
    int choice = GenderBox->currentIndex();
    // The test keeps out the -1 of a box without selection, which would read before the array.
    if (choice >= 0 && choice <= 2) setField(ColG, values[choice]);
}

// ---- Response -------------------------------------------------------------------------------

void TWizardForm::ResLineBoxChange()
{
    if (!update_) return;
    const int kind = ResLineBox->currentIndex();
    std::optional<std::string> line;
    // The number is read only for the two kinds that use it, so a character the code page lacks
    // cannot hold up the choice of the others.
    if (kind == 0 || kind == 2) {
        line = typed(ResLineEdit->text());
        if (!line) return;
    }
    switch (kind) {
    case 0: setField(ColR, *line); break;
    case 1:
        setField(ColR, "0");
        ResLineEdit->setText(QStringLiteral("0"));
        break;
    // The user types the number without its sign: 7 is stored as "-7", and Text2Form takes the
    // sign off again for display.
    case 2: setField(ColR, "-" + *line); break;
    case 3: setField(ColR, {}); break;
    default: break;
    }
    UpdateLayout();
}

// ---- Tests and results ----------------------------------------------------------------------

void TWizardForm::listClick(Side& s)
{
    int index = s.list->currentRow();
    const auto items = ListItems(field(s.column));
    // The list and the field can differ for a moment, and an empty list has row -1; either way the
    // edits are left alone.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    const std::string& item = items[static_cast<std::size_t>(index)];
    // The code is the first two characters of an item, and min() allows for an item that is
    // shorter.
    const std::string code = item.substr(0, std::min<std::size_t>(2, item.size()));
    s.code->setText(q(code));
    s.op1->setText(q(CodeOperand(item, 1)));
    s.op2->setText(q(CodeOperand(item, 2)));
    // The choices are kept in the Side because choiceMade later needs them to turn a box index
    // back into an operand.
    s.choices1 = ChoicesFor(s.tests, code, 1, lang());
    s.choices2 = ChoicesFor(s.tests, code, 2, lang());
    auto fill = [](QComboBox* box, QLineEdit* edit, const OperandChoices& choices) {
        QSignalBlocker block(box);
        box->clear();
        for (const auto& entry : choices.entries) box->addItem(q(entry));
        // An operand with choices shows the box, one without shows the edit. The hidden edit still
        // holds the operand, and typedItem always reads the edits, so the edits must be filled
        // before this runs.
        box->setVisible(!choices.empty());
        edit->setVisible(choices.empty());
        box->setCurrentIndex(choices.indexFor(b(edit->text())));
    };
    fill(s.cb1, s.op1, s.choices1);
    fill(s.cb2, s.op2, s.choices2);
}

std::optional<std::string> TWizardForm::typedItem(const Side& s)
{
    // One message for the item, however many of its edits hold such a character.
    return typed(s.code->text() + s.op1->text() + QLatin1Char(' ') + s.op2->text());
}

void TWizardForm::itemEnter(Side& s)
{
    // The row number is taken first, because Text2Form rebuilds the list. With no item selected
    // nothing is stored; adding is left to addClick and AddItem.
    int index = s.list->currentRow();
    if (index < 0) return;
    const std::optional<std::string> item = typedItem(s);
    if (!item) return;
    setField(s.column, ReplaceItem(field(s.column), static_cast<std::size_t>(index), *item));
    Text2Form();
    s.list->setCurrentRow(index);
    // Called by hand, as setCurrentRow emits no signal when the row is already current, which is
    // the usual case after fillList has kept it. The edits then show the item as it was stored.
    listClick(s);
    for (QLineEdit* e : {s.code, s.op1, s.op2}) e->selectAll();
}

void TWizardForm::choiceMade(Side& s, int which)
{
    QComboBox* box = which == 1 ? s.cb1 : s.cb2;
    QComboBox* other = which == 1 ? s.cb2 : s.cb1;
    QLineEdit* edit = which == 1 ? s.op1 : s.op2;
    QLineEdit* otherEdit = which == 1 ? s.op2 : s.op1;
    const OperandChoices& choices = which == 1 ? s.choices1 : s.choices2;
    const OperandChoices& otherChoices = which == 1 ? s.choices2 : s.choices1;
    // The box gives only an index; valueFor turns it into the operand, with the present text of
    // the edit as its second input.
    if (box->currentIndex() >= 0) edit->setText(q(choices.valueFor(box->currentIndex(), b(edit->text()))));
    // The other operand is brought in line with its box as well, since itemEnter stores both edits
    // at once.
    if (!other->isHidden() && other->currentIndex() >= 0)
        otherEdit->setText(q(otherChoices.valueFor(other->currentIndex(), b(otherEdit->text()))));
    itemEnter(s);
}

void TWizardForm::addClick(Side& s)
{
    const std::optional<std::string> item = typedItem(s);
    if (!item) return;
    setField(s.column, AppendItem(field(s.column), *item));
    Text2Form();
    // The new item goes to the end of the field, so the last row is the one to select.
    s.list->setCurrentRow(s.list->count() - 1);
    listClick(s);
}

void TWizardForm::deleteClick(Side& s)
{
    int index = s.list->currentRow();
    if (index < 0) return;
    setField(s.column, RemoveItem(field(s.column), static_cast<std::size_t>(index)));
    Text2Form();
    if (s.list->count() > 0) {
        // The selection stays at the same place, now the following item, or moves up at the end:
        // with three items, deleting row 2 selects row 1. When the list becomes empty, fillList
        // has already cleared the edits.
        s.list->setCurrentRow(std::min(index, s.list->count() - 1));
        listClick(s);
    }
}

void TWizardForm::TestListClick() { listClick(tests_); }
void TWizardForm::TEditEnter() { itemEnter(tests_); }
void TWizardForm::TCB1Change() { choiceMade(tests_, 1); }
void TWizardForm::TCB2Change() { choiceMade(tests_, 2); }
void TWizardForm::SpeedButton3Click() { addClick(tests_); }
void TWizardForm::TDelBtnClick() { deleteClick(tests_); }
void TWizardForm::ResultListClick() { listClick(results_); }
void TWizardForm::REditEnter() { itemEnter(results_); }
void TWizardForm::RCB1Change() { choiceMade(results_, 1); }
void TWizardForm::RCB2Change() { choiceMade(results_, 2); }
void TWizardForm::SpeedButton1Click() { addClick(results_); }
void TWizardForm::RDelBtnClick() { deleteClick(results_); }

void TWizardForm::AddItem(bool tests, const std::string& code, const std::string& op1, const std::string& op2)
{
    Side& s = side(tests);
    setField(s.column, AppendItem(field(s.column), MakeItem(code, op1, op2)));
    Text2Form();
    s.list->setCurrentRow(s.list->count() - 1);
    // With the focus in the list, the Delete key removes the item just added, by way of
    // eventFilter.
    s.list->setFocus();
    listClick(s);
}

void TWizardForm::SkillButtonDown(const std::string& button)
{
    // A button that is not a preset leaves preset_ as it was.
    for (const SkillPreset& preset : SkillPresets())
        if (preset.button == button) preset_ = preset;
}

void TWizardForm::SkillItemClick(int skill)
{
    // Until a preset button has been used there is no code to add the skill under.
    if (preset_.code.empty()) return;
    // The chosen skill becomes the first operand; code, side and second operand come from the
    // preset.
    AddItem(preset_.tests, preset_.code, IntToText(skill), preset_.op2);
}

// ---- Writing back ---------------------------------------------------------------------------

void TWizardForm::apply()
{
    // The one place where the wizard's copy goes back to the main grid. It writes to the row that
    // is current in the main window, so it must run before that row is changed.
    main_->setRowCells(main_->currentRow(), row_.cells);
}

void TWizardForm::SpeedButton6Click()
{
    apply();
}

void TWizardForm::SpeedButton5Click()
{
    apply();
    accept();
}

void TWizardForm::SpeedButton7Click()
{
    // Throws away what was not applied and starts again from the grid's row.
    loadFromMain();
    Text2Form();
}

int TWizardForm::stepLine(int direction) const
{
    // Rows that only show a comment are no lines to step to.
    const DialogGrid& grid = main_->grid();
    // Returns 0 when there is no line in that direction, which works because line rows count from
    // 1. From row 5 with a comment in row 6, a step of +1 gives 7.
    int row = main_->currentRow() + direction;
    while (row >= 1 && row < grid.rowCount() && grid.row(row).isCommentRow()) row += direction;
    return row >= 1 && row < grid.rowCount() ? row : 0;
}

void TWizardForm::SpeedButton2Click()
{
    // Stored first, while the main window still stands on the old row. Past the last line the main
    // window is asked for a new one, and then its current row is loaded.
    apply();
    if (const int next = stepLine(+1)) main_->setCurrentRow(next);
    else main_->AddLineItemClick();
    loadFromMain();
    Text2Form();
}

void TWizardForm::SpeedButton4Click()
{
    apply();
    // On the first line the current row stays, so the wizard only applies and shows it again.
    if (const int previous = stepLine(-1)) main_->setCurrentRow(previous);
    loadFromMain();
    Text2Form();
}

void TWizardForm::keyReleaseEvent(QKeyEvent* event)
{
    // Only when no control takes the arrow keys for itself (the key went to the wizard or a button).
    QWidget* focus = focusWidget();
    // A line edit, list, box or slider with the focus needs the arrows itself, and stepping there
    // would also apply the row unasked.
    const bool free = !focus || focus == this || qobject_cast<QAbstractButton*>(focus);
    if (free && event->key() == Qt::Key_Left) {
        SpeedButton4Click();
        return;
    }
    if (free && event->key() == Qt::Key_Right) {
        SpeedButton2Click();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

bool TWizardForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not swallowed here, so it still goes on to the frame after the slider has
    // moved.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Shape1) Shape1MouseUp();
        else if (watched == Shape2) Shape2MouseUp();
        else if (watched == Shape3) Shape3MouseUp();
    }
    // The skill menu is shared: the button that opens it (by mouse or key) says what it adds.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        if (auto* t = qobject_cast<QToolButton*>(watched)) SkillButtonDown(t->objectName().toStdString());
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == TestList) {
            TDelBtnClick();
            // Reports the key as handled, so the list does not process it too.
            return true;
        }
        if (watched == ResultList) {
            RDelBtnClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace parleyer
