// The Navigator: a small modeless tool window listing the blocks of the dialog by their
// commented speaker lines. A choice jumps to the line, or (Ctrl+Enter) sets it as the response
// of the current line; the main window applies the choice when it becomes active again.
#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace parleyer {

class TBlockForm : public QWidget {
    Q_OBJECT
public:
    explicit TBlockForm(QWidget* parent = nullptr);

    QListWidget* LB;

    // Replaces the entries, keeping the selected position where it still exists.
    void setEntries(const QStringList& entries);

    int chosenLine() const { return chosen_; }
    bool responseSwitch() const { return response_; }
    // Hands the choice over once: returns it and clears it.
    int takeChoice();

    // Double-click or Enter chooses the line (to jump), Ctrl+Enter chooses it as the response.
    void LBDblClick(QListWidgetItem* item);
    void choose(QListWidgetItem* item, bool asResponse);

signals:
    // The main window is to be activated (where the choice is applied).
    void activateMain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int chosen_ = 0;
    bool response_ = false;
};

} // namespace parleyer
