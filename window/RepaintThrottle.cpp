#include "RepaintThrottle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace folvane {

RepaintThrottle::RepaintThrottle(QWidget* window)
    : window_(window)
{
    heldRepaint_.setSingleShot(true);
    heldRepaint_.setTimerType(Qt::PreciseTimer);
    connect(&heldRepaint_, &QTimer::timeout, this, &RepaintThrottle::makeHeldRepaint);
    sinceRepaint_.start();
    window_->installEventFilter(this);
}

RepaintThrottle::~RepaintThrottle()
{
    window_->removeEventFilter(this);
    if (heldRepaint_.isActive())
        QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool RepaintThrottle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 elapsed = sinceRepaint_.elapsed();
    if (frameDue_ || elapsed >= kFrameMilliseconds) {
        frameDue_ = false;
        heldRepaint_.stop();
        sinceRepaint_.restart();
        return false;
    }
    if (!heldRepaint_.isActive())
        heldRepaint_.start(static_cast<int>(kFrameMilliseconds - elapsed));
    return true;
}

void RepaintThrottle::makeHeldRepaint()
{
    // The timer fires while pending events are processed; a request posted from here would
    // wait for the next processing, after the next file has been counted.
    frameDue_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
}

} // namespace folvane
