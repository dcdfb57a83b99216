// Runeslate's own controls: a text box with a browse button for a folder (TZRDirectoryBox) or
// a file (TZRFileNameBox) on one composite box (TZRCustomBox), and a progress bar that sets
// the hint colour while the pointer is over it (TZRProgressBar).
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class TZRCustomBox : public QWidget {
    Q_OBJECT
public:
    enum class ButtonPosition { onLeft, onRight };

    explicit TZRCustomBox(QWidget* parent = nullptr);

    QLineEdit* Edit;
    QToolButton* Button;

    QString text() const { return Edit->text(); }
    void setText(const QString& text) { Edit->setText(text); }
    ButtonPosition buttonPosition() const { return position_; }
    // Moves the browse button to that side at once.
    void setButtonPosition(ButtonPosition position);

    // Runs the browse action, as a click on the button does.
    void Click() { ButtonAction(); }

protected:
    virtual void ButtonAction() {}

private:
    void layoutButton();
    ButtonPosition position_ = ButtonPosition::onRight;
};

class TZRDirectoryBox : public TZRCustomBox {
    Q_OBJECT
public:
    struct DirectoryOptions {
        QString InitialDir;
        QString Title;
    };

    explicit TZRDirectoryBox(QWidget* parent = nullptr);
    QString Directory() const { return text(); }
    void setDirectory(const QString& dir) { setText(dir); }
    DirectoryOptions DialogOptions;

signals:
    void OnOpened(const QString& directory);
    void OnOpenCanceled();

protected:
    void ButtonAction() override;
};

class TZRFileNameBox : public TZRCustomBox {
    Q_OBJECT
public:
    struct FileNameDlgOptions {
        QString DefaultExt;
        QString Filter;         // Qt filter text
        QString InitialDir;
        QString Title;
        bool AllowMultiSelect = false;
    };

    explicit TZRFileNameBox(QWidget* parent = nullptr);
    QString FileName() const { return text(); }
    void setFileName(const QString& name) { setText(name); }
    // The text read as comma text: one entry per chosen file.
    QStringList Files() const;
    FileNameDlgOptions DialogOptions;

signals:
    void OnOpened(const QString& text);
    void OnOpenCanceld();

protected:
    void ButtonAction() override;
};

// Comma text of several names: a name holding a blank, a comma or a quote is enclosed in
// double quotes (quotes inside doubled).
QString ToCommaText(const QStringList& names);

class TZRProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TZRProgressBar(QWidget* parent = nullptr);
    QColor HintColor;

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor savedHintColor_;
    bool inside_ = false;
};
