/*
 * Tests the file-list grid by driving it as a user would: the fixture adds the three file-list
 * columns, shows the grid, and sends real mouse clicks, key presses and header clicks to its
 * widgets. Helpers read back the column texts, the current file and the selected files in the
 * grid's remembered newest-first order, and each read cross-checks that order against Qt's own
 * selection model. Table-driven tests replay click scripts, and each case first empties the grid
 * with clearRows and refills ten files, because the fixture lives for the whole test. A
 * ModelContractCheck stays attached to the grid's model for the fixture's whole life. Sort tests
 * install a handler that compares the Pages column as numbers and check that whole rows, the
 * selection and the current row move together.
 */
#include "DataGridView.h"
#include "DesignScale.h"
#include "ModelContractCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace folvane {
namespace {

constexpr int kSelectAll = -1; // a step that runs the select-all command instead of a click

// One scripted step: a left click on column 0 of `row` with the given modifiers held, a plain
// click by default.
struct Click {
    int row;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Pads to two digits so that text order matches number order; for example, 7 gives "file07.pdf",
// which sorts before "file10.pdf".
QString fileName(int number)
{
    return QStringLiteral("file%1.pdf").arg(number, 2, 10, QLatin1Char('0'));
}

// The grid as the main window builds it, shown, so that clicks go through the real widgets.
class DataGridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The columns come before any row, since each added row brings three values, one for each
        // column made here.
        addFileListColumns(grid, DesignScale(grid.font()));
        // The grid is shown and exposed before any test runs, because clicks land at visualRect
        // positions, which only mean something once the widget is laid out on screen.
        grid.resize(640, 420);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Rows are file00, file01, ... with page texts 1..count, so row n holds "n+1" pages.
    void addFiles(int count)
    {
        for (int number = 0; number < count; ++number)
            addFile(fileName(number), QString::number(number + 1));
    }

    void addFile(const QString& name, const QString& pages)
    {
        // The Path cell is the name under "/docs/", for example "/docs/file03.pdf".
        grid.addRow({name, pages, QStringLiteral("/docs/") + name});
    }

    QPoint cellCenter(int row, int column = 0) const
    {
        // Viewport coordinates, as the clicks sent to grid.viewport() expect; column 0 unless told
        // otherwise.
        return grid.visualRect(grid.model()->index(row, column)).center();
    }

    void click(Click step)
    {
        // Select-all is called directly, not through a key, so a step can mix it with clicks.
        if (step.row == kSelectAll)
            grid.selectAllRows();
        else
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, step.modifiers, cellCenter(step.row));
    }

    void clickAll(const std::vector<Click>& steps)
    {
        for (Click step : steps)
            click(step);
    }

    QPoint headerPoint(int column) const
    {
        const QHeaderView* header = grid.horizontalHeader();
        // sectionViewportPosition follows the visual place of the logical column, so the point
        // still hits `column` after it has been moved.
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2};
    }

    void clickHeader(int column)
    {
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, headerPoint(column));
    }

    QStringList column(int index) const
    {
        QStringList texts;
        // Reads rows in their present order, so after a sort the list shows the displayed order.
        for (int row = 0; row < grid.rowCount(); ++row)
            texts.append(grid.cellValue(row, index));
        return texts;
    }

    // The selected files, most recently selected first; checks that Qt's selection holds the same rows.
    QStringList selectedFiles() const
    {
        // Names follow selectedRows' order, which is newest first.
        QStringList names;
        for (int row : grid.selectedRows())
            names.append(grid.cellValue(row, 0));

        QList<int> ours = grid.selectedRows();
        QList<int> qts;
        for (const QModelIndex& index : grid.selectionModel()->selectedRows())
            qts.append(index.row());
        // Both lists are sorted before comparing, because Qt's selection has no order; only the
        // set of rows must agree. EXPECT rather than ASSERT, so the names are still returned.
        std::sort(ours.begin(), ours.end());
        std::sort(qts.begin(), qts.end());
        EXPECT_EQ(ours, qts) << "the remembered order and Qt's selection disagree";
        return names;
    }

    QString currentFile() const
    {
        // A current row of -1 means none; an empty string stands for it.
        return grid.currentRow() < 0 ? QString() : grid.cellValue(grid.currentRow(), 0);
    }

    // What the remove command does: each selected row in turn, by its index at that moment.
    void removeSelectedInOrder()
    {
        // Each removal shifts every row below it up by one, so the indexes still waiting are
        // corrected. With selection 7, 2, 5: removing 7 leaves 2 and 5; removing 2 turns 5 into 4;
        // removing 4 takes file05, so files 7, 2 and 5 go.
        QList<int> rows = grid.selectedRows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int removed = rows[i];
            grid.removeRowAt(removed);
            for (qsizetype later = i + 1; later < rows.size(); ++later) {
                if (rows[later] > removed)
                    --rows[later];
            }
        }
    }

    // Declared before modelContract, so the grid exists when the check takes its model and is
    // destroyed after the check.
    DataGridView grid;
    testing::ModelContractCheck modelContract{grid.model()};
};

