// Table model over the dialog grid.
#include "parleyer/forms/DialogTableModel.h"

#include <QColor>
#include <QFont>

#include "parleyer/core/Misc.h"
#include "parleyer/core/TxtConsts.h"
#include "parleyer/forms/FieldEditor.h"
#include "platform/Text.h"

namespace parleyer {

DialogTableModel::DialogTableModel(DialogGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
{
}

int DialogTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : grid_.rowCount() - 1;
}

int DialogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DialogTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const DialogRow& row = grid_.row(index.row() + 1);
    const auto& cell = row.cells[static_cast<std::size_t>(index.column())];
    // A comment row would look blank where the comment column is narrow: its Text cell shows
    // the comment line, greyed, while the field itself stays empty.
    const bool commentLine = index.column() == ColText && row.isCommentRow();
    switch (role) {
    case Qt::ToolTipRole:
        // Narrow columns cut their texts; the tip shows what the cell shows.
        if (!commentLine && cell.empty()) return {};
        [[fallthrough]];
    case Qt::DisplayRole:
        // The grid shows the beginning of a long field (a cell is one line); editing gets it whole.
        if (commentLine) return platform::fromCp1251("//" + ShownText(row.cell(ColComment)));
        return platform::fromCp1251(ShownText(cell));
    case Qt::EditRole:
        return platform::fromCp1251(cell);
    case Qt::ForegroundRole:
        if (commentLine) return QColor(Qt::darkGray);
        return {};
    case Qt::FontRole:
        if (commentLine) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

bool DialogTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    return setCell(index.row() + 1, static_cast<Column>(index.column()), value.toString());
}

bool DialogTableModel::setCell(int gridRow, Column column, const QString& text)
{
    if (gridRow < 1 || gridRow >= grid_.rowCount()) return false;
    char32_t missing = 0;
    std::optional<std::string> typed = typedFieldBytes(text, missing);
    if (!typed) {
        emit textRefused(missing);
        return false;
    }
    std::string bytes = std::move(*typed);
    if (FieldRefusal why = CheckFieldChange(grid_.row(gridRow), column, bytes); why != FieldRefusal::None) {
        emit editRefused(gridRow, column, why);
        return false;
    }
    auto& cell = grid_.row(gridRow).cells[static_cast<std::size_t>(column)];
    if (cell == bytes) return true;
    cell = std::move(bytes);
    // The whole row: a comment row shows its comment in its Text cell.
    emit dataChanged(index(gridRow - 1, 0), index(gridRow - 1, ColumnCount - 1));
    emit cellEdited(gridRow, column);
    return true;
}

QVariant DialogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Narrow columns cut their headers; the tip shows them whole.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section >= 0 && section < static_cast<int>(ColumnHeaders.size()))
        return QString::fromLatin1(ColumnHeaders[static_cast<std::size_t>(section)].data(),
                                   static_cast<int>(ColumnHeaders[static_cast<std::size_t>(section)].size()));
    if (section == ColComment) return commentHeader_;
    return {};
}

Qt::ItemFlags DialogTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void DialogTableModel::setCommentHeader(const QString& header)
{
    commentHeader_ = header;
    emit headerDataChanged(Qt::Horizontal, ColComment, ColComment);
}

} // namespace parleyer
