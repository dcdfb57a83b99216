// The global-effects editor form.
#include "atelier/objects/forms/GlobalEffectsForm.h"
#include "atelier/objects/forms/BraceGuard.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "atelier/objects/core/GlobalEffects.h"
#include "atelier/objects/forms/DragListBox.h"
#include "atelier/objects/forms/ErrorText.h"
#include "atelier/objects/forms/FormStart.h"
#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"

namespace {

// Edits the changes and the comment of one effect of "Conf\effect.mes" at a time. FormActivate
// loads the rows once into ComboBox1, with EffectComments and EffectWhole running parallel to it
// by index. ComboBox1Change splits the chosen row into the lines of ListBox1, or locks the editing
// controls if the entry is not whole. Adding, removing and dragging touch only ListBox1;
// Button4Click joins its lines into the row again and then writes the file.
const char* const kNotWholeHint =
    "This effect cannot be shown in its parts and written back as it stands (several lines, its number on "
    "another line too, several entries on its line, a tab, a lone line break, a quoted text, \"//\" in its text "
    "or braces in its comment): it is shown whole and left as it is; edit it in the file itself.";

const char* const kCaption = "Global Effects";

QString qt(const std::string& s) { return platform::fromCp1252(s); }
// The reverse of qt: the widgets hold Unicode, while the row functions of the core take and return
// Windows-1252 bytes.
std::string cp(const QString& s) { return platform::toCp1252(s); }

std::filesystem::path effectFile() { return atelier::projectPath("Conf\\effect.mes"); }

} // namespace

TFormArmorBonus::TFormArmorBonus(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("FormArmorBonus");
    setWindowTitle(kCaption);

    QMenu* menu = menuBar()->addMenu("Effects");
    Quit1 = menu->addAction("Quit", this, &TFormArmorBonus::Quit1Click);
    Quit1->setShortcut(QKeySequence("Ctrl+Q"));
    menu->menuAction()->setVisible(false);
    addAction(Quit1);  // the shortcut works while the menu is hidden

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->addWidget(new QLabel(
        "Note : Vorlane limits the use of effects to 5 changes per category (Stats/Skills).", central));
    GroupBox1 = new QGroupBox("  Effects List  ", central);
    outer->addWidget(GroupBox1);
    auto* grid = new QGridLayout(GroupBox1);
    // One filter, owned by the form, serves all four combo boxes.
    auto* noTyping = new NoTypingFilter(this);

    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setMinimumWidth(420);
    ComboBox1->installEventFilter(noTyping);
    grid->addWidget(ComboBox1, 0, 0, 1, 4);

    // Wrapped, so the hint is read whole at any width of the window.
    NotWholeLabel = new QLabel(kNotWholeHint, GroupBox1);
    NotWholeLabel->setWordWrap(true);
    NotWholeLabel->setVisible(false);
    grid->addWidget(NotWholeLabel, 7, 0, 1, 4);

    ListBox1 = new DragListBox(GroupBox1);
    // Takes rows 1 to 4 of columns 0 to 2; the four buttons stand beside it in column 3.
    grid->addWidget(ListBox1, 1, 0, 4, 3);

    ComboBox2 = new QComboBox(GroupBox1);
    for (const char* name : atelier::kEffectStatNames) ComboBox2->addItem(name);
    ComboBox2->setPlaceholderText("Select Stat");
    // Adding the first name made it current. Going back to -1 brings up the placeholder and makes
    // Button1Click do nothing until a stat is picked.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->installEventFilter(noTyping);
    ComboBox3 = new QComboBox(GroupBox1);
    for (const char* op : atelier::kEffectOperators) ComboBox3->addItem(op);
    ComboBox3->setCurrentIndex(0);
    ComboBox3->installEventFilter(noTyping);
    Edit1 = new QLineEdit("0", GroupBox1);
    // Lets in digits or nothing at all; the operator is picked in ComboBox3, not typed here.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), Edit1));
    ComboBox4 = new QComboBox(GroupBox1);
    ComboBox4->addItems({"Points", "Percent"});
    ComboBox4->setCurrentIndex(0);
    ComboBox4->installEventFilter(noTyping);
    auto* addRow = new QHBoxLayout();
    addRow->addWidget(ComboBox2);
    addRow->addWidget(ComboBox3);
    addRow->addWidget(Edit1);
    addRow->addWidget(ComboBox4);
    grid->addLayout(addRow, 5, 0, 1, 4);

    Button1 = new QPushButton("Add", GroupBox1);
    Button2 = new QPushButton("Remove Selected", GroupBox1);
    Button3 = new QPushButton("Clear All", GroupBox1);
    Button4 = new QPushButton("Save", GroupBox1);
    grid->addWidget(Button1, 1, 3);
    grid->addWidget(Button2, 2, 3);
    grid->addWidget(Button3, 3, 3);
    grid->addWidget(Button4, 4, 3);

    Edit2 = new QLineEdit(GroupBox1);
    // The comment is read back whole from behind the entry's "//": only braces are refused.
    guardEntryText(Edit2, this);
    grid->addWidget(new QLabel("Comment :", GroupBox1), 6, 0);
    grid->addWidget(Edit2, 6, 1, 1, 3);
    setCentralWidget(central);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormArmorBonus::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TFormArmorBonus::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormArmorBonus::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormArmorBonus::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormArmorBonus::Button4Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TFormArmorBonus::Edit1Change);
    connect(ListBox1, &DragListBox::rowDropped, this, &TFormArmorBonus::ListBox1DragDrop);
    focusFirstChild(GroupBox1);  // the first focus goes into the effects group
}

