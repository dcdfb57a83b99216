// Row dragging within one list box.
#include "atelier/objects/forms/DragListBox.h"

#include <QDropEvent>

// Turns a drag inside the list into a rowDropped signal and leaves the move itself to the
// receiver, which can call moveRow. Drags from any other source are ignored at all three stages:
// enter, move and drop.
DragListBox::DragListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void DragListBox::moveRow(QListWidget* list, int from, int to)
{
    int n = list->count();
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
    QListWidgetItem* item = list->takeItem(from);
    // The list is one row shorter here, so to is the final position: moving 0 to 2 in A B C D
    // gives B C A D.
    list->insertItem(to, item);
    list->setCurrentRow(to);
}

void DragListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() == this) event->acceptProposedAction();
    else event->ignore();
}

void DragListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this) event->acceptProposedAction();
    else event->ignore();
}

void DragListBox::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QListWidgetItem* target = itemAt(event->position().toPoint());
    int to = target ? row(target) : -1;
    int from = currentRow();
    // The move is the form's; the view itself moves nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    emit rowDropped(from, to);
}
