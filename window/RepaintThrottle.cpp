#include "RepaintThrottle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace folvane {

RepaintThrottle::RepaintThrottle(QWidget* window)
    : window_(window)
{
    sinceRepaint_.start();
    window_->installEventFilter(this);
}

RepaintThrottle::~RepaintThrottle()
{
    window_->removeEventFilter(this);
    if (repaintHeld_)
        QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool RepaintThrottle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 elapsed = sinceRepaint_.elapsed();
    if (elapsed >= kFrameMilliseconds) {
        sinceRepaint_.restart();
        return false;
    }
    if (!repaintHeld_) {
        repaintHeld_ = true;
        QTimer::singleShot(static_cast<int>(kFrameMilliseconds - elapsed), this, &RepaintThrottle::sendHeldRepaint);
    }
    return true;
}

void RepaintThrottle::sendHeldRepaint()
{
    repaintHeld_ = false;
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace folvane
