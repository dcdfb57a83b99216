// Up-down stepper.
#include "vorlane-edit/forms/UpDown.h"

#include <algorithm>

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QLineEdit* buddy, int min, int max, int step, QWidget* parent)
    : QWidget(parent), buddy_(buddy), min_(min), max_(max), step_(step), value_(std::clamp(0, min, max))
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

void UpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = max;
}

int UpDown::current() const
{
    bool ok = false;
    int v = buddy_->text().toInt(&ok);
    return ok ? v : value_;
}

void UpDown::put(int value)
{
    value_ = value;
    buddy_->setText(QString::number(value));
}

void UpDown::stepUp()
{
    if (!isEnabled()) return;
    int v = current();
    if (v >= max_) return;
    put(std::min(v + step_, max_));
}

void UpDown::stepDown()
{
    if (!isEnabled()) return;
    int v = current();
    if (v <= min_) return;
    put(std::max(v - step_, min_));
}
