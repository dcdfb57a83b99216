// The numeric and flag boxes, hints and first activation shared by the object ateliers.
#include "atelier/objects/forms/AtelierWindow.h"

#include <charconv>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "atelier/objects/forms/TypingRule.h"
#include "atelier/shell/core/Helpers.h"
#include "atelier/shell/core/State.h"
#include "platform/Text.h"

// Builds an atelier's numeric and flag boxes from rule tables and carries accepted edits to the
// derived class. A box's position in its table is its identity: one index serves rules_,
// lastGoodText_, NumericEdits and the handlers. A text change runs EditChange, which normalises or
// range-checks the text, replaces what it refuses, and otherwise passes the number to storeField.
// One event filter serves both kinds of box, for hints and for the minus key.
bool AtelierWindow::parseNumber(const std::string& s, std::int64_t& v)
{
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

AtelierWindow::AtelierWindow(QWidget* parent) : QMainWindow(parent) {}

AtelierWindow::~AtelierWindow() = default;

void AtelierWindow::addNumericBoxes(QWidget* parent, QGridLayout* grid, int firstRow, std::vector<NumericBoxRule> rules)
{
    // Meant to run once per window: the rules are replaced here while NumericEdits is appended to,
    // so a second call would put the indexes out of step.
    rules_ = std::move(rules);
    lastGoodText_.assign(rules_.size(), "0");
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        auto* e = new QLineEdit("0", parent);
        e->setProperty("hint", rules_[i].hint);
        // Flag boxes carry no "field", so this property also tells the event filter which boxes
        // take numericKey.
        e->setProperty("field", static_cast<int>(i));
        e->installEventFilter(this);
        if (!rules_[i].normalised) e->setEnabled(false);  // art words wait for "Unlock"
        // What is typed or pasted keeps to the box's digits; a loaded value is shown whole.
        limitTyping(e, numberRule(rules_[i].digits, rules_[i].minusKey, rules_[i].digitsOnly));
        // Connected after the box has its first "0", so creating it stores nothing.
        connect(e, &QLineEdit::textChanged, this, [this, i] { EditChange(static_cast<int>(i)); });
        NumericEdits.push_back(e);
        // Two boxes to a row, each taking a label column and an edit column: with firstRow 1, box
        // 5 lands in row 3, label in column 2, edit in column 3.
        int row = firstRow + static_cast<int>(i) / 2, col = (static_cast<int>(i) % 2) * 2;
        grid->addWidget(new QLabel(rules_[i].label, parent), row, col);
        grid->addWidget(e, row, col + 1);
    }
}

QGroupBox* AtelierWindow::flagGroup(QWidget* parent, const std::vector<FlagBoxRule>& flags)
{
    auto* group = new QGroupBox("  Flags  ", parent);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        auto* c = new QCheckBox(flags[i].caption, group);
        c->setProperty("hint", flags[i].hint);
        c->installEventFilter(this);
        // clicked comes from the user only; a setChecked made while showing a record does not run
        // FlagClick.
        connect(c, &QCheckBox::clicked, this, [this, i] { FlagClick(static_cast<int>(i)); });
        FlagBoxes.push_back(c);
        grid->addWidget(c, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    }
    return group;
}

QLineEdit* AtelierWindow::edit(const char* label) const
{
    // The label must match exactly, colon included; the first match wins and an unknown label
    // gives null.
    for (std::size_t i = 0; i < rules_.size(); ++i)
        if (QString(rules_[i].label) == label) return NumericEdits[i];
    return nullptr;
}

QCheckBox* AtelierWindow::checkBox(const char* caption) const
{
    for (QCheckBox* box : FlagBoxes)
        if (box->text() == caption) return box;
    return nullptr;
}

// ---- activation, hints, keys ------------------------------------------------------------------

void AtelierWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The flag is not cleared here: the atelier's FormActivate has to do it, or each later showing
    // would activate again.
    if (firstActivation_) FormActivate();
}

void AtelierWindow::showHint(int entry, bool isCheck)
{
    // With -1 a flag box shows nothing, and a numeric box shows ownHint only when there is one;
    // the status line otherwise keeps its text.
    if (entry == -1) {
        QString own = ownHint();
        if (!isCheck && !own.isEmpty()) showStatus(own);
        return;
    }
    if (entry < 0 || static_cast<std::size_t>(entry) >= atelier::kLanguageEntries) return;
    showStatus(platform::fromCp1252(atelier::LanguageTable[static_cast<std::size_t>(entry)]));
}

bool AtelierWindow::eventFilter(QObject* watched, QEvent* event)
{
    QVariant hint = watched->property("hint");
    if (hint.isValid()) {
        bool isCheck = qobject_cast<QCheckBox*>(watched) != nullptr;
        QEvent::Type shows = isCheck && flagHintOnHover() ? QEvent::Enter : QEvent::FocusIn;
        if (event->type() == shows) showHint(hint.toInt(), isCheck);
    }
    QVariant field = watched->property("field");
    if (field.isValid() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // False lets the line edit handle the key as usual; true swallows it.
        return numericKey(static_cast<QLineEdit*>(watched), field.toInt(), key->key(), key->text());
    }
    return QMainWindow::eventFilter(watched, event);
}

// "-" puts a sign in front where the field allows it; what else a box takes is its validator's
// rule (typed and pasted text alike). Returns true when the key is consumed.
bool AtelierWindow::numericKey(QLineEdit* box, int field, int key, const QString&)
{
    const NumericBoxRule& f = rules_[static_cast<std::size_t>(field)];
    if (key != Qt::Key_Minus || !f.minusKey) return false;
    putSignInFront(box);
    return true;
}

// ---- numeric boxes ------------------------------------------------------------------------------

void AtelierWindow::showField(std::size_t field, std::int64_t value)
{
    const QString text = QString::number(value);
    showText(NumericEdits.at(field), text);
    // Becomes the text to fall back on, even past the box's range, so a refused edit returns to
    // the loaded value.
    lastGoodText_.at(field) = text;
}

void AtelierWindow::EditChange(int index)
{
    const NumericBoxRule& f = rules_[static_cast<std::size_t>(index)];
    QLineEdit* box = NumericEdits[static_cast<std::size_t>(index)];
    std::string t = platform::toCp1252(box->text());
    std::int64_t v = 0;
    if (f.normalised) {
        std::string n = atelier::NormalizeSignedNumber(t);
        if (n != t) {
            box->setText(QString::fromStdString(n));  // runs this handler again with the normal form
            return;
        }
        if (!parseNumber(n, v) || v < INT32_MIN || v > INT32_MAX) {
            // Putting the old text back runs this handler again, and that inner run does any
            // storing.
            box->setText(lastGoodText_[static_cast<std::size_t>(index)]);
            return;
        }
        // Out of range falls to 0, not to the last accepted value: typing 9 shows "0", and the
        // inner run stores 0.
        if (f.width == 1 && (v < 0 || v > 7)) {  // "Craft Type :" takes 0..7
            box->setText("0");
            return;
        }
    } else {
        // Art words are 16 bits: anything else goes back to the last accepted value.
        if (t.empty()) return;
        // An emptied box has already returned above, so the record keeps its old value while the
        // user types a new one.
        if (!parseNumber(t, v) || v < 0 || v > 65535) {
            box->setText(lastGoodText_[static_cast<std::size_t>(index)]);
            return;
        }
    }
    lastGoodText_[static_cast<std::size_t>(index)] = box->text();
    storeField(static_cast<std::size_t>(index), v);
}
