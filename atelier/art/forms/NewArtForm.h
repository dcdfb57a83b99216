// The New Art form ("New Art"): picks the main GIF (frames and first palette) and up to three
// extra palette GIFs, then has the art editor create the art. Stays on top.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

class TFormConvertPictures;

class TFormArtPalettes : public QWidget {
    Q_OBJECT
public:
    explicit TFormArtPalettes(QWidget* parent = nullptr);
    ~TFormArtPalettes() override;
    // The instance made last (the program makes one at start-up); nullptr when none lives.
    static TFormArtPalettes* current();

    // The art editor that "Create Art" hands the GIFs to.
    void setEditor(TFormConvertPictures* editor) { editor_ = editor; }
    // Empties both fields (the editor does this before showing the form).
    void clearFields();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;       // the main GIF
    QPushButton* Button1 = nullptr;   // "..."
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr;  // extra palette GIFs (at most 3)
    QPushButton* Button2 = nullptr;   // "..."
    QPushButton* Button3 = nullptr;   // "Create Art"
    QPushButton* Button4 = nullptr;   // "Cancel"

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    TFormConvertPictures* editor_ = nullptr;
};
