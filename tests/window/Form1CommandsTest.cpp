/*
 * Drives the main window's commands end to end through real dialogs and input events: CSV export,
 * opening the selected PDF or its folder, double-clicks, the author credit and the About box, plus
 * loading the window icon and toolbar pictures from a data folder. Form1CommandsTest builds on the
 * fixture's shown window and temporary folder, adding helpers that write PDFs and add them through
 * the open dialog, or save through the export dialog. Its StubOpener member records what the
 * window asks to launch instead of starting programs. Form1LoadTest creates its own window against
 * a copied data folder, redirecting the application directory and undoing that in TearDown.
 * Dialogs are answered by callbacks registered with whenModalOpens before the action that opens
 * them.
 */
#include "DesktopLaunch.h"
#include "Form1Fixture.h"
#include "Pictures.h"
#include "StubOpener.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QToolBar>

#include <sys/resource.h>

#include <csignal>

namespace folvane {
namespace {

using testing::ReportRecorder;
using testing::whenModalOpens;
using testing::writePdf;

// Reads a whole file for comparison; a file that cannot be opened yields a marker text, so its
// absence shows up plainly in a failed expectation instead of looking like empty content.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class Form1CommandsTest : public testing::Form1Fixture {
protected:
    // Writes each named PDF with its page count into the temporary folder, then adds them all in a
    // single pass of the open dialog.
    void addFiles(const QList<std::pair<QString, int>>& files)
    {
        QStringList names;
        for (const auto& [name, pages] : files) {
            writePdf(folder, name, pages);
            names << name;
        }
        addThroughDialog(names);
    }

