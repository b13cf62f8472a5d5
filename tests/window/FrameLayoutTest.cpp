/*
 * Checks that the main window and its dialogs grow with the application font, open whole and
 * centred in the screen's working area, and keep margins around the file list. In the free tests
 * each loop pass sets an enlarged font through an ApplicationFont guard, builds a fresh Form1
 * under it, and compares sizes with a DesignScale made from the same font. The fixture tests use
 * Form1Fixture's window and folder, and a whenModalOpens callback that inspects each modal dialog
 * and then closes it, so the command that opened it can return.
 */
#include "AboutForm.h"
#include "DesignScale.h"
#include "Form1Fixture.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace folvane {
namespace {

using testing::whenModalOpens;
using testing::writePdf;

// Sets the application's font for as long as it lives; the font before it comes back after.
class ApplicationFont {
public:
    // The current font is read in the member initializer, before the body sets the new one, so
    // saved_ holds the font to restore.
    explicit ApplicationFont(const QFont& font) : saved_(QApplication::font()) { QApplication::setFont(font); }
    ~ApplicationFont() { QApplication::setFont(saved_); }
    // Copying is deleted because each copy would restore the font again when it is destroyed,
    // possibly after another guard had set a different one.
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont saved_;
};

QFont enlarged(QFont font, double factor)
{
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

TEST(FrameScaleTest, BothWindowsAndTheMainWindowsPartsGrowWithTheFont)
{
    // Filled in the 1.0 pass, which the loop order runs first, and compared against in the 1.5
    // pass.
    QSize windowAtSystemFont;
    for (const double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        const ApplicationFont font(enlarged(QApplication::font(), factor));
        // Built after the guard has set the enlarged font, so every expected size follows the font
        // of this pass.
        const DesignScale scale(QApplication::font());

        Form1 window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        auto* grid = window.findChild<DataGridView*>("dataGridView1");
        grid->addRow({"a.pdf", "1", "/a.pdf"});
        EXPECT_EQ(grid->rowHeight(0), scale.y(25));
        EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), scale.x(82)) << "FileName";

        const QToolBar* tools = window.findChild<QToolBar*>("toolStrip1");
        // Only non-separator actions are held to the designed 23×22 button size.
        for (QAction* command : tools->actions()) {
            if (!command->isSeparator()) {
                EXPECT_EQ(tools->widgetForAction(command)->minimumSize(), scale.size(23, 22))
                    << command->objectName().toStdString();
            }
        }

        const QStatusBar* strip = window.statusBar();
        EXPECT_EQ(strip->height(), scale.y(22));
        // Each status label must fit within the strip's scaled height.
        for (const QLabel* label : strip->findChildren<QLabel*>())
            EXPECT_LE(label->sizeHint().height(), strip->height()) << label->objectName().toStdString();

        // The About box is checked unshown, so its size must already be set when it is
        // constructed.
        AboutForm box;
        EXPECT_EQ(box.size(), scale.size(419, 191)) << "the About box";

        if (factor == 1.0)
            windowAtSystemFont = window.size();
        else
            EXPECT_TRUE(window.width() > windowAtSystemFont.width() && window.height() > windowAtSystemFont.height());
    }
}

// Fonts so large that the designed window is wider, then also taller, than the working area.
TEST(FramePlacementTest, TheFrameOpensCentredAndWholeInTheWorkingAreaAtAnyFont)
{
    // Read once, since the font changes do not move the screen's working area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const double factor : {1.0, 1.5, 2.5}) {
        SCOPED_TRACE(factor);
        const ApplicationFont font(enlarged(QApplication::font(), factor));
        const QSize designed = DesignScale(QApplication::font()).size(1050, 447);

        Form1 window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        // Without a frame taller than the client area, the frame checks below would only repeat
        // the window checks.
        ASSERT_GT(frame.height(), window.height()) << "the platform gives the window a frame";
        EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        // The left gap must equal the right gap within one pixel, because an odd leftover cannot
        // be split; for example, area 0–1919 and a 1001-wide frame at 459 leave gaps of 459 and
        // 460.
        EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())), 1);
        EXPECT_LE(std::abs((frame.top() - area.top()) - (area.bottom() - frame.bottom())), 1);
        // Each side keeps its designed length unless the area is shorter.
        const QSize room = area.size() - (frame.size() - window.size());
        // boundedTo takes the smaller value on each side, so a designed 2625×1117 against room
        // 1918×1008 expects 1918×1008.
        EXPECT_EQ(window.size(), designed.boundedTo(room));
        if (factor == 1.0) {
            EXPECT_EQ(window.size(), designed) << "the test's screen holds the window at the system font";
        }
    }
}

using FrameLayoutTest = testing::Form1Fixture;

