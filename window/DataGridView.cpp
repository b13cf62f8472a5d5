#include "DataGridView.h"

#include "DesignScale.h"
#include "Failure.h"
#include "FileRowModel.h"
#include "SelectionOrder.h"

#include <QCollator>
#include <QFontMetrics>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace folvane {

namespace {

constexpr int kRowHeight = 25;

QCollator userCollator()
{
    QLocale locale;
    // The C locale collates by code point ("Banana" before "apple"); names are still ordered
    // the way people read them, by the root rules that English uses unchanged.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    return QCollator(locale);
}

// The sorted column's texts, copied one after another into a single block, so that a long sort
// reads them from the cache rather than from all over the heap.
class ColumnTexts {
public:
    struct Entry {
        int offset;
        int size;
        int row;
    };

    ColumnTexts(const FileRowModel& model, int column)
    {
        std::size_t total = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            total += static_cast<std::size_t>(model.cell(row, column).size());
        block_.reserve(total);
        entries_.reserve(static_cast<std::size_t>(model.rowCount()));
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString& text = model.cell(row, column);
            entries_.push_back({static_cast<int>(block_.size()), static_cast<int>(text.size()), row});
            block_.insert(block_.end(), text.cbegin(), text.cend());
        }
    }

    std::vector<Entry>& entries() { return entries_; }

    // The entry's text over the block, without a copy; valid while this object lives.
    QString text(const Entry& entry) const { return QString::fromRawData(block_.data() + entry.offset, entry.size); }

private:
    std::vector<QChar> block_;
    std::vector<Entry> entries_;
};

// The user's collation, with each row's sort key made once, when a comparison first needs it.
class RowCollation {
public:
    explicit RowCollation(int rowCount) : rowCount_(rowCount), collator_(userCollator()) {}

    int compare(int rowA, const QString& textA, int rowB, const QString& textB)
    {
        return key(rowA, textA).compare(key(rowB, textB));
    }

private:
    const QCollatorSortKey& key(int row, const QString& text)
    {
        if (keys_.empty())
            keys_.resize(static_cast<std::size_t>(rowCount_));
        std::optional<QCollatorSortKey>& key = keys_[static_cast<std::size_t>(row)];
        if (!key)
            key.emplace(collator_.sortKey(text));
        return *key;
    }

    int rowCount_;
    QCollator collator_;
    std::vector<std::optional<QCollatorSortKey>> keys_;
};

bool isCopyKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Copy)
        || (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier);
}

} // namespace

DataGridViewColumn::DataGridViewColumn(const QString& name, const QString& headerText, int index, QObject* parent)
    : QObject(parent), index_(index), headerText_(headerText)
{
    setObjectName(name);
}

DataGridView::DataGridView(QWidget* parent)
    : QTableView(parent), model_(new FileRowModel(this))
{
    setModel(model_);
    selectionOrder_ = new SelectionOrder(model_, selectionModel(), this);

    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    setUniformRowHeight(kRowHeight);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sectionClicked, this, &DataGridView::sortByHeaderClick);
    header->viewport()->installEventFilter(this);
}

DataGridView::~DataGridView() = default;

void DataGridView::setUniformRowHeight(int height)
{
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(height);
    rows->setDefaultSectionSize(height);
}

DataGridViewColumn* DataGridView::addColumn(const QString& name, const QString& headerText,
                                            DataGridViewColumn::SizeMode sizeMode, int width, int minimumWidth)
{
    const int index = columnCount();
    auto* column = new DataGridViewColumn(name, headerText, index, this);
    columns_.append(column);
    model_->appendColumn(headerText);

    // Qt has one minimum for all sections of a header; a fill column gets no less than it.
    QHeaderView* header = horizontalHeader();
    if (minimumWidth > header->minimumSectionSize())
        header->setMinimumSectionSize(minimumWidth);
    header->resizeSection(index, width);
    switch (sizeMode) {
    case DataGridViewColumn::SizeMode::None:
        header->setSectionResizeMode(index, QHeaderView::Interactive);
        break;
    case DataGridViewColumn::SizeMode::AllCells:
        header->setSectionResizeMode(index, QHeaderView::ResizeToContents);
        fitAllCellsColumn_ = index;
        break;
    case DataGridViewColumn::SizeMode::Fill:
        header->setSectionResizeMode(index, QHeaderView::Stretch);
        break;
    }
    return column;
}

