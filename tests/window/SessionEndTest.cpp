/*
 * Tests how the end of a session arrives through TerminationSignals. Raising SIGTERM or SIGHUP
 * emits received only later, from the event loop, and destroying the object brings back each
 * signal's earlier handler. A child process ends the session during addFiles: quitting runs after
 * the first file, closing the window with one row added.
 */
#include "FailureGuard.h"
#include "Form1.h"
#include "TestSupport.h"
#include "system/TerminationSignals.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace folvane {
namespace {

TEST(TerminationSignalsTest, EachSignalArrivesThroughTheEventLoopAndTheOldHandlingComesBack)
{
    const int signals[] = {SIGTERM, SIGHUP};
    // The handlers in place before, compared once the object is gone.
    struct sigaction before[2] {};
    for (std::size_t i = 0; i < 2; ++i)
        ::sigaction(signals[i], nullptr, &before[i]);
    {
        TerminationSignals sessionEnd;
        int received = 0;
        QObject::connect(&sessionEnd, &TerminationSignals::received, [&] { ++received; });
        for (const int signal : signals) {
            SCOPED_TRACE(signal);
            const int expected = received + 1;
            std::raise(signal);
            // Straight after the raise the count is unchanged, since the handler itself emits
            // nothing.
            EXPECT_EQ(received, expected - 1) << "nothing runs inside the signal handler";
            EXPECT_TRUE(QTest::qWaitFor([&] { return received == expected; }, 2000));
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        struct sigaction after {};
        ::sigaction(signals[i], nullptr, &after);
        EXPECT_EQ(after.sa_handler, before[i].sa_handler) << signals[i];
    }
}

// Three files are added while the session ends; exits with 0 when the window closed after the first.
[[noreturn]] void endTheSessionDuringAddFiles()
{
    TerminationSignals sessionEnd;
    QObject::connect(&sessionEnd, &TerminationSignals::received, &FailureGuard::quitProgram);
    QTemporaryDir folder;
    const QStringList paths{testing::writePdf(folder, "a.pdf", 1), testing::writePdf(folder, "b.pdf", 2),
                            testing::writePdf(folder, "c.pdf", 3)};
    Form1 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::exit(2);
    // Raised before the add starts, so the signal is delivered while addFiles processes events.
    std::raise(SIGTERM);
    window.addFiles(paths);
    const int rows = window.findChild<QTableView*>("dataGridView1")->model()->rowCount();
    // Exit code 0 only if the run stopped after one of three files, the window closed and a quit
    // was requested.
    std::exit(rows == 1 && !window.isVisible() && FailureGuard::quitRequested() ? 0 : 1);
}

TEST(TerminationSignalsTest, ASessionEndDuringAddFilesClosesTheWindowAndEndsTheRunAfterItsFile)
{
    // In a child process: the program's end stays for the rest of the process that began it.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Death test style threadsafe re-runs the test binary for the child, so the quit it requests
    // ends only that child.
    EXPECT_EXIT(endTheSessionDuringAddFiles(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace folvane
