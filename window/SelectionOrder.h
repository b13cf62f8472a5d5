#pragma once

#include <QItemSelection>
#include <QList>
#include <QObject>

#include <functional>

namespace folvane {

class FileRowModel;

// Qt keeps which rows are selected but not in which order. This remembers the order as a stamp
// on each row: a row that becomes selected gets a newer stamp than every other, a deselected
// row loses its stamp, a row that stays selected keeps it. Rows selected in one step are
// stamped from the top down, so the lowest of them counts as the most recent.
class SelectionOrder : public QObject {
    Q_OBJECT
public:
    SelectionOrder(FileRowModel* model, QItemSelectionModel* selectionModel, QObject* parent);

    // Selected row indexes, the most recently selected first.
    QList<int> rowsNewestFirst() const;
    int selectedRowCount() const;

    // Runs reorder, which moves the model's rows. The stamps travel with the rows, so the
    // selection is taken off before and laid back after, instead of Qt following every selected
    // row with a persistent index (which costs more than the sort itself on long lists).
    void keepAcrossReorder(const std::function<void()>& reorder);

private:
    QItemSelection selectionFromStamps() const;
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    FileRowModel* model_;
    QItemSelectionModel* selectionModel_;
    quint64 lastStamp_ = 0;
};

} // namespace folvane
