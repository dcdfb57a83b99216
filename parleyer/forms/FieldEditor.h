// The editors of dialog-line fields: a field may be far longer than a line edit takes by
// default (32,767 characters), and a cut field would be written back cut. What is typed into a
// field becomes bytes of the dialog file in its code page (Windows-1251), or is refused.
#pragma once

#include <optional>
#include <string>

#include <QPlainTextEdit>
#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;

namespace parleyer {

// Lets a line edit hold a field of any length.
void takeAnyLength(QLineEdit* edit);

// The bytes of a typed text in the dialog file's code page; nothing, with the first character
// that code page cannot hold in `missing`, for a text it cannot hold.
std::optional<std::string> typedFieldBytes(const QString& typed, char32_t& missing);

// A line edit lays its whole text out as one line again after every change, which takes seconds
// for a field of megabytes. Such a field is edited in a LongFieldEdit instead.
bool needsLongFieldEdit(const QString& text);

// The editor of a very long field: the field shown wrapped, cut into paragraphs of a few hundred
// characters that are laid out only when seen and each on its own when changed. The cuts are
// the editor's only: text() and a copy give the field's characters, as they were set and typed.
// Enter ends the editing (as in a line edit); a line break pasted in reaches text() as "\n".
class LongFieldEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LongFieldEdit(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

signals:
    // The user changed the text (not setText).
    void textEdited();
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool filling_ = false;
};

// The cell editor of the dialog grids: a line edit taking a field of any length, or for a very
// long field a LongFieldEdit.
class FieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

} // namespace parleyer
