// Typing rules held by a validator on a line box and by a guard on a text box.
#include "atelier/objects/forms/TypingRule.h"

#include <array>
#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// ---- rules ---------------------------------------------------------------------------------------

// How far a text stands from the rule, one count per fault with the reason that refuses it; a
// change is refused when it raises any count.
struct Fault {
    int count = 0;
    const char* reason = nullptr;
};

const char* worse(const Fault* before, const Fault* after, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (after[i].count > before[i].count) return after[i].reason;
    return nullptr;
}

class NumberRule : public TextRule {
public:
    NumberRule(int digits, bool sign, bool digitsOnly, bool signCounts)
        : digits_(digits), sign_(sign), digitsOnly_(digitsOnly), signCounts_(signCounts)
    {
    }

    const char* refusal(const QString& before, const QString& after) const override
    {
        const auto b = faults(before), a = faults(after);
        return worse(b.data(), a.data(), b.size());
    }

private:
    std::array<Fault, 3> faults(const QString& text) const
    {
        int digits = 0, signs = 0, others = 0;
        for (QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ++digits;
            else if (c == QLatin1Char('-')) ++signs;
            else ++others;
        }
        const int counted = digits + (signCounts_ ? signs : 0);
        return {Fault{digits_ > 0 && counted > digits_ ? counted - digits_ : 0, kTooManyDigitsHint},
                Fault{digitsOnly_ && !sign_ ? signs : 0, kDigitsOnlyHint},
                Fault{digitsOnly_ ? others : 0, kDigitsOnlyHint}};
    }

    int digits_;
    bool sign_;
    bool digitsOnly_;
    bool signCounts_;
};

class EntryTextRule : public TextRule {
public:
    explicit EntryTextRule(EntryTextLimits limits) : limits_(limits) {}

    const char* refusal(const QString& before, const QString& after) const override
    {
        const auto b = faults(before), a = faults(after);
        return worse(b.data(), a.data(), b.size());
    }

private:
    std::array<Fault, 5> faults(const QString& text) const
    {
        int braces = 0, hashes = 0, slashes = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('{') || c == QLatin1Char('}')) ++braces;
            if (c == QLatin1Char('#')) ++hashes;
            // Every place where two slashes meet, so "///" counts two: a change that makes one more
            // (by typing, or by deleting what stood between them) is refused.
            if (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('/')) ++slashes;
        }
        const bool quote = !text.isEmpty() && text.front() == QLatin1Char('"');
        const int over = limits_.length > 0 && text.size() > limits_.length ? int(text.size()) - limits_.length : 0;
        return {Fault{braces, kBraceRefusedHint}, Fault{limits_.hash ? hashes : 0, kHashRefusedHint},
                Fault{limits_.doubleSlash ? slashes : 0, kDoubleSlashRefusedHint},
                Fault{limits_.leadingQuote && quote ? 1 : 0, kLeadingQuoteRefusedHint},
                Fault{over, kTooLongHint}};
    }

    EntryTextLimits limits_;
};

// ---- line boxes ----------------------------------------------------------------------------------

// The validator compares the text a change would leave with the text as it stood before it (the
// last text the box showed: every change the box made, and every text shown by showText). Undo
// and redo (keys and context menu) go back to texts that stood in the box, a loaded value past the
// limit among them: they are never refused, for the line box takes back a refused change only
// while its text was valid, and a refused undo would leave every later key unchecked.
class RuleValidator : public QValidator {
public:
    RuleValidator(QLineEdit* box, std::shared_ptr<const TextRule> rule, std::function<void(const QString&)> refused)
        : QValidator(box), box_(box), rule_(std::move(rule)), refused_(std::move(refused)), before_(box->text())
    {
        // The box's text as it stands once the change is done (a change handler may have put
        // another text in meanwhile, and the signal's own text is then an old one).
        QObject::connect(box, &QLineEdit::textChanged, this, [this, box] { before_ = box->text(); });
        box->installEventFilter(this);
    }

    State validate(QString& input, int&) const override
    {
        if (goingBack_) return Acceptable;
        const char* why = rule_->refusal(before_, input);
        if (!why) return Acceptable;
        if (refused_) refused_(QString::fromUtf8(why));
        return Invalid;
    }

