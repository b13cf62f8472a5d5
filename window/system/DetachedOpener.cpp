#include "DetachedOpener.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace folvane {
namespace {

// An opener that fails does so at once; one still running after this has handed the file on
// (some openers wait for the viewer), so we stop watching and let it go.
std::chrono::milliseconds watchTime{10000};
constexpr int kPollMilliseconds = 20;

// The fds the watcher process puts its copies on; the opener gets 0 to 2 only.
constexpr int kReportFd = 3;
constexpr int kFirstFdToClose = 4;
// Our own fds are first moved above the standard ones so that arranging them cannot clobber one.
constexpr int kLowestOwnFd = 10;

// What the watcher process tells us, one record at a time.
struct Record {
    enum Kind : int { StartFailed = 1, Ended = 2 };
    int kind;
    int value; // errno, or the wait status
};

// Everything the child processes need, made before the fork: after it only async-signal-safe
// calls are allowed, since other threads of ours may hold locks.
struct Spawn {
    QByteArray program;
    std::vector<QByteArray> argumentBytes;
    std::vector<char*> argv;
    int nullFd = -1;
    int errorFd = -1;
    int reportFd = -1;
    int highestFd = 0;
    long long watchMilliseconds = 0;
};

void writeRecord(int fd, Record::Kind kind, int value)
{
    const Record record{kind, value};
    [[maybe_unused]] const ssize_t written = ::write(fd, &record, sizeof record);
}

void closeFdsFrom(int first, int highest)
{
    if (::close_range(static_cast<unsigned>(first), ~0U, 0) == 0)
        return;
    for (int fd = first; fd <= highest; ++fd)
        ::close(fd);
}

// A process of ours starts clean: none of our handlers, which would act on our descriptors by
// number, and no signal held back, so that SIGTERM ends it.
void takeDefaultSignals()
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Inherits the go-between's clean signals.
[[noreturn]] void execOpener(const Spawn& spawn)
{
    ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC); // closed by a successful exec, kept to tell of a failed one
    ::execve(spawn.program.constData(), spawn.argv.data(), environ);
    writeRecord(kReportFd, Record::StartFailed, errno);
    ::_exit(127);
}

// The go-between: it starts the opener, reports its end if that comes within the watch, and
// exits, so that an opener still running is handed to the system rather than kept by us.
[[noreturn]] void runWatcher(const Spawn& spawn)
{
    takeDefaultSignals();
    ::setsid();
    ::dup2(spawn.nullFd, STDIN_FILENO);
    ::dup2(spawn.nullFd, STDOUT_FILENO);
    ::dup2(spawn.errorFd, STDERR_FILENO);
    ::dup2(spawn.reportFd, kReportFd);
    closeFdsFrom(kFirstFdToClose, spawn.highestFd);

    // Unlike fork, safe here: it runs no handlers that might wait for a lock of another thread.
    const pid_t opener = ::_Fork();
    if (opener == 0)
        execOpener(spawn);
    if (opener < 0) {
        writeRecord(kReportFd, Record::StartFailed, errno);
        ::_exit(0);
    }
    const timespec pause{0, kPollMilliseconds * 1000L * 1000L};
    for (long long waited = 0; waited < spawn.watchMilliseconds; waited += kPollMilliseconds) {
        int status = 0;
        if (::waitpid(opener, &status, WNOHANG) == opener) {
            writeRecord(kReportFd, Record::Ended, status);
            ::_exit(0);
        }
        ::nanosleep(&pause, nullptr);
    }
    ::_exit(0);
}

int ownFd(int fd)
{
    if (fd < 0)
        return -1;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kLowestOwnFd);
    ::close(fd);
    return moved;
}

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Reads the watcher's records as they come and reaps the watcher once it has gone.
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t watcher, int reportFd, std::unique_ptr<QTemporaryFile> errorOutput,
                std::function<void(const OpenerEnd&)> onEnd)
        // Owned by the application, so that a watch still running when the program ends goes with it.
        : QObject(QCoreApplication::instance()), watcher_(watcher), reportFd_(reportFd), errorOutput_(std::move(errorOutput)), onEnd_(std::move(onEnd)),
          notifier_(reportFd, QSocketNotifier::Read)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &OpenerWatch::readRecords);
    }
    ~OpenerWatch() override { closeIfOpen(reportFd_); }