    // Saves through the real export dialog under the given name, in the temporary folder.
    bool exportAs(const QString& name, const char* filter = nullptr)
    {
        // Set only inside the modal callback, so it tells whether the export command showed its
        // dialog at all; the empty-list test relies on it staying false.
        bool dialogShown = false;
        // The name and filter are copied into the callback because it runs later, while the export
        // command waits on the dialog; the flag and fixture are reached by reference.
        whenModalOpens([&, name, filter](QWidget* modal) {
            dialogShown = true;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            EXPECT_EQ(dialog->windowTitle(), "Export CSV");
            dialog->setDirectory(folder.path());
            if (filter) { // chosen in the file-type box with the keyboard, as a user would
                auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
                types->setFocus();
                while (types->currentText() != filter)
                    QTest::keyClick(types, Qt::Key_Down);
            }
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            edit->setText(name);
            // The question before replacing a file, if it comes, is answered yes.
            whenModalOpens([](QWidget* question) {
                if (auto* box = qobject_cast<QMessageBox*>(question))
                    box->button(QMessageBox::Yes)->click();
            });
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // toolStripButton3 is the toolbar's Export button; the trigger runs the dialog handled
        // above and the export before returning.
        item("toolStripButton3")->trigger();
        // Drops any callback that never fired, such as the unused replace answer, so it cannot
        // answer a dialog opened later in the test.
        testing::stopPendingModalPolls();
        return dialogShown;
    }

    // Records launch targets instead of starting programs; forget() clears the record between
    // cases.
    testing::StubOpener launches;
};

TEST_F(Form1CommandsTest, ExportWritesEveryRowInGridOrderAndDefinedColumnOrder)
{
    // The names test a comma, which must stay inside one quoted field, and non-ASCII letters,
    // which must be written as UTF-8.
    addFiles({{"b, c.pdf", 2}, {"\u00e9t\u00e9.pdf", 10}, {"a.pdf", 9}});
    QHeaderView* header = grid()->horizontalHeader();
    // Moving Path to the front on screen checks that the export keeps the grid's defined column
    // order, not the shown one.
    header->moveSection(2, 0); // shown as Path, FileName, Pages
    // Two clicks on the Pages header sort ascending then descending, so the rows come out as 10, 9
    // and 2 pages.
    grid()->sortByHeaderClick(1);
    grid()->sortByHeaderClick(1); // pages descending
    clickRow(1);                  // the selection plays no part

    ASSERT_TRUE(exportAs("list"));
    // Expected paths use the folder's absolute form, as the Path column holds it.
    const QString dir = QFileInfo(folder.path()).absoluteFilePath();
    // Every field is quoted, page counts included, each line ends in CR LF, and the accented name
    // appears as its UTF-8 bytes.
    const QByteArray expected = QByteArray("\"FileName\",\"Pages\",\"Path\"\r\n")
                                + "\"\xC3\xA9t\xC3\xA9.pdf\",\"10\",\"" + dir.toUtf8() + "/\xC3\xA9t\xC3\xA9.pdf\"\r\n"
                                + "\"a.pdf\",\"9\",\"" + dir.toUtf8() + "/a.pdf\"\r\n"
                                + "\"b, c.pdf\",\"2\",\"" + dir.toUtf8() + "/b, c.pdf\"\r\n";
    EXPECT_EQ(contentOf(folder.filePath("list.csv")), expected); // ".csv" added, no byte-order mark
}

TEST_F(Form1CommandsTest, ExportDoesNothingForAnEmptyListOrACancelledDialog)
{
    EXPECT_FALSE(exportAs("never"));
    EXPECT_FALSE(QFile::exists(folder.filePath("never.csv")));

    addFiles({{"a.pdf", 1}});
    // Now a row exists, so the dialog shows; a typed name dismissed with Escape must leave no file
    // starting with that name, with or without an extension.
    whenModalOpens([](QWidget* modal) {
        modal->findChild<QLineEdit*>("fileNameEdit")->setText("typed");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    item("exportToolStripMenuItem")->trigger();
    EXPECT_TRUE(QDir(folder.path()).entryList({"typed*"}).isEmpty());
}

TEST_F(Form1CommandsTest, ExportUnderAnyFileAddsNoExtensionAndReplacesAnOldFileWhole)
{
    addFiles({{"a.pdf", 1}});
    // An old file of 4096 bytes is far longer than a one-row export, so a smaller result proves it
    // was replaced whole rather than overwritten at its start.
    QFile old(folder.filePath("plain"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
    old.close();
    // With the "*.*" file type the name is kept exactly as typed, with no ".csv" appended.
    ASSERT_TRUE(exportAs("plain", "*.*"));
    EXPECT_TRUE(contentOf(folder.filePath("plain")).startsWith("\"FileName\""));
    EXPECT_LT(contentOf(folder.filePath("plain")).size(), 4096);
}

TEST_F(Form1CommandsTest, AFailedExportKeepsTheOldFileAndReportsThePath)
{
    ReportRecorder recorder;
    addFiles({{"a.pdf", 1}, {"b.pdf", 2}});
    const QString target = folder.filePath("kept.csv");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    // A file-size limit makes every write past 16 bytes fail, for root as for anybody.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    // The previous limits are kept so they can be restored straight after the export and no later
    // step is limited.
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    // Only the soft limit is lowered; 16 bytes is shorter than the header line alone, so the
    // export fails partway through.
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    exportAs("kept.csv");
    setrlimit(RLIMIT_FSIZE, &saved);

    // After the failed write the target must still hold its old content, one report must name the
    // path, and the grid and status stay as they were.
    EXPECT_EQ(contentOf(target), "old content");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].text.contains(target)) << recorder.reports[0].text.toStdString();
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(status(), "Ready");
}

TEST_F(Form1CommandsTest, OpenSelectedFileUsesTheMostRecentlySelectedRow)
{
    addFiles({{"0.pdf", 1}, {"1.pdf", 1}, {"2.pdf", 1}, {"3.pdf", 1}, {"4.pdf", 1}});
    // Clears earlier launch records, applies a selection, presses Open Selected PDF and returns
    // the last target's file name; launched is the number of launches the case expects, 0 when
    // nothing should open.
    const auto opened = [this](std::function<void()> select, qsizetype launched = 1) {
        launches.forget();
        select();
        item("toolStripButton6")->trigger();
        const QStringList targets = launches.targets(launched);
        return targets.isEmpty() ? QString() : QFileInfo(targets.last()).fileName();
    };
    // Ctrl-clicks select rows 1, 4 and 3, and the last one clicked, 3.pdf, is what opens.
    EXPECT_EQ(opened([&] { clickRow(1); clickRow(4, Qt::ControlModifier); clickRow(3, Qt::ControlModifier); }), "3.pdf");
    // A Shift range between rows 1 and 3 opens 3.pdf whichever end was clicked first.
    EXPECT_EQ(opened([&] { clickRow(1); clickRow(3, Qt::ShiftModifier); }), "3.pdf");
    EXPECT_EQ(opened([&] { clickRow(3); clickRow(1, Qt::ShiftModifier); }), "3.pdf");
    // Select All after a click on row 0 opens the last row, 4.pdf.
    EXPECT_EQ(opened([&] { clickRow(0); item("selectAllToolStripMenuItem")->trigger(); }), "4.pdf");
    // Reordering columns must not change which file opens.
    EXPECT_EQ(opened([&] {
                  clickRow(2);
                  grid()->horizontalHeader()->moveSection(2, 0);
              }),
              "2.pdf");
    // Ctrl-clicking the only selected row deselects it; no launch follows and the helper returns
    // an empty string.
    EXPECT_EQ(opened([&] { clickRow(2, Qt::ControlModifier); }, 0), QString()); // nothing selected
}

TEST_F(Form1CommandsTest, CtrlGShowsTheFileInItsFolderOnlyWhileItExists)
{
    // No file manager is on the tests' session bus, so the folder itself is opened.
    QDir(folder.path()).mkdir("inner");
    // The file sits in a subfolder, so the folder launched for it differs from that of the other
    // row.
    writePdf(folder, "inner/deep.pdf", 1);
    addFiles({{"top.pdf", 1}});
    addThroughDialog({"inner/deep.pdf"});
    // Focus returns to the grid, which receives the Ctrl+G shortcut.
    activate();
    clickRow(1);
    QTest::keyClick(grid(), Qt::Key_G, Qt::ControlModifier);
    const QStringList shown = launches.targets(1);
    ASSERT_EQ(shown.size(), 1);
    // Compared as QDir so different spellings of the same folder are equal.
    EXPECT_EQ(QDir(shown[0]), QDir(folder.filePath("inner")));

    // Once the file is gone, Ctrl+G launches nothing and the count stays at one.
    QFile::remove(folder.filePath("inner/deep.pdf"));
    QTest::keyClick(grid(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(launches.targets().size(), 1);
}

TEST_F(Form1CommandsTest, DoubleClickOpensOnCellsAndHeadersOnly)
{
    addFiles({{"a.pdf", 1}, {"b.pdf", 2}});
    // Through the window, as the platform delivers a double-click: press, release, press, release.
    const auto doubleClick = [this](QWidget* part, QPoint at) {
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, part->mapTo(window.get(), at));
    };
    const QRect cell = grid()->visualRect(grid()->model()->index(1, 0));
    // A single click first selects row 1, b.pdf, which the double-click then opens.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    doubleClick(grid()->viewport(), cell.center());
    EXPECT_EQ(launches.targets(1), QStringList{folder.filePath("b.pdf")});

    // Three pixels above the viewport's bottom lies empty grid area below both rows; a
    // double-click there opens nothing.
    doubleClick(grid()->viewport(), QPoint(cell.center().x(), grid()->viewport()->height() - 3));
    EXPECT_EQ(launches.targets().size(), 1);

    QHeaderView* header = grid()->horizontalHeader();
    // A point 5 pixels into the Pages section, halfway down the header.
    const QPoint pagesHeader(header->sectionViewportPosition(1) + 5, header->height() / 2);
    doubleClick(header->viewport(), pagesHeader);
    // The header double-click both sorts, through its first click, and opens the selected b.pdf
    // again, making a second target.
    EXPECT_EQ(grid()->sortedColumn(), 1); // the first click sorted
    EXPECT_EQ(launches.targets(2), QStringList({folder.filePath("b.pdf"), folder.filePath("b.pdf")}));
}

TEST_F(Form1CommandsTest, OpeningADeletedFileReportsTheStartError)
{
    ReportRecorder recorder;
    addFiles({{"gone.pdf", 1}});
    QFile::remove(folder.filePath("gone.pdf"));
    // Opening a file that no longer exists must give one report quoting its path and record no
    // launch.
    item("openSelectedPDFToolStripMenuItem")->trigger();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].text.contains("An error occurred trying to start process '" + folder.filePath("gone.pdf")))
        << recorder.reports[0].text.toStdString();
    EXPECT_TRUE(launches.targets().isEmpty());

    // Go to File Location on the same missing file neither reports nor launches.
    item("goToFileLocationToolStripMenuItem")->trigger(); // silently nothing
    EXPECT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(launches.targets().isEmpty());
}

TEST_F(Form1CommandsTest, TheAuthorCreditOpensTheWebPage)
{
    QLabel* credit = label("toolStripStatusLabel31");
    // Each of the two clicks near the label's left edge opens the web page, giving two identical
    // targets.
    QTest::mouseClick(credit, Qt::LeftButton, {}, QPoint(8, credit->height() / 2));
    QTest::mouseClick(credit, Qt::LeftButton, {}, QPoint(8, credit->height() / 2));
    EXPECT_EQ(launches.targets(2), QStringList({kAuthorWebPage, kAuthorWebPage}));
}

TEST_F(Form1CommandsTest, AboutShowsAModalBoxEachTime)
{
    QStringList titles;
    // Registered again before each trigger, one callback per showing; Return closes the box so the
    // trigger returns and the second showing can be checked.
    const auto closeWithEnter = [&](QWidget* modal) {
        titles << modal->windowTitle();
        EXPECT_EQ(modal->findChild<QLabel*>("label1")->text(), "Folvane v2.2");
        QTest::keyClick(modal, Qt::Key_Return);
    };
    whenModalOpens(closeWithEnter);
    item("aboutToolStripMenuItem")->trigger();
    whenModalOpens(closeWithEnter);
    item("aboutToolStripMenuItem")->trigger();
    EXPECT_EQ(titles, QStringList({"About", "About"}));
}

// --- Loading the icon and pictures -------------------------------------------------------

class Form1LoadTest : public ::testing::Test {
protected:
    // Undoes the application directory set for the test, so the next test does not read this
    // test's data folder.
    void TearDown() override { setApplicationDirectoryForTesting(QString()); }

    // A data folder of the real pictures, less the ones named.
    void prepareData(const QStringList& leftOut)
    {
        // Copies every shipped file except the left-out ones into the test's own data folder and
        // points the application directory at it, so a test can drop or replace single pictures.
        QDir().mkpath(home.filePath("data"));
        const QDir shipped(QCoreApplication::applicationDirPath() + "/data");
        for (const QString& name : shipped.entryList(QDir::Files))
            if (!leftOut.contains(name))
                QFile::copy(shipped.filePath(name), home.filePath("data/" + name));
        setApplicationDirectoryForTesting(home.path());
    }

    // The name must be that of an existing action, since the lookup result is used directly.
    bool hasPicture(Form1& window, const char* name) { return !window.findChild<QAction*>(name)->icon().isNull(); }

    QTemporaryDir home;
};

TEST_F(Form1LoadTest, AllPicturesLoadOnFirstShow)
{
    prepareData({});
    ReportRecorder recorder;
    Form1 window;
    // Pictures are not set before the first show.
    EXPECT_FALSE(hasPicture(window, "toolStripButton1"));
    window.show();
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_FALSE(window.windowIcon().isNull());
    // These four actions get pictures; the exit, about and context-menu add items stay without.
    for (const char* name : {"addFilesToolStripMenuItem", "toolStripButton1", "exportToolStripMenuItem", "toolStripButton3"})
        EXPECT_TRUE(hasPicture(window, name)) << name;
    for (const char* name : {"exitToolStripMenuItem", "aboutToolStripMenuItem", "addFilesToolStripMenuItem1"})
        EXPECT_FALSE(hasPicture(window, name)) << name;
}

TEST_F(Form1LoadTest, AMissingDataFolderIsReportedAndTheWindowStillWorks)
{
    // No data folder is created at all, so the first lookup fails.
    setApplicationDirectoryForTesting(home.path());
    ReportRecorder recorder;
    Form1 window;
    window.show();
    ASSERT_EQ(recorder.reports.size(), 1u);
    // The report ends with the absolute path of the icon file.
    const QString icon = QFileInfo(home.path()).absoluteFilePath() + "/data/appimage.ico";
    EXPECT_TRUE(recorder.reports[0].text.endsWith("Could not find a part of the path '" + icon + "'."))
        << recorder.reports[0].text.toStdString();
    EXPECT_TRUE(window.isVisible());
    // The window stays shown but no picture is set after the failed icon load.
    EXPECT_FALSE(hasPicture(window, "toolStripButton1"));
}

TEST_F(Form1LoadTest, TheFirstMissingPictureEndsTheLoad)
{
    // Only export.png is missing: a picture loaded before it is kept, and both export actions are
    // left without one.
    prepareData({"export.png"});
    ReportRecorder recorder;
    Form1 window;
    window.show();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].text.contains("Could not find file '"));
    EXPECT_TRUE(hasPicture(window, "toolStripButton6"));
    EXPECT_FALSE(hasPicture(window, "exportToolStripMenuItem"));
    EXPECT_FALSE(hasPicture(window, "toolStripButton3"));
}

TEST_F(Form1LoadTest, MagentaIsTransparentOnTheToolbarOnly)
{
    prepareData({});
    // Format_RGB32 has no alpha channel, so the source is fully opaque magenta and any
    // transparency comes from how the window loads it.
    QImage magenta(16, 16, QImage::Format_RGB32);
    magenta.fill(QColor(255, 0, 255));
    ASSERT_TRUE(magenta.save(home.filePath("data/add-files.png")));
    Form1 window;
    window.show();
    const QImage menu = window.findChild<QAction*>("addFilesToolStripMenuItem")->icon().pixmap(16).toImage();
    const QImage toolbar = window.findChild<QAction*>("toolStripButton1")->icon().pixmap(16).toImage();
    // The menu keeps magenta while the toolbar copy turns it transparent, alpha 0 at the centre
    // pixel.
    EXPECT_EQ(menu.pixelColor(8, 8), QColor(255, 0, 255));
    EXPECT_EQ(toolbar.pixelColor(8, 8).alpha(), 0);
}

} // namespace
} // namespace folvane

