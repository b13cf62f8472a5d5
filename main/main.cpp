#include "FailureGuard.h"
#include "Form1.h"
#include "system/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The command line is never read: Qt gets the program's name alone, so that none of its own
    // options (-reverse, -style, -stylesheet, -qwindowtitle ...) changes the window.
    char fallbackName[] = "folvane";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("folvane"));
    QApplication::setApplicationVersion(QStringLiteral(FOLVANE_VERSION));
    QApplication::setOrganizationName(QStringLiteral("folvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("folvane"));

    // Logging off or shutting down ends the program as closing its window does.
    folvane::TerminationSignals sessionEnd;
    QObject::connect(&sessionEnd, &folvane::TerminationSignals::received, &folvane::FailureGuard::quitProgram);

    folvane::Form1 window;
    window.show();
    if (folvane::FailureGuard::quitRequested())
        return 0;
    QApplication::exec();
    return 0;
}
