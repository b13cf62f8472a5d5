#include "DesktopLaunch.h"

#include "Failure.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace folvane {
namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

// The desktop hands no reason back when it cannot open something; these are the sentences the
// user knows from the shell for the two cases we can tell apart.
const QString kNoAssociatedProgram =
    QStringLiteral("No application is associated with the specified file for this operation.");
const QString kFileNotFound = QStringLiteral("The system cannot find the file specified.");

[[noreturn]] void failLaunch(const QString& target, const QString& reason)
{
    throw Failure(launchFailureMessage(target, reason).toStdString());
}

void openUrlOrFail(const QUrl& url, const QString& target)
{
    if (!QDesktopServices::openUrl(url))
        failLaunch(target, kNoAssociatedProgram);
}

bool fileManagerIsReachable(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    return daemon->isServiceRegistered(kFileManagerService).value()
        || daemon->activatableServiceNames().value().contains(kFileManagerService);
}

// The freedesktop call that opens the file's folder with the file selected; false when no
// file manager on the session bus took it.
bool askFileManagerToShow(const QString& absolutePath)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !fileManagerIsReachable(bus))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                       kFileManagerService, QStringLiteral("ShowItems"));
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(absolutePath).toEncoded());
    call << QStringList{uri} << QString();
    // A file manager that does not answer soon must not hold the window; the folder opens instead.
    constexpr int kAnswerMilliseconds = 5000;
    return bus.call(call, QDBus::Block, kAnswerMilliseconds).type() == QDBusMessage::ReplyMessage;
}

} // namespace

void showInFileManager(const QString& path)
{
    const QFileInfo file(path);
    if (askFileManagerToShow(file.absoluteFilePath()))
        return;
    const QString folder = file.absolutePath();
    openUrlOrFail(QUrl::fromLocalFile(folder), folder);
}

void openWithDefaultApplication(const QString& path)
{
    // The desktop's opener runs detached and never reports a missing file, so we do, at once.
    if (!QFileInfo::exists(path))
        failLaunch(path, kFileNotFound);
    openUrlOrFail(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), path);
}

void openAuthorWebPage()
{
    openUrlOrFail(QUrl(kAuthorWebPage), kAuthorWebPage);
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
    return QStringLiteral("An error occurred trying to start process '%1' with working directory '%2'. %3")
        .arg(target, QDir::toNativeSeparators(QDir::currentPath()), reason);
}

} // namespace folvane
