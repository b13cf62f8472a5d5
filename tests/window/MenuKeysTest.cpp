/*
 * Checks keyboard access to menus on Form1: the grid's context menu opened by the menu key or
 * Shift+F10, menu-bar keyboard mode entered with F10 or Alt, and access keys shared by several
 * items stepping from one item to the next. nextItemSharingAccessKey is also checked alone on a
 * hand-built action list. MenuBarLookTest compares pixels of the bar's title areas, either freshly
 * grabbed or taken from the window's backing store, before, during and after keyboard mode.
 */
#include "Form1Fixture.h"
#include "MenuKeys.h"

#include <QBackingStore>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <vector>

namespace folvane {
namespace {

using testing::whenModalOpens;
using testing::writePdf;

class MenuKeysTest : public testing::Form1Fixture {
protected:
    // Found by object name, so it is null if no such menu exists.
    QMenu* contextMenu() const { return window->findChild<QMenu*>("contextMenuStrip1"); }
    QMenuBar* menuBar() const { return window->menuBar(); }

    // As the menu key reaches the grid: a context-menu request from the keyboard.
    void pressMenuKey()
    {
        // The request carries point (5, 5), yet the test below expects the menu at the grid's
        // centre, so the menu's placement does not follow this point.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), grid()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid(), &request);
    }
};

TEST_F(MenuKeysTest, ShiftF10OpensTheContextMenuAtTheGridsCentreAsTheMenuKeyDoes)
{
    pressMenuKey();
    ASSERT_TRUE(contextMenu()->isVisible());
    // The menu-key position is kept to compare with the Shift+F10 one.
    const QPoint byMenuKey = contextMenu()->pos();
    QTest::keyClick(contextMenu(), Qt::Key_Escape);
    ASSERT_FALSE(contextMenu()->isVisible());

    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(contextMenu()->isVisible());
    EXPECT_EQ(contextMenu()->pos(), byMenuKey);
    EXPECT_EQ(contextMenu()->pos(), grid()->mapToGlobal(grid()->rect().center()));
    // Opening from the keyboard must leave no item highlighted.
    EXPECT_EQ(contextMenu()->activeAction(), nullptr);
    QTest::keyClick(contextMenu(), Qt::Key_Escape);

    // With Ctrl added, the key must not match, so no menu opens.
    QTest::keyClick(grid(), Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(contextMenu()->isVisible());
}

TEST_F(MenuKeysTest, InKeyboardModeAMenusAccessKeyAloneOpensItAndEscapeStepsBackOut)
{
    // F10 puts the bar in keyboard mode, so the plain E, with no Alt, opens the Edit menu.
    QTest::keyClick(grid(), Qt::Key_F10);
    QTest::keyClick(menuBar(), Qt::Key_E);
    auto* edit = window->findChild<QMenu*>("editToolStripMenuItem");
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());
    // The first Escape only closes the menu; this second one leaves the bar and must give the
    // focus back to the grid.
    QTest::keyClick(menuBar(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), grid());
}

TEST_F(MenuKeysTest, AccessKeyAStepsOnToTheNextAItemAfterTheHighlightWrappingRound)
{
    // The highlight is placed with Down, which skips the separators, or by A itself.
    const struct {
        // Keys pressed after the menu opens, to place the highlight.
        std::vector<Qt::Key> placing;
        // The item expected to be highlighted after those keys, or null for none.
        const char* highlighted;
        // The item A must highlight next.
        const char* next;
    } cases[] = {
        {{}, nullptr, "addFilesToolStripMenuItem1"},
        {{Qt::Key_Down}, "addFilesToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {{Qt::Key_Down, Qt::Key_Down}, "removeFilesToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "goToFileLocationToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {std::vector<Qt::Key>(5, Qt::Key_Down), "clearAllToolStripMenuItem", "selectAllToolStripMenuItem1"},
        {std::vector<Qt::Key>(6, Qt::Key_Down), "selectAllToolStripMenuItem1", "addFilesToolStripMenuItem1"},
        {{Qt::Key_A}, "addFilesToolStripMenuItem1", "selectAllToolStripMenuItem1"},
        {{Qt::Key_A, Qt::Key_A}, "selectAllToolStripMenuItem1", "addFilesToolStripMenuItem1"},
    };
    for (const auto& [placing, highlighted, next] : cases) {
        SCOPED_TRACE(::testing::Message() << placing.size() << " keys to " << (highlighted ? highlighted : "nothing"));
        pressMenuKey();
        ASSERT_TRUE(contextMenu()->isVisible());
        for (const Qt::Key key : placing)
            QTest::keyClick(contextMenu(), key);
        // An ASSERT, so a wrongly placed highlight stops the loop instead of piling up unrelated
        // failures.
        ASSERT_EQ(contextMenu()->activeAction(), highlighted ? item(highlighted) : nullptr);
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
    // Only the first row is selected before the menu runs.
    ASSERT_EQ(grid()->selectedRows(), QList<int>({0}));

    bool dialogOpened = false;
    whenModalOpens([&](QWidget* modal) {
        // Any modal dialog is recorded; the chosen command must open none.
        dialogOpened = true;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    pressMenuKey();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_A, Qt::Key_Return})
        QTest::keyClick(contextMenu(), key);
    EXPECT_FALSE(contextMenu()->isVisible());
    EXPECT_FALSE(dialogOpened);
    // All three rows are selected, in the order selectedRows reports.
    EXPECT_EQ(grid()->selectedRows(), QList<int>({2, 1, 0}));
    // No dialog opened, so the callback never ran; its pending poll is stopped so it ends with
    // this test.
    testing::stopPendingModalPolls();
}

// The rule itself, on a menu with a letter shared by three items and one that belongs to one.
TEST(NextItemSharingAccessKey, StepsThroughTheSharersInMenuOrderAndLeavesLoneKeysAlone)
{
    // 'b' is the access key of four items here, with 'B' and 'b' treated alike, but only three
    // count: "&Bravo" is hidden, and "&&Bee" shows a literal ampersand with no key. "&Gamma" alone
    // has 'g'.
    QAction first("&Beta"), lone("&Gamma"), separator, second("a&bc"), hidden("&Bravo"), third("Ro&b"), amp("&&Bee");
    separator.setSeparator(true);
    hidden.setVisible(false);
    const QList<QAction*> items = {&first, &lone, &separator, &second, &hidden, &third, &amp};
    // With no current item, the first sharer in menu order is returned.
    EXPECT_EQ(nextItemSharingAccessKey(items, nullptr, u'b'), &first);
    EXPECT_EQ(nextItemSharingAccessKey(items, &first, u'B'), &second);
    // From an item that does not share the key, the search goes on to the next sharer after it.
    EXPECT_EQ(nextItemSharingAccessKey(items, &lone, u'b'), &second);
    EXPECT_EQ(nextItemSharingAccessKey(items, &second, u'b'), &third); // the hidden one is passed by
    // From the last sharer, the search wraps round to the first.
    EXPECT_EQ(nextItemSharingAccessKey(items, &third, u'b'), &first);
    EXPECT_EQ(nextItemSharingAccessKey(items, &amp, u'b'), &first);    // "&&" is no access key
    // A letter used by one item only, and a letter used by none, both give null.
    EXPECT_EQ(nextItemSharingAccessKey(items, nullptr, u'g'), nullptr);
    EXPECT_EQ(nextItemSharingAccessKey(items, nullptr, u'z'), nullptr);
}

} // namespace
} // namespace folvane

namespace folvane {
namespace {

// The menu bar's picture, and the parts of it under its titles.
class MenuBarLookTest : public testing::Form1Fixture {
protected:
    QMenuBar* menuBar() const { return window->menuBar(); }
    // A fresh rendering of the bar, which need not match what is on screen.
    QImage look() const { return menuBar()->grab().toImage(); }
    // The bar's part of the window's backing store, which holds what was last painted.
    QImage drawn() const
    {
        // The backing store's paint device may not be a QImage on every platform; then an empty
        // image is returned, and the tests wait until one exists.
        const auto* painted = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        if (!painted)
            return {};
        // The backing store holds device pixels, so the logical rectangle is scaled: at ratio 2,
        // an 800×24 bar at (0, 0) copies 1600×48.
        const qreal ratio = painted->devicePixelRatio();
        const QRect bar(menuBar()->mapTo(window.get(), QPoint(0, 0)), menuBar()->size());
        QImage part = painted->copy(QRect(bar.topLeft() * ratio, bar.size() * ratio));
        part.setDevicePixelRatio(ratio);
        // Converted to look()'s format, so that comparing images checks pixels and not a format
        // difference.
        return part.convertToFormat(look().format());
    }
    QRect title(const char* menu) const { return menuBar()->actionGeometry(item(menu)); }
    // Compares only the given rectangle of two images, such as one menu title.
    static bool same(const QImage& a, const QImage& b, QRect part) { return a.copy(part) == b.copy(part); }
};

// Entering and leaving keyboard mode, each way: the focus, the current title and the look.
TEST_F(MenuBarLookTest, KeyboardModeHighlightsTheCurrentTitleUntilItEnds)
{
    // The baseline picture, with no title highlighted.
    const QImage before = look();
    const QRect file = title("fileToolStripMenuItem");
    const QRect edit = title("editToolStripMenuItem");
    const struct {
        Qt::Key enter;
        Qt::Key leave;
    } cases[] = {{Qt::Key_F10, Qt::Key_F10}, {Qt::Key_F10, Qt::Key_Escape}, {Qt::Key_Alt, Qt::Key_Alt}};
    for (const auto& [enter, leave] : cases) {
        SCOPED_TRACE(QKeySequence(enter).toString().toStdString() + " then " +
                     QKeySequence(leave).toString().toStdString());
        // Each way in must move the focus to the bar and make "File" its current title.
        QTest::keyClick(grid(), enter);
        EXPECT_EQ(QApplication::focusWidget(), menuBar());
        ASSERT_EQ(menuBar()->activeAction(), item("fileToolStripMenuItem"));
        QImage now = look();
        EXPECT_FALSE(same(now, before, file)) << "\"File\" is highlighted";
        EXPECT_TRUE(same(now, before, edit));

        QTest::keyClick(menuBar(), Qt::Key_Right);
        now = look();
        EXPECT_TRUE(same(now, before, file));
        EXPECT_FALSE(same(now, before, edit)) << "the highlight moved on to \"Edit\"";

        QTest::keyClick(menuBar(), leave);
        EXPECT_EQ(QApplication::focusWidget(), grid());
        EXPECT_EQ(menuBar()->activeAction(), nullptr);
        // After leaving, the whole bar must match the baseline, not just the two titles.
        EXPECT_EQ(look(), before) << "the bar looks as before";
    }
}

// What the bar has put on screen, not a fresh rendering: keyboard mode entered while another
// window is active gets the focus only when this one is activated, and must be drawn then.
TEST_F(MenuBarLookTest, TheHighlightIsDrawnWhenTheFocusComesAfterTheTitle)
{
    // Waits until the backing store can be read at all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !drawn().isNull(); }, 5000));
    const QImage before = look();
    const QRect file = title("fileToolStripMenuItem");
    // The baseline must also be what was last painted, before any change is looked for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn() == before; }, 5000)) << "the bar was drawn as it looks";

    QWidget other;
    other.show();
    // Another window becomes active, so the bar enters keyboard mode without having the focus.
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    toggleMenuBarKeyboardMode(menuBar());
    ASSERT_EQ(menuBar()->activeAction(), item("fileToolStripMenuItem"));
    // Paints that follow from the toggle run now, before this window is activated again.
    QApplication::processEvents();

    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(QApplication::focusWidget(), menuBar());
    // The backing store is read instead of grabbing, because a fresh grab would show the highlight
    // even if it had never been painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !same(drawn(), before, file); }, 5000))
        << "\"File\" is drawn highlighted once the bar has the focus";

    QTest::keyClick(menuBar(), Qt::Key_Escape);
    // After Escape, the painted bar must return to the baseline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn() == before; }, 5000)) << "the bar is drawn as before";
}

} // namespace
} // namespace folvane
