// The portrait form ("Portrait Art"): a race, a name and a small and a big picture become the
// project's portrait files, and the portrait list is rebuilt.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class TFormPortraitArt : public QWidget {
    Q_OBJECT
public:
    explicit TFormPortraitArt(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;        // "Race :"
    QComboBox* ComboBox1 = nullptr;  // the races, first one preselected
    QLabel* Label2 = nullptr;        // "Name : (usually name+number, no file extension)"
    QLineEdit* Edit1 = nullptr;      // the name
    QGroupBox* GroupBox1 = nullptr;  // "  Files "
    QLabel* Label3 = nullptr;        // "Big Portrait (128x128)"
    QLineEdit* Edit2 = nullptr;      // the big picture's path (read-only)
    QPushButton* Button1 = nullptr;  // "Load Image" (big)
    QLabel* Label4 = nullptr;        // "Small Portrait (64x64)"
    QLineEdit* Edit3 = nullptr;      // the small picture's path (read-only)
    QPushButton* Button2 = nullptr;  // "Load Image" (small)
    QPushButton* Button3 = nullptr;  // "Import"
    QPushButton* Button4 = nullptr;  // "Cancel"
    // The hidden picture that loads and measures the chosen files.
    QImage Image1;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    // Asks for a picture; when it is size x size its path goes into the box.
    void loadImage(QLineEdit* box, int size);
    QString lastFolder_;
};
