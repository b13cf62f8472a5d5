#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/types.h>

namespace folvane::testing {

// A stand-in for the desktop's opener, first in PATH while it lives: it notes each launch with its
// arguments and ends as told. Launches run detached, so their notes arrive a moment later.
class StubOpener {
public:
    StubOpener() : path_("PATH", QFile::encodeName(folder_.path()) + ':' + qgetenv("PATH"))
    {
        EXPECT_TRUE(folder_.isValid());
        behave(QStringLiteral("exit 0"));
    }
    StubOpener(const StubOpener&) = delete;
    StubOpener& operator=(const StubOpener&) = delete;

    // Ends with `exitCode` after writing `errorText` to its standard error.
    void failWith(int exitCode, const QString& errorText = {})
    {
        endAfterWriting(errorText, QStringLiteral("exit %1").arg(exitCode));
    }

    // Is ended by `signal` after writing `errorText` to its standard error.
    void endBySignal(int signal, const QString& errorText = {})
    {
        endAfterWriting(errorText, QStringLiteral("kill -%1 $$\nexit 0").arg(signal));
    }

    // Stays running, as an opener that waits for its viewer does.
    void stayRunning() { behave(QStringLiteral("echo $$ > '%1'\nexec sleep 60").arg(runningFile())); }

    // The process id of the opener that stays running, once it has started; 0 if none came.
    pid_t runningOpener() const
    {
        QFile file(runningFile());
        if (!QTest::qWaitFor([&] { return file.size() > 0; }, 10000) || !file.open(QIODevice::ReadOnly))
            return 0;
        return file.readAll().trimmed().toInt();
    }

    // Starts a long-lived viewer of its own, notes the viewer's process id, and ends well.
    void startViewer()
    {
        behave(QStringLiteral("sleep 60 &\necho $! > '%1'\nexit 0").arg(viewerFile()));
    }

    // Cannot be run at all: its interpreter is missing.
    void cannotRun() { behave(QStringLiteral("exit 0"), QStringLiteral("/nonexistent/sh")); }

    QString viewerFile() const { return folder_.filePath(QStringLiteral("viewer")); }

    // The one argument of each launch so far, once at least `expected` have come (or a short
    // while has passed). Waits a little also when none are expected, to see that none come.
    QStringList targets(qsizetype expected = 0) const
    {
        QStringList launches;
        const auto read = [&] {
            QFile log(logFile());
            launches.clear();
            if (log.open(QIODevice::ReadOnly))
                launches = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            return launches.size() >= expected && expected > 0;
        };
        if (!QTest::qWaitFor(read, expected > 0 ? 10000 : 200))
            read();
        QStringList targets;
        for (const QString& launch : launches) {
            const QStringList arguments = launch.split(QLatin1Char('\t'));
            EXPECT_EQ(arguments.value(0), QStringLiteral("1")) << "one argument: " << launch.toStdString();
            targets << arguments.value(1);
        }
        return targets;
    }

    void forget() const { QFile::remove(logFile()); }

private:
    QString logFile() const { return folder_.filePath(QStringLiteral("launches")); }
    QString runningFile() const { return folder_.filePath(QStringLiteral("running")); }

    void endAfterWriting(const QString& errorText, const QString& ending)
    {
        QFile error(folder_.filePath(QStringLiteral("error")));
        EXPECT_TRUE(error.open(QIODevice::WriteOnly | QIODevice::Truncate));
        error.write(errorText.toUtf8());
        behave(QStringLiteral("cat '%1' >&2\n%2").arg(error.fileName(), ending));
    }

    void behave(const QString& ending, const QString& interpreter = QStringLiteral("/bin/sh"))
    {
        const QString path = folder_.filePath(QStringLiteral("xdg-open"));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!%3\n"
                                    "line=$#; for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                                    "printf '%s\\n' \"$line\" >> '%1'\n"
                                    "%2\n")
                         .arg(logFile(), ending, interpreter)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir folder_;
    const ScopedEnvironmentVariable path_; // after the folder, which it names
};

} // namespace folvane::testing
