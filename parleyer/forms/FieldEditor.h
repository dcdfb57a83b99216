// The editors of dialog-line fields: a field may be far longer than a line edit takes by
// default (32,767 characters), and a cut field would be written back cut. What is typed into a
// field becomes bytes of the dialog file in its code page (Windows-1251), or is refused.
#pragma once

#include <optional>
#include <string>

#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;

namespace parleyer {

// Lets a line edit hold a field of any length.
void takeAnyLength(QLineEdit* edit);

// The bytes of a typed text in the dialog file's code page; nothing, with the message naming the
// character in `why`, for a text that code page cannot hold.
std::optional<std::string> typedFieldBytes(const QString& typed, QString& why);

// The cell editor of the dialog grids: the default one, taking a field of any length.
class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

} // namespace parleyer
