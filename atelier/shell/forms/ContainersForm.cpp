// The containers editor: loads an inventory entry into the list, edits it, writes it back as
// one line of the project's "Conf\InvenSource.mes".
#include "atelier/shell/forms/ContainersForm.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "atelier/objects/forms/NoTypingFilter.h"
#include "atelier/shell/core/Containers.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/ProtoIndex.h"
#include "atelier/shell/core/State.h"
#include "atelier/shell/forms/Forms.h"
#include "atelier/shell/forms/InventoryTitleDialog.h"
#include "atelier/shell/forms/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/GameText.h"
#include "platform/Screen.h"
#include "platform/Text.h"

namespace {

// Relative to the project folder: each use goes through atelier::projectPath, except the warning
// in SpeedButton8Click, which shows it to the user as it stands.
const char* const kInvenSource = "Conf\\InvenSource.mes";
const char* const kCaption = "Modify Vorlane Containers";
// A row standing for a corrupt token holds the token itself here.
constexpr int kKeptTokenRole = Qt::UserRole + 1;

// The core functions take and return Windows-1252 bytes while the widgets hold Unicode, so text is
// converted here on its way to the screen and by s() on its way back.
QString q(const std::string& s)
{
    return platform::fromCp1252(s);
}

// The inverse of q(). The title to be saved does not come this way: SpeedButton8Click uses
// platform::toGameText, which throws when the text cannot be represented.
std::string s(const QString& t)
{
    return platform::toCp1252(t);
}

// The inventories of the project's "Conf\InvenSource.mes", one "n- title" row each.
void listInventories(QComboBox* box)
{
    // The box is refilled on each opening and after a reset, so without this the inventories would
    // be listed twice.
    box->clear();
    for (const std::string& row : atelier::LoadInventoryRows(atelier::projectPath(kInvenSource))) box->addItem(q(row));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The form is only referred to, not owned. The drag mode set here is the editable one;
// TForm13::showReadOnly switches it off and on again for each inventory loaded.
InventoryListBox::InventoryListBox(TForm13* form, QWidget* parent) : QListWidget(parent), form_(form)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

// Turns a drop into two row numbers and leaves the decision to the form. The base class handler is
// deliberately not called, since it would move the row by its own rules. A drop on the empty space
// below the rows gives -1, which ListBox1DragDrop refuses.
void InventoryListBox::dropEvent(QDropEvent* event)
{
    int from = currentRow();
    QListWidgetItem* target = itemAt(event->position().toPoint());
    int to = target ? row(target) : -1;
    // The form moves the row itself (or refuses); the list's own move is not used.
    event->setDropAction(Qt::IgnoreAction);
    // The action stays Ignore, so the drag does not end as a move; after a move the view that
    // began the drag would remove the dragged row itself, on top of what the form did.
    event->accept();
    form_->ListBox1DragDrop(from, to);
}

TForm13::TForm13(QWidget* parent) : QWidget(parent)
{
    setObjectName("Form13");
    setWindowTitle(kCaption);
    auto* noTyping = new NoTypingFilter(this);
    auto combo = [&](const char* name, const char* placeholder) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setPlaceholderText(placeholder);
        c->setMinimumWidth(260);
        c->installEventFilter(noTyping);
        return c;
    };
    // A maxLength of 0 leaves the line edit's own limit. The validator restrains typing only: text
    // put in with setText is not checked, which is why the change handlers correct the contents as
    // well. The percent pattern lets 999 through, and clampPercent then brings it down to 100. The
    // gold pattern accepts a minus at either end.
    auto edit = [&](const char* name, const char* text, const char* pattern, int maxLength) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        if (maxLength) e->setMaxLength(maxLength);
        e->setMaximumWidth(70);
        return e;
    };
    ComboBox2 = combo("ComboBox2", "");
    ListBox1 = new InventoryListBox(this, this);
    ListBox1->setObjectName("ListBox1");
    ComboBox1 = combo("ComboBox1", "<Items list>");
    Edit1 = edit("Edit1", "100", "[0-9]{0,3}", 3);
    SpeedButton1 = button(this, "SpeedButton1", "Add Item");
    ComboBox3 = combo("ComboBox3", "<Select item>");
    Edit2 = edit("Edit2", "100", "[0-9]{0,3}", 3);
    SpeedButton7 = button(this, "SpeedButton7", "Add Item");
    Edit3 = edit("Edit3", "0", "-?[0-9]*-?", 0);
    Edit4 = edit("Edit4", "0", "-?[0-9]*-?", 0);
    SpeedButton3 = button(this, "SpeedButton3", "Set Gold");
    SpeedButton4 = button(this, "SpeedButton4", "Set Title");
    SpeedButton6 = button(this, "SpeedButton6", "Remove Selected Item");
    SpeedButton8 = button(this, "SpeedButton8", "Save Current Container");
    // Off until something is changed; the editing handlers turn it on, and loading or saving turns
    // it off again.
    SpeedButton8->setEnabled(false);
    SpeedButton2 = button(this, "SpeedButton2", "Reset All Containers");
    SpeedButton5 = button(this, "SpeedButton5", "Exit");
    Label7 = new QLabel("\"19 - Starting Barter\" is the shop for new characters.", this);
    ReadOnlyLabel = new QLabel(this);
    ReadOnlyLabel->setObjectName("ReadOnlyLabel");
    ReadOnlyLabel->setWordWrap(true);
    ReadOnlyLabel->setVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(ComboBox2, 0, 0, 1, 2);
    grid->addWidget(SpeedButton4, 0, 2);
    grid->addWidget(new QLabel("Inventories", this), 1, 0);
    grid->addWidget(ListBox1, 2, 0, 1, 3);
    grid->addWidget(new QLabel("My Items :", this), 3, 0);
    grid->addWidget(ComboBox1, 4, 0);
    grid->addWidget(Edit1, 4, 1);
    grid->addWidget(SpeedButton1, 4, 2);
    grid->addWidget(new QLabel("Vorlane Items :", this), 5, 0);
    grid->addWidget(ComboBox3, 6, 0);
    grid->addWidget(Edit2, 6, 1);
    grid->addWidget(SpeedButton7, 6, 2);
    auto* gold = new QHBoxLayout;
    gold->addWidget(new QLabel("Gold Amount :", this));
    gold->addWidget(Edit3);
    gold->addWidget(new QLabel("Probability :", this));
    gold->addWidget(Edit4);
    gold->addWidget(new QLabel("%", this));
    gold->addWidget(SpeedButton3);
    gold->addStretch();
    grid->addLayout(gold, 7, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton6, SpeedButton8, SpeedButton2, SpeedButton5}) buttons->addWidget(b);
    grid->addLayout(buttons, 8, 0, 1, 3);
    grid->addWidget(Label7, 9, 0, 1, 3);
    grid->addWidget(ReadOnlyLabel, 10, 0, 1, 3);
    setLayout(grid);
    resize(560, 560);

    // activated comes only from a choice by the user, not from setCurrentIndex. Code that selects
    // a row therefore has to call ComboBox2Change itself, as ShowContainers and SpeedButton2Click
    // do.
    connect(ComboBox2, &QComboBox::activated, this, &TForm13::ComboBox2Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm13::SpeedButton1Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &TForm13::SpeedButton7Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm13::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TForm13::SpeedButton4Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TForm13::SpeedButton6Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &TForm13::SpeedButton8Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm13::SpeedButton2Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TForm13::SpeedButton5Click);
    // textChanged also comes from setText, so these four handlers run again on their own
    // corrections and must settle on a text they leave alone. They are connected last, after the
    // starting texts are in place.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm13::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm13::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm13::Edit3Change);
    connect(Edit4, &QLineEdit::textChanged, this, &TForm13::Edit4Change);
}

