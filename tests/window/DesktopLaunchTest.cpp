#include "DesktopLaunch.h"
#include "Failure.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace folvane {
namespace {

using testing::UrlRecorder;
using testing::failureMessageOf;

// Stands in for the desktop's opener of one URL scheme.
QString touchFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot create " << path.toStdString();
    return path;
}

// A session bus of the tests' own, so that no real file manager is ever asked; it lives as long
// as the process, because the session connection is made once per process.
class PrivateSessionBus {
public:
    static PrivateSessionBus& instance()
    {
        static auto* bus = new PrivateSessionBus;
        return *bus;
    }

    QString address() const { return address_; }

private:
    PrivateSessionBus()
    {
        if (!startDaemon())
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/folvane-test-bus");
    }

    bool startDaemon()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !folder_.isValid())
            return false;
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=%1</listen>\n"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>\n"
            "</busconfig>\n").arg(folder_.path()).toUtf8());
        file.close();
        // The daemon ends with the test process, however that ends.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                               QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted())
            return false;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        if (!daemon_.canReadLine()) {
            daemon_.kill();
            daemon_.waitForFinished();
            return false;
        }
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
        return true;
    }

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

// The freedesktop file manager interface, answering on its own thread while the program waits.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shownUris() const
    {
        QMutexLocker lock(&mutex_);
        return uris_;
    }
public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        QMutexLocker lock(&mutex_);
        uris_ += uris;
    }

private:
    mutable QMutex mutex_;
    QStringList uris_;
};

class RunningFakeFileManager {
public:
    explicit RunningFakeFileManager(const QString& address)
        : connection_(QDBusConnection::connectToBus(address, QStringLiteral("fake-file-manager")))
    {
        thread_.start();
        manager_.moveToThread(&thread_);
        connection_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager_,
                                   QDBusConnection::ExportAllSlots);
        registered_ = connection_.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    ~RunningFakeFileManager()
    {
        connection_.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        connection_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
        thread_.quit();
        thread_.wait();
    }

    bool registered() const { return registered_; }
    QStringList shownUris() const { return manager_.shownUris(); }

private:
    QDBusConnection connection_;
    QThread thread_;
    FakeFileManager manager_;
    bool registered_ = false;
};

class DesktopLaunchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrivateSessionBus::instance(); }

    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &files_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &pages_, "open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // True when this process's session connection goes to the tests' own bus.
    static bool onPrivateBus()
    {
        const QString address = PrivateSessionBus::instance().address();
        return !address.isEmpty() && qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") == address
            && QDBusConnection::sessionBus().isConnected();
    }

    QTemporaryDir folder_;
    UrlRecorder files_;
    UrlRecorder pages_;
    UrlRecorder refuser_;
};

TEST_F(DesktopLaunchTest, OpenHandsTheFileToTheDesktopAsOneUrl)
{
    const QString path = touchFile(folder_.filePath(QStringLiteral("report #1, final?.pdf")));
    openWithDefaultApplication(path);
    ASSERT_EQ(files_.urls.size(), 1);
    EXPECT_EQ(files_.urls.front().toLocalFile(), path);
    EXPECT_TRUE(pages_.urls.isEmpty());
}

TEST_F(DesktopLaunchTest, OpeningAMissingFileFailsAtOnce)
{
    const QString path = folder_.filePath(QStringLiteral("deleted.pdf"));
    EXPECT_EQ(failureMessageOf([&] { openWithDefaultApplication(path); }),
              ("An error occurred trying to start process '" + path + "' with working directory '"
               + QDir::toNativeSeparators(QDir::currentPath()) + "'. The system cannot find the file specified.")
                  .toStdString());
    EXPECT_TRUE(files_.urls.isEmpty());
}

TEST_F(DesktopLaunchTest, TheWebPageIsTheOneFixedAddress)
{
    openAuthorWebPage();
    openAuthorWebPage();
    ASSERT_EQ(pages_.urls.size(), 2);
    EXPECT_EQ(pages_.urls.front(), QUrl(kAuthorWebPage));
    EXPECT_EQ(pages_.urls.front().scheme(), QStringLiteral("https"));
}

TEST_F(DesktopLaunchTest, ADesktopThatCannotOpenTheAddressFailsNamingIt)
{
    // A handler that cannot be called makes the desktop report that it opened nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &refuser_, "noSuchSlot");
    EXPECT_EQ(failureMessageOf([] { openAuthorWebPage(); }),
              launchFailureMessage(kAuthorWebPage,
                                   "No application is associated with the specified file for this operation.")
                  .toStdString());
}

TEST_F(DesktopLaunchTest, WithoutAFileManagerTheContainingFolderOpens)
{
    if (QDBusConnection::sessionBus().isConnected() && !onPrivateBus())
        GTEST_SKIP() << "a real session bus was reached first; its file manager is not disturbed";
    const QString path = touchFile(folder_.filePath(QStringLiteral("a, b.pdf")));
    showInFileManager(path);
    ASSERT_EQ(files_.urls.size(), 1);
    EXPECT_EQ(QDir(files_.urls.front().toLocalFile()), QDir(folder_.path()));
}

TEST_F(DesktopLaunchTest, TheFileManagerIsAskedToShowTheFile)
{
    if (!onPrivateBus())
        GTEST_SKIP() << "no private session bus in this process";
    RunningFakeFileManager fileManager(PrivateSessionBus::instance().address());
    ASSERT_TRUE(fileManager.registered());

    const QString path = touchFile(folder_.filePath(QStringLiteral("with space.pdf")));
    showInFileManager(path);

    EXPECT_EQ(fileManager.shownUris(), QStringList{QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded())});
    EXPECT_TRUE(fileManager.shownUris().value(0).contains(QStringLiteral("with%20space.pdf")));
    EXPECT_TRUE(files_.urls.isEmpty()) << "the folder is not opened as well";
}

TEST(FileExists, TrueOnlyForAnExistingPathThatIsNotAFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = touchFile(folder.filePath(QStringLiteral("a.pdf")));
    const QString hidden = touchFile(folder.filePath(QStringLiteral(".hidden.pdf")));
    const QString readOnly = touchFile(folder.filePath(QStringLiteral("read-only.pdf")));
    QFile::setPermissions(readOnly, QFile::ReadOwner);

    struct Case {
        QString path;
        bool exists;
    };
    const QList<Case> cases = {
        {file, true},
        {hidden, true},
        {readOnly, true},
        {QString(), false},
        {folder.path(), false},
        {file + QLatin1Char('/'), false},
        {folder.filePath(QStringLiteral("missing.pdf")), false},
        {file + QStringLiteral("/inside.pdf"), false},
        {file + QChar(u'\0') + QStringLiteral("tail"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path.toStdString();
}

TEST(FileExists, FalseForAPathThatCannotBeExamined)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString inside = touchFile(locked + QStringLiteral("/a.pdf"));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    EXPECT_FALSE(fileExists(inside));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace folvane

#include "DesktopLaunchTest.moc"
