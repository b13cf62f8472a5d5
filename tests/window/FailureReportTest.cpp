/*
 * These tests cover FailureGuard::run and FailureReportDialog. FailureGuard::run runs a handler
 * and catches whatever it throws. It then builds a report from the throw: a caption, the
 * explanation plus the message ending in one full stop, and technical details naming the kind and
 * the loaded modules. It hands that report to the current reporter. A ReportRecorder in scope
 * collects those reports, and setReporter swaps in a custom reporter. The dialog tests drive each
 * modal loop through whenModalOpens, which runs a callback once the dialog is open; that callback
 * must close the dialog or ask() never returns.
 */
#include "Failure.h"
#include "FailureGuard.h"
#include "FailureReportDialog.h"
#include "TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace folvane {
namespace {

using testing::ReportRecorder;

// The fixed opening of every report text; the tests expect it, a blank line, then the failure's
// message.
const QString kExplanation = QStringLiteral(
    "Unhandled exception has occurred in your application. If you click Continue, the application will "
    "ignore this error and attempt to continue. If you click Quit, the application will close immediately.");

TEST(FailureGuardTest, EndsTheHandlerKeepsItsChangesAndReportsOnce)
{
    ReportRecorder recorder;
    int stepsDone = 0;
    // The throw ends the handler at once, but the increment before it stays done; the guard
    // swallows the failure rather than letting it leave run.
    FailureGuard::run([&] {
        ++stepsDone;
        throw Failure("Could not find file '/tmp/x.pdf'.");
        ++stepsDone; // never reached
    });
    EXPECT_EQ(stepsDone, 1);
    ASSERT_EQ(recorder.reports.size(), 1u);
    // The message already ends in a full stop, so none is added.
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
    // With the window closed no window is active, so the second report gets a fallback caption
    // that must still not be empty.
    window.close();
    FailureGuard::run([] { throw Failure("y"); });
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].caption, "Folvane");
    EXPECT_FALSE(recorder.reports[1].caption.isEmpty());
}

// A window system may hand the activation back to the owner of a modal dialog that closed only
// after the handler that opened the dialog has gone on, as X11 does through the window manager:
// a failure in between, with no window active, belongs to the owner then.
TEST(FailureGuardTest, CaptionIsTheTitleOfTheWindowAClosedDialogHandsTheForegroundBackTo)
{
    // What happens after the dialog closes and before the failure is thrown.
    enum class Then { Nothing, OwnerActivatedAndLeft, OwnerClosed, HandlerEnded };
    struct Case {
        const char* what;
        QString ownerTitle;
        Then then;
        QString caption;
    };
    // Only the first case keeps the owner's title: any later activation, closing of the owner or
    // end of the handler means the handback no longer applies. An owner with no title falls back
    // to "Application Error".
    const Case cases[] = {
        {"no window active yet", "Folvane", Then::Nothing, "Folvane"},
        {"the owner has no title", "", Then::Nothing, "Application Error"},
        {"the owner was active again, then another program came to the front", "Folvane",
         Then::OwnerActivatedAndLeft, "Application Error"},
        {"the owner closed too", "Folvane", Then::OwnerClosed, "Application Error"},
        {"the handler that opened the dialog has ended", "Folvane", Then::HandlerEnded, "Application Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow owner;
        owner.setWindowTitle(c.ownerTitle);
        owner.show();
        QApplication::setActiveWindow(&owner);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        const auto fail = [] { throw Failure("No space left on device"); };

        ReportRecorder recorder;
        FailureGuard::run([&] {
            QDialog dialog(&owner);
            // Accepts the dialog as soon as it opens, so exec returns without user input.
            testing::whenModalOpens([](QWidget* modal) {
                auto* opened = qobject_cast<QDialog*>(modal);
                ASSERT_NE(opened, nullptr);
                opened->accept();
            });
            ASSERT_EQ(dialog.exec(), QDialog::Accepted);
            if (c.then == Then::OwnerActivatedAndLeft)
                QApplication::setActiveWindow(&owner);
            if (c.then == Then::OwnerClosed)
                owner.close();
            // Leaves no window active, as when the window system has not yet handed activation
            // back to the owner.
            QApplication::setActiveWindow(nullptr);
            if (c.then != Then::HandlerEnded)
                fail();
        });
        // The failure comes in a second run, after the handler that opened the dialog has
        // returned.
        if (c.then == Then::HandlerEnded)
            FailureGuard::run(fail);
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].caption, c.caption);
    }
}

