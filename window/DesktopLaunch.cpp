#include "DesktopLaunch.h"

#include "Failure.h"
#include "FailureGuard.h"
#include "system/DetachedOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace folvane {
namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// The desktop's own opener of files and addresses, the one the desktop services use.
const QString kOpener = QStringLiteral("xdg-open");
// Its exit code when no program is set up for the file's type or the address's scheme.
constexpr int kOpenerFoundNoApplication = 3;

const QString kNoAssociatedProgram =
    QStringLiteral("No application is associated with the specified file for this operation.");
const QString kFileNotFound = QStringLiteral("The system cannot find the file specified.");

QString startErrorMessage(const QString& target, const QString& workingDirectory, const QString& reason)
{
    return QStringLiteral("An error occurred trying to start process '%1' with working directory '%2'. %3")
        .arg(target, QDir::toNativeSeparators(workingDirectory), reason);
}

[[noreturn]] void failLaunch(const QString& target, const QString& reason)
{
    throw Failure(launchFailureMessage(target, reason).toStdString());
}

// Why the opener failed, in its own words where it gave any; empty when it did not fail.
QString openerFailureReason(const OpenerEnd& end)
{
    switch (end.kind) {
    case OpenerEnd::Kind::StillRunning:
        return {};
    case OpenerEnd::Kind::NotStarted:
        return qt_error_string(end.code);
    case OpenerEnd::Kind::Exited:
        if (end.code == 0)
            return {};
        if (end.code == kOpenerFoundNoApplication)
            return kNoAssociatedProgram;
        if (!end.errorOutput.isEmpty())
            return end.errorOutput;
        return QStringLiteral("'%1' ended with exit code %2.").arg(kOpener).arg(end.code);
    case OpenerEnd::Kind::Signalled:
        if (!end.errorOutput.isEmpty())
            return end.errorOutput;
        return QStringLiteral("'%1' was ended by signal %2.").arg(kOpener).arg(end.code);
    }
    return {};
}

// Hands `argument` to the desktop's opener. The opener ends after this returns, so a failure it
// reports goes to the failure report from here, on its own, as any failed handler's would.
void launchThroughOpener(const QString& target, const QString& argument)
{
    const QString opener = QStandardPaths::findExecutable(kOpener);
    if (opener.isEmpty())
        failLaunch(target, kNoAssociatedProgram);
    const QString workingDirectory = QDir::currentPath();
    const QString notStarted = startDetachedOpener(opener, {argument}, [target, workingDirectory](const OpenerEnd& end) {
        const QString reason = openerFailureReason(end);
        if (reason.isEmpty())
            return;
        const std::string message = startErrorMessage(target, workingDirectory, reason).toStdString();
        FailureGuard::run([message] { throw Failure(message); });
    });
    if (!notStarted.isEmpty())
        failLaunch(target, notStarted);
}

void openFolder(const QString& folder)
{
    launchThroughOpener(folder, folder);
}

// A file manager that has the call may still show the file however late; only one that refused
// it, or was never there, leaves the folder to be opened instead.
bool fileManagerRefused(const QDBusPendingCallWatcher& answer)
{
    return answer.isError() && answer.error().type() != QDBusError::NoReply;
}

} // namespace

void showInFileManager(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                       kFileManagerService, QStringLiteral("ShowItems"));
    call << QStringList{QString::fromUtf8(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded())} << QString();
    // The answer comes in its own time; the window goes on meanwhile.
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (fileManagerRefused(*finished))
            FailureGuard::run([folder] { openFolder(folder); });
    });
}

void openWithDefaultApplication(const QString& path)
{
    // The opener would say so only later; the missing file is reported at once.
    if (!QFileInfo::exists(path))
        failLaunch(path, kFileNotFound);
    launchThroughOpener(path, QFileInfo(path).absoluteFilePath());
}

void openAuthorWebPage()
{
    launchThroughOpener(kAuthorWebPage, kAuthorWebPage);
}

bool fileExists(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')) || path.endsWith(QLatin1Char('/')))
        return false;
#ifdef Q_OS_WIN
    if (path.endsWith(QLatin1Char('\\')))
        return false;
#endif
    const QFileInfo file(path);
    return file.exists() && !file.isDir();
}

QString launchFailureMessage(const QString& target, const QString& reason)
{
    return startErrorMessage(target, QDir::currentPath(), reason);
}

} // namespace folvane
