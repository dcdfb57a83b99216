// A list box whose rows the user reorders by dragging one row onto another. It accepts drags
// only from itself; a drop reports the dragged row and the row under the mouse (-1 when the
// drag starts or ends outside the rows), and the form decides what moves.
#pragma once

#include <QListWidget>

class DragListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DragListBox(QWidget* parent = nullptr);

    // Moves row `from` to the position of row `to`; nothing when either is no row.
    static void moveRow(QListWidget* list, int from, int to);

signals:
    void rowDropped(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
