// An up-down stepper bound to a display-only text box: each click steps the number in the box
// by the step, held within the range, and sets the box's text (which runs the box's change
// handler). A value outside the range is shown as it is and is never pulled into the range by
// viewing. When the box is blank, a step starts from the value stored for the shown character
// (the stored-value source); without one, a step over a blank box does nothing.
#pragma once

#include <functional>
#include <optional>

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
    // Where a step over a blank box starts: the value stored for the shown character, or
    // nothing when there is none to step from.
    void setStoredValue(std::function<std::optional<int>()> source) { stored_ = std::move(source); }

    QToolButton* upButton;
    QToolButton* downButton;

public slots:
    void stepUp();
    void stepDown();

private:
    std::optional<int> current() const;
    void put(int value);

    QLineEdit* buddy_;
    int min_;
    int max_;
    int step_;
    std::function<std::optional<int>()> stored_;
};
