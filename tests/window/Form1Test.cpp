/*
 * Checks the main window's frame, layout, menus, toolbar and status strip, and the Add files run
 * driven through the real open dialog. Further tests cover what the dialog remembers between
 * openings, its file-type filters, the progress text formula, and how a run behaves when a file
 * disappears, when other commands run between files, or when the window closes mid-run; these
 * reach into a running add by polling the status text with the fixture's whenStatusReads.
 * Form1RowsTest starts each test with eight files, f0.pdf to f7.pdf holding 1 to 8 pages, and the
 * grid focused, for selection, removal and sorting tests. The file-scope helpers wait on the
 * dialog's background listing of a folder.
 */
#include "DesignScale.h"
#include "Form1Fixture.h"
#include "StatusStrip.h"

#include <QComboBox>
#include <QListView>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace folvane {
namespace {

using testing::ReportRecorder;
using testing::whenModalOpens;
using testing::writePdf;
using Form1Test = testing::Form1Fixture;

TEST_F(Form1Test, FrameHasItsPartsNamesAndSize)
{
    EXPECT_EQ(window->windowTitle(), "Folvane");
    EXPECT_EQ(window->objectName(), "Form1");
    for (const char* name : {"menuStrip1", "toolStrip1", "statusStrip1", "groupBox1", "dataGridView1",
                             "contextMenuStrip1", "openFileDialog1"})
        EXPECT_NE(window->findChild<QObject*>(name), nullptr) << name;
    EXPECT_EQ(window->findChild<QGroupBox*>("groupBox1")->title(), "File list");
    // The expected size is 1050 by 447 design units scaled by DesignScale for the window's font.
    EXPECT_EQ(window->size(), DesignScale(window->font()).size(1050, 447));
    // The grid holds focus from the start.
    EXPECT_EQ(QApplication::focusWidget(), grid());
}

TEST_F(Form1Test, ArrangementHoldsWhenResized)
{
    // A smaller size checks that menu, toolbar, file list and status strip keep their
    // top-to-bottom order without overlap, the status strip at the window's bottom edge.
    window->resize(700, 300);
    QApplication::processEvents();
    const QWidget* menu = window->menuBar();
    const QWidget* tools = window->findChild<QToolBar*>("toolStrip1");
    const QWidget* status = window->statusBar();
    const QWidget* list = window->findChild<QGroupBox*>("groupBox1");
    // The group box's rectangle is mapped into window coordinates so it can be compared with the
    // bars' geometry.
    const QRect listArea(list->mapTo(window.get(), QPoint(0, 0)), list->size());
    EXPECT_EQ(menu->geometry().top(), 0);
    EXPECT_LE(menu->geometry().bottom(), tools->geometry().top());
    EXPECT_LE(tools->geometry().bottom(), listArea.top());
    EXPECT_LE(listArea.bottom(), status->geometry().top());
    // For a widget reaching the window's bottom edge, bottom() is the height minus one.
    EXPECT_EQ(status->geometry().bottom(), window->height() - 1);
}

TEST_F(Form1Test, MenusToolbarAndContextMenuHoldEveryItemInOrder)
{
    // Each action becomes name|text|shortcut, separators having empty text, so a single list
    // comparison checks order, labels, mnemonics and shortcuts together.
    auto names = [](const QList<QAction*>& actions) {
        QStringList list;
        for (const QAction* action : actions)
            list << action->objectName() + "|" + action->text() + "|" + action->shortcut().toString();
        return list;
    };
    QStringList menus;
    for (const QAction* menu : window->menuBar()->actions())
        menus << menu->objectName() + "|" + menu->text();
    EXPECT_EQ(menus, QStringList({"fileToolStripMenuItem|&File", "editToolStripMenuItem|&Edit",
                                  "toolsToolStripMenuItem|&Tools", "helpToolStripMenuItem|&Help"}));
    EXPECT_EQ(names(window->findChild<QMenu*>("fileToolStripMenuItem")->actions()),
              QStringList({"addFilesToolStripMenuItem|&Add files|", "removeFilesToolStripMenuItem|&Remove files|",
                           "toolStripMenuItem1||", "exitToolStripMenuItem|&Exit|"}));
    EXPECT_EQ(names(window->findChild<QMenu*>("editToolStripMenuItem")->actions()),
              QStringList({"clearToolStripMenuItem|&Clear All|", "toolStripMenuItem3||",
                           "selectAllToolStripMenuItem|Select &All|"}));
    EXPECT_EQ(names(window->findChild<QMenu*>("toolsToolStripMenuItem")->actions()),
              QStringList({"goToFileLocationToolStripMenuItem|&Go to File Location|",
                           "openSelectedPDFToolStripMenuItem|&Open Selected PDF|", "toolStripMenuItem5||",
                           "exportToolStripMenuItem|&Export|"}));
    EXPECT_EQ(names(window->findChild<QMenu*>("helpToolStripMenuItem")->actions()),
              QStringList({"aboutToolStripMenuItem|&About|"}));
    EXPECT_EQ(names(window->findChild<QToolBar*>("toolStrip1")->actions()),
              QStringList({"toolStripButton1|Add Files|", "toolStripButton2|Remove Files|", "toolStripSeparator2||",
                           "toolStripButton4|Clear All|", "toolStripButton8|Select All|", "toolStripSeparator1||",
                           "toolStripButton5|Go to File Location|", "toolStripButton6|Open Selected PDF|",
                           "toolStripSeparator3||", "toolStripButton3|Export|"}));
    // Of all these lists only the context menu's entries carry shortcuts: Ctrl+X, Ctrl+G and
    // Ctrl+A.
    EXPECT_EQ(names(window->findChild<QMenu*>("contextMenuStrip1")->actions()),
              QStringList({"addFilesToolStripMenuItem1|&Add files|", "removeFilesToolStripMenuItem1|&Remove files|Ctrl+X",
                           "toolStripMenuItem2||", "goToFileLocationToolStripMenuItem1|&Go to File Location|Ctrl+G",
                           "openSelectedPDFToolStripMenuItem1|&Open Selected PDF|", "toolStripMenuItem6||",
                           "clearAllToolStripMenuItem|&Clear All|", "selectAllToolStripMenuItem1|Select &All|Ctrl+A"}));

    // The Go to File Location button shows only its icon, with the text as tooltip.
    auto* button = qobject_cast<QToolButton*>(
        window->findChild<QToolBar*>("toolStrip1")->widgetForAction(item("toolStripButton5")));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(button->toolTip(), "Go to File Location");
    // Every action the window owns directly starts enabled and visible, even with an empty list.
    for (QAction* action : window->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(action->isEnabled() && action->isVisible()) << action->objectName().toStdString();
}

TEST_F(Form1Test, StatusStripHoldsItsLabelsInOrder)
{
    QStringList texts;
    // Only labels named as status labels are collected, in the order findChildren returns them.
    for (const QLabel* item : window->statusBar()->findChildren<QLabel*>())
        if (item->objectName().startsWith("toolStripStatusLabel"))
            texts << item->objectName() + "=" + item->text();
    const QStringList expectedStart = {
        "toolStripStatusLabel6= ", "toolStripStatusLabel7=Status:", "toolStripStatusLabel9=Ready",
        "toolStripStatusLabel18= ", "toolStripStatusLabel19=", "toolStripStatusLabel20= ",
        "toolStripStatusLabel10=Number of Files:", "toolStripStatusLabel11=0", "toolStripStatusLabel12= ",
        "toolStripStatusLabel5=", "toolStripStatusLabel14= ", "toolStripStatusLabel1=Total Pages:",
        "toolStripStatusLabel2=0", "toolStripStatusLabel8= ", "toolStripStatusLabel15=",
        "toolStripStatusLabel17= ", "toolStripStatusLabel22=Min Pages:", "toolStripStatusLabel25=0",
        "toolStripStatusLabel23= ", "toolStripStatusLabel24=", "toolStripStatusLabel29= ",
        "toolStripStatusLabel21=Max Pages:", "toolStripStatusLabel26=0", "toolStripStatusLabel28= ",
        "toolStripStatusLabel27=", "toolStripStatusLabel30= ", "toolStripStatusLabel3=Average Pages:",
        "toolStripStatusLabel4=0", "toolStripStatusLabel13= ", "toolStripStatusLabel16=",
        "toolStripStatusLabel33="};
    // Of the 33 labels the first 31 have fixed texts; the last two are checked by name only.
    ASSERT_EQ(texts.size(), 33);
    EXPECT_EQ(texts.mid(0, 31), expectedStart);
    EXPECT_EQ(texts[31].section('=', 0, 0), "toolStripStatusLabel32");
    EXPECT_EQ(texts[32].section('=', 0, 0), "toolStripStatusLabel31");
    // The two notices sit at the right end, past the spring.
    EXPECT_GT(label("toolStripStatusLabel31")->x(), window->width() / 2);
}

TEST_F(Form1Test, AddingFilesFillsRowsAndFigures)
{
    writePdf(folder, "twelve.pdf", 12);
    writePdf(folder, "three.pdf", 3);
    writePdf(folder, "forty.pdf", 40);
    addThroughDialog({"twelve.pdf", "three.pdf", "forty.pdf"});
    EXPECT_EQ(column(1), QStringList({"12", "3", "40"}));
    EXPECT_EQ(column(0).size(), 3);
    // For 12, 3 and 40 pages: 3 files, 55 in total, minimum 3, maximum 40, and an average of 18.33
    // shown as 18.
    EXPECT_EQ(figures(), QStringList({"3", "55", "3", "40", "18"}));
    EXPECT_EQ(status(), "Ready");
    // The Path column holds absolute paths inside the temporary folder.
    for (const QString& path : column(2))
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // The first row became current and selected when rows arrived in the empty grid.
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(grid()->selectedRows(), QList<int>({0}));
}

TEST_F(Form1Test, TheDialogRemembersTheFirstChosenFileAndCancelAddsNothing)
{
    writePdf(folder, "a.pdf", 1);
    writePdf(folder, "b.pdf", 2);
    QString shownFirst;
    whenModalOpens([&](QWidget* modal) {
        shownFirst = modal->findChild<QLineEdit*>("fileNameEdit")->text();
        EXPECT_EQ(modal->windowTitle(), "Add Files");
        EXPECT_EQ(qobject_cast<QFileDialog*>(modal)->nameFilters(),
                  QStringList({"PDF Files (*.PDF)", "All files (*.*)"}));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // A stale status text shows, after the cancel, that the figures were recomputed anyway.
    label("toolStripStatusLabel9")->setText("stale");
    item("addFilesToolStripMenuItem")->trigger();
    // On first opening the name box shows the dialog component's object name.
    EXPECT_EQ(shownFirst, "openFileDialog1");
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(status(), "Ready"); // a cancelled dialog still recomputes the figures

    // After choosing a.pdf and b.pdf, reopening through the context menu starts on a.pdf, the
    // first one chosen.
    addThroughDialog({"a.pdf", "b.pdf"});
    QString shownAfter;
    whenModalOpens([&](QWidget* modal) {
        shownAfter = qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    item("addFilesToolStripMenuItem1")->trigger();
    EXPECT_EQ(QFileInfo(shownAfter).fileName(), "a.pdf");
}

// The names the dialog lists, sorted: the listing's own order follows the locale's collation.
QStringList listedNames(const QFileDialog* dialog)
{
    // Reads the entries under the view's root index, which is the folder shown.
    const auto* view = dialog->findChild<QListView*>("listView");
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

// The dialog lists a folder in the background, and lists it again after a change of file type:
// waits until it lists just the expected names.
::testing::AssertionResult listsExactly(const QFileDialog* dialog, const QStringList& expected)
{
    QStringList names;
    // qWaitFor re-reads the listing until it matches or 5000 ms pass; names keeps the last listing
    // for the failure message.
    if (QTest::qWaitFor([&] { return (names = listedNames(dialog)) == expected; }, 5000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the dialog lists " << ::testing::PrintToString(names) << ", not "
                                         << ::testing::PrintToString(expected);
}

// Opens `folder` in the dialog and waits until every file in it has been read in, so that a name
// left out of the listing is one the file type keeps out, not one still to come.
bool showWholeFolder(QFileDialog* dialog, const QString& folder)
{
    // Returns false when the view's model is not a QFileSystemModel, since its directoryLoaded
    // signal could not be watched.
    auto* files = qobject_cast<QFileSystemModel*>(dialog->findChild<QListView*>("listView")->model());
    if (files == nullptr)
        return false;
    bool loaded = false;
    // Context object of the connection: it is destroyed on return, which ends the connection, so
    // the lambda holding references to these locals is not called afterwards.
    const QObject watch;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &watch,
                     [&](const QString& path) { loaded = loaded || QFileInfo(path) == QFileInfo(folder); });
    // Connected before the directory is set, so a load that finishes at once is not missed.
    dialog->setDirectory(folder);
    return QTest::qWaitFor([&] { return loaded; }, 5000);
}

TEST_F(Form1Test, AllFilesListsFilesWithoutExtensionAndIsRememberedOnceConfirmed)
{
    writePdf(folder, "a.pdf", 1);
    // README holds a PDF without an extension: kept out under "*.PDF", listed under "*.*".
    writePdf(folder, "README", 2);
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        EXPECT_TRUE(showWholeFolder(dialog, folder.path())) << "the folder was never read in";
        EXPECT_TRUE(listsExactly(dialog, {"a.pdf"})) << "under PDF Files";
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        types->setFocus();
        // One Down step moves from PDF Files to All files, the second filter.
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_TRUE(listsExactly(dialog, {"README", "a.pdf"})) << "under All files";
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        edit->setText("README");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    item("toolStripButton1")->trigger();
    // README, with 2 pages, was added despite lacking the extension.
    EXPECT_EQ(column(1), QStringList({"2"}));

    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Reopening keeps the filter that was confirmed with the chosen file.
        EXPECT_EQ(dialog->selectedNameFilter(), "All files (*.*)");
        EXPECT_TRUE(listsExactly(dialog, {"README", "a.pdf"})) << "when the dialog opens again";
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    item("toolStripButton1")->trigger();
}

TEST_F(Form1Test, ProgressIsRoundedUpAfterDividingFirst)
{
    struct Case {
        double done, total;
        const char* text;
    };
    // Dividing before scaling by 100 keeps the double's error, which rounding up then shows: 7/25
    // lies just above 0.28, so the percentage is a little over 28 and becomes 29; likewise 7/100
    // gives 8 and 11/20 gives 56, while 1/3 and 2/3 round up to 34 and 67.
    for (const Case& c : {Case{7, 25, "Analysing files...29%"}, Case{7, 100, "Analysing files...8%"},
                          Case{11, 20, "Analysing files...56%"}, Case{1, 3, "Analysing files...34%"},
                          Case{2, 3, "Analysing files...67%"}, Case{25, 25, "Analysing files...100%"}})
        EXPECT_EQ(StatusStrip::progressText(c.done, c.total), c.text);
}

TEST_F(Form1Test, ShowsUpdatingAndProgressBetweenFiles)
{
    writePdf(folder, "a.pdf", 1);
    writePdf(folder, "b.pdf", 2);
    QStringList seenFigures;
    // 50% is shown after the first of two files; at that moment all five figures read
    // "Updating...".
    whenStatusReads("Analysing files...50%", [&] { seenFigures = figures(); });
    addThroughDialog({"a.pdf", "b.pdf"});
    EXPECT_EQ(seenFigures, QStringList(5, "Updating..."));
    EXPECT_EQ(status(), "Ready");
}

TEST_F(Form1Test, AFileThatFailsEndsTheRunWithTheReport)
{
    ReportRecorder recorder;
    for (const char* name : {"1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf"})
        writePdf(folder, name, 2);
    const QString third = folder.filePath("3.pdf");
    // With five files 20% shows after the first; deleting the third then lets the second be added,
    // makes the third fail and leaves the fourth and fifth unread.
    whenStatusReads("Analysing files...20%", [&] { QFile::remove(third); });
    addThroughDialog({"1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf"});

    EXPECT_EQ(column(0), QStringList({"1.pdf", "2.pdf"}));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].text.endsWith("Could not find file '" + third + "'."))
        << recorder.reports[0].text.toStdString();
    // The report leaves current figures behind, not "Updating..." and a stale progress.
    EXPECT_EQ(figures(), QStringList({"2", "4", "2", "2", "2"}));
    EXPECT_EQ(status(), "Ready");
}

TEST_F(Form1Test, CommandsRunNestedBetweenTwoFiles)
{
    writePdf(folder, "five.pdf", 5);
    writePdf(folder, "one.pdf", 1);
    writePdf(folder, "three.pdf", 3);
    writePdf(folder, "nested.pdf", 7);
    // After the second file: sort by pages, then a second Add files that runs to its end first.
    whenStatusReads("Analysing files...67%", [&] {
        QHeaderView* header = grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        addThroughDialog({"nested.pdf"}, "addFilesToolStripMenuItem");
        EXPECT_EQ(status(), "Ready");
    });
    addThroughDialog({"five.pdf", "one.pdf", "three.pdf"});
    // Sorted by pages, then three.pdf is appended at the end rather than placed by its count;
    // figures: 4 files, 16 pages, minimum 1, maximum 7, average 4.
    EXPECT_EQ(column(0), QStringList({"one.pdf", "five.pdf", "nested.pdf", "three.pdf"}));
    EXPECT_EQ(figures(), QStringList({"4", "16", "1", "7", "4"}));
}

TEST_F(Form1Test, RemoveDuringARunIsFollowedByTheRemainingFiles)
{
    writePdf(folder, "a.pdf", 1);
    writePdf(folder, "b.pdf", 2);
    writePdf(folder, "c.pdf", 3);
    // 34% follows a.pdf, the only row, which is current and selected, so Ctrl+X removes it and the
    // figures show 0 files at once; b.pdf and c.pdf still follow.
    whenStatusReads("Analysing files...34%", [&] {
        activate();
        QTest::keyClick(grid(), Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(status(), "Ready");
        EXPECT_EQ(figures()[0], "0");
    });
    addThroughDialog({"a.pdf", "b.pdf", "c.pdf"});
    EXPECT_EQ(column(0), QStringList({"b.pdf", "c.pdf"}));
    // Two files of 2 and 3 pages: total 5, and an average of 2.5 shown as 2.
    EXPECT_EQ(figures(), QStringList({"2", "5", "2", "3", "2"}));
}

TEST_F(Form1Test, ClosingTheWindowEndsTheRunAfterTheCurrentFile)
{
    writePdf(folder, "a.pdf", 1);
    writePdf(folder, "b.pdf", 2);
    whenStatusReads("Analysing files...50%", [&] { item("exitToolStripMenuItem")->trigger(); });
    // From the application's own loop, as in the program: the exit ends that loop and no other.
    QTimer::singleShot(0, window.get(), [&] { addThroughDialog({"a.pdf", "b.pdf"}); });
    // A fallback exit with code 1 after 20 seconds makes a run that never ends fail the
    // expectation instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
    // Only a.pdf was added; b.pdf was not read after the close.
    EXPECT_EQ(grid()->rowCount(), 1);
}

class Form1RowsTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        QStringList names;
        for (int row = 0; row < 8; ++row) {
            const QString name = QString("f%1.pdf").arg(row);
            writePdf(folder, name, row + 1);
            names << name;
        }
        addThroughDialog(names);
        ASSERT_EQ(grid()->rowCount(), 8);
        // Gives the grid focus so the key shortcuts in these tests reach it.
        activate();
    }
};

TEST_F(Form1RowsTest, RemoveTakesExactlyTheSelectedRows)
{
    // Row 5, then rows 2 and 7 by Ctrl-click: three rows selected.
    clickRow(5);
    clickRow(2, Qt::ControlModifier);
    clickRow(7, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(column(0), QStringList({"f0.pdf", "f1.pdf", "f3.pdf", "f4.pdf", "f6.pdf"}));
    // Remaining pages 1, 2, 4, 5 and 7: total 19, minimum 1, maximum 7, average 3.8 shown as 3.
    EXPECT_EQ(figures(), QStringList({"5", "19", "1", "7", "3"}));
    EXPECT_EQ(status(), "Ready");
}

TEST_F(Form1RowsTest, RemovingTheCurrentRowSelectsTheNextSoRemoveRepeats)
{
    clickRow(3);
    item("toolStripButton2")->trigger();
    // After f3.pdf goes, the row that moved into position 3 is current and selected, so the second
    // Remove takes f4.pdf.
    EXPECT_EQ(grid()->currentRow(), 3);
    EXPECT_EQ(grid()->selectedRows(), QList<int>({3}));
    item("removeFilesToolStripMenuItem")->trigger();
    EXPECT_EQ(column(0), QStringList({"f0.pdf", "f1.pdf", "f2.pdf", "f5.pdf", "f6.pdf", "f7.pdf"}));
}

TEST_F(Form1RowsTest, SelectAllThenRemoveEmptiesTheList)
{
    QTest::keyClick(grid(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid()->selectedRows().size(), 8);
    // Select All lists row 7 first, and Delete removes the selection like Ctrl+X.
    EXPECT_EQ(grid()->selectedRows().first(), 7);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(grid()->rowCount(), 0);
    // An empty grid has no current row, reported as -1.
    EXPECT_EQ(grid()->currentRow(), -1);
    EXPECT_EQ(figures(), QStringList(5, "0"));
    EXPECT_EQ(status(), "Ready");
}

TEST_F(Form1RowsTest, ClearAllEmptiesTheListAndTheFigures)
{
    item("clearAllToolStripMenuItem")->trigger();
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_TRUE(grid()->selectedRows().isEmpty());
    EXPECT_EQ(figures(), QStringList(5, "0"));
    // Clear All on an empty list still leaves the status at Ready.
    item("toolStripButton4")->trigger(); // on an empty list too
    EXPECT_EQ(status(), "Ready");
}

TEST_F(Form1RowsTest, RightClickOpensTheContextMenuWithoutChangingTheSelection)
{
    clickRow(1);
    const QRect cell = grid()->visualRect(grid()->model()->index(3, 0));
    // The menu request is placed on row 3, but the right click leaves row 1 selected, so Remove
    // takes f1.pdf and f3.pdf stays; R picks the item by its mnemonic.
    QContextMenuEvent request(QContextMenuEvent::Mouse, cell.center(), grid()->viewport()->mapToGlobal(cell.center()));
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell.center());
    QApplication::sendEvent(grid()->viewport(), &request);
    auto* menu = window->findChild<QMenu*>("contextMenuStrip1");
    EXPECT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_R); // "&Remove files"
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(column(0).size(), 7);
    EXPECT_FALSE(column(0).contains("f1.pdf"));
    EXPECT_TRUE(column(0).contains("f3.pdf"));
}

TEST_F(Form1RowsTest, SortingByPagesIsNumericAndFiguresIgnoreOrder)
{
    QHeaderView* header = grid()->horizontalHeader();
    // Moving the section changes only where it is shown; logical section 1 is still Pages, so its
    // position is looked up after the move.
    header->moveSection(1, 0); // the user dragged "Pages" to the front
    const QPoint pagesHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pagesHeader);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, pagesHeader);
    EXPECT_EQ(column(1), QStringList({"8", "7", "6", "5", "4", "3", "2", "1"}));
    const QStringList before = figures();
    // After the descending sort f0.pdf, with 1 page, is at the bottom yet still the selected row,
    // so Remove takes it and the figures change.
    item("toolStripButton2")->trigger(); // Remove with row 0 ("f0.pdf", now at the bottom) selected
    EXPECT_EQ(column(1), QStringList({"8", "7", "6", "5", "4", "3", "2"}));
    EXPECT_NE(figures(), before);
}

} // namespace
} // namespace folvane