// Fills the three boxes first, then shows the form and loads the first inventory. If the item
// lists cannot be loaded, it reports the error and returns before the form is shown.
void TForm13::ShowContainers()
{
    atelier::showProgress("Loading Containers ...");
    listInventories(ComboBox2);
    std::vector<std::string> mine, described;
    try {
        atelier::LoadCustomProtoLists(mine, described);  // closes the progress window
    } catch (const std::exception& e) {
        atelier::closeProgress();
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
        return;
    }
    ComboBox1->clear();
    for (const std::string& r : mine) ComboBox1->addItem(q(r));
    ComboBox3->clear();
    for (const std::string& r : described) ComboBox3->addItem(q(r));
    ComboBox1->setPlaceholderText("<Select item>");
    // With no row selected the placeholder is seen, and addItem does nothing until the user picks
    // an item.
    ComboBox1->setCurrentIndex(-1);
    ComboBox3->setCurrentIndex(-1);
    if (ListBox1->count() == 0) ListBox1->addItem("(Original Inventory)");
    // Opened, it comes up over the main window; open already, it stays where the user put it.
    if (!isVisible()) platform::centreOver(this, Form16);
    show();
    raise();
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    ComboBox2Change();
}

// Rebuilds the list from the file for the selected inventory. The other handlers rely on the row
// layout made here: row 0 is the fixed heading, row 1 the gold, and the items start at row 2.
// Edits not yet saved are replaced by what the file holds.
void TForm13::ComboBox2Change()
{
    SpeedButton8->setEnabled(false);
    ComboBox2->setEnabled(false);
    ListBox1->clear();
    ListBox1->addItem("(Original Inventory)");
    std::vector<int> corrupt;
    std::string readOnly;
    const std::string row = s(ComboBox2->currentText());
    if (ComboBox2->currentIndex() >= 0) {
        atelier::showProgress("Loading Inventory ...");
        // The entry the row names (its leading number), the one that saving writes.
        std::string number = atelier::InventoryRowNumber(row);
        // Stays empty when the row does not begin with a decimal number; the check also keeps
        // std::stoi from being given text it cannot parse.
        std::string text;
        if (atelier::IsDecimalNumber(number)) {
            text = atelier::InventoryText(atelier::projectPath(kInvenSource), std::stoi(number));
            try {
                readOnly = atelier::InventoryReadOnly(atelier::projectPath(kInvenSource), std::stoi(number));
            } catch (const std::exception& e) {
                // When the check itself fails, its message becomes the reason, so the inventory is
                // shown read-only rather than opened for editing.
                readOnly = e.what();
            }
        }
        atelier::ProtoIndex index;  // the prototype folders listed once for every row
        atelier::InventoryListing listing =
            atelier::ListInventory(text, [&index](std::int32_t n) { return index.protoName(n); });
        // Setting these texts runs normalise through the change handlers, but does not enable
        // saving.
        Edit3->setText(q(listing.gold.number));
        Edit4->setText(q(listing.gold.percent));
        for (const atelier::InventoryListRow& r : listing.rows) {
            auto* item = new QListWidgetItem(q(r.text));
            // The row's text is only for display here; the original token travels with the item,
            // and SpeedButton8Click hands it back to the save.
            if (!r.keptToken.empty()) item->setData(kKeptTokenRole, q(r.keptToken));
            ListBox1->addItem(item);
        }
        corrupt = listing.corrupt;
    }
    ComboBox2->setEnabled(true);
    showReadOnly(q(readOnly));
    // The progress window stays on top: it goes before any box is shown.
    atelier::closeProgress();
    if (!corrupt.empty()) {
        std::string items;
        // Joins the numbers with commas: 3 and 7 give "3, 7".
        for (int k : corrupt) items += (items.empty() ? "" : ", ") + std::to_string(k);
        platform::showWarning(this, "Corrupted 'InvenSource.mes'", q("Line: " + row + " Item: " + items));
    }
    if (QWidget* f = focusWidget()) f->clearFocus();
}

