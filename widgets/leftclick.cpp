#include "widgets/leftclick.h"

#include <QMouseEvent>
#include <QWidget>

namespace talviren {

void LeftClickTracker::press(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

bool LeftClickTracker::release(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    event->accept();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    return wasPressed && m_widget->rect().contains(event->position().toPoint());
}

void LeftClickTracker::doubleClick(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
}

} // namespace talviren
