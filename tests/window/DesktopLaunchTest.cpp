#include "AsOrdinaryUser.h"
#include "DesktopLaunch.h"
#include "Failure.h"
#include "Form1Fixture.h"
#include "StubOpener.h"
#include "system/DetachedOpener.h"
#include "system/TerminationSignals.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace folvane {
namespace {

using testing::ReportRecorder;
using testing::StubOpener;
using testing::failureMessageOf;
using testing::writePdf;

QString touchFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot create " << path.toStdString();
    return path;
}

QString fileUri(const QString& path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}

// A session bus of the tests' own, so that no real file manager is ever asked. It is set up before
// any test, whatever their order, because the session connection is made once per process, and
// lives as long as the process.
class PrivateSessionBus : public ::testing::Environment {
public:
    static QString address() { return address_; }

    void SetUp() override
    {
        if (!startDaemon())
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/folvane-test-bus");
        QDBusConnection::sessionBus();
    }
    void TearDown() override
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }

private:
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

    static inline QString address_;
    QTemporaryDir folder_;
    QProcess daemon_;
};

[[maybe_unused]] ::testing::Environment* const privateSessionBus =
    ::testing::AddGlobalTestEnvironment(new PrivateSessionBus);

// True when this process's session connection goes to the tests' own bus.
bool onPrivateBus()
{
    return !PrivateSessionBus::address().isEmpty() && QDBusConnection::sessionBus().isConnected();
}

// The stand-in file manager, a process of its own on the private bus, answering as told.
class StubFileManager {
public:
    explicit StubFileManager(const QString& mode)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), PrivateSessionBus::address());
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(FOLVANE_STUB_FILE_MANAGER), {mode});
        EXPECT_TRUE(saidLine(QStringLiteral("ready"))) << "the stub file manager did not start";
    }
    ~StubFileManager()
    {
        process_.kill();
        process_.waitForFinished();
        EXPECT_TRUE(QTest::qWaitFor([] {
            return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.FileManager1"));
        }));
    }
    StubFileManager(const StubFileManager&) = delete;
    StubFileManager& operator=(const StubFileManager&) = delete;

    // The first line it printed that starts with `start`, once it came.
    std::optional<QString> saidLine(const QString& start)
    {
        std::optional<QString> found;
        const bool came = QTest::qWaitFor([&] {
            output_ += QString::fromUtf8(process_.readAllStandardOutput());
            for (const QString& line : output_.split(QLatin1Char('\n')))
                if (line.startsWith(start) && output_.contains(line + QLatin1Char('\n')))
                    found = line;
            return found.has_value();
        }, 10000);
        return came ? found : std::nullopt;
    }

private:
    QProcess process_;
    QString output_;
};

struct ProcessFacts {
    pid_t parent = 0;
    pid_t session = 0;
    char state = '?';
};

std::optional<ProcessFacts> factsOf(pid_t process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // After the name in parentheses: state, parent, process group, session.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 4)
        return std::nullopt;
    return ProcessFacts{fields[1].toInt(), fields[3].toInt(), fields[0].isEmpty() ? '?' : fields[0][0]};
}

// Our child processes other than the private bus's daemon and stand-ins we run ourselves.
QStringList childrenOfOurs()
{
    QStringList children;
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : all) {
        bool number = false;
        const pid_t process = entry.toInt(&number);
        const std::optional<ProcessFacts> facts = number ? factsOf(process) : std::nullopt;
        if (!facts || facts->parent != ::getpid())
            continue;
        QFile name(QStringLiteral("/proc/%1/comm").arg(process));
        const QString command = name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll().trimmed()) : QString();
        if (command != QLatin1String("dbus-daemon") && command != QLatin1String("stub_file_manag"))
            children << QStringLiteral("%1 %2 %3").arg(process).arg(command).arg(facts->state);
    }
    return children;
}

// Whether `process` runs a handler of its own for `signal`; nothing when it cannot be told.
std::optional<bool> catchesSignal(pid_t process, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:"))
            continue;
        bool read = false;
        const qulonglong caught = line.mid(7).trimmed().toULongLong(&read, 16);
        return read ? std::optional<bool>((caught >> (signal - 1)) & 1U) : std::nullopt;
    }
    return std::nullopt;
}

// Whether every go-between we started is gone within `limit`. A go-between is reaped just before
// the end it watched is handed on, so once none is left every launch made so far has had its end
// delivered, and no report can still come from one.
bool goBetweenGone(std::chrono::milliseconds limit)
{
    return QTest::qWaitFor([] { return childrenOfOurs().isEmpty(); }, static_cast<int>(limit.count()));
}

// A go-between gives up its watch by itself once the watch time is over; a busy machine may take
// a few seconds more to end it.
bool everyWatchEnded()
{
    return goBetweenGone(openerWatchTime() + std::chrono::seconds(5));
}

