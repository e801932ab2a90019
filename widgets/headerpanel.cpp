#include "widgets/headerpanel.h"

#include <QPaintEvent>
#include <QPainter>

namespace talviren {

HeaderPanel::HeaderPanel(QWidget* parent) : QWidget(parent) {
    // The band covers every pixel it owns.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HeaderPanel::setColorStart(const QColor& color) {
    if (colorStart_ == color) {
        return;
    }
    colorStart_ = color;
    update();
}

void HeaderPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), colorStart_);
}

} // namespace talviren
