#include "Form1Fixture.h"
#include "MenuKeys.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace folvane {
namespace {

using testing::whenModalOpens;
using testing::writePdf;

class MenuKeysTest : public testing::Form1Fixture {
protected:
    QMenu* contextMenu() const { return window->findChild<QMenu*>("contextMenuStrip1"); }
    QMenuBar* menuBar() const { return window->menuBar(); }

    // As the menu key reaches the grid: a context-menu request from the keyboard.
    void pressMenuKey()
    {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), grid()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid(), &request);
    }
};

TEST_F(MenuKeysTest, ShiftF10OpensTheContextMenuAtTheGridsCentreAsTheMenuKeyDoes)
{
    pressMenuKey();
    ASSERT_TRUE(contextMenu()->isVisible());
    const QPoint byMenuKey = contextMenu()->pos();
    QTest::keyClick(contextMenu(), Qt::Key_Escape);
    ASSERT_FALSE(contextMenu()->isVisible());

    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(contextMenu()->isVisible());
    EXPECT_EQ(contextMenu()->pos(), byMenuKey);
    EXPECT_EQ(contextMenu()->pos(), grid()->mapToGlobal(grid()->rect().center()));
    EXPECT_EQ(contextMenu()->activeAction(), nullptr);
    QTest::keyClick(contextMenu(), Qt::Key_Escape);

    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(contextMenu()->isVisible());
}

TEST_F(MenuKeysTest, F10PutsTheMenuBarIntoKeyboardModeAndOutAgain)
{
    QTest::keyClick(grid(), Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), menuBar());
    EXPECT_EQ(menuBar()->activeAction(), item("fileToolStripMenuItem"));
    QTest::keyClick(menuBar(), Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(menuBar()->activeAction(), nullptr);

    // In keyboard mode a menu's access key alone opens it; Escape steps back out.
    QTest::keyClick(grid(), Qt::Key_F10);
    QTest::keyClick(menuBar(), Qt::Key_E);
    auto* edit = window->findChild<QMenu*>("editToolStripMenuItem");
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    QTest::keyClick(menuBar(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), grid());
}

TEST_F(MenuKeysTest, AccessKeyAStepsOnToTheNextAItemAfterTheHighlightWrappingRound)
{
    // The highlight is placed with Down, which skips the separators.
    const struct {
        int downs;
        const char* highlighted;
        const char* next;
    } cases[] = {
        {0, "nothing", "addFilesToolStripMenuItem1"},
        {1, "addFilesToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {2, "removeFilesToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {3, "goToFileLocationToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {5, "clearAllToolStripMenuItem", "selectAllToolStripMenuItem1"},
        {6, "selectAllToolStripMenuItem1", "addFilesToolStripMenuItem1"},
    };
    for (const auto& [downs, highlighted, next] : cases) {
        SCOPED_TRACE(highlighted);
        pressMenuKey();
        ASSERT_TRUE(contextMenu()->isVisible());
        for (int step = 0; step < downs; ++step)
            QTest::keyClick(contextMenu(), Qt::Key_Down);
        ASSERT_EQ(contextMenu()->activeAction(), downs ? item(highlighted) : nullptr);
        QTest::keyClick(contextMenu(), Qt::Key_A);
        EXPECT_EQ(contextMenu()->activeAction(), item(next));
        EXPECT_TRUE(contextMenu()->isVisible()); // chosen only by Enter
        QTest::keyClick(contextMenu(), Qt::Key_Escape);
    }
}

TEST_F(MenuKeysTest, EnterAfterAFromGoToFileLocationRunsSelectAll)
{
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"})
        writePdf(folder, name, 1);
    addThroughDialog({"a.pdf", "b.pdf", "c.pdf"});
    activate();
    ASSERT_EQ(grid()->selectedRows(), QList<int>({0}));

    bool dialogOpened = false;
    whenModalOpens([&](QWidget* modal) {
        dialogOpened = true;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    pressMenuKey();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_A, Qt::Key_Return})
        QTest::keyClick(contextMenu(), key);
    EXPECT_FALSE(contextMenu()->isVisible());
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(grid()->selectedRows(), QList<int>({2, 1, 0}));
    testing::stopPendingModalPolls();
}

// The rule itself, on a menu with a letter shared by three items and one that belongs to one.
TEST(NextItemSharingAccessKey, StepsThroughTheSharersInMenuOrderAndLeavesLoneKeysAlone)
{
    QAction first("&Beta"), lone("&Gamma"), separator, second("a&bc"), hidden("&Bravo"), third("Ro&b"), amp("&&Bee");
    separator.setSeparator(true);
    hidden.setVisible(false);
    const QList<QAction*> items = {&first, &lone, &separator, &second, &hidden, &third, &amp};
    EXPECT_EQ(nextItemSharingAccessKey(items, nullptr, u'b'), &first);
    EXPECT_EQ(nextItemSharingAccessKey(items, &first, u'B'), &second);
    EXPECT_EQ(nextItemSharingAccessKey(items, &lone, u'b'), &second);
    EXPECT_EQ(nextItemSharingAccessKey(items, &second, u'b'), &third); // the hidden one is passed by
    EXPECT_EQ(nextItemSharingAccessKey(items, &third, u'b'), &first);
    EXPECT_EQ(nextItemSharingAccessKey(items, &amp, u'b'), &first);    // "&&" is no access key
    EXPECT_EQ(nextItemSharingAccessKey(items, nullptr, u'g'), nullptr);
    EXPECT_EQ(nextItemSharingAccessKey(items, nullptr, u'z'), nullptr);
}

} // namespace
} // namespace folvane