// The report's own line: what follows the fixed explanation.
QString reportedLine(const FailureReportContent& report)
{
    return report.text.mid(report.text.indexOf(QLatin1String("\n\n")) + 2);
}

// --- The launches on their own ---------------------------------------------------------------

class DesktopLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QTemporaryDir folder_;
    StubOpener opener_;
    ReportRecorder reports_;
};

TEST_F(DesktopLaunchTest, TheOpenerGetsTheFileOrAddressAsOneArgument)
{
    const QString path = touchFile(folder_.filePath(QStringLiteral("report #1, final?.pdf")));
    openWithDefaultApplication(path);
    EXPECT_EQ(opener_.targets(1), QStringList{path});

    opener_.forget();
    openAuthorWebPage();
    openAuthorWebPage();
    EXPECT_EQ(opener_.targets(2), QStringList({kAuthorWebPage, kAuthorWebPage}));
    EXPECT_TRUE(reports_.reports.empty());
}

TEST_F(DesktopLaunchTest, OpeningAMissingFileFailsAtOnce)
{
    const QString path = folder_.filePath(QStringLiteral("deleted.pdf"));
    EXPECT_EQ(failureMessageOf([&] { openWithDefaultApplication(path); }),
              ("An error occurred trying to start process '" + path + "' with working directory '"
               + QDir::toNativeSeparators(QDir::currentPath()) + "'. The system cannot find the file specified.")
                  .toStdString());
    EXPECT_TRUE(opener_.targets().isEmpty());
}

TEST_F(DesktopLaunchTest, WithoutAnOpenerTheLaunchFailsAtOnce)
{
    QTemporaryDir empty;
    std::string message;
    {
        const testing::ScopedEnvironmentVariable path("PATH", QFile::encodeName(empty.path()));
        message = failureMessageOf([] { openAuthorWebPage(); });
    }
    EXPECT_EQ(message, launchFailureMessage(kAuthorWebPage,
                                            "No application is associated with the specified file for this operation.")
                           .toStdString());
}

TEST_F(DesktopLaunchTest, AnOpenerThatCannotRunIsReportedWithTheSystemsReason)
{
    opener_.cannotRun();
    openAuthorWebPage();
    EXPECT_TRUE(reports_.reports.empty()) << "the opener's start is known only later";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reports_.reports.empty(); }, 10000));
    EXPECT_TRUE(reports_.reports.front().text.endsWith(
        launchFailureMessage(kAuthorWebPage, QStringLiteral("No such file or directory."))))
        << reports_.reports.front().text.toStdString();
}

TEST_F(DesktopLaunchTest, AViewerStartedByTheOpenerHoldsNothingOfOurs)
{
    opener_.startViewer();
    openWithDefaultApplication(touchFile(folder_.filePath(QStringLiteral("a.pdf"))));
    ASSERT_EQ(opener_.targets(1).size(), 1);
    QFile viewerFile(opener_.viewerFile());
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewerFile.size() > 0; }, 10000));
    ASSERT_TRUE(viewerFile.open(QIODevice::ReadOnly));
    const pid_t viewer = viewerFile.readAll().trimmed().toInt();
    ASSERT_GT(viewer, 0);

    const std::optional<ProcessFacts> facts = factsOf(viewer);
    ASSERT_TRUE(facts.has_value());
    EXPECT_NE(facts->parent, ::getpid());
    EXPECT_NE(facts->session, ::getsid(0)) << "it would share our terminal's signals";
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(viewer));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char link[256] = {};
        const QString target = QString::fromLocal8Bit(link, ::readlink(QFile::encodeName(fd.filePath()).constData(), link, sizeof link - 1));
        EXPECT_FALSE(target.contains(QLatin1String("socket:")) || target.contains(QLatin1String("pipe:")))
            << fd.fileName().toStdString() << " -> " << target.toStdString();
    }
    // The go-between that watched the opener is gone and reaped: no zombie, nothing kept.
    EXPECT_TRUE(everyWatchEnded()) << childrenOfOurs().join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(reports_.reports.empty());
    ::kill(viewer, SIGTERM);
}

// --- Through the window ----------------------------------------------------------------------

