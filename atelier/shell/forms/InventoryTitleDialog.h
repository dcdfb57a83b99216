// The small dialog "Set Inventory Title" of the containers editor.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class TFormGameLanguage : public QWidget {
    Q_OBJECT
public:
    explicit TFormGameLanguage(QWidget* parent = nullptr);

    QLineEdit* Edit5 = nullptr;          // "Inventory Title :"
    QPushButton* SpeedButton1 = nullptr;  // "Ok"

    // Shows the dialog centred on its owner.
    void showOver(QWidget* owner);

public slots:
    void SpeedButton1Click();
};
