// Table model over the dialog grid.
#include "parleyer/forms/DialogTableModel.h"

#include "parleyer/core/Misc.h"
#include "parleyer/core/TxtConsts.h"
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
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto& cell = grid_.row(index.row() + 1).cells[static_cast<std::size_t>(index.column())];
    // The grid shows the beginning of a long field (a cell is one line); editing gets it whole.
    if (role == Qt::DisplayRole) return platform::fromCp1251(ShownText(cell));
    return platform::fromCp1251(cell);
}

bool DialogTableModel::acceptable(Column column, const QString& text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) return false;
    if (column != ColComment && (text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'))))
        return false;
    return true;
}

bool DialogTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    return setCell(index.row() + 1, static_cast<Column>(index.column()), value.toString());
}

bool DialogTableModel::setCell(int gridRow, Column column, const QString& text)
{
    if (gridRow < 1 || gridRow >= grid_.rowCount()) return false;
    if (!acceptable(column, text)) {
        emit editRefused(gridRow, column);
        return false;
    }
    std::string bytes = platform::toCp1251(text);
    auto& cell = grid_.row(gridRow).cells[static_cast<std::size_t>(column)];
    if (cell == bytes) return true;
    cell = std::move(bytes);
    QModelIndex changed = index(gridRow - 1, column);
    emit dataChanged(changed, changed);
    emit cellEdited(gridRow, column);
    return true;
}

QVariant DialogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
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