// The window with one file in its list, selected; its name holds a blank and a comma.
class LaunchWindowTest : public testing::Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        path = writePdf(folder, QStringLiteral("a b, c.pdf"), 1);
        addThroughDialog({QStringLiteral("a b, c.pdf")});
        ASSERT_EQ(grid()->rowCount(), 1) << "the file was not added";
        activate();
        clickRow(0);
    }

    void pressCtrlG() { QTest::keyClick(grid(), Qt::Key_G, Qt::ControlModifier); }

    void clickAuthorCredit()
    {
        QLabel* credit = label("toolStripStatusLabel31");
        QTest::mouseClick(credit, Qt::LeftButton, {}, QPoint(8, credit->height() / 2));
    }

    // The one report that came, at the latest a while after the command returned. A second one
    // could only come from a launch still watched, so the count is taken once every watch ended.
    QString reportedMessage()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !reports.reports.empty(); }, 10000));
        EXPECT_TRUE(everyWatchEnded()) << childrenOfOurs().join(QLatin1String(", ")).toStdString();
        EXPECT_EQ(reports.reports.size(), 1u);
        if (reports.reports.empty())
            return {};
        return reportedLine(reports.reports.front());
    }

    QString path;
    StubOpener opener;
    ReportRecorder reports;
};

const QString kNoApplication = QStringLiteral("No application is associated with the specified file for this operation.");