// Keeps the given order, since the tests compare ordered lists.
QStringList files(std::initializer_list<int> numbers)
{
    QStringList names;
    for (int number : numbers)
        names.append(fileName(number));
    return names;
}

TEST_F(DataGridViewTest, IsBuiltAsTheFileListNeedsIt)
{
    addFiles(3);
    ASSERT_EQ(grid.columnCount(), 3);
    const QStringList names{"Column1", "Column2", "Column3"};
    const QStringList headers{"FileName", "Pages", "Path"};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(grid.column(index)->objectName(), names[index]);
        EXPECT_EQ(grid.column(index)->headerText(), headers[index]);
        EXPECT_EQ(grid.column(index)->index(), index);
        EXPECT_EQ(grid.model()->headerData(index, Qt::Horizontal).toString(), headers[index]);
    }
    EXPECT_EQ(grid.findChild<DataGridViewColumn*>(QStringLiteral("Column2")), grid.column(1));

    const QHeaderView* header = grid.horizontalHeader();
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::ResizeToContents);
    EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Stretch);
    // The Stretch section takes what the other two leave, so together they fill the viewport
    // exactly.
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), grid.viewport()->width())
        << "the Path column takes the rest";
    EXPECT_TRUE(header->sectionsMovable());

    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid.rowHeight(row), 25);
    EXPECT_EQ(grid.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    // addRow makes the first row of an empty grid current and selected.
    EXPECT_EQ(grid.selectedCellCount(), 3) << "the first row came in selected: one row of three cells";
}

TEST_F(DataGridViewTest, NothingIsEditedOrCopied)
{
    addFiles(5);
    click({3});
    // A known text is placed on the clipboard first; if it is still there afterwards, neither
    // Ctrl+C nor Ctrl+Insert copied anything.
    QApplication::clipboard()->setText(QStringLiteral("untouched"));

    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));

    // F2 and typed text are what would open an editor or start a keyboard search in a plain item
    // view.
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(&grid, QStringLiteral("file01"));
    EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr) << "no editor opened";
    EXPECT_EQ(currentFile(), fileName(3)) << "typing does not jump to a matching row";
    EXPECT_EQ(selectedFiles(), files({3}));
    EXPECT_EQ(column(0), files({0, 1, 2, 3, 4}));
}

TEST_F(DataGridViewTest, AddedRowsGoToTheBottomAndOnlyAnEmptyGridGetsACurrentRow)
{
    // An empty grid has no current row; the first added row becomes current and selected, while
    // later rows leave the clicked row as it is.
    EXPECT_EQ(grid.currentRow(), -1);
    addFile(QStringLiteral("b.pdf"), QStringLiteral("2"));
    EXPECT_EQ(currentFile(), QStringLiteral("b.pdf"));
    EXPECT_EQ(selectedFiles(), QStringList{"b.pdf"});

    addFile(QStringLiteral("a.pdf"), QStringLiteral("1"));
    click({1});
    addFile(QStringLiteral("c.pdf"), QStringLiteral("3"));
    EXPECT_EQ(column(0), (QStringList{"b.pdf", "a.pdf", "c.pdf"}));
    EXPECT_EQ(currentFile(), QStringLiteral("a.pdf"));
    EXPECT_EQ(selectedFiles(), QStringList{"a.pdf"});
    EXPECT_EQ(grid.cellValue(2, 1), QStringLiteral("3"));
    EXPECT_EQ(grid.cellValue(2, 2), QStringLiteral("/docs/c.pdf"));
}

