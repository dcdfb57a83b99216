// The main grid's model: a table view over the dialog grid's rows (eight columns, texts shown
// as Windows-1251). A change that the file could not read back as shown is refused: braces and
// line breaks typed into a field, a field read from inside the field before it, and a character
// that Windows-1251 cannot hold. A row that
// only shows a comment line shows that line across its Text cell.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "parleyer/core/DialogFile.h"

namespace parleyer {

class DialogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DialogTableModel(DialogGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setCommentHeader(const QString& header);
    // Changes rows (replaces, inserts, removes or moves them) inside a model reset.
    template <typename Change>
    void change(Change&& apply)
    {
        beginResetModel();
        apply();
        endResetModel();
    }
    // Sets a cell from code (grid row 1-based), with the same checks as typing.
    bool setCell(int gridRow, Column column, const QString& text);

signals:
    // A cell changed by typing or through setCell.
    void cellEdited(int gridRow, int column);
    // A typed text was refused, and why.
    void editRefused(int gridRow, int column, parleyer::FieldRefusal why);
    // A typed text held a character the dialog file's code page cannot hold (the first one).
    void textRefused(char32_t missing);

private:
    DialogGrid& grid_;
    QString commentHeader_ = QStringLiteral("Comment");
};

} // namespace parleyer