int DataGridView::columnCount() const
{
    return static_cast<int>(columns_.size());
}

DataGridViewColumn* DataGridView::column(int index) const
{
    return columns_.value(index, nullptr);
}

int DataGridView::rowCount() const
{
    return model_->storedRowCount();
}

void DataGridView::addRow(const QStringList& cells)
{
    model_->appendRow(cells);
    // The first row of an empty grid is shown at once: it becomes current and selected.
    if (rowDisplayDeferrals_ == 0 || !currentIndex().isValid())
        showStoredRows();
    else if (model_->storedRowCount() == model_->rowCount() + 1)
        viewport()->update(); // the repaint that will show it
    if (!currentIndex().isValid()) {
        const QModelIndex first = firstShownCell(0);
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        anchor_ = first;
    }
}

void DataGridView::showStoredRows()
{
    const int firstNew = model_->rowCount();
    if (!model_->showStoredRows())
        return;
    const QPersistentModelIndex widestBefore = widestCell_;
    noteWidestCells(firstNew, model_->rowCount());
    if (widestCell_ != widestBefore)
        refitAllCellsColumn();
}

DataGridView::DeferredRowDisplay::DeferredRowDisplay(DataGridView& grid)
    : grid_(grid)
{
    if (grid_.rowDisplayDeferrals_++ == 0) {
        grid_.rowDisplayWindow_ = grid_.window();
        grid_.rowDisplayWindow_->installEventFilter(&grid_);
    }
}

DataGridView::DeferredRowDisplay::~DeferredRowDisplay()
{
    if (--grid_.rowDisplayDeferrals_ > 0)
        return;
    if (grid_.rowDisplayWindow_)
        grid_.rowDisplayWindow_->removeEventFilter(&grid_);
    grid_.rowDisplayWindow_ = nullptr;
    grid_.showStoredRows();
}

void DataGridView::noteWidestCells(int firstRow, int endRow) const
{
    if (fitAllCellsColumn_ < 0 || !widestCellKnown_)
        return;
    const QFontMetrics metrics = fontMetrics();
    for (int row = firstRow; row < endRow; ++row) {
        const int advance = metrics.horizontalAdvance(model_->cell(row, fitAllCellsColumn_));
        if (!widestCell_.isValid() || advance > widestAdvance_) {
            widestCell_ = model_->index(row, fitAllCellsColumn_);
            widestAdvance_ = advance;
        }
    }
}

void DataGridView::refitAllCellsColumn()
{
    // Setting the mode again is Qt's one public way to have a content-sized section measured
    // anew, which it does not do by itself when rows come or go.
    if (fitAllCellsColumn_ >= 0)
        horizontalHeader()->setSectionResizeMode(fitAllCellsColumn_, QHeaderView::ResizeToContents);
}

// Qt sizes a column to its contents from the rows around the visible ones only; this column
// fits every cell, and knowing its widest cell keeps that cheap as rows arrive one by one.
int DataGridView::sizeHintForColumn(int column) const
{
    if (column != fitAllCellsColumn_)
        return QTableView::sizeHintForColumn(column);
    if (!widestCellKnown_) {
        widestCell_ = QPersistentModelIndex();
        widestCellKnown_ = true;
        noteWidestCells(0, model_->rowCount());
    }
    int hint = 0;
    if (widestCell_.isValid()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        hint = itemDelegateForIndex(widestCell_)->sizeHint(option, widestCell_).width();
    }
    return showGrid() ? hint + 1 : hint;
}

QString DataGridView::cellValue(int row, int column) const
{
    return model_->cell(row, column);
}

void DataGridView::removeRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        throw Failure("Index was out of range. Must be non-negative and less than the size of the collection.");
    showStoredRows(); // the rule for the current row speaks of the rows as shown

    const QModelIndex current = currentIndex();
    const int currentRowBefore = current.isValid() ? current.row() : -1;
    const bool currentMoves = currentRowBefore >= row;
    int newCurrentRow = -1;
    if (currentRowBefore > row)
        newCurrentRow = currentRowBefore - 1;
    else if (currentRowBefore == row)
        newCurrentRow = row < rowCount() - 1 ? row : row - 1;
    const int currentColumn = current.column();

    // Qt would move a removed current cell to the row above; the grid's rule places it itself.
    if (currentMoves)
        selectionModel()->clearCurrentIndex();
    model_->removeRowAt(row);
    if (!widestCell_.isValid()) {
        widestCellKnown_ = false;
        refitAllCellsColumn();
    }
    if (newCurrentRow >= 0)
        placeCurrentAfterRemoval(newCurrentRow, currentColumn);
}