private:
    void readRecords()
    {
        for (;;) {
            char buffer[sizeof(Record)];
            const ssize_t got = ::read(reportFd_, buffer, sizeof buffer);
            if (got > 0) {
                received_.append(buffer, got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return;
            break; // the watcher has gone
        }
        notifier_.setEnabled(false);
        closeIfOpen(reportFd_);
        int status = 0;
        while (::waitpid(watcher_, &status, 0) < 0 && errno == EINTR) {
        }
        const OpenerEnd end = endFromRecords();
        deleteLater();
        onEnd_(end);
    }

    OpenerEnd endFromRecords() const
    {
        OpenerEnd end;
        for (qsizetype at = 0; at + qsizetype(sizeof(Record)) <= received_.size(); at += qsizetype(sizeof(Record))) {
            Record record{};
            std::memcpy(&record, received_.constData() + at, sizeof record);
            if (record.kind == Record::StartFailed) {
                end.kind = OpenerEnd::Kind::NotStarted;
                end.code = record.value;
                return end;
            }
            if (WIFEXITED(record.value)) {
                end.kind = OpenerEnd::Kind::Exited;
                end.code = WEXITSTATUS(record.value);
            } else if (WIFSIGNALED(record.value)) {
                end.kind = OpenerEnd::Kind::Signalled;
                end.code = WTERMSIG(record.value);
            }
        }
        if (end.kind != OpenerEnd::Kind::StillRunning && errorOutput_->seek(0))
            end.errorOutput = QString::fromLocal8Bit(errorOutput_->readAll()).trimmed();
        return end;
    }

    pid_t watcher_;
    int reportFd_;
    std::unique_ptr<QTemporaryFile> errorOutput_;
    std::function<void(const OpenerEnd&)> onEnd_;
    QSocketNotifier notifier_;
    QByteArray received_;
};

// The opener's standard error, in a file without a name: whatever it or a viewer it starts
// writes there later costs us nothing, unlike a pipe that would break once we stop reading.
std::unique_ptr<QTemporaryFile> unnamedErrorFile()
{
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        return nullptr;
    QFile::remove(file->fileName());
    file->setAutoRemove(false);
    return file;
}

} // namespace

QString startDetachedOpener(const QString& program, const QStringList& arguments,
                            std::function<void(const OpenerEnd&)> onEnd)
{
    Spawn spawn;
    spawn.program = QFile::encodeName(program);
    spawn.argumentBytes.push_back(spawn.program);
    for (const QString& argument : arguments)
        spawn.argumentBytes.push_back(QFile::encodeName(argument));
    for (QByteArray& argument : spawn.argumentBytes)
        spawn.argv.push_back(argument.data());
    spawn.argv.push_back(nullptr);

    std::unique_ptr<QTemporaryFile> errorOutput = unnamedErrorFile();
    if (!errorOutput)
        return qt_error_string(errno);
    int reportPipe[2] = {-1, -1};
    if (::pipe2(reportPipe, O_CLOEXEC) != 0)
        return qt_error_string(errno);
    spawn.nullFd = ownFd(::open("/dev/null", O_RDWR | O_CLOEXEC));
    spawn.errorFd = ::fcntl(errorOutput->handle(), F_DUPFD_CLOEXEC, kLowestOwnFd);
    spawn.reportFd = ownFd(reportPipe[1]);
    int readFd = ownFd(reportPipe[0]);
    const auto closeAll = [&] {
        closeIfOpen(spawn.nullFd);
        closeIfOpen(spawn.errorFd);
        closeIfOpen(spawn.reportFd);
    };
    if (spawn.nullFd < 0 || spawn.errorFd < 0 || spawn.reportFd < 0 || readFd < 0) {
        const int error = errno;
        closeAll();
        closeIfOpen(readFd);
        return qt_error_string(error);
    }
    spawn.highestFd = static_cast<int>(::sysconf(_SC_OPEN_MAX));
    spawn.watchMilliseconds = watchTime.count();

    // Every signal waits until the go-between has dropped our handlers; here the mask comes back at once.
    sigset_t all;
    sigset_t previousMask;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previousMask);
    const pid_t watcher = ::fork();
    if (watcher == 0)
        runWatcher(spawn);
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    closeAll();
    if (watcher < 0) {
        closeIfOpen(readFd);
        return qt_error_string(forkError);
    }
    ::fcntl(readFd, F_SETFL, ::fcntl(readFd, F_GETFL) | O_NONBLOCK);
    new OpenerWatch(watcher, readFd, std::move(errorOutput), std::move(onEnd));
    return {};
}

void setOpenerWatchTimeForTesting(std::chrono::milliseconds time)
{
    watchTime = time;
}

std::chrono::milliseconds openerWatchTime()
{
    return watchTime;
}

} // namespace folvane
