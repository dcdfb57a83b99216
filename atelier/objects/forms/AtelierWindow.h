// What the armor, weapon and item ateliers share around their own records: the numeric boxes with
// their rules (normalising, the sign key, digit limits on what is typed or pasted, the last
// accepted text; a loaded value is shown whole), the flag boxes,
// the look-up of both by label or caption, the hints they show on the atelier's status line, and
// the first activation when the window is first shown. Each atelier keeps its record, stores the
// values and shows the hints on a status line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;

// One numeric box as the form treats it.
struct NumericBoxRule {
    const char* label;
    int hint;         // LanguageTable entry, -1 for none or the atelier's own text
    int width;        // 1, 2 or 4 bytes ("Craft Type :" is the one-byte box and takes 0..7)
    int digits;       // most digits the box takes
    bool minusKey;    // "-" puts a sign in front
    bool digitsOnly;  // else any text may be typed (normalised all the same)
    bool normalised;  // NormalizeSignedNumber on every change; else a plain 0..65535 art word
};

// One flag box: its caption and the LanguageTable entry of its hint.
struct FlagBoxRule {
    const char* caption;
    int hint;
};

class AtelierWindow : public QMainWindow {
    Q_OBJECT
public:
    ~AtelierWindow() override;

    // The numeric boxes and the flag boxes, in the order of the atelier's tables.
    std::vector<QLineEdit*> NumericEdits;
    std::vector<QCheckBox*> FlagBoxes;

    // The box of a numeric field or a flag by its label ("Weight :", "Stolen").
    QLineEdit* edit(const char* label) const;
    QCheckBox* checkBox(const char* caption) const;

    // Shows a field's value as the record holds it: whole, even past the box's digits or range,
    // and without storing it again (the typing rules are for what the user types).
    void showField(std::size_t field, std::int64_t value);

public slots:
    // The first activation: runs once, when the window is first shown (or when called).
    virtual void FormActivate() = 0;
    // A numeric box changed by the user: normalised, checked against its rule and stored, or put back.
    void EditChange(int field);
    virtual void FlagClick(int index) = 0;

protected:
    explicit AtelierWindow(QWidget* parent);

    // A box per rule, two to a row of `grid` from `firstRow` on, each behind its label.
    void addNumericBoxes(QWidget* parent, QGridLayout* grid, int firstRow, std::vector<NumericBoxRule> rules);
    // The "  Flags  " group: a check box per flag, three to a row.
    QGroupBox* flagGroup(QWidget* parent, const std::vector<FlagBoxRule>& flags);

    // A whole decimal number, sign allowed; false for anything else.
    static bool parseNumber(const std::string& text, std::int64_t& value);

    // ---- what each atelier supplies ----
    // Stores an accepted value of a numeric field into the atelier's record.
    virtual void storeField(std::size_t field, std::int64_t value) = 0;
    // Shows a text on the atelier's status line.
    virtual void showStatus(const QString& text) = 0;
    // The status-line text for a hint entry of -1 (nothing by default).
    virtual QString ownHint() const { return {}; }
    // Whether a flag box shows its hint when the mouse enters it (else when it gets the focus).
    virtual bool flagHintOnHover() const { return false; }

    // Shows LanguageTable entry `entry` (or the atelier's own text for -1) on the status line.
    void showHint(int entry, bool isCheck);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool firstActivation_ = true;

private:
    bool numericKey(QLineEdit* box, int field, int key, const QString& text);

    std::vector<NumericBoxRule> rules_;
    std::vector<QString> lastGoodText_;
};
