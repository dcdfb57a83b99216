// Editors of dialog-line fields.
#include "parleyer/forms/FieldEditor.h"

#include <limits>

#include <QLineEdit>

#include "platform/GameText.h"

namespace parleyer {

void takeAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

std::optional<std::string> typedFieldBytes(const QString& typed, QString& why)
{
    try {
        return platform::toGameText(typed, platform::CodePage::Windows1251);
    } catch (const platform::UnrepresentableText& e) {
        why = QString::fromStdString(e.what());
        return std::nullopt;
    }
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
