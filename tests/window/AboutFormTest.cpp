/*
 * Google tests drive the About box through its controls and texts, its placement against its owner
 * and the screen, the keys and clicks that close it or open the author's page, and its failure
 * when the picture is missing or unreadable. The fixture points the application directory at a
 * temporary folder holding data/about.png and shows an active owner window before each test.
 * Because showDialog runs the box modally and returns only once it closes, tests register their
 * step with whileShown first and check the recorded values afterwards. opener_ and reports_ are
 * read back to see which targets were launched and which failures were reported.
 */
#include "AboutForm.h"
#include "DesktopLaunch.h"
#include "Failure.h"
#include "FailureGuard.h"
#include "Pictures.h"
#include "StubOpener.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace folvane {
namespace {

using testing::failureMessageOf;

// Counts Show events on the object it filters, so a test can prove a window was never shown; it
// passes every event on unchanged.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

// A picture whose every pixel tells where it came from.
QImage gradientPicture(int width, int height)
{
    // RGB32 has no alpha, so pixels compare exactly; the pixel at (40, 70) is qRgb(40, 70, 128),
    // so a drawn pixel equal to the source at the same point shows no scaling or shift within the
    // first 256 pixels.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    return picture;
}

// Runs step while the box is shown modally, then ends the showing if the step left it open.
void whileShown(const std::function<void(AboutForm&)>& step)
{
    // The callback runs once the modal window is up, inside the showDialog call that would
    // otherwise block the test.
    testing::whenModalOpens([step](QWidget* modal) {
        auto* box = qobject_cast<AboutForm*>(modal);
        if (!box) {
            ADD_FAILURE() << "the About box is not the modal window";
            modal->close();
            return;
        }
        // Key clicks reach the box only once it is the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        step(*box);
        // Closing a box the step left open lets showDialog return, so the test does not hang.
        if (box->isVisible())
            box->done(0);
    });
}

void press(AboutForm& box, Qt::Key key)
{
    // Keys go to the focused widget, where a user's key press would land.
    QTest::keyClick(box.focusWidget(), key);
}

template <typename Widget>
Widget* child(const AboutForm& box, const char* name)
{
    // EXPECT rather than ASSERT records a missing name, since ASSERT macros only work in functions
    // returning void.
    auto* found = box.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class AboutFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        // The picture lives under data/ in the application directory, so that folder must exist
        // before writePicture saves into it.
        ASSERT_TRUE(QDir().mkpath(home_.filePath(QStringLiteral("data"))));
        setApplicationDirectoryForTesting(home_.path());
        // A 96 by 106 picture by default; tests that need another size overwrite it.
        writePicture(gradientPicture(96, 106));
        owner_.setWindowTitle(QStringLiteral("owner"));
        owner_.setGeometry(150, 100, 500, 400);
        owner_.show();
        // Tests that expect the box to take the active window as its owner rely on owner_ being
        // active here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner_));
    }

    void TearDown() override
    {
        // Clears the override before home_ and its folder are removed.
        setApplicationDirectoryForTesting(QString());
    }

    QString picturePath() const { return home_.filePath(QStringLiteral("data/about.png")); }
    void writePicture(const QImage& picture) const { ASSERT_TRUE(picture.save(picturePath(), "PNG")); }

    QTemporaryDir home_;
    testing::StubOpener opener_;
    testing::ReportRecorder reports_;
    QWidget owner_;
};