TEST(FailureGuardTest, MessageEndsInExactlyOneFullStop)
{
    struct Case {
        QString message;
        QString kind;
        QString expected;
    };
    // Trailing dots collapse to one. A full stop inside the quoted path does not count as the end.
    // An empty message falls back to the kind's name.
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
    // A std::bad_alloc carries no Failure message, so the report ends with the kind's name and a
    // full stop.
    EXPECT_TRUE(recorder.reports[0].text.endsWith("\n\nstd::bad_alloc."));
}

TEST(FailureGuardTest, AFailureWhileAReportIsOpenIsDropped)
{
    int reports = 0;
    // The reporter throws again while its own report is still open; the guard must drop that inner
    // failure rather than report it, so reports stays at 1.
    FailureGuard::setReporter([&](const FailureReportContent&) {
        ++reports;
        FailureGuard::run([] { throw Failure("second"); });
        return ReportAnswer::Continue;
    });
    FailureGuard::run([] { throw Failure("first"); });
    // Clears the reporter set above so that later tests see the default again.
    FailureGuard::setReporter({});
    EXPECT_EQ(reports, 1);
}

TEST(FailureGuardTest, DetailsListTheExecutableAndTheSharedLibrariesOnly)
{
    // A mapped data file, as fonts and font caches are, is no module.
    QTemporaryDir folder;
    QFile data(folder.filePath("mapped.dat"));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    data.write(QByteArray(4096, 'x'));
    data.flush();
    // The file stays mapped while the report is built, so the process map holds a non-module entry
    // that must be filtered out.
    ASSERT_NE(data.map(0, 4096), nullptr);

    ReportRecorder recorder;
    FailureGuard::run([] { throw Failure("x"); });
    ASSERT_EQ(recorder.reports.size(), 1u);
    const QString details = recorder.reports[0].details;
    const QString heading = "Loaded modules **************\n";
    ASSERT_TRUE(details.contains(heading));
    // Every line after the heading is one module path.
    const QStringList modules = details.mid(details.indexOf(heading) + heading.size()).split('\n');

    // The executable comes first, ahead of the libraries.
    EXPECT_EQ(modules.value(0), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(),
                            [](const QString& path) { return path.contains("/libQt6Widgets.so"); }));
    // A library mapped in several segments still appears once.
    EXPECT_EQ(modules.size(), QSet<QString>(modules.begin(), modules.end()).size()) << "each module once";
    QStringList notModules;
    for (const QString& path : modules) {
        QFile module(path);
        // Every listed path must open and begin with the four ELF magic bytes; a data file fails
        // this check.
        if (!module.open(QIODevice::ReadOnly) || module.read(4) != "\x7f" "ELF")
            notModules << path;
    }
    EXPECT_TRUE(notModules.isEmpty()) << notModules.join(", ").toStdString();
}

