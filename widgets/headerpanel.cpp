/*
 * Repaints only the exposed part of the band, after a colour change or on Qt's request.
 */
#include "widgets/headerpanel.h"

#include <QPaintEvent>
#include <QPainter>

namespace talviren {

HeaderPanel::HeaderPanel(QWidget* parent) : QWidget(parent) {
    // The band covers every pixel it owns.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HeaderPanel::setColor(const QColor& color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    update();
}

void HeaderPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Qt erases nothing beneath an opaque widget, so this fill must reach every exposed pixel.
    painter.fillRect(event->rect(), color_);
}

} // namespace talviren
