// Runeslate's own controls: a text box with a browse button for a folder (TZRDirectoryBox) or
// a file (TZRFileNameBox) on one composite box (TZRCustomBox), the folder chooser and open
// dialog they run, and a progress bar that sets the hint colour while the pointer is over it
// (TZRProgressBar). The boxes keep the look of their text box and button, and the settings of
// their dialogs, in option objects whose every change is copied to the control at once.
#pragma once

#include <functional>

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

// An option object: each change of one of its values tells the object's owner.
class TZROptions {
public:
    TZROptions() = default;
    TZROptions(const TZROptions&) = delete;
    TZROptions& operator=(const TZROptions&) = delete;

    // Called after every change (the owner copies the values to its control).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void Changed() const
    {
        if (onChange_) onChange_();
    }

private:
    std::function<void()> onChange_;
};

// One value of an option object: assigning it is a change.
template <typename T>
class ZROption {
public:
    ZROption(TZROptions* owner, T value) : owner_(owner), value_(std::move(value)) {}
    ZROption(const ZROption&) = delete;

    ZROption& operator=(const T& value)
    {
        value_ = value;
        owner_->Changed();
        return *this;
    }
    ZROption& operator=(const ZROption& other) { return *this = other.value_; }
    operator const T&() const { return value_; }
    const T& operator()() const { return value_; }
    // Takes a value that the control already shows (no change to copy).
    void follow(const T& value) { value_ = value; }

private:
    TZROptions* owner_;
    T value_;
};

// The text box of a browse box.
class TZRCustomEditOptions : public TZROptions {
public:
    // Defaults from the text box's own look.
    explicit TZRCustomEditOptions(const QLineEdit* edit);

    ZROption<QString> Text{this, {}};
    ZROption<bool> ReadOnly{this, false};
    ZROption<QString> Hint{this, {}};
    ZROption<bool> Ctl3d{this, true};
    ZROption<bool> ShowHint{this, false};
    ZROption<int> MaxLength{this, 0};  // 0: no limit
    ZROption<bool> Enabled{this, true};
    ZROption<QColor> Color;            // the window (text box) colour
    ZROption<Qt::CursorShape> Cursor;  // the text box's own pointer
    ZROption<QFont> Font;

    // Puts every value on the text box.
    void applyTo(QLineEdit* edit) const;
};

// The browse button of a browse box.
class TZRCustomButtonOptions : public TZROptions {
public:
    enum class ButtonPosition { onLeft, onRight };

    explicit TZRCustomButtonOptions(const QToolButton* button);

    ZROption<QString> Caption{this, {}};
    ZROption<Qt::CursorShape> Cursor;
    ZROption<bool> Enabled{this, true};
    ZROption<bool> Flat{this, false};
    ZROption<QFont> Font;
    ZROption<QPixmap> Glyph{this, {}};
    ZROption<QString> Hint{this, {}};
    ZROption<ButtonPosition> Position{this, ButtonPosition::onRight};
    ZROption<bool> ShowHint{this, false};
    ZROption<bool> Transparent{this, true};
    ZROption<int> Width{this, 20};

    // Puts every value on the button, except its side (the box places it).
    void applyTo(QToolButton* button) const;
};

// The button pictures of the browse boxes: "FOLD" (a folder) and "FILE" (a file).
QPixmap ZRGlyph(const QString& name);

class TZRCustomBox : public QWidget {
    Q_OBJECT
public:
    using ButtonPosition = TZRCustomButtonOptions::ButtonPosition;

    explicit TZRCustomBox(QWidget* parent = nullptr);

    QLineEdit* Edit;
    QToolButton* Button;
    TZRCustomEditOptions EditOptions;
    TZRCustomButtonOptions ButtonOptions;

    QString text() const { return Edit->text(); }
    void setText(const QString& text) { EditOptions.Text = text; }
    ButtonPosition buttonPosition() const { return ButtonOptions.Position; }

    // Runs the browse action, as a click on the button does.
    void Click() { ButtonAction(); }

protected:
    virtual void ButtonAction() {}

private:
    void editChanged();
    void buttonChanged();
    void layoutButton();
    ButtonPosition placed_ = ButtonPosition::onRight;
};

// The folder chooser: Qt's own dialog when ClassicDialog is on, the platform's native one
// otherwise; both titled Title and started at Directory (StartDir when that is empty).
class TZRSelectDirectory {
public:
    bool ClassicDialog = true;
    QString StartDir;
    int Options = 0;
    int HelpContext = 0;
    QString Title;
    QString Directory;  // the start, and the result

    // Runs the chooser; true (with Directory set) when a folder was chosen.
    bool Execute(QWidget* parent);
};

class TZRDirectoryOptions : public TZROptions {
public:
    ZROption<bool> ClassicDialog{this, true};
    ZROption<int> HelpContext{this, 0};
    ZROption<QString> InitialDir{this, {}};
    ZROption<int> Options{this, 0};
    ZROption<QString> Title{this, {}};
};

class TZRDirectoryBox : public TZRCustomBox {
    Q_OBJECT
public:
    explicit TZRDirectoryBox(QWidget* parent = nullptr);
    QString Directory() const { return text(); }
    void setDirectory(const QString& dir) { setText(dir); }
    TZRDirectoryOptions DialogOptions;
    TZRSelectDirectory Chooser;

signals:
    void OnOpened(const QString& directory);
    void OnOpenCanceled();

protected:
    void ButtonAction() override;
};

// Options of the open dialog.
enum TZROpenOption {
    ofHideReadOnly = 1,
    ofAllowMultiSelect = 2,
    ofEnableSizing = 4,
};

// The open dialog: keeps the filter the user last chose (FilterIndex, from 1) for its next run,
// and shows the side bar of places unless PlacesBar is off.
class TZROpenDialog {
public:
    QString Title;
    QString Filter;  // Qt filter text
    int FilterIndex = 1;
    QString DefaultExt;
    QString InitialDir;
    QString FileName;
    int Options = ofHideReadOnly | ofEnableSizing;
    struct {
        bool PlacesBar = true;
    } OptionsEx;
    QStringList Files;  // the chosen files

    // Runs the dialog; true (with FileName and Files set) on OK.
    bool Execute(QWidget* parent);
};

class TZRFileNameDlgOptions : public TZROptions {
public:
    ZROption<bool> Ctl3d{this, true};
    ZROption<QString> DefaultExt{this, {}};
    ZROption<QString> Filter{this, {}};
    ZROption<int> FilterIndex{this, 0};
    ZROption<int> HelpContext{this, 0};
    ZROption<QString> InitialDir{this, {}};
    ZROption<int> Options{this, ofHideReadOnly | ofEnableSizing};
    ZROption<bool> PlacesBar{this, true};
    ZROption<QString> Title{this, {}};
};

class TZRFileNameBox : public TZRCustomBox {
    Q_OBJECT
public:
    explicit TZRFileNameBox(QWidget* parent = nullptr);
    QString FileName() const { return text(); }
    void setFileName(const QString& name) { setText(name); }
    // The text read as comma text: one entry per chosen file.
    QStringList Files() const;
    TZRFileNameDlgOptions DialogOptions;
    TZROpenDialog OpenDialog;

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
    // Each after the bar's own work: the hint colour set, put back, the parent's colour taken.
    void OnMouseEnter();
    void OnMouseLeave();
    void OnParentColorChange();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor parentColor() const;

    QColor savedHintColor_;
    QColor parentColor_;
    bool inside_ = false;
};