// One selection script, the files expected newest first, and the file expected to be current.
struct SelectionCase {
    const char* name;
    std::vector<Click> steps;
    QStringList expectedNewestFirst;
    QString expectedCurrent;
};

TEST_F(DataGridViewTest, SelectionRemembersItsOrder)
{
    // For example, "ctrl adds in front": clicking 3, then Ctrl on 5 and on 1, gives 1, 5, 3, with
    // 1 current as the last clicked.
    const std::vector<SelectionCase> cases = {
        {"plain click", {{3}}, files({3}), fileName(3)},
        {"ctrl adds in front", {{3}, {5, kCtrl}, {1, kCtrl}}, files({1, 5, 3}), fileName(1)},
        {"ctrl takes a row out", {{3}, {5, kCtrl}, {3, kCtrl}}, files({5}), fileName(3)},
        {"plain click after several", {{3}, {5, kCtrl}, {7}}, files({7}), fileName(7)},
        {"shift range downwards", {{2}, {6, kShift}}, files({6, 5, 4, 3, 2}), fileName(6)},
        {"shift range upwards", {{6}, {2, kShift}}, files({6, 5, 4, 3, 2}), fileName(2)},
        {"shift drops rows outside the range", {{2}, {8, kCtrl}, {5, kShift}}, files({8, 7, 6, 5}), fileName(5)},
        {"shift keeps the clicked row's place", {{6}, {2, kCtrl}, {6, kShift}}, files({5, 4, 3, 2, 6}), fileName(6)},
        {"shift from an unselected anchor", {{2}, {2, kCtrl}, {5, kShift}}, files({5}), fileName(5)},
        {"select all after the first row", {{0}, {kSelectAll}}, files({9, 8, 7, 6, 5, 4, 3, 2, 1, 0}), fileName(0)},
        {"select all with none selected", {{0, kCtrl}, {kSelectAll}}, files({9, 8, 7, 6, 5, 4, 3, 2, 1, 0}), fileName(0)},
        {"select all keeps earlier places", {{4}, {7, kCtrl}, {kSelectAll}},
         files({9, 8, 6, 5, 3, 2, 1, 0, 7, 4}), fileName(7)},
        {"select all moves the anchor to the first row", {{5}, {kSelectAll}, {3, kShift}}, files({2, 1, 0, 3}), fileName(3)},
    };
    for (const SelectionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from ten fresh rows, so earlier cases leave nothing behind.
        grid.clearRows();
        addFiles(10);
        clickAll(test.steps);
        EXPECT_EQ(selectedFiles(), test.expectedNewestFirst);
        EXPECT_EQ(currentFile(), test.expectedCurrent);
        // Each selected row counts as three selected cells, one per column.
        EXPECT_EQ(grid.selectedCellCount(), test.expectedNewestFirst.size() * 3);
    }
}

TEST_F(DataGridViewTest, DragAndKeyboardSelectionAreOrderedToo)
{
    addFiles(10);
    // The press at row 2, moves through 3 and 5, and release at 5 make a drag selection; the
    // expected order puts the row reached last first.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(2));
    QTest::mouseMove(grid.viewport(), cellCenter(3));
    QTest::mouseMove(grid.viewport(), cellCenter(5));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(5));
    EXPECT_EQ(selectedFiles(), files({5, 4, 3, 2}));

    click({7});
    // Two Shift+Down presses from row 7 extend the selection to 8 and 9; the current row follows
    // to 9.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedFiles(), files({9, 8, 7}));
    EXPECT_EQ(currentFile(), fileName(9));
}

