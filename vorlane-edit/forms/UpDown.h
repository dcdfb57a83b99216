// An up-down stepper bound to a display-only text box: each click steps the number in the box
// by the step toward the range and sets the box's text (which runs the box's change handler).
// A value outside the range is shown as it is and is never pulled into the range by viewing.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int min, int max, int step, QWidget* parent = nullptr);

    void setRange(int min, int max);
    void setMaximum(int max) { max_ = max; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int increment() const { return step_; }

    QToolButton* upButton;
    QToolButton* downButton;

public slots:
    void stepUp();
    void stepDown();

private:
    int current() const;
    void put(int value);

    QLineEdit* buddy_;
    int min_;
    int max_;
    int step_;
    int value_;  // the last value set; used when the box holds no number
};
