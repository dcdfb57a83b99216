// The message-file text editor's modal search dialog ("Search Text") and its replace variant
// ("Replace text"), created for each use.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class QGridLayout;

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* parent = nullptr);

    bool SearchBackwards() const;
    void setSearchBackwards(bool v);
    bool SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
    void setSearchCaseSensitive(bool v) { cbSearchCaseSensitive->setChecked(v); }
    bool SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
    void setSearchFromCursor(bool v) { cbSearchFromCursor->setChecked(v); }
    bool SearchInSelectionOnly() const { return cbSearchSelectedOnly->isChecked(); }
    void setSearchInSelectionOnly(bool v) { cbSearchSelectedOnly->setChecked(v); }
    bool SearchRegularExpression() const { return cbRegularExpression->isChecked(); }
    void setSearchRegularExpression(bool v) { cbRegularExpression->setChecked(v); }
    bool SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
    void setSearchWholeWords(bool v) { cbSearchWholeWords->setChecked(v); }
    QString SearchText() const { return cbSearchText->currentText(); }
    void setSearchText(const QString& v) { cbSearchText->setEditText(v); }
    // The drop-down's items as lines separated by CR LF; reads back at most the first 10.
    QString SearchTextHistory() const { return historyOf(cbSearchText); }
    void setSearchTextHistory(const QString& v) { setHistoryOf(cbSearchText, v); }

    QLabel* Label1 = nullptr;  // "&Search for:"
    QComboBox* cbSearchText = nullptr;
    QGroupBox* gbSearchOptions = nullptr;  // "Options"
    QCheckBox* cbSearchCaseSensitive = nullptr;
    QCheckBox* cbSearchWholeWords = nullptr;
    QCheckBox* cbSearchFromCursor = nullptr;
    QCheckBox* cbSearchSelectedOnly = nullptr;
    QCheckBox* cbRegularExpression = nullptr;
    QGroupBox* rgSearchDirection = nullptr;  // "Direction"
    QRadioButton* rbForward = nullptr;       // index 0
    QRadioButton* rbBackward = nullptr;      // index 1
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    // Closing with OK puts the entered text on top of its history; a text with a letter the
    // game's code page lacks is refused with a message naming it, and the dialog stays open.
    virtual bool FormCloseQuery();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    static QString historyOf(const QComboBox* box);
    static void setHistoryOf(QComboBox* box, const QString& history);
    static void putOnTop(QComboBox* box);
    // False (after saying which letter) when the box's text holds a letter the code page lacks.
    bool acceptsTextOf(QComboBox* box);
    QGridLayout* grid_ = nullptr;
};

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget* parent = nullptr);

    QString ReplaceText() const { return cbReplaceText->currentText(); }
    void setReplaceText(const QString& v) { cbReplaceText->setEditText(v); }
    QString ReplaceTextHistory() const { return historyOf(cbReplaceText); }
    void setReplaceTextHistory(const QString& v) { setHistoryOf(cbReplaceText, v); }

    QLabel* Label2 = nullptr;  // "&Replace with:"
    QComboBox* cbReplaceText = nullptr;

public slots:
    bool FormCloseQuery() override;
};
