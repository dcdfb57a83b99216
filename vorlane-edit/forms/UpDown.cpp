// Up-down stepper.
#include "vorlane-edit/forms/UpDown.h"

#include <algorithm>

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Steps the number in a text box up or down within a range. The box itself holds the value: a
// click reads its text, works out the new number and sets the text, whose change signal lets the
// owner store it.
UpDown::UpDown(QLineEdit* buddy, int min, int max, int step, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), step_(step)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    upButton = new QToolButton(this);
    upButton->setArrowType(Qt::UpArrow);
    upButton->setFixedSize(18, 11);
    downButton = new QToolButton(this);
    downButton->setArrowType(Qt::DownArrow);
    downButton->setFixedSize(18, 11);
    layout->addWidget(upButton);
    layout->addWidget(downButton);
    connect(upButton, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(downButton, &QToolButton::clicked, this, &UpDown::stepDown);
}

// Changes the limits only; the box keeps its number until the next step.
void UpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
}

std::optional<int> UpDown::current() const
{
    bool ok = false;
    int v = buddy_->text().toInt(&ok);
    if (ok) return v;
    // A blank box: step from what this character has stored, never from an earlier value.
    return stored_ ? stored_() : std::nullopt;
}

void UpDown::put(int value)
{
    buddy_->setText(QString::number(value));
}

void UpDown::stepUp()
{
    if (!isEnabled()) return;
    auto v = current();
    if (!v || *v >= max_) return;
    put(std::max(min_, std::min(*v + step_, max_)));
}

void UpDown::stepDown()
{
    if (!isEnabled()) return;
    auto v = current();
    if (!v || *v <= min_) return;
    // With a range of 0 to 5, a box showing 9 ignores up and goes to 5 on down, as 8 is cut to the
    // maximum.
    put(std::max(min_, std::min(*v - step_, max_)));
}
