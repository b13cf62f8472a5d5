/*
 * Keeps a stamp on each row of the model in step with the Qt selection. Each selectionChanged
 * signal clears the stamps of rows that have lost every selected cell and gives newly selected
 * rows rising stamps. The ordered queries and the rebuilt selection after a reorder read only
 * those stamps.
 */
#include "SelectionOrder.h"

#include "FileRowModel.h"

#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace folvane {

namespace {

// Flattens the ranges into distinct rows in ascending order; two ranges over different columns of
// one row would otherwise give it twice, e.g. ranges 2..4 and 3..5 yield 2, 3, 4, 5.
std::vector<int> rowsOf(const QItemSelection& selection)
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

SelectionOrder::SelectionOrder(FileRowModel* model, QItemSelectionModel* selectionModel, QObject* parent)
    : QObject(parent), model_(model), selectionModel_(selectionModel)
{
    connect(selectionModel_, &QItemSelectionModel::selectionChanged, this, &SelectionOrder::onSelectionChanged);
}

void SelectionOrder::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    for (int row : rowsOf(deselected)) {
        // A deselected cell does not make the row unselected: another column of it may still be
        // selected, and then the row keeps its stamp.
        if (!selectionModel_->rowIntersectsSelection(row, {}))
            model_->setSelectionStamp(row, 0);
    }
    // Ascending order gives the lowest new row the largest stamp; a row already stamped keeps its
    // older stamp, so selecting more cells of it does not make it newer.
    for (int row : rowsOf(selected)) {
        if (model_->selectionStamp(row) == 0)
            model_->setSelectionStamp(row, ++lastStamp_);
    }
}

void SelectionOrder::keepAcrossReorder(const std::function<void()>& reorder)
{
    {
        // With signals blocked, onSelectionChanged never sees this clear, so the stamps survive it
        // and travel with the rows.
        const QSignalBlocker quiet(selectionModel_);
        selectionModel_->clearSelection();
    }
    reorder();
    const QSignalBlocker quiet(selectionModel_);
    // The restored rows already carry their stamps, so the handler would add nothing and
    // lastStamp_ stays as it was.
    selectionModel_->select(selectionFromStamps(), QItemSelectionModel::Select);
}

QItemSelection SelectionOrder::selectionFromStamps() const
{
    QItemSelection selection;
    const int rows = model_->rowCount();
    const int lastColumn = model_->columnCount() - 1;
    // Joins runs of stamped rows into one range across all columns, e.g. stamps on rows 1, 2, 3
    // and 6 give ranges 1..3 and 6..6.
    for (int row = 0; row < rows;) {
        if (model_->selectionStamp(row) == 0) {
            ++row;
            continue;
        }
        const int top = row;
        while (row < rows && model_->selectionStamp(row) != 0)
            ++row;
        selection.append(QItemSelectionRange(model_->index(top, 0), model_->index(row - 1, lastColumn)));
    }
    return selection;
}

QList<int> SelectionOrder::rowsNewestFirst() const
{
    QList<int> rows;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->selectionStamp(row) != 0)
            rows.append(row);
    }
    // A larger stamp means selected later, so the descending order puts the newest first.
    std::sort(rows.begin(), rows.end(),
              [this](int a, int b) { return model_->selectionStamp(a) > model_->selectionStamp(b); });
    return rows;
}

int SelectionOrder::selectedRowCount() const
{
    int count = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->selectionStamp(row) != 0)
            ++count;
    }
    return count;
}

} // namespace folvane