// An empty reason means the inventory can be edited. The save button is not in the list below
// because ComboBox2Change has already turned it off, and the controls that would turn it on are
// the ones disabled here. The inventory box stays usable, so another entry can be chosen.
void TForm13::showReadOnly(const QString& why)
{
    const bool editable = why.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton7, SpeedButton3, SpeedButton4,
                                                       SpeedButton6})
        w->setEnabled(editable);
    // Dragging has to be stopped separately, as a moved row would enable saving too.
    ListBox1->setDragDropMode(editable ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    ReadOnlyLabel->setText(why + (editable ? QString() : QString(" It is shown read-only; mend it in the file itself.")));
    ReadOnlyLabel->setVisible(!editable);
}

// Appends a row made of the chosen item and its chance: "Sword" with 50 becomes "Sword 50%". The
// limit is compared with all rows, heading and gold included, before the new one is added. For a
// limit of L the box can thus grow to L + 1 rows: the heading, the gold and L - 1 items.
void TForm13::addItem(QComboBox* list, QLineEdit* percent, bool fullChanceForFirst)
{
    if (list->currentIndex() < 0) return;
    SpeedButton8->setEnabled(true);
    if (ComboBox2->currentIndex() < 0) return;
    if (ListBox1->count() > atelier::kInventoryRowLimit) {
        platform::showWarning(this, "Limit Reached",
                              "The maximum number of items in container has been reached !\n\rYou can use the "
                              "'Clear Inventory' or 'Reset All' button if needed.");
        return;
    }
    // The original inventory gives its items always.
    if (fullChanceForFirst && ComboBox2->currentIndex() == 0) percent->setText("100");
    // The percent is read after the possible change to 100, so the row and the field agree. The
    // new row carries no kept token.
    ListBox1->addItem(list->currentText() + " " + percent->text() + "%");
}

