/*
 * Checks that the main window takes its toolbar and menu pictures from the files in its data
 * folder. The fixture points the application directory at a temporary folder and copies the
 * shipped data into it; each test then replaces or breaks picture files before it builds Form1.
 * The tests read the buttons, icons and menu by grabbing their pixels. A ReportRecorder created
 * before the window is built counts the failure reports raised while it loads.
 */
#include "Form1.h"
#include "Pictures.h"
#include "TestSupport.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace folvane {
namespace {

using testing::ReportRecorder;
using testing::whenModalOpens;

// The index into this array is also the index into usualSizes in the first test, so the two must
// stay in step.
const char* const kToolbarButtons[] = {"toolStripButton1", "toolStripButton2", "toolStripButton4", "toolStripButton8",
                                       "toolStripButton5", "toolStripButton6", "toolStripButton3"};

// Every pixel of the button as the background: nothing, neither picture nor text, is drawn on it.
bool drawsNothing(QToolButton* button)
{
    // The top-left pixel stands for the background; any pixel that differs from it, whether
    // picture or text, makes the answer false.
    const QImage image = button->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return false;
    return true;
}

// A main window over a data folder of our own making: the shipped files, then what a test changes.
class ToolbarPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        // From here on the window reads its data folder under home_, so every test can change
        // files without touching the shipped ones.
        setApplicationDirectoryForTesting(home_.path());
    }
    void TearDown() override
    {
        // The window is destroyed first, while the application directory still names the temporary
        // folder it was built over.
        window_.reset();
        setApplicationDirectoryForTesting(QString());
    }

    QString dataPath(const QString& name) const { return home_.filePath("data/" + name); }

    void copyShippedData() const
    {
        // The shipped data sits beside the test executable. The empty folder name copies the
        // top-level pictures, and the two named folders hold the 16 x 16 and 32 x 32 drawings.
        const QString shipped = QCoreApplication::applicationDirPath() + "/data";
        for (const QString& folder : {QString(), QStringLiteral("16x16"), QStringLiteral("32x32")}) {
            ASSERT_TRUE(QDir().mkpath(dataPath(folder)));
            const QDir from(shipped + "/" + folder);
            for (const QString& name : from.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from.filePath(name), dataPath(folder + "/" + name)));
        }
    }

    void writeSolid(const QString& name, int size, const QColor& colour) const
    {
        // A solid fill makes every pixel exactly `colour`, so one sampled pixel tells which file
        // was drawn.
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(colour);
        QFile::remove(dataPath(name));
        ASSERT_TRUE(picture.save(dataPath(name), "PNG"));
    }

    Form1& showWindow()
    {
        // Any earlier window is replaced by the new one.
        window_ = std::make_unique<Form1>();
        window_->show();
        return *window_;
    }

    QToolButton* button(const char* name) const
    {
        auto* toolbar = window_->findChild<QToolBar*>("toolStrip1");
        // widgetForAction maps the named action to the tool button that the toolbar made for it.
        return qobject_cast<QToolButton*>(toolbar->widgetForAction(window_->findChild<QAction*>(name)));
    }

    // The colour at the middle of the picture that the button draws.
    QColor drawnCentre(const char* name) const
    {
        QToolButton* shown = button(name);
        return shown->grab().toImage().pixelColor(shown->rect().center());
    }

    QTemporaryDir home_;
    std::unique_ptr<Form1> window_;
};

// --- A button without its picture -------------------------------------------------------------

