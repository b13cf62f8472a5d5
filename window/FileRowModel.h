#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace folvane {

// The grid's rows: the program's only store of the list. Each row holds one text per column
// and a selection stamp that travels with it through sorting and removal. The texts lie row
// after row in one array. Rows stored but not yet shown sit after the shown ones; the views
// learn of them when they are shown.
class FileRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void appendColumn(const QString& headerText);
    void appendRow(QStringList cells);
    int storedRowCount() const { return static_cast<int>(selectionStamps_.size()); }
    // Tells the views of the rows stored since the last call; false when there were none.
    bool showStoredRows();
    void removeRowAt(int row);
    void clearRows();
    const QString& cell(int row, int column) const;

    // 0 while the row is not selected; a larger stamp means selected more recently.
    quint64 selectionStamp(int row) const { return selectionStamps_[static_cast<std::size_t>(row)]; }
    void setSelectionStamp(int row, quint64 stamp) { selectionStamps_[static_cast<std::size_t>(row)] = stamp; }

    // Puts the rows in a new order: oldRowAt[i] is the row that becomes row i. Every persistent
    // index, and with it the selection and the current cell, follows its row.
    void reorderRows(const std::vector<int>& oldRowAt);

private:
    std::size_t position(int row, int column) const;
    void moveRow(int from, int to);
    void applyInPlace(const std::vector<int>& oldRowAt);

    QStringList headerTexts_;
    int shownRows_ = 0;
    std::vector<QString> cells_;
    std::vector<quint64> selectionStamps_;
};

} // namespace folvane
