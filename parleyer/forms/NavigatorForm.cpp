// Navigator window.
#include "parleyer/forms/NavigatorForm.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "parleyer/core/Misc.h"
#include "platform/Text.h"

namespace parleyer {

// Turns a double-click or key press in a list of entries into a pending line number and a
// jump-or-response flag. Choosing only stores the two and emits activateMain; the main window's
// FormActivate then reads the flag and calls takeChoice, which resets the number to 0 so that a
// later activation does nothing more.
TBlockForm::TBlockForm(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Navigator"));
    LB = new QListWidget(this);
    LB->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LB);
    resize(220, 320);
    connect(LB, &QListWidget::itemDoubleClicked, this, &TBlockForm::LBDblClick);
}

void TBlockForm::setEntries(const QStringList& entries)
{
    int keep = LB->currentRow();
    LB->clear();
    LB->addItems(entries);
    // Clearing the list drops the current row, so its index is set again if it still fits: row 4
    // needs at least five entries.
    if (keep >= 0 && keep < LB->count()) LB->setCurrentRow(keep);
}

int TBlockForm::takeChoice()
{
    int chosen = chosen_;
    chosen_ = 0;
    return chosen;
}

void TBlockForm::LBDblClick(QListWidgetItem* item)
{
    choose(item, false);
}

void TBlockForm::choose(QListWidgetItem* item, bool asResponse)
{
    if (!item) return;
    // The line number is parsed back out of the entry's text, so entries must carry it as the word
    // WordAt gives for 1. FormActivate ignores results of 0 or less.
    chosen_ = StrToIntOr(WordAt(platform::toCp1251(item->text()), 1));
    response_ = asResponse;
    emit activateMain();
}

bool TBlockForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LB && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose(LB->currentItem(), key->modifiers().testFlag(Qt::ControlModifier));
            return true;
        }
        // Tab activates the main window without choosing, so chosen_ is left alone.
        if (key->key() == Qt::Key_Tab) {
            emit activateMain();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace parleyer