TEST_F(FrameLayoutTest, TheFileListKeepsAMarginFromTheWindowsEdges)
{
    const auto* list = window->findChild<QGroupBox*>("groupBox1");
    // The group box is mapped into window coordinates because its own geometry is relative to its
    // parent.
    const QRect area(list->mapTo(window.get(), QPoint(0, 0)), list->size());
    const QRect tools = window->findChild<QToolBar*>("toolStrip1")->geometry();
    const QRect strip = window->statusBar()->geometry();
    EXPECT_GT(area.left(), 0);
    // width() − 1 is the last pixel column, so the right margin must equal the left margin
    // exactly.
    EXPECT_EQ(window->width() - 1 - area.right(), area.left());
    // The "+1" and "−1" on the next check demand at least one pixel between the list and the
    // toolbar above or the status bar below.
    EXPECT_GT(area.top(), tools.bottom() + 1);
    EXPECT_LT(area.bottom(), strip.top() - 1);
}

TEST_F(FrameLayoutTest, TheAddFilesDialogOpensLargeEnoughToReadSizeTypeAndDate)
{
    // The file gives the listing a row, so the columns have texts to be measured against.
    writePdf(folder, "report.pdf", 3);
    QSize opened;
    bool detailsFit = false;
    whenModalOpens([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        opened = dialog->size();
        const QFileDialog::ViewMode mode = dialog->viewMode();
        dialog->setViewMode(QFileDialog::Detail);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        QHeaderView* header = view->header();
        // As if an earlier session had left the columns narrow.
        const QByteArray remembered = header->saveState();
        for (int column = 1; column <= 3; ++column)
            header->resizeSection(column, 10);
        dialog->setDirectory(folder.path());
        // Waits up to 3 s, because QFileSystemModel fills the folder's rows asynchronously; no
        // rows means nothing to measure yet.
        detailsFit = QTest::qWaitFor(
            [&] {
                if (view->model()->rowCount(view->rootIndex()) == 0)
                    return false;
                for (int column = 1; column <= 3; ++column) {
                    // The cast reaches the public QAbstractItemView declaration, while virtual
                    // dispatch still runs the tree view's own sizeHintForColumn.
                    if (static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column) > header->sectionSize(column))
                        return false;
                }
                return true;
            },
            3000);
        header->restoreState(remembered);
        dialog->setViewMode(mode);
        // Escape closes the dialog, so the trigger below can return.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    item("toolStripButton1")->trigger();
    const QSize screen = window->screen()->availableGeometry().size();
    EXPECT_EQ(opened, DesignScale(window->font()).size(800, 500).boundedTo(screen));
    EXPECT_TRUE(detailsFit) << "the Size, Type and Date columns show their texts whole";
}

// Wherever the main window stands, and the first time as every later time: each dialog's frame
// is centred on the main window's frame, and whole in the working area.
TEST_F(FrameLayoutTest, EveryDialogOpensCentredOnTheMainWindowsFrame)
{
    writePdf(folder, "a.pdf", 1);
    addThroughDialog({"a.pdf"});
    const QRect area = window->screen()->availableGeometry();
    // Two placements: one near the area's top-left, and one pushing the window's frame toward the
    // bottom-right, where a centred dialog may need to be pulled back inside.
    const QPoint places[] = {{40, 30}, {area.right() - 700, area.bottom() - 300}};
    const char* commands[] = {"toolStripButton1", "addFilesToolStripMenuItem", "toolStripButton3",
                              "aboutToolStripMenuItem"};
    for (const QPoint place : places) {
        window->move(place);
        // Moving may complete asynchronously, so the test waits for the position to settle before
        // opening dialogs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->pos() == place; }, 5000));
        for (const char* command : commands) {
            SCOPED_TRACE(std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + command);
            QRect opened;
            whenModalOpens([&](QWidget* modal) {
                opened = modal->frameGeometry();
                qobject_cast<QDialog*>(modal)->done(QDialog::Rejected);
            });
            activate();
            item(command)->trigger();
            const QRect owner = window->frameGeometry();
            // The dialog's size centred on the owner's frame, before it is kept inside the area.
            const QRect expected = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, opened.size(), owner);
            // area.right() + 1 − width is the last left edge that keeps the dialog whole; for
            // example, 1920 − 600 = 1320. std::clamp needs low ≤ high, so the dialog must be no
            // larger than the area.
            const QPoint keptInside(std::clamp(expected.x(), area.left(), area.right() + 1 - opened.width()),
                                    std::clamp(expected.y(), area.top(), area.bottom() + 1 - opened.height()));
            // One pixel of total error is allowed for the rounding in centring.
            EXPECT_LE((opened.topLeft() - keptInside).manhattanLength(), 1)
                << "opened at " << opened.x() << "," << opened.y() << ", centred at " << keptInside.x() << ","
                << keptInside.y();
        }
    }
}

} // namespace
} // namespace folvane
