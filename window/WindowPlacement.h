#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QScreen;
class QWidget;

namespace folvane {

// A screen's working area as windows are placed in it. Windows are placed in logical pixels,
// which the platform turns into device pixels by `ratio`, counted from the screen's top-left
// corner, and rounds; where the ratio is fractional a window must be bounded in device pixels
// to fit to the pixel.
struct WorkingArea {
    QRect logical;
    qreal ratio = 1.0;
    QPoint screenOrigin;

    // The device pixels that surely lie inside the area, whichever way its logical bounds were rounded.
    QRect devicePixels() const;
};

WorkingArea workingAreaOf(const QScreen& screen);

// Where a window of `size` (logical pixels) opens with its frame, the window with the `frame`
// margins (device pixels) round it, centred on `over` (device pixels) and then kept inside the
// working area: where the frame would pass an edge of the area it is moved back to that edge,
// and where it would not fit at all the window is made smaller. The result is the window's own
// geometry, in logical pixels, for setGeometry.
QRect centredOver(QRect over, QSize size, QMargins frame, const WorkingArea& area);

// The same, centred on the working area itself.
QRect centredInWorkingArea(QSize size, QMargins frame, const WorkingArea& area);

// The margins, in device pixels, that the window manager puts round this top-level window,
// known before the window is first shown: on X11 what the manager has set on the window, else
// its estimate (_NET_REQUEST_FRAME_EXTENTS), else none when it gives none in good time; on
// other platforms what the platform knows. Creates the native window.
QMargins expectedFrameMargins(QWidget& window);

// Each time the dialog is shown it opens centred on its owner's frame, inside the working area
// of the screen that holds most of the owner, with its own frame known before it is shown.
// Without an owner it is left where it is.
void placeOnOwnerWhenShown(QDialog& dialog);

} // namespace folvane
