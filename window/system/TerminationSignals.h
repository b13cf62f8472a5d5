#pragma once

#include <QObject>

class QSocketNotifier;

namespace folvane {

// The session's end (SIGTERM at log-off or shutdown, SIGHUP when the terminal goes) reaches the
// program as an ordinary event: the handler only writes to a pipe, and `received` is emitted by
// whichever event loop runs next, nested or not. While it lives it owns both signals' handling;
// destroying it gives back what was there before.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

Q_SIGNALS:
    void received();

private:
    void drain();

    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace folvane
