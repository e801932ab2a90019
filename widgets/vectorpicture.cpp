#include "widgets/vectorpicture.h"

#include "widgets/ondemand.h"

#include <QPainter>

namespace talviren {

std::unique_ptr<VectorPicture> openVectorPicture(const QString& path) {
    using Open = VectorPicture* (*)(const QString&);
    const auto open = reinterpret_cast<Open>(onDemandFunction("talviren_open_vector_picture"));
    return std::unique_ptr<VectorPicture>(open ? open(path) : nullptr);
}

QImage renderVectorPicture(VectorPicture& picture, const QSize& pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.render(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

} // namespace talviren
