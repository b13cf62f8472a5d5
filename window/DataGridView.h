#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace folvane {

class DesignScale;
class FileRowModel;
class SelectionOrder;

// One column of the grid, reachable by its name (objectName "Column1", ...).
class DataGridViewColumn : public QObject {
    Q_OBJECT
public:
    enum class SizeMode { None, AllCells, Fill };
    DataGridViewColumn(const QString& name, const QString& headerText, int index, QObject* parent);

    int index() const { return index_; }
    QString headerText() const { return headerText_; }

private:
    int index_;
    QString headerText_;
};

// Arguments of the per-comparison sort event. The handler sets sortResult (-1, 0, 1) and
// handled; an unhandled comparison falls back to the user's locale collation. The two texts
// live only while the sort runs: a handler reads them and keeps no copy.
struct SortCompareEventArgs {
    int columnIndex;
    const QString& cellValue1;
    const QString& cellValue2;
    int sortResult = 0;
    bool handled = false;
};

// The file grid: read-only text rows addressed by column index, sorted by header clicks into
// the rows themselves, with a selection that remembers its order (most recently selected row
// first), and a current row that, when its row is removed, moves to the row that takes its
// place, or to the new last row when it was the last.
class DataGridView : public QTableView {
    Q_OBJECT
public:
    explicit DataGridView(QWidget* parent = nullptr);
    ~DataGridView() override;

    DataGridViewColumn* addColumn(const QString& name, const QString& headerText,
                                  DataGridViewColumn::SizeMode sizeMode, int width, int minimumWidth = 0);
    int columnCount() const;
    DataGridViewColumn* column(int index) const;

    // Rows, in display order.
    void setUniformRowHeight(int height); // every row is this high
    int rowCount() const;
    void addRow(const QStringList& cells);

    // While one lives, appended rows are shown when the window next repaints rather than one by
    // one: every row is in the grid at once, but the view's bookkeeping for a new row, which costs
    // more than counting a small file, runs once for all the rows of a repaint, and whatever the
    // window paints shows every row. Nests.
    class DeferredRowDisplay {
    public:
        explicit DeferredRowDisplay(DataGridView& grid);
        ~DeferredRowDisplay();
        DeferredRowDisplay(const DeferredRowDisplay&) = delete;
        DeferredRowDisplay& operator=(const DeferredRowDisplay&) = delete;

    private:
        DataGridView& grid_;
    };
    QString cellValue(int row, int column) const;
    void removeRowAt(int row);
    void clearRows();

    // Selection: row indexes, the most recently selected first.
    QList<int> selectedRows() const;
    int selectedCellCount() const;
    int currentRow() const; // -1 when there is none
    void selectAllRows();

    // Sorting.
    using SortCompareHandler = std::function<void(SortCompareEventArgs&)>;
    void setSortCompareHandler(SortCompareHandler handler);
    int sortedColumn() const; // -1 before the first sort
    Qt::SortOrder sortDirection() const;
    void sortByHeaderClick(int column); // what a click on that column's header does

    // Qt's own select-all (its key binding) follows the same rule as selectAllRows.
    void selectAll() override;
    // Typing on a read-only grid does nothing, not even a jump to a matching row.
    void keyboardSearch(const QString& search) override;

Q_SIGNALS:
    // A double-click on a data cell (row >= 0) or on a column header or its divider (row == -1).
    void cellMouseDoubleClick(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int sizeHintForColumn(int column) const override;

private:
    void selectByLeftPress(const QModelIndex& index, Qt::KeyboardModifiers modifiers);
    void selectOnly(const QModelIndex& index);
    void toggleRow(const QModelIndex& index);
    void selectRangeFromAnchor(const QModelIndex& index, bool keepOtherRows);
    void deselectAllRowsBut(int row);
    void placeCurrentAfterRemoval(int row, int column);
    QModelIndex firstShownCell(int row) const;
    void sortRows();
    void trackHeaderDoubleClick(const QEvent* event);

    FileRowModel* model_;
    SelectionOrder* selectionOrder_;
    QList<DataGridViewColumn*> columns_;
    SortCompareHandler sortCompareHandler_;
    int sortedColumn_ = -1;
    Qt::SortOrder sortDirection_ = Qt::AscendingOrder;
    QPersistentModelIndex anchor_;                 // where a Shift+click range starts
    QItemSelectionModel::SelectionFlag ctrlDragFlag_ = QItemSelectionModel::Select;
    QPersistentModelIndex pendingCellDoubleClick_; // cell under the second press of a double-click
    // The column that fits all its cells, and its widest cell while known.
    void noteWidestCells(int firstRow, int endRow) const;
    void showStoredRows();
    void refitAllCellsColumn();
    int fitAllCellsColumn_ = -1;
    int rowDisplayDeferrals_ = 0;
    QPointer<QWidget> rowDisplayWindow_; // whose repaints show the rows held meanwhile
    mutable QPersistentModelIndex widestCell_;
    mutable int widestAdvance_ = 0;
    mutable bool widestCellKnown_ = true;
    int pendingHeaderDoubleClick_ = -1;            // header section under that press
};

// The file list's columns: the file's name, its page count and its full path.
void addFileListColumns(DataGridView& grid, const DesignScale& scale);

} // namespace folvane