TEST_F(LaunchWindowTest, AnOpenerThatFailsIsReportedWithItsReason)
{
    ASSERT_TRUE(onPrivateBus()) << "no private session bus in this process (is dbus-daemon installed?)";
    const QString folderPath = QDir(folder.path()).absolutePath();
    struct Case {
        const char* command;
        int exitCode;
        QString errorText;
        QString target;
        QString reason;
    };
    const QList<Case> cases = {
        {"toolStripButton6", 3, "xdg-open: no method available for opening 'a b, c.pdf'\n", path, kNoApplication},
        {"credit", 3, "", kAuthorWebPage, kNoApplication},
        {"ctrl+g", 3, "", folderPath, kNoApplication}, // no file manager on the bus: the folder
        {"openSelectedPDFToolStripMenuItem", 4, "xdg-open: the action failed.\n\n", path, "xdg-open: the action failed."},
        {"credit", 1, "", kAuthorWebPage, "'xdg-open' ended with exit code 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        reports.reports.clear();
        opener.forget();
        opener.failWith(c.exitCode, c.errorText);
        const QString command = QLatin1String(c.command);
        if (command == QLatin1String("credit"))
            clickAuthorCredit();
        else if (command == QLatin1String("ctrl+g"))
            pressCtrlG();
        else
            item(c.command)->trigger();
        EXPECT_TRUE(reports.reports.empty()) << "the opener's end is known only later";
        EXPECT_EQ(reportedMessage(), launchFailureMessage(c.target, c.reason));
        EXPECT_EQ(opener.targets(1), QStringList{c.target});
    }
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(status(), "Ready");
}

TEST_F(LaunchWindowTest, AnOpenerThatSucceedsIsNotReported)
{
    item("toolStripButton6")->trigger();
    clickAuthorCredit();
    // The two openers run side by side, so either may note its launch first.
    QStringList targets = opener.targets(2);
    QStringList expected = {path, kAuthorWebPage};
    targets.sort();
    expected.sort();
    EXPECT_EQ(targets, expected);
    EXPECT_TRUE(everyWatchEnded()) << childrenOfOurs().join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(LaunchWindowTest, TheFolderOpensOnlyWhenTheFileManagerRefusesOrIsMissing)
{
    ASSERT_TRUE(onPrivateBus()) << "no private session bus in this process (is dbus-daemon installed?)";
    const QString folderPath = QDir(folder.path()).absolutePath();
    struct Case {
        const char* fileManager; // nullptr: none on the bus
        bool folderOpens;
    };
    for (const Case& c : {Case{"answer", false}, Case{"refuse", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.fileManager ? c.fileManager : "none");
        opener.forget();
        std::optional<StubFileManager> fileManager;
        if (c.fileManager)
            fileManager.emplace(QLatin1String(c.fileManager));
        pressCtrlG();
        if (fileManager) {
            EXPECT_EQ(fileManager->saidLine(QStringLiteral("asked")), "asked " + fileUri(path));
            ASSERT_TRUE(fileManager->saidLine(QStringLiteral("answered")).has_value());
        }
        EXPECT_EQ(opener.targets(c.folderOpens ? 1 : 0), c.folderOpens ? QStringList{folderPath} : QStringList());
    }
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(LaunchWindowTest, ASlowFileManagerNeitherFreezesTheWindowNorGetsTheFolderAsWell)
{
    ASSERT_TRUE(onPrivateBus()) << "no private session bus in this process (is dbus-daemon installed?)";
    StubFileManager fileManager(QStringLiteral("late"));
    qint64 timerFiredAt = 0;
    QTimer::singleShot(0, window.get(), [&] { timerFiredAt = QDateTime::currentMSecsSinceEpoch(); });
    pressCtrlG();
    ASSERT_EQ(fileManager.saidLine(QStringLiteral("asked")), "asked " + fileUri(path));
    const std::optional<QString> answered = fileManager.saidLine(QStringLiteral("answered"));
    ASSERT_TRUE(answered.has_value());
    EXPECT_GT(timerFiredAt, 0);
    EXPECT_LT(timerFiredAt, answered->section(QLatin1Char(' '), 1).toLongLong())
        << "the window stood still while the file manager took its time";
    EXPECT_TRUE(opener.targets().isEmpty()) << "the folder opened although the file manager answered";
    EXPECT_TRUE(reports.reports.empty());
}

// --- The file-exists test --------------------------------------------------------------------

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
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Only the inner folder is closed: the outer one is open to everyone.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString inside = touchFile(locked + QStringLiteral("/a.pdf"));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    {
        const testing::AsOrdinaryUser user;
        ASSERT_TRUE(user.ordinary()) << "cannot take the rights of an ordinary user";
        EXPECT_FALSE(fileExists(inside));
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// --- The watch over the opener ---------------------------------------------------------------

// The opener's end is watched for `time` while this lives.
class OpenerWatchTime {
public:
    explicit OpenerWatchTime(std::chrono::milliseconds time) { setOpenerWatchTimeForTesting(time); }
    ~OpenerWatchTime() { setOpenerWatchTimeForTesting(saved_); }
    OpenerWatchTime(const OpenerWatchTime&) = delete;
    OpenerWatchTime& operator=(const OpenerWatchTime&) = delete;

private:
    std::chrono::milliseconds saved_ = openerWatchTime();
};

TEST_F(DesktopLaunchTest, AnOpenerEndedByASignalIsReported)
{
    struct Case {
        int signal;
        QString errorText;
        QString reason;
    };
    const QList<Case> cases = {
        {SIGTERM, {}, QStringLiteral("'xdg-open' was ended by signal 15.")},
        {SIGKILL, {}, QStringLiteral("'xdg-open' was ended by signal 9.")},
        {SIGTERM, QStringLiteral("xdg-open: stopped.\n"), QStringLiteral("xdg-open: stopped.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        reports_.reports.clear();
        opener_.endBySignal(c.signal, c.errorText);
        openAuthorWebPage();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !reports_.reports.empty(); }, 10000));
        EXPECT_EQ(reportedLine(reports_.reports.front()), launchFailureMessage(kAuthorWebPage, c.reason));
        EXPECT_TRUE(everyWatchEnded());
        EXPECT_EQ(reports_.reports.size(), 1u);
    }
}

TEST_F(DesktopLaunchTest, AnOpenerStillRunningWhenTheWatchGivesUpIsLetGoWithoutAReport)
{
    // Well short of the test's own time limits: a watch that never gave up would show.
    const OpenerWatchTime shortWatch(std::chrono::milliseconds(300));
    opener_.stayRunning();
    openAuthorWebPage();
    const pid_t opener = opener_.runningOpener();
    ASSERT_GT(opener, 0);
    EXPECT_TRUE(everyWatchEnded()) << childrenOfOurs().join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(::kill(opener, 0), 0) << "the opener had ended before the watch gave up";
    EXPECT_TRUE(reports_.reports.empty());
    ::kill(opener, SIGTERM);
}

TEST_F(DesktopLaunchTest, TheGoBetweenEndsOnSIGTERMAndNothingReachesTheProgram)
{
    // The program's own handling of the signal, which the go-between must not keep.
    TerminationSignals sessionEnd;
    bool sessionEnded = false;
    QObject::connect(&sessionEnd, &TerminationSignals::received, [&] { sessionEnded = true; });
    const OpenerWatchTime longWatch(std::chrono::minutes(1));
    opener_.stayRunning();
    openAuthorWebPage();
    const pid_t opener = opener_.runningOpener();
    const auto leaveNothing = qScopeGuard([opener] {
        if (opener > 0)
            ::kill(opener, SIGTERM);
        for (const QString& child : childrenOfOurs())
            ::kill(child.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
        everyWatchEnded();
    });
    ASSERT_GT(opener, 0) << "the opener did not start";
    const QStringList children = childrenOfOurs();
    ASSERT_EQ(children.size(), 1) << children.join(QLatin1String(", ")).toStdString();
    const pid_t goBetween = children.front().section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_EQ(catchesSignal(goBetween, SIGTERM), false) << "the go-between handles SIGTERM as the program does";

    ASSERT_EQ(::kill(goBetween, SIGTERM), 0);
    // Well within its minute-long watch: only the signal can end it this soon.
    EXPECT_TRUE(goBetweenGone(std::chrono::seconds(10))) << "SIGTERM did not end the go-between";
    // Reaped, it has handed on its end, and a watch cut short has nothing to report.
    EXPECT_TRUE(reports_.reports.empty()) << reportedLine(reports_.reports.front()).toStdString();
    // A note of the session's end written by the go-between would already be in the program's
    // pipe; one processing of events takes whatever a pipe already holds.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sessionEnded);
}

} // namespace
} // namespace folvane
