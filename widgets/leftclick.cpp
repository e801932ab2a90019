/*
 * Carries one flag from press to release, and accepts or ignores each event to decide whether it
 * travels on.
 */
#include "widgets/leftclick.h"

#include <QMouseEvent>
#include <QWidget>

namespace talviren {

void LeftClickTracker::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    event->accept();
}

bool LeftClickTracker::release(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    event->accept();
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Tested in whole pixels after rounding: in a widget 20 wide, x 19.4 becomes 19 and counts,
    // 19.6 becomes 20 and does not.
    return wasPressed && widget_->rect().contains(event->position().toPoint());
}

void LeftClickTracker::doubleClick(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = false;
    event->accept();
}

} // namespace talviren