TEST_F(DataGridViewTest, SelectAllOnAnEmptyGridDoesNothing)
{
    // With no rows there is nothing to select, and no current row appears.
    grid.selectAllRows();
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_EQ(grid.selectedCellCount(), 0);
}

TEST_F(DataGridViewTest, TheRightButtonSelectsNothingButStillAsksForTheMenu)
{
    addFiles(10);
    // With CustomContextMenu, a right press emits customContextMenuRequested, which the spy
    // counts.
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menuRequests(&grid, &QWidget::customContextMenuRequested);
    clickAll({{3}, {5, kCtrl}});

    // Through the window, as the platform delivers it, so that the press also brings the menu request.
    const auto rightClick = [this](int row, Qt::KeyboardModifiers modifiers) {
        // The grid is the top-level window here, so mapping to the grid gives window coordinates.
        QTest::mouseClick(grid.windowHandle(), Qt::RightButton, modifiers, grid.viewport()->mapTo(&grid, cellCenter(row)));
    };
    // Neither a plain nor a Shift right click changes the selection 5, 3 or the current row 5, yet
    // each asks for the menu once.
    rightClick(8, Qt::NoModifier);
    rightClick(1, Qt::ShiftModifier);
    EXPECT_EQ(selectedFiles(), files({5, 3}));
    EXPECT_EQ(currentFile(), fileName(5));
    EXPECT_EQ(menuRequests.count(), 2);
}

TEST_F(DataGridViewTest, RowsSelectedOneByOneAreRemovedExactly)
{
    addFiles(10);
    clickAll({{5}, {2, kCtrl}, {7, kCtrl}});
    // Newest first: 7 was Ctrl-clicked last, 5 was clicked first.
    EXPECT_EQ(grid.selectedRows(), (QList<int>{7, 2, 5}));

    removeSelectedInOrder();
    EXPECT_EQ(column(0), files({0, 1, 3, 4, 6, 8, 9}));
}

// A click script, then the expected remaining files, current file and selection after removing the
// selected rows in order.
struct RemovalCase {
    const char* name;
    std::vector<Click> steps;
    QStringList expectedRemaining;
    QString expectedCurrent;
    QStringList expectedSelected;
};

TEST_F(DataGridViewTest, RemovalMovesTheCurrentRowByTheGridsRule)
{
    // Each case starts from ten rows; the expected current and selection depend on which selected
    // row goes last and which row was current.
    const std::vector<RemovalCase> cases = {
        {"the last row", {{9}}, files({0, 1, 2, 3, 4, 5, 6, 7, 8}), fileName(8), files({8})},
        {"a middle row", {{4}}, files({0, 1, 2, 3, 5, 6, 7, 8, 9}), fileName(5), files({5})},
        {"2 and 5, 5 last and current", {{2}, {5, kCtrl}}, files({0, 1, 3, 4, 6, 7, 8, 9}), fileName(6), files({6})},
        {"2 and 5, 2 last and current", {{5}, {2, kCtrl}}, files({0, 1, 3, 4, 6, 7, 8, 9}), fileName(3), {}},
        {"current below, nothing else selected", {{2}, {5, kCtrl}, {5, kCtrl}},
         files({0, 1, 3, 4, 5, 6, 7, 8, 9}), fileName(5), files({5})},
        {"current above stays", {{7}, {2, kCtrl}, {2, kCtrl}}, files({0, 1, 2, 3, 4, 5, 6, 8, 9}), fileName(2), {}},
        {"everything", {{kSelectAll}}, {}, QString(), {}},
    };
    for (const RemovalCase& test : cases) {
        SCOPED_TRACE(test.name);
        grid.clearRows();
        addFiles(10);
        clickAll(test.steps);
        removeSelectedInOrder();
        EXPECT_EQ(column(0), test.expectedRemaining);
        EXPECT_EQ(currentFile(), test.expectedCurrent);
        EXPECT_EQ(selectedFiles(), test.expectedSelected);
    }
}