void DataGridView::placeCurrentAfterRemoval(int row, int column)
{
    const QModelIndex cell = model_->index(row, column);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    if (!selectionModel()->hasSelection())
        selectionModel()->select(cell, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void DataGridView::clearRows()
{
    widestCell_ = QPersistentModelIndex();
    refitAllCellsColumn();
    pendingCellDoubleClick_ = QPersistentModelIndex();
    model_->clearRows();
}

QList<int> DataGridView::selectedRows() const
{
    return selectionOrder_->rowsNewestFirst();
}

int DataGridView::selectedCellCount() const
{
    return selectionOrder_->selectedRowCount() * columnCount();
}

int DataGridView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGridView::selectAllRows()
{
    showStoredRows();
    if (rowCount() == 0 || columnCount() == 0)
        return;
    const QItemSelection everyRow(model_->index(0, 0), model_->index(rowCount() - 1, columnCount() - 1));
    selectionModel()->select(everyRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    anchor_ = firstShownCell(0);
}

void DataGridView::selectAll()
{
    selectAllRows();
}

void DataGridView::keyboardSearch(const QString& search)
{
    Q_UNUSED(search);
}

QModelIndex DataGridView::firstShownCell(int row) const
{
    return model_->index(row, horizontalHeader()->logicalIndex(0));
}

void DataGridView::setSortCompareHandler(SortCompareHandler handler)
{
    sortCompareHandler_ = std::move(handler);
}

int DataGridView::sortedColumn() const
{
    return sortedColumn_;
}

Qt::SortOrder DataGridView::sortDirection() const
{
    return sortDirection_;
}

void DataGridView::sortByHeaderClick(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    const bool reverse = column == sortedColumn_ && sortDirection_ == Qt::AscendingOrder;
    sortDirection_ = reverse ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortedColumn_ = column;
    horizontalHeader()->setSortIndicator(column, sortDirection_);
    showStoredRows();
    if (rowCount() > 0)
        sortRows();
}

void DataGridView::sortRows()
{
    const int column = sortedColumn_;
    const bool descending = sortDirection_ == Qt::DescendingOrder;
    ColumnTexts texts(*model_, column);
    RowCollation collation(rowCount());
    // A merge sort stays within bounds whatever a comparison handler answers; and should a
    // comparison throw, the rows are still as they were.
    using Entry = ColumnTexts::Entry;
    std::stable_sort(texts.entries().begin(), texts.entries().end(), [&](const Entry& a, const Entry& b) {
        QString textA = texts.text(a); // not const: Qt may detach a view of raw data in place
        QString textB = texts.text(b);
        SortCompareEventArgs args{column, textA, textB};
        if (sortCompareHandler_)
            sortCompareHandler_(args);
        const int result = args.handled ? args.sortResult : collation.compare(a.row, textA, b.row, textB);
        return descending ? result > 0 : result < 0;
    });

    std::vector<int> oldRowAt;
    oldRowAt.reserve(texts.entries().size());
    for (const Entry& entry : texts.entries())
        oldRowAt.push_back(entry.row);
    selectionOrder_->keepAcrossReorder([&] { model_->reorderRows(oldRowAt); });
}

void DataGridView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects: a right press leaves the rows as they are for the context menu.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        selectByLeftPress(index, event->modifiers());
    // Qt still records the press (drag selection, clicks); selectionCommand keeps it from selecting.
    QTableView::mousePressEvent(event);
}

void DataGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPersistentModelIndex doubleClicked = std::exchange(pendingCellDoubleClick_, QPersistentModelIndex());
    const bool endsOnSameCell = doubleClicked.isValid() && indexAt(event->position().toPoint()) == doubleClicked;
    QTableView::mouseReleaseEvent(event);
    if (endsOnSameCell)
        Q_EMIT cellMouseDoubleClick(doubleClicked.row(), doubleClicked.column());
}

void DataGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The second press of a double-click is a press like any other; the event follows on its release.
    pendingCellDoubleClick_ = indexAt(event->position().toPoint());
    mousePressEvent(event);
}

