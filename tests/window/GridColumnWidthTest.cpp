/*
 * Checks that the Pages column (section 1) widens to fit its widest cell even when that cell lies
 * thousands of rows out of view, keeps its width through a sort, and narrows again once that cell
 * is removed. The fixture adds the file-list columns at the grid font's scale and shows the grid
 * at 600×300 before each test.
 */
#include "DataGridView.h"
#include "DesignScale.h"
#include "ModelContractCheck.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace folvane {
namespace {

class GridColumnWidthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addFileListColumns(grid, DesignScale(grid.font()));
        grid.resize(600, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    int pagesWidth()
    {
        // Pending events are processed first, because the column's width settles only after queued
        // updates.
        QApplication::processEvents();
        return grid.horizontalHeader()->sectionSize(1);
    }

    void addRows(int count, const QString& pages)
    {
        for (int row = 0; row < count; ++row)
            grid.addRow({"f.pdf", pages, "/f.pdf"});
    }

    DataGridView grid;
    testing::ModelContractCheck modelContract{grid.model()};
};

TEST_F(GridColumnWidthTest, PagesFitsItsWidestCellHoweverFarFromView)
{
    addRows(3, "7");
    const int narrow = pagesWidth();
    // 3000 rows put the wide cell far below the visible part of the grid.
    addRows(3000, "7");
    grid.addRow({"big.pdf", "123456789012", "/big.pdf"});
    const int wide = pagesWidth();
    EXPECT_GE(wide, grid.fontMetrics().horizontalAdvance("123456789012"));
    EXPECT_GT(wide, narrow);

    grid.sortByHeaderClick(1); // the widest cell moves; the width stays
    EXPECT_EQ(pagesWidth(), wide);

    for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.cellValue(row, 1) == "123456789012")
            grid.removeRowAt(row);
    EXPECT_EQ(pagesWidth(), narrow);
    grid.clearRows();
    // Only an upper bound is checked, since an empty grid may narrow the column below the width
    // that "7" needed.
    EXPECT_LE(pagesWidth(), narrow);
}

} // namespace
} // namespace folvane
