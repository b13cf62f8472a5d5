/*
 * Checks DataGridView::DeferredRowDisplay: while it lives, added rows are stored at once
 * (rowCount, cellValue, the row commands), but the model shows them later. The first row of an
 * empty grid is shown at once; held rows appear within a frame, on the next repaint, or when the
 * deferral is destroyed. shownRows counts the model's rows, so it can lag behind grid.rowCount(),
 * which counts the stored rows.
 */
#include "DataGridView.h"
#include "DesignScale.h"
#include "ModelContractCheck.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace folvane {
namespace {

class GridRowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addFileListColumns(grid, DesignScale(grid.font()));
        grid.show();
    }

    int shownRows() const { return grid.model()->rowCount(); }

    DataGridView grid;
    testing::ModelContractCheck modelContract{grid.model()};
};

TEST_F(GridRowDisplayTest, DeferredRowsAreInTheGridAtOnceAndShownWithinAFrame)
{
    // Held in an optional so the deferral can be ended partway through the test.
    std::optional<DataGridView::DeferredRowDisplay> deferred(std::in_place, grid);
    grid.addRow({"a.pdf", "1"});
    grid.addRow({"b.pdf", "2"});
    grid.addRow({"c.pdf", "3"});
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cellValue(2, 0), "c.pdf");
    EXPECT_EQ(shownRows(), 1) << "the first row of an empty grid is shown at once";
    EXPECT_EQ(grid.currentRow(), 0);
    // Up to one second is allowed for the held rows to reach the model.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownRows() == 3; }, 1000));

    grid.addRow({"d.pdf", "4"});
    // Destroying the deferral must show the row still held, with no event processed.
    deferred.reset();
    EXPECT_EQ(shownRows(), 4) << "the end of the deferral shows what is left";
}

TEST_F(GridRowDisplayTest, CommandsOnTheRowsSeeEveryStoredRow)
{
    grid.addRow({"z.pdf", "9"});
    const DataGridView::DeferredRowDisplay deferred(grid);
    grid.addRow({"a.pdf", "1"});
    grid.sortByHeaderClick(0);
    EXPECT_EQ(grid.cellValue(0, 0), "a.pdf");
    grid.addRow({"m.pdf", "5"});
    grid.selectAllRows();
    EXPECT_EQ(grid.selectedRows(), QList<int>({2, 0, 1})); // "z.pdf" was selected before and keeps its place
    grid.addRow({"b.pdf", "2"});
    // Removes "b.pdf", the fourth row, which was added and still held, leaving both counts at 3.
    grid.removeRowAt(3);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(shownRows(), 3);
}

TEST_F(GridRowDisplayTest, HeldRowsComeInWithTheWindowsNextRepaint)
{
    grid.addRow({"a.pdf", "1"});
    // The grid must be exposed first, so that repaint() below really paints.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const DataGridView::DeferredRowDisplay deferred(grid);
    grid.addRow({"b.pdf", "2"});
    grid.addRow({"c.pdf", "3"});
    EXPECT_EQ(shownRows(), 1);
    grid.repaint(); // no event is processed: only the repaint itself can show them
    EXPECT_EQ(shownRows(), 3);
}

} // namespace
} // namespace folvane
