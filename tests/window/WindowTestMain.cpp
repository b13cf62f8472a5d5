#include "TestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

// True when an exit is still waiting for an event loop: every exec() would then return at once.
bool applicationExitPending()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    return probe.exec() == -1;
}

// Only the application's own loop takes a pending exit back.
void takeBackPendingExit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

std::string describe(const QWidget* window)
{
    return std::string(window->metaObject()->className()) + " '" + window->objectName().toStdString() + "' '" +
           window->windowTitle().toStdString() + "'";
}

// Fails the test that leaves the application otherwise than it found it, and puts it back, so
// that the fault shows at its cause rather than in whichever tests happen to follow.
class LeftoverStateCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (folvane::testing::stopPendingModalPolls() > 0)
            ADD_FAILURE() << "a modal window that the test waited for never opened";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (applicationExitPending()) {
            ADD_FAILURE() << "the test left an application exit pending";
            takeBackPendingExit();
        }
        if (QTestPrivate::qtestMouseButtons != Qt::NoButton) {
            ADD_FAILURE() << "the test left a mouse button pressed";
            QTestPrivate::qtestMouseButtons = Qt::NoButton;
        }
        // Hidden ones too: a window that outlives its test is a window someone forgot.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            ADD_FAILURE() << "the test left a window behind: " << describe(window);
            window->close();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Qt's offscreen screen is 800 x 800, smaller than the main window; the tests run on a
    // desktop-sized one, where the window opens at its designed size.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" FOLVANE_OFFSCREEN_SCREEN);
    // The tests drive Qt's own dialogs: no platform theme of the desktop's may put its own in their place.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // Qt's dialogs remember their state in a file that every Qt program of the user shares; the
    // tests start from none and leave the user's as it was.
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // End events reach the listeners last appended first: the check runs before the printer,
    // so a leftover marks the test FAILED where it is printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverStateCheck);
    return RUN_ALL_TESTS();
}