TEST_F(DataGridViewTest, RemovingAgainTakesTheRowThatMovedUp)
{
    addFiles(10);
    click({4});
    // Removing row 4 (file04) leaves file05 current and selected at index 4, so the second removal
    // takes file05, and file06 moves up to become current.
    removeSelectedInOrder();
    removeSelectedInOrder();
    EXPECT_EQ(column(0), files({0, 1, 2, 3, 6, 7, 8, 9}));
    EXPECT_EQ(currentFile(), fileName(6));
    EXPECT_EQ(selectedFiles(), files({6}));
}

TEST_F(DataGridViewTest, RemovingARowThatIsNotThereFails)
{
    addFiles(2);
    // Row indexes run 0..1 here, so both 2 and -1 throw, and the row count stays 2.
    EXPECT_THROW(grid.removeRowAt(2), std::exception);
    EXPECT_THROW(grid.removeRowAt(-1), std::exception);
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(DataGridViewTest, ClearingEmptiesEverythingButKeepsTheSort)
{
    addFiles(5);
    // The header click sorts by column 0 before rows are picked, so the sort state can be checked
    // after clearRows.
    clickHeader(0);
    clickAll({{2}, {4, kCtrl}});
    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_TRUE(grid.selectedRows().isEmpty());
    EXPECT_EQ(grid.sortedColumn(), 0);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 0);

    // After clearing, the first added row again becomes current and selected, as on a fresh grid.
    addFiles(2);
    EXPECT_EQ(currentFile(), fileName(0));
    EXPECT_EQ(selectedFiles(), files({0}));
}

// Orders the "Pages" column by number, as the main window does.
void comparePagesAsNumbers(SortCompareEventArgs& e)
{
    // Columns other than 1 are left unhandled, so they are compared by text collation.
    if (e.columnIndex != 1)
        return;
    const int first = e.cellValue1.toInt();
    const int second = e.cellValue2.toInt();
    // As numbers, "9" against "10" gives -1, where text order would put "10" first. QString::toInt
    // gives 0 for text that is not a number.
    e.sortResult = first < second ? -1 : (first > second ? 1 : 0);
    e.handled = true;
}

TEST_F(DataGridViewTest, HeaderClicksSortTheRowsThemselves)
{
    grid.setSortCompareHandler(comparePagesAsNumbers);
    addFile(QStringLiteral("b.pdf"), QStringLiteral("100"));
    addFile(QStringLiteral("a.pdf"), QStringLiteral("9"));
    addFile(QStringLiteral("c.pdf"), QStringLiteral("10"));
    const QHeaderView* header = grid.horizontalHeader();
    EXPECT_EQ(grid.sortedColumn(), -1);

    // The first click on a column sorts ascending, a second click on it descending, and a click on
    // another column starts ascending again.
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"9", "10", "100"}));
    EXPECT_EQ(column(0), (QStringList{"a.pdf", "c.pdf", "b.pdf"})) << "whole rows move";
    EXPECT_EQ(grid.sortedColumn(), 1);
    EXPECT_EQ(grid.sortDirection(), Qt::AscendingOrder);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"100", "10", "9"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    clickHeader(2);
    EXPECT_EQ(column(2), (QStringList{"/docs/a.pdf", "/docs/b.pdf", "/docs/c.pdf"}));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "another column starts ascending";
}

TEST_F(DataGridViewTest, TextIsSortedByTheUsersCollation)
{
    // The expectation shows lowercase before uppercase at an equal letter, and digits compared as
    // text, so "file10" before "file9".
    for (const char* name : {"file9.pdf", "Banana.pdf", "file10.pdf", "apple.pdf", "banana.pdf"})
        addFile(QString::fromLatin1(name), QStringLiteral("1"));
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"apple.pdf", "banana.pdf", "Banana.pdf", "file10.pdf", "file9.pdf"}));
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"file9.pdf", "file10.pdf", "Banana.pdf", "banana.pdf", "apple.pdf"}));
}

