#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace folvane {
namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP};
std::array<struct sigaction, kSignals.size()> previousActions{};

// Set before the handler is installed and cleared after it is removed.
int writeEnd = -1;

void noteSignal(int)
{
    const int savedErrno = errno;
    const char note = 1;
    // A full pipe already holds a note that has not been read; this one adds nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &note, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    Q_ASSERT(writeEnd < 0);
    int ends[2];
    // Without a pipe the signals keep their default: the program still ends, only not by closing.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // A file being read when the signal comes goes on being read rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &previousActions[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (readEnd_ < 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previousActions[i], nullptr);
    delete notifier_;
    ::close(writeEnd);
    ::close(readEnd_);
    writeEnd = -1;
}

void TerminationSignals::drain()
{
    char notes[64];
    while (::read(readEnd_, notes, sizeof notes) > 0) {
    }
    Q_EMIT received();
}

} // namespace folvane
