// The about box: a small modal tool window with two bold red labels and a Close button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace parleyer {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* CloseBtn;
};

} // namespace parleyer