TEST_F(DataGridViewTest, TheHandlerSeesEveryComparisonAndMayLeaveItToTheCollation)
{
    std::vector<int> columnsSeen;
    // This handler never sets handled, so every comparison falls back to text; as text, "10" comes
    // before "9".
    grid.setSortCompareHandler([&columnsSeen](SortCompareEventArgs& e) { columnsSeen.push_back(e.columnIndex); });
    addFile(QStringLiteral("b.pdf"), QStringLiteral("9"));
    addFile(QStringLiteral("a.pdf"), QStringLiteral("10"));
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"10", "9"})) << "unhandled, so compared as text";
    EXPECT_FALSE(columnsSeen.empty());
    EXPECT_TRUE(std::all_of(columnsSeen.begin(), columnsSeen.end(), [](int index) { return index == 1; }));
}

TEST_F(DataGridViewTest, SortingKeepsSelectionAndCurrentRowWithTheirFiles)
{
    grid.setSortCompareHandler(comparePagesAsNumbers);
    // (number*5)%8 for 0..7 gives pages 0, 5, 2, 7, 4, 1, 6, 3: all different, so the numeric
    // order has no ties.
    for (int number = 0; number < 8; ++number)
        addFile(fileName(number), QString::number((number * 5) % 8));
    clickAll({{1}, {6, kCtrl}, {3, kCtrl}});
    const QStringList selectedBefore = selectedFiles();

    clickHeader(1);
    EXPECT_EQ(selectedFiles(), selectedBefore);
    EXPECT_EQ(currentFile(), fileName(3));
    clickHeader(1);
    EXPECT_EQ(selectedFiles(), selectedBefore);
    EXPECT_EQ(currentFile(), fileName(3));

    // After two sorts, file00's row is looked up again, because sorting moved it.
    const int rowOfFile0 = static_cast<int>(column(0).indexOf(fileName(0)));
    click({rowOfFile0, kCtrl});
    EXPECT_EQ(selectedFiles(), QStringList{fileName(0)} + selectedBefore) << "the order goes on after a sort";
}

TEST_F(DataGridViewTest, RowsAddedAfterASortStayAtTheBottomUnderTheArrow)
{
    grid.setSortCompareHandler(comparePagesAsNumbers);
    addFile(QStringLiteral("a.pdf"), QStringLiteral("5"));
    addFile(QStringLiteral("b.pdf"), QStringLiteral("7"));
    clickHeader(1);
    // A row added while sorted is not put in place: "1" stays last under an ascending arrow.
    addFile(QStringLiteral("c.pdf"), QStringLiteral("1"));
    EXPECT_EQ(column(1), (QStringList{"5", "7", "1"}));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    // The next click on the same column reverses the arrow and sorts all three rows, the new one
    // included.
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"7", "5", "1"}));
}

TEST_F(DataGridViewTest, AHeaderClickOnAnEmptyGridOnlyShowsTheArrow)
{
    // With no rows, the header click only sets the sort arrow.
    clickHeader(2);
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.currentRow(), -1);
}

TEST_F(DataGridViewTest, AMovedColumnKeepsItsIndex)
{
    std::vector<int> columnsSeen;
    grid.setSortCompareHandler([&columnsSeen](SortCompareEventArgs& e) {
        columnsSeen.push_back(e.columnIndex);
        comparePagesAsNumbers(e);
    });
    addFile(QStringLiteral("a.pdf"), QStringLiteral("100"));
    addFile(QStringLiteral("b.pdf"), QStringLiteral("9"));
    QHeaderView* header = grid.horizontalHeader();
    // Moves logical column 1 to the far left; the asserts check that headerPoint(1) now hits it
    // and that it lies left of column 0.
    header->moveSection(header->visualIndex(1), 0);
    ASSERT_EQ(header->logicalIndexAt(headerPoint(1)), 1);
    ASSERT_LT(header->sectionViewportPosition(1), header->sectionViewportPosition(0));

    // The click names logical column 1, so the handler sees only index 1, and column 0 keeps its
    // header text.
    clickHeader(1);
    EXPECT_EQ(grid.sortedColumn(), 1);
    EXPECT_TRUE(std::all_of(columnsSeen.begin(), columnsSeen.end(), [](int index) { return index == 1; }));
    EXPECT_EQ(column(1), (QStringList{"9", "100"}));
    EXPECT_EQ(column(0), (QStringList{"b.pdf", "a.pdf"}));
    EXPECT_EQ(grid.column(0)->headerText(), QStringLiteral("FileName"));
}