TEST(FailureGuardTest, QuitClosesEveryWindowAndEndsTheLoopWithZero)
{
    // In a child process: the quit choice stays for the rest of the process that made it.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The quit choice lasts for the rest of the process, so it runs in a child. The child exits 0
    // only if the loop returned 0, the window was closed and quit was requested. singleShot(0)
    // makes the failure happen inside the running loop.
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
    // The caption, text and details in that order; the caption becomes the dialog's window title.
    FailureReportContent content{"Folvane", kExplanation + "\n\nBoom.", "Exception: folvane::Failure\nMessage: Boom"};
    FailureReportDialog dialog{content};

    // Finds buttons by object name, so a rename yields null and crashes the test.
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
    // Runs inside ask()'s modal loop. Escape then closes the report, and the test expects that to
    // answer Continue.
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

TEST_F(FailureReportDialogTest, KeysPressTheButtonsAndContinueHasTheFocusFirst)
{
    struct Case {
        const char* keys;
        QList<QKeyCombination> keyPresses;
        ReportAnswer answer;
        bool detailsShown;
    };
    // Focus starts on Continue. Shift+Tab moves back to Details, and Enter shows the details but
    // keeps the report open, so the Escape below answers Continue. Alt+Q is the access key of
    // "&Quit".
    const Case cases[] = {
        {"Enter", {Qt::Key_Return}, ReportAnswer::Continue, false},
        {"Tab to Quit, Enter", {Qt::Key_Tab, Qt::Key_Return}, ReportAnswer::Quit, false},
        {"Shift+Tab to Details, Enter",
         {QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab), Qt::Key_Return},
         ReportAnswer::Continue,
         true},
        {"Alt+Q", {QKeyCombination(Qt::AltModifier, Qt::Key_Q)}, ReportAnswer::Quit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FailureReportDialog report(content);
        bool detailsShown = false;
        testing::whenModalOpens([&](QWidget*) {
            EXPECT_EQ(QApplication::focusWidget(), report.findChild<QPushButton*>("continueButton"));
            for (const QKeyCombination key : c.keyPresses)
                QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            detailsShown = report.findChild<QPlainTextEdit*>("detailsText")->isVisible();
            // An access key clicks its button a moment later. Details keeps the report open;
            // Escape then means Continue.
            if (!c.detailsShown) {
                // Waits, with a 60 second ceiling, for the access key's delayed click to close the
                // report.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !report.isVisible(); }, 60000)) << "the keys closed the report";
            }
            if (report.isVisible())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_EQ(report.ask(), c.answer);
        EXPECT_EQ(detailsShown, c.detailsShown);
    }
}

TEST(FailureReportWidthTest, AVeryLongPathWrapsWithinTheScreen)
{
    // A 240-character folder name makes the path wider than any screen under 1600 pixels, which
    // the assertion below requires.
    const QString folder = "/tmp/" + QString(240, QLatin1Char('d'));
    const QString shortText = kExplanation + "\n\nCould not find file '/tmp/data/appimage.ico'.";
    const QString longText = kExplanation + "\n\nCould not find file '" + folder + "/data/appimage.ico'.";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 1600) << "the path must be wider than the screen";

    auto measure = [&](const QString& text, bool withDetails) {
        FailureReportDialog report({"Folvane", text, "Exception: folvane::Failure\nMessage: " + text});
        QRect frame;
        QRect quit;
        testing::whenModalOpens([&](QWidget*) {
            if (withDetails)
                QTest::mouseClick(report.findChild<QPushButton*>("detailsButton"), Qt::LeftButton);
            QApplication::processEvents();
            frame = report.frameGeometry();
            auto* quitButton = report.findChild<QPushButton*>("quitButton");
            quit = QRect(quitButton->mapToGlobal(QPoint(0, 0)), quitButton->size());
            QTest::keyClick(&report, Qt::Key_Escape);
        });
        report.ask();
        return std::pair{frame, quit};
    };
    // The height with a short path, as the baseline for the wrapped one.
    const int shortHeight = measure(shortText, false).first.height();
    for (const bool withDetails : {false, true}) {
        SCOPED_TRACE(withDetails ? "details shown" : "details hidden");
        const auto [frame, quit] = measure(longText, withDetails);
        EXPECT_GE(frame.left(), area.left());
        EXPECT_LE(frame.right(), area.right());
        EXPECT_TRUE(area.contains(quit)) << quit.x() << "," << quit.y();
        if (!withDetails) {
            // The long path wraps onto lines of its own, so the dialog grows taller instead of
            // wider.
            EXPECT_GT(frame.height(), shortHeight) << "the path takes lines of its own";
        }
    }
}

TEST(FailureGuardTest, AReportThatFailsItselfLeavesLaterFailuresReported)
{
    bool failReport = true;
    FailureGuard::setReporter([&](const FailureReportContent&) -> ReportAnswer {
        // std::exchange returns true once and leaves false, so only the first report throws.
        if (std::exchange(failReport, false))
            throw std::bad_alloc();
        return ReportAnswer::Continue;
    });
    // The reporter's own exception passes out of run.
    EXPECT_THROW(FailureGuard::run([] { throw Failure("first"); }), std::bad_alloc);

    ReportRecorder recorder;
    FailureGuard::run([] { throw Failure("second"); });
    // The throw must not leave the guard thinking a report is still open; otherwise this failure
    // would be dropped as in AFailureWhileAReportIsOpenIsDropped.
    ASSERT_EQ(recorder.reports.size(), 1u) << "the failed report left the guard closed";
    // "second" has no full stop, so one is appended.
    EXPECT_EQ(recorder.reports[0].text, kExplanation + "\n\nsecond.");
}

} // namespace
} // namespace folvane