// For the first inventory the chance typed by the user is replaced by 100.
void TForm13::SpeedButton1Click()
{
    addItem(ComboBox1, Edit1, true);
}

// Here the chance is taken as typed, whichever inventory is selected.
void TForm13::SpeedButton7Click()
{
    addItem(ComboBox3, Edit2, false);
}

namespace {

// Turns an empty field into "0" and anything above 100 into "100": "150" becomes "100". The
// setText runs the handler once more, which finds the value in range and stops.
void clampPercent(QLineEdit* e)
{
    if (e->text().isEmpty())
        e->setText("0");
    else if (e->text().toInt() > 100)
        e->setText("100");
}

// The text is set only when it differs, because setText moves the cursor to the end and would
// disturb typing in the middle of a number. The repeated change signal ends once the normalised
// text comes back unchanged.
void normalise(QLineEdit* e)
{
    QString n = platform::fromCp1252(atelier::NormalizeSignedNumber(platform::toCp1252(e->text())));
    if (n != e->text()) e->setText(n);
}

} // namespace

void TForm13::Edit1Change()
{
    clampPercent(Edit1);
}

void TForm13::Edit2Change()
{
    clampPercent(Edit2);
}

void TForm13::Edit3Change()
{
    normalise(Edit3);
}

void TForm13::Edit4Change()
{
    normalise(Edit4);
}

// Writes both fields into row 1 in the list's notation: 250 and 40 give "250-  40%". The fields
// alone have no effect on what is saved until this is done.
void TForm13::SpeedButton3Click()
{
    if (ListBox1->count() < 2) return;  // no inventory loaded
    QListWidgetItem* gold = ListBox1->item(1);
    gold->setText(Edit3->text() + "-  " + Edit4->text() + "%");
    // A gold row that stood for a corrupt token has now been given a proper value, so the old
    // token must not go along to the save.
    gold->setData(kKeptTokenRole, QVariant());
    SpeedButton8->setEnabled(true);
}

void TForm13::SpeedButton6Click()
{
    int r = ListBox1->currentRow();
    // Covers no selection (-1), the heading (0) and the gold row (1), none of which can be
    // removed.
    if (r < 2) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(r);
    SpeedButton8->setEnabled(true);
}

