/*
 * Holds the grid's texts row after row in one flat vector, found through position(), beside one
 * selection stamp per stored row. appendRow only stores a row, and showStoredRows later announces
 * every row stored since the previous call in one insert. Rows from shownRows_ up to
 * storedRowCount() therefore exist but the views do not see them. Removal, clearing, column growth
 * and reordering each bracket their change with Qt's begin/end or layout signals.
 */
#include "FileRowModel.h"

namespace folvane {

int FileRowModel::rowCount(const QModelIndex& parent) const
{
    // Only shown rows count; rows stored past shownRows_ stay hidden from the views until
    // showStoredRows.
    return parent.isValid() ? 0 : shownRows_;
}

int FileRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headerTexts_.size());
}

QVariant FileRowModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return cell(index.row(), index.column());
}

QVariant FileRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headerTexts_.size())
        return {};
    return headerTexts_[section];
}

Qt::ItemFlags FileRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

std::size_t FileRowModel::position(int row, int column) const
{
    // With 3 columns, row 2 column 1 sits at 2*3+1 = 7; the size_t arithmetic keeps the product
    // from overflowing int.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(headerTexts_.size())
         + static_cast<std::size_t>(column);
}

void FileRowModel::appendColumn(const QString& headerText)
{
    const int column = columnCount();
    beginInsertColumns({}, column, column);
    // Each stored row, shown or not, gains an empty text at its end: a,b,c,d in 2 columns becomes
    // a,b,"",c,d,"". headerTexts_ grows only after the copy, since position() must read the old
    // width while copying.
    std::vector<QString> widened;
    widened.reserve(selectionStamps_.size() * static_cast<std::size_t>(column + 1));
    for (int row = 0; row < storedRowCount(); ++row) {
        for (int existing = 0; existing < column; ++existing)
            widened.push_back(std::move(cells_[position(row, existing)]));
        widened.emplace_back();
    }
    cells_ = std::move(widened);
    headerTexts_.append(headerText);
    endInsertColumns();
}

void FileRowModel::appendRow(QStringList cells)
{
    // Padding or cutting to the column count keeps every row the same width, which position()
    // needs; the row starts unselected and unseen until showStoredRows.
    cells.resize(headerTexts_.size());
    for (QString& text : cells)
        cells_.push_back(std::move(text));
    selectionStamps_.push_back(0);
}

bool FileRowModel::showStoredRows()
{
    if (shownRows_ == storedRowCount())
        return false;
    // With 3 rows shown and 5 stored, rows 3 and 4 are announced together.
    beginInsertRows({}, shownRows_, storedRowCount() - 1);
    shownRows_ = storedRowCount();
    endInsertRows();
    return true;
}

void FileRowModel::removeRowAt(int row)
{
    // An unshown row is erased without a notice; unshown rows follow the shown ones, so no shown
    // row shifts.
    const bool shown = row < shownRows_;
    if (shown)
        beginRemoveRows({}, row, row);
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(position(row, 0));
    cells_.erase(first, first + headerTexts_.size());
    selectionStamps_.erase(selectionStamps_.begin() + row);
    if (shown) {
        --shownRows_;
        endRemoveRows();
    }
}

void FileRowModel::clearRows()
{
    beginResetModel();
    cells_.clear();
    selectionStamps_.clear();
    shownRows_ = 0;
    endResetModel();
}

const QString& FileRowModel::cell(int row, int column) const
{
    return cells_[position(row, column)];
}

void FileRowModel::moveRow(int from, int to)
{
    // Row from is left moved-out; applyInPlace fills it in the next step of its cycle.
    for (int column = 0; column < columnCount(); ++column)
        cells_[position(to, column)] = std::move(cells_[position(from, column)]);
    selectionStamps_[static_cast<std::size_t>(to)] = selectionStamps_[static_cast<std::size_t>(from)];
}

// Follows each cycle of the permutation, so that no second copy of the rows is needed.
void FileRowModel::applyInPlace(const std::vector<int>& oldRowAt)
{
    // Tracing oldRowAt [2,0,1]: row 0 is held, old row 2 moves to 0, old row 1 moves to 2, and the
    // held row fills 1; rows 1 and 2 are then marked placed and skipped.
    std::vector<bool> placed(oldRowAt.size());
    QStringList held;
    for (int start = 0; start < rowCount(); ++start) {
        if (placed[static_cast<std::size_t>(start)] || oldRowAt[static_cast<std::size_t>(start)] == start)
            continue;
        held.clear();
        for (int column = 0; column < columnCount(); ++column)
            held.append(std::move(cells_[position(start, column)]));
        const quint64 heldStamp = selectionStamps_[static_cast<std::size_t>(start)];
        int target = start;
        for (int source = oldRowAt[static_cast<std::size_t>(target)]; source != start;
             source = oldRowAt[static_cast<std::size_t>(target)]) {
            moveRow(source, target);
            placed[static_cast<std::size_t>(target)] = true;
            target = source;
        }
        for (int column = 0; column < columnCount(); ++column)
            cells_[position(target, column)] = std::move(held[column]);
        selectionStamps_[static_cast<std::size_t>(target)] = heldStamp;
        placed[static_cast<std::size_t>(target)] = true;
    }
}

void FileRowModel::reorderRows(const std::vector<int>& oldRowAt)
{
    Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
    std::vector<int> newRowOf(oldRowAt.size());
    // The inverse lets each persistent index find its row's new place: [2,0,1] gives newRowOf
    // [1,2,0].
    for (std::size_t newRow = 0; newRow < oldRowAt.size(); ++newRow)
        newRowOf[static_cast<std::size_t>(oldRowAt[newRow])] = static_cast<int>(newRow);
    applyInPlace(oldRowAt);
    // Only the indexes someone holds need moving: the selection, the current cell and a few of the view's.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(createIndex(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, VerticalSortHint);
}

} // namespace folvane
