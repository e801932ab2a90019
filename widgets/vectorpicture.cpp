/*
 * Gets pictures from a factory fetched on demand and rasterises them by painting into an
 * off-screen image.
 */
#include "widgets/vectorpicture.h"

#include "desktop/ondemand.h"

#include <QPainter>

namespace talviren {

std::unique_ptr<VectorPicture> openVectorPicture(const QString& path) {
    auto* factory = onDemand<VectorPictureFactory>();
    return factory ? factory->openVectorPicture(path) : nullptr;
}

QImage renderVectorPicture(VectorPicture& picture, const QSize& pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would show wherever the drawing paints nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.render(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    // Detaches the painter before its image is returned.
    painter.end();
    return image;
}

} // namespace talviren
