#include "FailureGuard.h"
#include "Form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("folvane"));
    QApplication::setApplicationVersion(QStringLiteral(FOLVANE_VERSION));
    QApplication::setOrganizationName(QStringLiteral("folvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("folvane"));

    folvane::Form1 window;
    window.show();
    if (folvane::FailureGuard::quitRequested())
        return 0;
    QApplication::exec();
    return 0;
}