TFormArmorBonus::~TFormArmorBonus() = default;

void TFormArmorBonus::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormActivate();
}

void TFormArmorBonus::FormActivate()
{
    if (!firstActivation_) return;
    atelier::showProgress("Loading Effects ...");
    // Adding the first row to an empty combo box changes its current index, which would run
    // ComboBox1Change before EffectComments and EffectWhole have that row. With signals blocked,
    // the one call below does it when all three are filled.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    EffectComments.clear();
    EffectWhole.clear();
    for (const auto& r : atelier::LoadEffectRows(effectFile(), atelier::EffectCount)) {
        ComboBox1->addItem(qt(r.row));
        EffectComments << qt(r.comment);
        EffectWhole.push_back(r.whole);
    }
    // With no rows the index is -1, and ComboBox1Change then empties the comment box and hides the
    // hint.
    ComboBox1->setCurrentIndex(ComboBox1->count() ? 0 : -1);
    ComboBox1Change();
    atelier::closeProgress();
    firstActivation_ = false;
}

// A row without a mark (none read yet) counts as whole.
bool TFormArmorBonus::rowIsWhole(int row) const
{
    // With three marks, row 3 and above count as whole. A negative row would too, as the cast
    // makes it huge, so callers rule out -1 first.
    return static_cast<std::size_t>(row) >= EffectWhole.size() || EffectWhole[static_cast<std::size_t>(row)];
}

void TFormArmorBonus::ComboBox1Change()
{
    int p = ComboBox1->currentIndex();
    // The list belongs to the chosen effect alone: lines not saved are gone once another effect is
    // picked.
    ListBox1->clear();
    if (p < 0) {
        Edit2->clear();
        NotWholeLabel->setVisible(false);
        return;
    }
    const QString comment = p < EffectComments.size() ? EffectComments[p] : QString();
    Edit2->setText(comment);
    // A comment the box cannot hold as it stands (it drops line breaks) could not be saved unchanged.
    if (rowIsWhole(p) && Edit2->text() != comment) EffectWhole[static_cast<std::size_t>(p)] = false;
    const bool whole = rowIsWhole(p);
    // ComboBox1 is not among them, so the user can still move on to another effect. The boxes for
    // a new change stay enabled but have no effect while Button1 is off.
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Button1, Button2, Button3, Button4, Edit2})
        w->setEnabled(whole);
    NotWholeLabel->setVisible(!whole);
    if (!whole) {
        // The window grows to the wrapped hint's height, so no line of it is cut off.
        NotWholeLabel->setMinimumHeight(NotWholeLabel->heightForWidth(GroupBox1->contentsRect().width()));
        // ListBox1 stays empty here; the entry is seen only as the row text in ComboBox1.
        return;
    }
    // The changes are read from the row's own text, so that text must be renewed on saving or the
    // list would fall back to the old state.
    for (const auto& change : atelier::EffectRowChanges(cp(ComboBox1->itemText(p)))) ListBox1->addItem(qt(change));
}

