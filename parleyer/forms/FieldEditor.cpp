// Editors of dialog-line fields.
#include "parleyer/forms/FieldEditor.h"

#include <limits>

#include <QLineEdit>

namespace parleyer {

void takeAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The view gives the editor its text only after this, so nothing is cut.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) takeAnyLength(line);
    return editor;
}

} // namespace parleyer