TEST_F(AboutFormTest, HoldsItsSevenControlsWithTheirTexts)
{
    AboutForm box(&owner_);
    EXPECT_EQ(box.objectName(), QStringLiteral("AboutForm"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.windowType(), Qt::Tool);
    // Equal minimum and maximum sizes leave nothing to resize.
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "not resizable";

    EXPECT_EQ(child<QLabel>(box, "label1")->text(), QStringLiteral("Folvane v2.2"));
    EXPECT_TRUE(child<QLabel>(box, "label1")->font().bold());
    EXPECT_EQ(child<QLabel>(box, "label3")->text(), QStringLiteral("A simple app for counting pages in PDF files."));
    EXPECT_TRUE(child<QLabel>(box, "label2")->text().startsWith(QStringLiteral("Copyright \u00A9 ")));
    EXPECT_EQ(child<QLabel>(box, "label4")->text(), QStringLiteral("All rights reserved."));
    EXPECT_TRUE(child<QLabel>(box, "linkLabel1")->text().contains(kAuthorWebPage));
    EXPECT_EQ(child<QPushButton>(box, "button1")->text(), QStringLiteral("OK"));
    EXPECT_EQ(box.focusWidget(), child<QPushButton>(box, "button1"));
    EXPECT_EQ(child<QLabel>(box, "pictureBox1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(AboutFormTest, ControlsFitInsideTheBoxWithoutOverlapping)
{
    AboutForm box(&owner_);
    const QStringList names = {"button1", "pictureBox1", "label1", "linkLabel1", "label2", "label3", "label4"};
    for (const QString& name : names) {
        const QRect area = box.findChild<QWidget*>(name)->geometry();
        EXPECT_TRUE(box.rect().contains(area)) << name.toStdString();
        for (const QString& other : names) {
            if (other != name) {
                // Each pair is checked in both orders, and each control must also lie wholly
                // inside the box.
                EXPECT_FALSE(area.intersects(box.findChild<QWidget*>(other)->geometry()))
                    << name.toStdString() << " and " << other.toStdString();
            }
        }
    }
    // All text lines share the left edge of label1.
    const int textEdge = child<QLabel>(box, "label1")->x();
    for (const char* line : {"label3", "label2", "label4", "linkLabel1"})
        EXPECT_EQ(child<QLabel>(box, line)->x(), textEdge) << line;
}

TEST_F(AboutFormTest, ShowsNoIconEvenWhenItsOwnerHasOne)
{
    QPixmap ownersPicture(16, 16);
    ownersPicture.fill(Qt::red);
    owner_.setWindowIcon(QIcon(ownersPicture));
    // Built without a parent: the checks expect showDialog to make the active window, owner_, its
    // owner.
    AboutForm box;
    QWidget* shownOwner = nullptr;
    bool iconless = false;
    whileShown([&](AboutForm& shown) {
        shownOwner = shown.parentWidget();
        iconless = shown.windowIcon().isNull();
    });
    box.showDialog();
    EXPECT_EQ(shownOwner, &owner_);
    EXPECT_TRUE(iconless);
}

TEST_F(AboutFormTest, OpensCentredOnTheActiveWindow)
{
    AboutForm box;
    QWidget* shownOwner = nullptr;
    QPoint boxCentre;
    whileShown([&](AboutForm& shown) {
        shownOwner = shown.parentWidget();
        boxCentre = shown.frameGeometry().center();
    });
    box.showDialog();
    EXPECT_EQ(shownOwner, &owner_);
    // A distance of up to two pixels allows for rounding when centring odd sizes.
    EXPECT_LE((boxCentre - owner_.frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(AboutFormTest, StaysInsideTheScreenWhenTheOwnerIsAtItsEdge)
{
    const QRect workArea = owner_.screen()->availableGeometry();
    // Near the bottom right corner of the work area, a box centred on the owner would reach past
    // the screen edge; the test expects it kept inside.
    owner_.move(workArea.right() - 120, workArea.bottom() - 60);
    AboutForm box(&owner_);
    QRect shownArea;
    whileShown([&](AboutForm& shown) { shownArea = shown.frameGeometry(); });
    box.showDialog();
    EXPECT_TRUE(workArea.contains(shownArea)) << shownArea.x() << "," << shownArea.y() << " " << shownArea.width() << "x" << shownArea.height() << " in " << workArea.width() << "x" << workArea.height() << " owner " << owner_.x() << "," << owner_.y() << " " << owner_.frameGeometry().x();
}

TEST_F(AboutFormTest, EscapeLeavesItOpenAndEnterAtOnceClosesIt)
{
    AboutForm box(&owner_);
    bool openAfterEscape = false;
    bool openAfterEnter = true;
    whileShown([&](AboutForm& shown) {
        // Escape must leave the box open; Return then closes it through the focused OK button.
        press(shown, Qt::Key_Escape);
        openAfterEscape = shown.isVisible();
        press(shown, Qt::Key_Return);
        openAfterEnter = shown.isVisible();
    });
    box.showDialog();
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(openAfterEnter);
}

TEST_F(AboutFormTest, TheCaptionsCloseButtonClosesIt)
{
    AboutForm box(&owner_);
    bool openAfterClose = true;
    whileShown([&](AboutForm& shown) {
        shown.close();
        openAfterClose = shown.isVisible();
    });
    box.showDialog();
    EXPECT_FALSE(openAfterClose);
}

TEST_F(AboutFormTest, TabThenEnterOpensThePageAndTheBoxStaysOpenUntilOk)
{
    AboutForm box(&owner_);
    QWidget* focusAfterTab = nullptr;
    QWidget* focusAfterSecondTab = nullptr;
    bool openAfterLink = false;
    bool openAfterOk = true;
    whileShown([&](AboutForm& shown) {
        // The first Tab moves focus from OK to the link, Return opens the page, and a second Tab
        // wraps back to OK.
        press(shown, Qt::Key_Tab);
        focusAfterTab = shown.focusWidget();
        press(shown, Qt::Key_Return);
        openAfterLink = shown.isVisible();
        press(shown, Qt::Key_Tab);
        focusAfterSecondTab = shown.focusWidget();
        QTest::mouseClick(child<QPushButton>(shown, "button1"), Qt::LeftButton);
        openAfterOk = shown.isVisible();
    });
    box.showDialog();
    EXPECT_EQ(focusAfterTab, child<QLabel>(box, "linkLabel1"));
    EXPECT_EQ(focusAfterSecondTab, child<QPushButton>(box, "button1"));
    EXPECT_EQ(opener_.targets(1), QStringList{kAuthorWebPage});
    EXPECT_TRUE(openAfterLink);
    EXPECT_FALSE(openAfterOk);
    // A successful launch leaves no failure report.
    EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(AboutFormTest, AClickOnTheLinkOpensThePage)
{
    AboutForm box(&owner_);
    whileShown([&](AboutForm& shown) {
        QLabel* link = child<QLabel>(shown, "linkLabel1");
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
    });
    box.showDialog();
    EXPECT_EQ(opener_.targets(1), QStringList{kAuthorWebPage});
}

TEST_F(AboutFormTest, AFailedLaunchIsReportedAndTheBoxStaysOpen)
{
    opener_.failWith(3); // as when no browser is set up
    AboutForm box(&owner_);
    bool openAfterFailure = false;
    whileShown([&](AboutForm& shown) {
        press(shown, Qt::Key_Tab);
        press(shown, Qt::Key_Return);
        // The report can arrive after the key press returns, so the event loop is polled for up to
        // 10000 ms.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !reports_.reports.empty(); }, 10000));
        openAfterFailure = shown.isVisible();
    });
    box.showDialog();
    ASSERT_EQ(reports_.reports.size(), 1u);
    EXPECT_TRUE(reports_.reports.front().text.contains(
        QStringLiteral("An error occurred trying to start process '%1' with working directory").arg(kAuthorWebPage)));
    EXPECT_TRUE(openAfterFailure);
}

TEST_F(AboutFormTest, WithoutItsPictureNoBoxIsShownAndTheFailureLeavesTheCommand)
{
    // With the picture gone, showDialog must throw before anything is shown.
    ASSERT_TRUE(QFile::remove(picturePath()));
    AboutForm box;
    ShowCounter counter;
    box.installEventFilter(&counter);
    std::string message;
    try {
        box.showDialog();
    } catch (const Failure& failure) {
        message = failure.what();
    }
    EXPECT_EQ(message, "Could not find file '" + picturePath().toStdString() + "'.");
    // No Show event and no active modal window prove the failure came before the box appeared.
    EXPECT_EQ(counter.shows, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutFormTest, ABrokenPictureFailsTheSameWay)
{
    QFile broken(picturePath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Bytes that are no image, so loading fails as for a missing file.
    broken.write("no picture here");
    broken.close();
    AboutForm box;
    EXPECT_THROW(box.showDialog(), Failure);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(AboutFormTest, ALargePictureIsDrawnUnscaledAndClipped)
{
    const QImage picture = gradientPicture(200, 200);
    writePicture(picture);
    AboutForm box(&owner_);
    // Loading the picture directly fills the label without running the box modally.
    box.AboutForm_Load();
    QLabel* pictureBox = child<QLabel>(box, "pictureBox1");
    const QImage drawn = pictureBox->grab().toImage();
    ASSERT_EQ(drawn.size(), pictureBox->size());
    // A label narrower than the 200 pixel picture means the picture is clipped; equal pixels at
    // the drawn bottom right corner show it was not scaled to fit.
    ASSERT_LT(pictureBox->width(), 200);
    for (const QPoint at : {QPoint(0, 0), QPoint(drawn.width() - 1, drawn.height() - 1), QPoint(40, 70)})
        EXPECT_EQ(drawn.pixel(at), picture.pixel(at)) << at.x() << "," << at.y();
}

TEST_F(AboutFormTest, ASmallPictureSitsInTheTopLeftCorner)
{
    const QImage picture = gradientPicture(50, 50);
    writePicture(picture);
    AboutForm box(&owner_);
    box.AboutForm_Load();
    QLabel* pictureBox = child<QLabel>(box, "pictureBox1");
    const QImage drawn = pictureBox->grab().toImage();
    EXPECT_EQ(drawn.pixel(0, 0), picture.pixel(0, 0));
    EXPECT_EQ(drawn.pixel(49, 49), picture.pixel(49, 49));
    // At (70, 70), past the 50 by 50 picture, the label shows its window background.
    EXPECT_EQ(QColor(drawn.pixel(70, 70)), pictureBox->palette().color(QPalette::Window));
}

} // namespace
} // namespace folvane

