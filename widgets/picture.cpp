#include "widgets/picture.h"

#include <QFileInfo>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace talviren {
namespace {

bool isVectorPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("svg") || suffix == QLatin1String("svgz");
}

// `image` with every pixel of its bottom-left pixel's colour made fully transparent.
QImage withoutKeyColour(const QImage& image) {
    if (image.isNull()) {
        return image;
    }
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1) & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if ((line[x] & RGB_MASK) == key) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return keyed;
}

} // namespace

Picture::Picture(QWidget* parent) : QWidget(parent) {}

Picture::Picture(const QString& source, QWidget* parent) : QWidget(parent) {
    setSource(source);
    resize(naturalSize());
}

Picture::~Picture() = default;

bool Picture::setSource(const QString& source) {
    m_source = source;
    m_svg.reset();
    m_image = QImage();
    m_keyedImage = QImage();
    m_cache = QImage();
    bool loaded = false;
    if (isVectorPath(source)) {
        auto renderer = std::make_unique<QSvgRenderer>(source);
        if (renderer->isValid()) {
            renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
            m_svg = std::move(renderer);
            loaded = true;
        }
    } else {
        loaded = m_image.load(source);
        if (loaded) {
            m_keyedImage = withoutKeyColour(m_image);
        }
    }
    updateGeometry();
    update();
    return loaded;
}

bool Picture::isNull() const {
    return !m_svg && m_image.isNull();
}

QSize Picture::naturalSize() const {
    if (m_svg) {
        return m_svg->defaultSize();
    }
    if (!m_image.isNull()) {
        return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
    }
    return QSize();
}

void Picture::setCenter(bool center) {
    if (m_center == center) {
        return;
    }
    m_center = center;
    update();
}

void Picture::setTransparent(bool transparent) {
    if (m_transparent == transparent) {
        return;
    }
    m_transparent = transparent;
    update();
}

QRect Picture::pictureRect() const {
    const QSize natural = naturalSize();
    if (!m_center) {
        return QRect(QPoint(0, 0), natural);
    }
    // Integer halves, so an odd margin leaves the extra pixel on the right and bottom.
    return QRect(QPoint((width() - natural.width()) / 2, (height() - natural.height()) / 2),
                 natural);
}

void Picture::drawPicture(QPainter& painter, const QRectF& target) const {
    if (m_svg) {
        m_svg->render(&painter, target);
    } else if (!m_image.isNull()) {
        painter.drawImage(target, m_transparent ? m_keyedImage : m_image);
    }
}

QSize Picture::sizeHint() const {
    const QSize natural = naturalSize();
    return natural.isEmpty() ? QWidget::sizeHint() : natural;
}

const QImage& Picture::rasterFor(qreal devicePixelRatio) const {
    if (!m_svg) {
        return m_transparent ? m_keyedImage : m_image;
    }
    const QSize natural = naturalSize();
    const QSize pixels(int(std::ceil(natural.width() * devicePixelRatio)),
                       int(std::ceil(natural.height() * devicePixelRatio)));
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != devicePixelRatio) {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.fill(Qt::transparent);
        QPainter cachePainter(&m_cache);
        cachePainter.setRenderHint(QPainter::Antialiasing);
        m_svg->render(&cachePainter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        cachePainter.end();
        m_cache.setDevicePixelRatio(devicePixelRatio);
    }
    return m_cache;
}

void Picture::paintEvent(QPaintEvent*) {
    if (isNull()) {
        return;
    }
    QPainter painter(this);
    const QRect target = pictureRect();
    // The device really painted on (a backing store, a grab, a render() target) decides
    // the resolution the vector picture is rendered at.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const QImage& raster = rasterFor(ratio);
    if (m_svg) {
        painter.drawImage(target.topLeft(), raster);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(target), raster);
    }
}

} // namespace talviren