void TFormArmorBonus::Button1Click()
{
    int stat = ComboBox2->currentIndex();
    int op = ComboBox3->currentIndex();
    if (stat < 0 || op < 0) return;
    std::string name = cp(ComboBox2->itemText(stat));
    // The stat list also holds separator rows, which can be picked but name no stat.
    if (name == atelier::kEffectStatSeparator) return;
    ListBox1->addItem(qt(atelier::EffectChangeText(name, cp(ComboBox3->itemText(op)), cp(Edit1->text()),
                                                   ComboBox4->currentText() == "Percent")));
}

void TFormArmorBonus::Button2Click()
{
    int row = ListBox1->currentRow();
    // The current row may be one that is no longer selected; only a marked row is removed.
    if (row < 0 || !ListBox1->item(row)->isSelected()) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(row);
}

void TFormArmorBonus::Button3Click()
{
    // Empties the list on screen only; the row and the file keep their changes until Button4Click.
    ListBox1->clear();
}

void TFormArmorBonus::Edit1Change()
{
    QString normal = qt(atelier::NormalizeSignedNumber(cp(Edit1->text())));
    // setText emits textChanged and so calls this method again. Setting the text only when it
    // differs ends that: the nested call finds it already normal and stops.
    if (normal != Edit1->text()) Edit1->setText(normal);
}

void TFormArmorBonus::ListBox1DragDrop(int from, int to)
{
    // Either row can be -1 when the drag began or ended outside the rows; moveRow ignores such a
    // pair, and also a row dropped on itself.
    DragListBox::moveRow(ListBox1, from, to);
}

void TFormArmorBonus::Button4Click()
{
    int p = ComboBox1->currentIndex();
    if (p < 0) return;  // no effect listed: nothing to save into
    if (!rowIsWhole(p)) return;  // the entry stays as it is in the file
    // The typed comment in the game's code page: one it cannot hold is refused before the list or
    // the file changes, and stays in its box to be corrected.
    std::string comment;
    try {
        comment = platform::toGameText(Edit2->text());
    } catch (const platform::UnrepresentableText& e) {
        platform::showError(this, kCaption, errorText(e));
        return;
    }
    while (EffectComments.size() <= p) EffectComments << QString();
    EffectComments[p] = Edit2->text();
    std::vector<std::string> changes;
    // The changes go out in the order of the list, so dragging a line changes its place in the
    // saved entry.
    for (int i = 0; i < ListBox1->count(); ++i) changes.push_back(cp(ListBox1->item(i)->text()));
    std::string row = cp(ComboBox1->itemText(p));
    // The effect number is the first four characters of the row: "0042" gives 42. It is taken from
    // the text as it was before the row is replaced below.
    std::int32_t n = std::atoi(row.substr(0, 4).c_str());
    {
        // Holds back the combo box's signals while its row is replaced, so the form is refreshed
        // once, by the call after this block.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setItemText(p, qt(atelier::EffectRowAfterSave(row, changes)));
        ComboBox1->setCurrentIndex(p);
    }
    // Builds the list again from the new row and refills Edit2 from EffectComments. The typed
    // comment had to be stored there first, or this call would put the old one back in the box.
    ComboBox1Change();
    bool written = false;
    try {
        written = atelier::SaveEffectEntry(effectFile(), n, changes, comment);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, errorText(e));
        return;
    }
    // False is a separate outcome from an exception: the file was handled, but the effect's number
    // has no line in it.
    if (!written) {
        platform::showWarning(this, "Saving",
                              QString("Effect %1 has no line in \"Conf\\effect.mes\" any more; nothing was saved.").arg(n));
        return;
    }
    platform::showInfo(this, "Saving", "Effect has been saved.");
}

void TFormArmorBonus::Quit1Click()
{
    close();
}