TEST_F(ToolbarPicturesTest, AButtonWithoutItsPictureStaysBlankAtItsUsualSizeAndWorks)
{
    // A first window over the full data records each button's size, so the blank buttons can be
    // compared with it.
    copyShippedData();
    Form1& pictured = showWindow();
    std::vector<QSize> usualSizes;
    for (const char* name : kToolbarButtons)
        usualSizes.push_back(button(name)->size());
    pictured.close();

    // Removing the whole data folder leaves every picture missing at once.
    ASSERT_TRUE(QDir(dataPath(QString())).removeRecursively());
    ReportRecorder recorder;
    Form1& window = showWindow();
    // The whole missing folder gives a single report, not one per picture.
    ASSERT_EQ(recorder.reports.size(), 1u) << "the missing data folder is reported";

    for (std::size_t index = 0; index < std::size(kToolbarButtons); ++index) {
        const char* name = kToolbarButtons[index];
        QToolButton* blank = button(name);
        EXPECT_TRUE(blank->icon().isNull()) << name;
        EXPECT_EQ(blank->size(), usualSizes[index]) << name;
        EXPECT_TRUE(drawsNothing(blank)) << name << " draws something";
        EXPECT_FALSE(blank->toolTip().isEmpty()) << name;
    }

    QString title;
    // The poll presses Escape in the dialog, so the click below returns. If no dialog comes, title
    // stays empty and the check fails.
    whenModalOpens([&](QWidget* modal) {
        title = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(button("toolStripButton1"), Qt::LeftButton);
    // This stops a poll still waiting, so it cannot act on a later test's dialog.
    testing::stopPendingModalPolls();
    EXPECT_EQ(title, "Add Files") << "the blank button still runs its command";
    window.close();
}

TEST_F(ToolbarPicturesTest, AButtonAfterTheFailedPictureIsBlankToo)
{
    copyShippedData();
    // The file keeps its name but holds bytes that are no picture.
    QFile::remove(dataPath("go-to-file.png"));
    QFile broken(dataPath("go-to-file.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    ReportRecorder recorder;
    showWindow();
    ASSERT_EQ(recorder.reports.size(), 1u);
    // The picture before the broken one still loads, and the buttons whose pictures come after it
    // stay blank. Loading therefore stops at the first failure.
    EXPECT_FALSE(drawsNothing(button("toolStripButton8"))) << "loaded before the broken picture";
    for (const char* name : {"toolStripButton5", "toolStripButton6", "toolStripButton3"})
        EXPECT_TRUE(drawsNothing(button(name))) << name << " draws something";
}

// --- Each size from its own drawing -----------------------------------------------------------

TEST_F(ToolbarPicturesTest, EachSizeIsDrawnFromItsOwnDrawing)
{
    copyShippedData();
    // Each size gets its own colour (24 red, 16 blue, 32 green), so the colour drawn tells which
    // file served.
    writeSolid("select-all.png", 24, Qt::red);
    writeSolid("16x16/select-all.png", 16, Qt::blue);
    writeSolid("32x32/select-all.png", 32, Qt::green);
    ReportRecorder recorder;
    Form1& window = showWindow();
    ASSERT_TRUE(recorder.reports.empty());

    EXPECT_EQ(drawnCentre("toolStripButton8"), QColor(Qt::blue)) << "the toolbar draws the 16 x 16 drawing";
    for (const char* item : {"toolStripButton8", "selectAllToolStripMenuItem"}) {
        const QIcon icon = window.findChild<QAction*>(item)->icon();
        EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(8, 8), QColor(Qt::blue)) << item;
        EXPECT_EQ(icon.pixmap(QSize(24, 24), 1.0).toImage().pixelColor(12, 12), QColor(Qt::red)) << item;
        // A 16 x 16 request at a ratio of 2.0 yields a 32 x 32 image, which must come from the
        // green 32 x 32 file.
        const QImage doubled = icon.pixmap(QSize(16, 16), 2.0).toImage();
        EXPECT_EQ(doubled.size(), QSize(32, 32)) << item;
        EXPECT_EQ(doubled.pixelColor(16, 16), QColor(Qt::green)) << item << ": a display at twice the scale";
    }

    QMenu* edit = window.findChild<QMenu*>("editToolStripMenuItem");
    edit->adjustSize();
    const QRect itemArea = edit->actionGeometry(window.findChild<QAction*>("selectAllToolStripMenuItem"));
    const QImage menu = edit->grab().toImage();
    bool blueDrawn = false;
    bool redDrawn = false;
    // Only the row through the item's centre is scanned.
    for (int x = itemArea.left(); x <= itemArea.right(); ++x) {
        const QColor colour = menu.pixelColor(x, itemArea.center().y());
        blueDrawn = blueDrawn || colour == QColor(Qt::blue);
        // The red test is loose so that a red picture that has been scaled or blended still
        // counts.
        redDrawn = redDrawn || (colour.red() > 128 && colour.green() < 64 && colour.blue() < 64);
    }
    EXPECT_TRUE(blueDrawn) << "the menu draws the 16 x 16 drawing";
    EXPECT_FALSE(redDrawn);
}

TEST_F(ToolbarPicturesTest, MagentaIsTransparentInEveryToolbarSize)
{
    copyShippedData();
    writeSolid("add-files.png", 24, Qt::green);
    // Magenta fills the 16 and 32 drawings.
    writeSolid("16x16/add-files.png", 16, QColor(255, 0, 255));
    writeSolid("32x32/add-files.png", 32, QColor(255, 0, 255));
    showWindow();
    const QIcon toolbar = window_->findChild<QAction*>("toolStripButton1")->icon();
    const QIcon menu = window_->findChild<QAction*>("addFilesToolStripMenuItem")->icon();
    for (const qreal scale : {1.0, 2.0}) {
        // Pixel (4, 4) is inside the solid fill. The toolbar icon makes it fully transparent at
        // both ratios, while the menu icon keeps magenta as drawn.
        EXPECT_EQ(toolbar.pixmap(QSize(16, 16), scale).toImage().pixelColor(4, 4).alpha(), 0) << scale;
        EXPECT_EQ(menu.pixmap(QSize(16, 16), scale).toImage().pixelColor(4, 4), QColor(255, 0, 255)) << scale;
    }
}

// The other sizes are a refinement: without a usable one the picture of the named file serves.
TEST_F(ToolbarPicturesTest, AMissingOrUnusableOtherSizeFallsBackToThePicture)
{
    struct Case {
        const char* what;
        QByteArray content; // empty: no file at all
        int size;
    };
    // A valid PNG of 20 x 20 is a picture, but of neither size the toolbar uses.
    QImage wrongSize(20, 20, QImage::Format_ARGB32);
    wrongSize.fill(Qt::blue);
    QByteArray wrongSizeBytes;
    {
        QBuffer buffer(&wrongSizeBytes);
        buffer.open(QIODevice::WriteOnly);
        wrongSize.save(&buffer, "PNG");
    }
    const Case cases[] = {
        {"missing", QByteArray(), 0},
        {"not a picture", QByteArray("no picture here"), 0},
        {"of another size", wrongSizeBytes, 20},
    };
    // Each case starts from a fresh copy, because the end of the loop destroys the window and
    // removes the data folder.
    for (const Case& broken : cases) {
        copyShippedData();
        writeSolid("select-all.png", 24, Qt::red);
        QFile::remove(dataPath("16x16/select-all.png"));
        // Empty content means no 16 x 16 file is written at all.
        if (!broken.content.isEmpty()) {
            QFile file(dataPath("16x16/select-all.png"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(broken.content);
        }
        ReportRecorder recorder;
        showWindow();
        // A bad other-size file is not a failure, unlike a broken main picture.
        EXPECT_TRUE(recorder.reports.empty()) << broken.what;
        // Red shows that the toolbar fell back to the 24-pixel picture of the named file.
        EXPECT_EQ(drawnCentre("toolStripButton8"), QColor(Qt::red)) << broken.what;
        EXPECT_FALSE(drawsNothing(button("toolStripButton3"))) << broken.what << ": the pictures after it load";
        window_.reset();
        ASSERT_TRUE(QDir(dataPath(QString())).removeRecursively());
    }
}

} // namespace
} // namespace folvane
