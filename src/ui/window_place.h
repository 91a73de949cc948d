// Where the window opens: where it was closed, when it still fits whole on
// one of the screens there are now, and otherwise in the middle of the screen
// under the mouse. A pure rule on rectangles, so that any arrangement of
// screens can be tried without having it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace brigades::ui {

// The top-left corner of the window's frame. `remembered` is the frame as it
// stood when the window was last closed, if ever; `screens` are the usable
// areas (without panels) of today's screens; `under_mouse` is the usable area
// of the screen under the mouse; `frame` is the size of the window's frame now.
// A window larger than that screen keeps its title bar on it: its top-left
// corner goes to the screen's.
QPoint WindowPlace(const std::optional<QRect>& remembered, const QList<QRect>& screens,
                   const QRect& under_mouse, const QSize& frame);

}  // namespace brigades::ui