void DataGridView::selectByLeftPress(const QModelIndex& index, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (shift)
        selectRangeFromAnchor(index, control);
    else if (control)
        toggleRow(index);
    else
        selectOnly(index);
}

void DataGridView::selectOnly(const QModelIndex& index)
{
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    anchor_ = index;
}

void DataGridView::toggleRow(const QModelIndex& index)
{
    selectionModel()->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    ctrlDragFlag_ = selectionModel()->isRowSelected(index.row(), {}) ? QItemSelectionModel::Select
                                                                       : QItemSelectionModel::Deselect;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    anchor_ = index;
}

void DataGridView::selectRangeFromAnchor(const QModelIndex& index, bool keepOtherRows)
{
    const bool anchorWasSelected = anchor_.isValid() && selectionModel()->isRowSelected(anchor_.row(), {});
    if (!keepOtherRows)
        deselectAllRowsBut(index.row());
    if (anchorWasSelected) {
        const int top = std::min(anchor_.row(), index.row());
        const int bottom = std::max(anchor_.row(), index.row());
        const QItemSelection range(model_->index(top, 0), model_->index(bottom, columnCount() - 1));
        selectionModel()->select(range, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void DataGridView::deselectAllRowsBut(int row)
{
    const int lastColumn = columnCount() - 1;
    QItemSelection others;
    if (row > 0)
        others.select(model_->index(0, 0), model_->index(row - 1, lastColumn));
    if (row < model_->rowCount() - 1)
        others.select(model_->index(row + 1, 0), model_->index(model_->rowCount() - 1, lastColumn));
    selectionModel()->select(others, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

QItemSelectionModel::SelectionFlags DataGridView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The press has been handled by our rules. With Shift, Qt keeps its drag start at the anchor.
            if (static_cast<const QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier))
                return QItemSelectionModel::Current;
            return QItemSelectionModel::NoUpdate;
        case QEvent::MouseButtonRelease:
            return QItemSelectionModel::NoUpdate;
        case QEvent::MouseMove:
            // A Ctrl+drag gives the rows it passes the state the press gave its own row.
            if (static_cast<const QMouseEvent*>(event)->modifiers().testFlag(Qt::ControlModifier))
                return ctrlDragFlag_ | QItemSelectionModel::Current | QItemSelectionModel::Rows;
            break;
        default:
            break;
        }
    }
    return QTableView::selectionCommand(index, event);
}

void DataGridView::keyPressEvent(QKeyEvent* event)
{
    if (isCopyKey(event)) {
        event->accept();
        return;
    }
    const QPersistentModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (!event->modifiers().testFlag(Qt::ShiftModifier) && currentIndex().isValid() && currentIndex() != before)
        anchor_ = currentIndex();
}

bool DataGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport())
        trackHeaderDoubleClick(event);
    // The rows held for display come in before the window's repaint, so that it paints them.
    if (watched == rowDisplayWindow_ && event->type() == QEvent::UpdateRequest)
        showStoredRows();
    return QTableView::eventFilter(watched, event);
}

void DataGridView::trackHeaderDoubleClick(const QEvent* event)
{
    // A header double-click counts when its second press and the release fall on the same section;
    // the first click of it has already sorted.
    if (event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::MouseButtonRelease)
        return;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return;
    const int section = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonDblClick) {
        pendingHeaderDoubleClick_ = section;
        return;
    }
    const int pressed = std::exchange(pendingHeaderDoubleClick_, -1);
    if (pressed >= 0 && pressed == section)
        Q_EMIT cellMouseDoubleClick(-1, section);
}

void addFileListColumns(DataGridView& grid, const DesignScale& scale)
{
    using SizeMode = DataGridViewColumn::SizeMode;
    grid.addColumn(QStringLiteral("Column1"), QStringLiteral("FileName"), SizeMode::None, scale.x(82));
    grid.addColumn(QStringLiteral("Column2"), QStringLiteral("Pages"), SizeMode::AllCells, scale.x(63));
    grid.addColumn(QStringLiteral("Column3"), QStringLiteral("Path"), SizeMode::Fill, 0, scale.x(50));
}

} // namespace folvane
