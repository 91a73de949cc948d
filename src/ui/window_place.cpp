#include "ui/window_place.h"

#include <algorithm>

namespace brigades::ui {
namespace {

// The coordinate that centres a length `size` in [start, start + room), or
// `start` when it does not fit.
int Centred(int start, int room, int size) { return start + std::max(0, (room - size) / 2); }

bool FitsOnOneScreen(const QRect& window, const QList<QRect>& screens) {
  return std::any_of(screens.begin(), screens.end(),
                     [&window](const QRect& screen) { return screen.contains(window); });
}

}  // namespace

QPoint WindowPlace(const std::optional<QRect>& remembered, const QList<QRect>& screens,
                   const QRect& under_mouse, const QSize& frame) {
  if (remembered.has_value() && remembered->isValid()) {
    // The frame may have grown since (another font, another window manager).
    const QRect window(remembered->topLeft(), frame.expandedTo(remembered->size()));
    if (FitsOnOneScreen(window, screens)) return window.topLeft();
  }
  return {Centred(under_mouse.left(), under_mouse.width(), frame.width()),
          Centred(under_mouse.top(), under_mouse.height(), frame.height())};
}

}  // namespace brigades::ui
