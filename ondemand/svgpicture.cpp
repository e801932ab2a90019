/*
 * Draws an SVG picture stretched to fill the rectangle it is given, whatever its own proportions,
 * and hands out only pictures that Qt could load.
 */
#include "ondemand/svgpicture.h"

namespace talviren {

SvgPicture::SvgPicture(const QString& path) : renderer_(path) {
    renderer_.setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void SvgPicture::render(QPainter& painter, const QRectF& bounds) {
    renderer_.render(&painter, bounds);
}

std::unique_ptr<SvgPicture> openSvgPicture(const QString& path) {
    auto picture = std::make_unique<SvgPicture>(path);
    if (!picture->isValid())
        return nullptr;
    return picture;
}

} // namespace talviren
