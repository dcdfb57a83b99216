// The search and replace dialogs of the message-file text editor.
#include "atelier/shell/forms/SearchTextDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "atelier/shell/core/MesEditorSearch.h"
#include "platform/Dialogs.h"
#include "platform/GameText.h"
#include "platform/Text.h"

// Grid row 1 stays empty here; the replace dialog's constructor puts its own label and box there,
// between the search text and the options.
TTextSearchDialog::TTextSearchDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("TextSearchDialog");
    setWindowTitle("Search Text");
    setModal(true);
    grid_ = new QGridLayout(this);
    Label1 = new QLabel("&Search for:", this);
    cbSearchText = new QComboBox(this);
    cbSearchText->setObjectName("cbSearchText");
    cbSearchText->setEditable(true);
    // With NoInsert, pressing Enter in the box adds nothing to the list, so the history changes
    // only through setHistoryOf() and putOnTop().
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setMinimumWidth(260);
    Label1->setBuddy(cbSearchText);
    grid_->addWidget(Label1, 0, 0);
    grid_->addWidget(cbSearchText, 0, 1);

    gbSearchOptions = new QGroupBox("Options", this);
    auto* opts = new QVBoxLayout(gbSearchOptions);
    cbSearchCaseSensitive = new QCheckBox("C&ase sensitivity", gbSearchOptions);
    cbSearchWholeWords = new QCheckBox("&Whole words only", gbSearchOptions);
    cbSearchFromCursor = new QCheckBox("Search from &caret", gbSearchOptions);
    cbSearchSelectedOnly = new QCheckBox("&Selected text only", gbSearchOptions);
    cbRegularExpression = new QCheckBox("&Regular expression", gbSearchOptions);
    for (QCheckBox* c : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly,
                         cbRegularExpression})
        opts->addWidget(c);
    // The two radio buttons share this box as parent, which makes them exclusive: checking one
    // clears the other.
    rgSearchDirection = new QGroupBox("Direction", this);
    auto* dir = new QVBoxLayout(rgSearchDirection);
    rbForward = new QRadioButton("&Forward", rgSearchDirection);
    rbBackward = new QRadioButton("&Backward", rgSearchDirection);
    rbForward->setChecked(true);
    dir->addWidget(rbForward);
    dir->addWidget(rbBackward);
    dir->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addWidget(gbSearchOptions);
    groups->addWidget(rgSearchDirection);
    grid_->addLayout(groups, 2, 0, 1, 2);

    btnOK = new QPushButton("OK", this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid_->addLayout(buttons, 3, 0, 1, 2);
    // accept() is virtual, so OK reaches the override below and its check of the text. Cancel goes
    // straight to reject(), and neither text nor history is checked or changed.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTextSearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog opens on the last search text, selected: typing replaces it.
    cbSearchText->setFocus(Qt::ActiveWindowFocusReason);
    if (QLineEdit* edit = cbSearchText->lineEdit()) edit->selectAll();
}

bool TTextSearchDialog::SearchBackwards() const
{
    return rbBackward->isChecked();
}

// Checks the wanted button instead of unchecking the other, because an exclusive group ignores an
// attempt to uncheck its checked button.
void TTextSearchDialog::setSearchBackwards(bool v)
{
    (v ? rbBackward : rbForward)->setChecked(true);
}

// The items travel as code page 1252 strings because the core's history functions work on
// std::string; setHistoryOf() makes the same conversion in the other direction.
QString TTextSearchDialog::historyOf(const QComboBox* box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(platform::toCp1252(box->itemText(i)));
    return platform::fromCp1252(atelier::HistoryText(items));
}

void TTextSearchDialog::setHistoryOf(QComboBox* box, const QString& history)
{
    // Kept because clear() also empties the edit field and the first item added to an empty box
    // becomes its text; without restoring it, loading a history would overwrite what the caller
    // had set.
    QString text = box->currentText();
    box->clear();
    for (const std::string& s : atelier::HistoryItems(platform::toCp1252(history), 1000))
        box->addItem(platform::fromCp1252(s));
    box->setEditText(text);
}

// Rebuilds the whole list from the core's reordered copy, then puts the entered text back, since
// refilling the box changes it.
void TTextSearchDialog::putOnTop(QComboBox* box)
{
    QString entered = box->currentText();
    // An empty text leaves the history as it is.
    if (entered.isEmpty()) return;
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(platform::toCp1252(box->itemText(i)));
    items = atelier::PutOnTopOfHistory(items, platform::toCp1252(entered));
    box->clear();
    for (const std::string& s : items) box->addItem(platform::fromCp1252(s));
    box->setEditText(entered);
}

// Handles only the exception for a letter that can't be represented; anything else passes on to
// the caller. The focus returns to the box at fault, which matters in the replace dialog with its
// two text boxes.
bool TTextSearchDialog::acceptsTextOf(QComboBox* box)
{
    try {
        // The converted text is thrown away: the call is made only to see whether it throws.
        platform::toGameText(box->currentText());
        return true;
    } catch (const platform::UnrepresentableText& e) {
        platform::showError(this, windowTitle(), QString::fromUtf8(e.what()));
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
}

bool TTextSearchDialog::FormCloseQuery()
{
    // The texts are the game's text: a letter its code page lacks could neither be found in a
    // message file nor written into one, so the dialog stays open and says which letter it is.
    if (!acceptsTextOf(cbSearchText)) return false;
    // Reached only after the check, so a refused text never enters the history.
    putOnTop(cbSearchText);
    return true;
}

// A refusal skips QDialog::accept(), and that alone keeps the dialog open.
void TTextSearchDialog::accept()
{
    if (FormCloseQuery()) QDialog::accept();
}

TTextReplaceDialog::TTextReplaceDialog(QWidget* parent) : TTextSearchDialog(parent)
{
    setObjectName("TextReplaceDialog");
    setWindowTitle("Replace text");
    Label2 = new QLabel("&Replace with:", this);
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setObjectName("cbReplaceText");
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    Label2->setBuddy(cbReplaceText);
    grid_->addWidget(Label2, 1, 0);
    grid_->addWidget(cbReplaceText, 1, 1);
    // Tab goes from the search text to the replace text, then on to the options.
    setTabOrder(cbSearchText, cbReplaceText);
    // The second call continues the chain begun by the first. Without it the replace box, created
    // last, would not lead on to the options.
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);
}

bool TTextReplaceDialog::FormCloseQuery()
{
    // Both texts are checked before either history changes: with a good replace text and a refused
    // search text, the base call returns false and neither list is touched. When both pass, the
    // base call has already put the search text on top, so only the replace text remains.
    if (!acceptsTextOf(cbReplaceText) || !TTextSearchDialog::FormCloseQuery()) return false;
    putOnTop(cbReplaceText);
    return true;
}