    void setStartingPoint(const QString& text) { before_ = text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_) return false;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo)) return goBack(&QLineEdit::undo);
            if (key->matches(QKeySequence::Redo)) return goBack(&QLineEdit::redo);
        } else if (event->type() == QEvent::ContextMenu) {
            // The box's own menu, its Undo and Redo going back through the same door.
            QMenu* menu = box_->createStandardContextMenu();
            for (QAction* a : menu->actions()) {
                const QString name = a->objectName();
                if (name != QLatin1String("edit-undo") && name != QLatin1String("edit-redo")) continue;
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                const bool undo = name == QLatin1String("edit-undo");
                QObject::connect(a, &QAction::triggered, this,
                                 [this, undo] { goBack(undo ? &QLineEdit::undo : &QLineEdit::redo); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    bool goBack(void (QLineEdit::*step)())
    {
        if (box_->isReadOnly()) return true;
        goingBack_ = true;
        (box_->*step)();
        goingBack_ = false;
        return true;
    }

    QLineEdit* box_;
    std::shared_ptr<const TextRule> rule_;
    std::function<void(const QString&)> refused_;
    QString before_;
    bool goingBack_ = false;
};

// ---- text boxes ----------------------------------------------------------------------------------

// A text box has no validator: after every change of its document the text is compared with the
// text before it, and a refused change is taken back with the document's own undo, so that the
// undo history holds only what was accepted (an undo never brings a refused change back, and
// undoing goes on past it). Where the undo took back more than the change (typed letters are kept
// together in one undo step), what it took too much is put back. A text that already stood in the
// box since it was shown (what undo and redo go back to) is never refused: the user may undo an
// edit of a loaded value longer than the limit.
class TextBoxGuard : public QObject {
public:
    TextBoxGuard(QPlainTextEdit* box, std::shared_ptr<const TextRule> rule, std::function<void(const QString&)> refused)
        : QObject(box), box_(box), rule_(std::move(rule)), refused_(std::move(refused))
    {
        setObjectName(QStringLiteral("TextBoxGuard"));
        before_ = raw();
        stood_.insert(before_);
        QObject::connect(box->document(), &QTextDocument::contentsChanged, this, [this] { check(); });
        QObject::connect(box, &QPlainTextEdit::cursorPositionChanged, this, [this] { noteCaret(); });
    }

    // A text the program shows: taken whole, and the starting point of the next change.
    void show(const QString& text)
    {
        restoring_ = true;
        box_->setPlainText(text);
        restoring_ = false;
        before_ = raw();
        stood_.clear();
        stood_.insert(before_);
        noteCaret();
    }

private:
    // The document's text with a position per character, as the cursor counts them.
    QString raw() const { return box_->document()->toRawText(); }

    // The text as the reader of the box sees it: paragraphs broken by line feeds.
    static QString plain(QString raw)
    {
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return raw;
    }

    void noteCaret()
    {
        if (restoring_ || raw() != before_) return;
        const QTextCursor c = box_->textCursor();
        caret_ = c.position();
        anchor_ = c.anchor();
    }

    void check()
    {
        if (restoring_) return;
        const QString now = raw();
        if (now == before_) return;
        const char* why = stood_.contains(now) ? nullptr : rule_->refusal(plain(before_), plain(now));
        if (!why) {
            before_ = now;
            stood_.insert(now);
            noteCaret();
            return;
        }
        restore();
        if (refused_) refused_(QString::fromUtf8(why));
    }

    void restore()
    {
        restoring_ = true;
        QTextDocument* doc = box_->document();
        if (doc->isUndoAvailable()) doc->undo();
        const QString now = raw();
        if (now != before_) {
            // Put back the part that differs from the text before the change.
            qsizetype head = 0;
            const qsizetype shorter = std::min(now.size(), before_.size());
            while (head < shorter && now[head] == before_[head]) ++head;
            qsizetype tail = 0;
            while (tail < shorter - head && now[now.size() - 1 - tail] == before_[before_.size() - 1 - tail]) ++tail;
            QTextCursor c(doc);
            c.setPosition(static_cast<int>(head));
            c.setPosition(static_cast<int>(now.size() - tail), QTextCursor::KeepAnchor);
            c.insertText(before_.mid(head, before_.size() - tail - head));
        }
        QTextCursor caret(doc);
        const int end = static_cast<int>(before_.size());
        caret.setPosition(std::min(anchor_, end));
        caret.setPosition(std::min(caret_, end), QTextCursor::KeepAnchor);
        box_->setTextCursor(caret);
        restoring_ = false;
    }

    QPlainTextEdit* box_;
    std::shared_ptr<const TextRule> rule_;
    std::function<void(const QString&)> refused_;
    QString before_;
    QSet<QString> stood_;  // every text accepted since the box was shown
    int caret_ = 0;
    int anchor_ = 0;
    bool restoring_ = false;
};

} // namespace

std::shared_ptr<const TextRule> numberRule(int digits, bool sign, bool digitsOnly, bool signCounts)
{
    return std::make_shared<NumberRule>(digits, sign, digitsOnly, signCounts);
}

std::shared_ptr<const TextRule> entryTextRule(EntryTextLimits limits)
{
    return std::make_shared<EntryTextRule>(limits);
}

void limitTyping(QLineEdit* box, std::shared_ptr<const TextRule> rule, std::function<void(const QString&)> refused)
{
    box->setValidator(new RuleValidator(box, std::move(rule), std::move(refused)));
}

void limitTyping(QPlainTextEdit* box, std::shared_ptr<const TextRule> rule, std::function<void(const QString&)> refused)
{
    new TextBoxGuard(box, std::move(rule), std::move(refused));
}

void showText(QLineEdit* box, const QString& text)
{
    // A validator of another kind (or none) leaves nothing to tell.
    if (auto* v = dynamic_cast<RuleValidator*>(const_cast<QValidator*>(box->validator()))) v->setStartingPoint(text);
    const QSignalBlocker quiet(box);
    box->setText(text);
}

void showText(QPlainTextEdit* box, const QString& text)
{
    if (auto* guard = box->findChild<TextBoxGuard*>(QStringLiteral("TextBoxGuard"), Qt::FindDirectChildrenOnly))
        guard->show(text);
    else
        box->setPlainText(text);
}

void putSignInFront(QLineEdit* box)
{
    const int caret = box->cursorPosition();
    const QString before = box->text();
    box->home(false);
    box->insert(QStringLiteral("-"));
    box->setCursorPosition(box->text() == before ? caret : caret + 1);
}