TEST_F(DataGridViewTest, DraggingAHeaderMovesItWithoutSorting)
{
    addFiles(3);
    QWidget* headerArea = grid.horizontalHeader()->viewport();
    // A first short move starts the section drag; the long move to x=3 then drops column 2 at the
    // left edge without sorting.
    QTest::mousePress(headerArea, Qt::LeftButton, Qt::NoModifier, headerPoint(2));
    QTest::mouseMove(headerArea, headerPoint(2) - QPoint(20, 0));
    const QPoint leftEdge(3, headerPoint(0).y());
    QTest::mouseMove(headerArea, leftEdge);
    QTest::mouseRelease(headerArea, Qt::LeftButton, Qt::NoModifier, leftEdge);
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(grid.sortedColumn(), -1);
    EXPECT_EQ(column(0), files({0, 1, 2}));
}

TEST_F(DataGridViewTest, DoubleClicksOnCellsAndHeadersAreReported)
{
    addFiles(3);
    QSignalSpy doubleClicks(&grid, &DataGridView::cellMouseDoubleClick);
    // Through the window, so that Qt itself makes the double-click out of two clicks.
    const auto doubleClick = [this](QWidget* part, QPoint at) {
        QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, part->mapTo(&grid, at));
    };

    // Double-clicking a cell reports its row and column and selects only that row.
    doubleClick(grid.viewport(), cellCenter(2, 1));
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.takeFirst(), (QList<QVariant>{2, 1}));
    EXPECT_EQ(selectedFiles(), files({2}));

    doubleClick(grid.horizontalHeader()->viewport(), headerPoint(1));
    ASSERT_EQ(doubleClicks.count(), 1);
    // A header double-click reports row -1 with the column; the sort stays ascending because only
    // its first click counted as a sort click.
    EXPECT_EQ(doubleClicks.takeFirst(), (QList<QVariant>{-1, 1}));
    EXPECT_EQ(grid.sortedColumn(), 1);
    EXPECT_EQ(grid.sortDirection(), Qt::AscendingOrder) << "only the first click sorted";

    const QHeaderView* header = grid.horizontalHeader();
    // The last pixel of section 0, on the divider, where a double-click reports row -1 but does
    // not sort.
    const QPoint divider(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, header->height() / 2);
    doubleClick(grid.horizontalHeader()->viewport(), divider);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.takeFirst().at(0), -1);
    EXPECT_EQ(grid.sortedColumn(), 1) << "a click on a divider does not sort";

    // Three 25-pixel rows end near y=75, so 40 pixels below row 2 lands in the empty viewport of
    // the 420-pixel grid.
    const QPoint belowTheRows(cellCenter(2).x(), grid.visualRect(grid.model()->index(2, 0)).bottom() + 40);
    doubleClick(grid.viewport(), belowTheRows);
    EXPECT_EQ(doubleClicks.count(), 0);
    EXPECT_EQ(selectedFiles(), files({2})) << "a click below the rows changes nothing";
}

TEST_F(DataGridViewTest, ADoubleClickMustEndOnTheCellWhereItWentDown)
{
    addFiles(3);
    QSignalSpy doubleClicks(&grid, &DataGridView::cellMouseDoubleClick);
    // Raw events are sent straight to the viewport, so the press and the release can be placed on
    // different cells.
    const auto send = [this](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    // Click on row 1, double-click press on row 1, release on row 2: a double-click that ends on
    // another cell is not reported.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(1));
    send(QEvent::MouseButtonDblClick, cellCenter(1));
    send(QEvent::MouseButtonRelease, cellCenter(2));
    EXPECT_EQ(doubleClicks.count(), 0);
}

} // namespace
} // namespace folvane
