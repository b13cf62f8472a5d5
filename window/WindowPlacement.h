#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace folvane {

// Where a window of `size` opens centred in a working area: its frame, the window with the
// `frame` margins round it, is centred, and the window is made smaller where that frame would
// not fit, so that all of it is in the area. The result is the window's own geometry.
QRect centredInWorkingArea(QSize size, QMargins frame, QRect area);

// The margins that the window manager will put round this top-level window, known before the
// window is first shown: what the platform knows already, else, on X11, the manager's estimate
// (_NET_REQUEST_FRAME_EXTENTS); none when it gives none in good time. Creates the native window.
QMargins expectedFrameMargins(QWidget& window);

} // namespace folvane
