#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace folvane {

// While it lives, a window repaints at most once a frame: the repaint requests that come
// sooner are held, and the held one is made at the first processing of events once the frame
// is due. Events are otherwise processed as usual. Adding many small files processes pending
// events after each one, and a repaint of the grid costs far more than counting such a file.
class RepaintThrottle : public QObject {
public:
    explicit RepaintThrottle(QWidget* window);
    ~RepaintThrottle() override;
    RepaintThrottle(const RepaintThrottle&) = delete;
    RepaintThrottle& operator=(const RepaintThrottle&) = delete;

    static constexpr int kFrameMilliseconds = 16;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeHeldRepaint();

    QWidget* window_;
    QElapsedTimer sinceRepaint_;
    QTimer heldRepaint_;
    bool frameDue_ = false; // the held repaint is being made and goes through
};

} // namespace folvane
