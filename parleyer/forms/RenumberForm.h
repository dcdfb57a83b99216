// The renumbering options dialog (modal) and the renumbering report window (modeless, on top).
#pragma once

#include <QDialog>
#include <QWidget>

#include "parleyer/core/Config.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace parleyer {

class TRenumberForm : public QDialog {
    Q_OBJECT
public:
    explicit TRenumberForm(QWidget* parent = nullptr);

    // Captions from the language's CAPTIONS lines 1 to 10.
    void applyCaptions(const LanguageTables& language);

    QGroupBox* GroupBox1;
    QRadioButton* RB1;
    QLineEdit* Edit1;
    QRadioButton* RB2;
    QLabel* Label1;
    QLineEdit* Edit3;
    QLabel* Label2;
    QLineEdit* Edit2;
    QGroupBox* GroupBox2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

class TRenReport : public QWidget {
    Q_OBJECT
public:
    explicit TRenReport(QWidget* parent = nullptr);

    void Clear();
    void AddLine(const QString& text, bool bold);

    QTextEdit* RichEdit1;
};

} // namespace parleyer
