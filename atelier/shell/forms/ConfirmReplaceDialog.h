// The box that asks whether to replace one match, placed next to the match.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QRect>

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // Result codes of the four buttons (closing the box gives Rejected, read as Cancel).
    enum Answer { mrYes = 6, mrNo = 7, mrCancel = 2, mrYesToAll = 10 };

    explicit TConfirmReplaceDialog(QWidget* parent = nullptr);

    // Sets the question for the search text and places the box beside the match: the editor's
    // rectangle on the screen, the match's left x, its top y and the top y of the line below it.
    void PrepareShow(const QRect& editorRect, int x, int y1, int y2, const QString& searchText);

    QLabel* Image1 = nullptr;  // the question icon
    QLabel* lblConfirmation = nullptr;
    QPushButton* btnReplace = nullptr;     // "&Yes"
    QPushButton* btnSkip = nullptr;        // "&No"
    QPushButton* btnCancel = nullptr;      // "Cancel"
    QPushButton* btnReplaceAll = nullptr;  // "Yes to &all"

private:
    // The title bar and borders around a window's client area (none before it was first shown).
    static QMargins frameMargins(const QWidget* window);
};