// The dragged row ends up at the row number of the one it was dropped on. With A, B, C in rows 2
// to 4, dragging 2 to 4 gives B, C, A, and dragging 4 to 2 gives C, A, B. The heading and the gold
// row can be neither dragged nor displaced.
void TForm13::ListBox1DragDrop(int fromRow, int toRow)
{
    int n = ListBox1->count();
    if (fromRow < 2 || toRow < 2 || fromRow >= n || toRow >= n) return;
    if (fromRow != toRow) {
        QListWidgetItem* item = ListBox1->takeItem(fromRow);
        // The list is one row shorter by now, but toRow is at most the new count, which appends,
        // so the index needs no adjustment.
        ListBox1->insertItem(toRow, item);
        ListBox1->setCurrentRow(toRow);
    }
    SpeedButton8->setEnabled(true);
}

void TForm13::SpeedButton4Click()
{
    // The title dialog is created after this form and destroyed before it, its pointer then being
    // set back to null.
    if (!FormGameLanguage) return;
    FormGameLanguage->Edit5->setText(q(atelier::InventoryRowTitle(s(ComboBox2->currentText()))));
    FormGameLanguage->showOver(this);
}

// Saves the number and title from the inventory box's current text together with the rows of the
// list. The button goes off first and comes back on only when the conversion or the write throws;
// an inventory that is not found in the file leaves it off.
void TForm13::SpeedButton8Click()
{
    SpeedButton8->setEnabled(false);
    if (ComboBox2->currentIndex() < 0) return;
    std::string row;
    try {
        // Done before the progress window opens, so the error box is not hidden by it.
        row = platform::toGameText(ComboBox2->currentText());
    } catch (const platform::UnrepresentableText& e) {
        platform::showError(this, kCaption, QString::fromStdString(e.what()));
        SpeedButton8->setEnabled(true);  // the changes are still unsaved
        return;
    }
    std::string number = atelier::InventoryRowNumber(row);
    std::string title = atelier::InventoryRowTitle(row);
    atelier::showProgress("Saving Inventory");
    std::vector<atelier::InventoryListRow> rows;
    // Starts at 1 to leave out the heading, so the gold row comes first. A row without a kept
    // token passes an empty string for it.
    for (int i = 1; i < ListBox1->count(); ++i)
        rows.push_back({s(ListBox1->item(i)->text()), s(ListBox1->item(i)->data(kKeptTokenRole).toString())});
    try {
        const bool found = atelier::SaveInventory(atelier::projectPath(kInvenSource), number, title, rows);
        atelier::closeProgress();
        if (!found)
            platform::showWarning(this, kCaption,
                                  q("Inventory " + number + " is not in \"" + kInvenSource + "\"; nothing was saved."));
    } catch (const std::exception& e) {
        atelier::closeProgress();
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
        SpeedButton8->setEnabled(true);  // the changes are still unsaved
    }
}

void TForm13::SpeedButton2Click()
{
    if (platform::dialogs().message(this, "Reset All Containers",
                                    "Ths will reset all containers to game default.\n\rDo you want to proceed ?",
                                    platform::MsgIcon::Warning,
                                    platform::MsgButtons::OkCancel) != platform::MsgResult::Ok)
        return;
    try {
        // The defaults are read in full before the target is touched, so if they cannot be read
        // the current file stays as it was.
        platform::Bytes defaults = platform::readFile(atelier::projectPath("Conf\\InvenSource2.mes"));
        std::filesystem::path target = platform::resolveCase(atelier::projectPath(kInvenSource));
        platform::writeFileAtomic(target, defaults);
    } catch (const std::exception& e) {
        platform::showError(this, kCaption, QString::fromLocal8Bit(e.what()));
        return;
    }
    // The list shows the default titles, so that the save below writes them.
    listInventories(ComboBox2);
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    // Must come before the save: SpeedButton8Click writes whatever the list holds, and without
    // this reload the old rows would go back over the defaults. Only the first inventory, the one
    // selected above, is saved again.
    ComboBox2Change();
    SpeedButton8Click();
}

void TForm13::SpeedButton5Click()
{
    close();
}

// Closes the title dialog along with the form whose inventory it was opened for. The Exit button
// passes through here as well, whereas endProgram hides the forms and does not.
void TForm13::closeEvent(QCloseEvent* event)
{
    if (FormGameLanguage) FormGameLanguage->close();
    QWidget::closeEvent(event);
}
