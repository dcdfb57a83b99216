// The editors of dialog-line fields: a field may be far longer than a line edit takes by
// default (32,767 characters), and a cut field would be written back cut.
#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace parleyer {

// Lets a line edit hold a field of any length.
void takeAnyLength(QLineEdit* edit);

// The cell editor of the dialog grids: the default one, taking a field of any length.
class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace parleyer
