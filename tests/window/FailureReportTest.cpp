#include "Failure.h"
#include "FailureGuard.h"
#include "FailureReportDialog.h"
#include "TestSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace folvane {
namespace {

using testing::ReportRecorder;

const QString kExplanation = QStringLiteral(
    "Unhandled exception has occurred in your application. If you click Continue, the application will "
    "ignore this error and attempt to continue. If you click Quit, the application will close immediately.");

TEST(FailureGuardTest, EndsTheHandlerKeepsItsChangesAndReportsOnce)
{
    ReportRecorder recorder;
    int stepsDone = 0;
    FailureGuard::run([&] {
        ++stepsDone;
        throw Failure("Could not find file '/tmp/x.pdf'.");
        ++stepsDone; // never reached
    });
    EXPECT_EQ(stepsDone, 1);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].text, kExplanation + "\n\nCould not find file '/tmp/x.pdf'.");
    EXPECT_TRUE(recorder.reports[0].details.contains("folvane::Failure"));
    EXPECT_FALSE(FailureGuard::quitRequested());
}

TEST(FailureGuardTest, CaptionIsTheActiveWindowsTitle)
{
    ReportRecorder recorder;
    QMainWindow window;
    window.setWindowTitle("Folvane");
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    FailureGuard::run([] { throw Failure("x"); });
    window.close();
    FailureGuard::run([] { throw Failure("y"); });
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].caption, "Folvane");
    EXPECT_FALSE(recorder.reports[1].caption.isEmpty());
}

TEST(FailureGuardTest, MessageEndsInExactlyOneFullStop)
{
    struct Case {
        QString message;
        QString kind;
        QString expected;
    };
    const Case cases[] = {
        {"Disk full", "folvane::Failure", "Disk full."},
        {"Disk full...", "folvane::Failure", "Disk full."},
        {"Access to the path '/a.' is denied.", "folvane::Failure", "Access to the path '/a.' is denied."},
        {"", "std::bad_alloc", "std::bad_alloc."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureReportText(c.message, c.kind), c.expected) << c.message.toStdString();
}

TEST(FailureGuardTest, NamesTheKindOfAFailureWithoutMessage)
{
    ReportRecorder recorder;
    FailureGuard::run([] { throw std::bad_alloc(); });
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_TRUE(recorder.reports[0].text.endsWith("\n\nstd::bad_alloc."));
}

TEST(FailureGuardTest, AFailureWhileAReportIsOpenIsDropped)
{
    int reports = 0;
    FailureGuard::setReporter([&](const FailureReportContent&) {
        ++reports;
        FailureGuard::run([] { throw Failure("second"); });
        return ReportAnswer::Continue;
    });
    FailureGuard::run([] { throw Failure("first"); });
    FailureGuard::setReporter({});
    EXPECT_EQ(reports, 1);
}

TEST(FailureGuardTest, QuitClosesEveryWindowAndEndsTheLoopWithZero)
{
    // In a child process: the quit choice stays for the rest of the process that made it.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            ReportRecorder recorder(ReportAnswer::Quit);
            QMainWindow window;
            window.show();
            QTimer::singleShot(0, [] { FailureGuard::run([] { throw Failure("fatal"); }); });
            const int code = QApplication::exec();
            std::exit(code == 0 && !window.isVisible() && FailureGuard::quitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class FailureReportDialogTest : public ::testing::Test {
protected:
    FailureReportContent content{"Folvane", kExplanation + "\n\nBoom.", "Exception: folvane::Failure\nMessage: Boom"};
    FailureReportDialog dialog{content};

    QPushButton* button(const char* name) { return dialog.findChild<QPushButton*>(name); }
};

TEST_F(FailureReportDialogTest, ShowsTheTextsAndButtons)
{
    EXPECT_EQ(dialog.windowTitle(), "Folvane");
    EXPECT_EQ(dialog.findChild<QLabel*>("reportText")->text(), content.text);
    EXPECT_EQ(button("detailsButton")->text(), "&Details");
    EXPECT_EQ(button("continueButton")->text(), "&Continue");
    EXPECT_EQ(button("quitButton")->text(), "&Quit");
    EXPECT_TRUE(button("continueButton")->isDefault());
}

TEST_F(FailureReportDialogTest, DetailsShowsAndHidesTheTechnicalText)
{
    ReportAnswer answer = ReportAnswer::Quit;
    testing::whenModalOpens([this](QWidget*) {
        auto* details = dialog.findChild<QPlainTextEdit*>("detailsText");
        EXPECT_FALSE(details->isVisible());
        QTest::mouseClick(button("detailsButton"), Qt::LeftButton);
        EXPECT_TRUE(details->isVisible());
        EXPECT_TRUE(details->isReadOnly());
        EXPECT_EQ(details->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(details->toPlainText(), content.details);
        QTest::mouseClick(button("detailsButton"), Qt::LeftButton);
        EXPECT_FALSE(details->isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    answer = dialog.ask();
    EXPECT_EQ(answer, ReportAnswer::Continue);
}

TEST_F(FailureReportDialogTest, EnterContinuesAndQuitQuits)
{
    testing::whenModalOpens([](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(dialog.ask(), ReportAnswer::Continue);
    testing::whenModalOpens([this](QWidget*) { QTest::mouseClick(button("quitButton"), Qt::LeftButton); });
    EXPECT_EQ(dialog.ask(), ReportAnswer::Quit);
}

} // namespace
} // namespace folvane
