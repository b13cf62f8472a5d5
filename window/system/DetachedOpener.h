#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace folvane {

// How a detached program ended, as far as we watched it.
struct OpenerEnd {
    enum class Kind { StillRunning, Exited, Signalled, NotStarted };
    Kind kind = Kind::StillRunning;
    int code = 0;          // exit code, signal number, or errno of the failed start
    QString errorOutput;   // what it wrote to its standard error while we watched, trimmed
};

// Starts `program` (a path) with `arguments` as a list, never through a shell, in a session of its
// own with only its three standard streams: nothing of ours is handed on, and it is not our child,
// so it may outlive us and leaves no zombie. Its end is watched for a short while only; `onEnd`
// runs later on this thread once it ended or the watch gave up. Returns the reason when it could
// not be started at all (and `onEnd` never runs), else an empty text.
QString startDetachedOpener(const QString& program, const QStringList& arguments,
                            std::function<void(const OpenerEnd&)> onEnd);

// For tests: how long the end of an opener started from now on is watched (10 s unless set).
void setOpenerWatchTimeForTesting(std::chrono::milliseconds time);
std::chrono::milliseconds openerWatchTime();

} // namespace folvane
