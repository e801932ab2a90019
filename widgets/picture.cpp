#include "widgets/picture.h"

#include "widgets/accessiblefactory.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>

#include <cmath>
#include <cstring>

namespace talviren {
namespace {

// What a screen reader sees: an image, named by the picture's accessible name (what the
// picture shows in words; none for a mere decoration).
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // The class's own name only: an image button, a Picture too, is a button.
    if (className == QLatin1String("talviren::Picture"))
        if (auto* picture = qobject_cast<Picture*>(object))
            return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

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

// A rendered picture's file: a header of four native 32-bit words (the mark "TLVR", the
// width, the height, zero), then the premultiplied ARGB pixels row after row, also native.
// Stored uncompressed among the program's resources, it is shown straight from there: no
// decoding, no copy, no image format plugin.
constexpr quint32 kRenderedMark = 0x52564c54;
constexpr qsizetype kRenderedHeader = 4 * sizeof(quint32);

struct RenderedBytes {
    const uchar* data = nullptr;
    qsizetype size = 0;
    QByteArray owned; // when read from a file rather than from the resources
};

// The bytes of the rendered picture at `path` (the header alone when `headerOnly`).
RenderedBytes renderedBytes(const QString& path, bool headerOnly) {
    RenderedBytes bytes;
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource resource(path);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            bytes.data = resource.data();
            bytes.size = resource.size();
            return bytes;
        }
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes.owned = headerOnly ? file.read(kRenderedHeader) : file.readAll();
        bytes.data = reinterpret_cast<const uchar*>(bytes.owned.constData());
        bytes.size = bytes.owned.size();
    }
    return bytes;
}

// The picture's size from the header; empty when the bytes hold no rendered picture.
QSize renderedSize(const RenderedBytes& bytes) {
    if (bytes.size < kRenderedHeader)
        return QSize();
    quint32 header[4];
    std::memcpy(header, bytes.data, sizeof header);
    if (header[0] != kRenderedMark || header[1] == 0 || header[2] == 0 || header[1] > 65535 ||
        header[2] > 65535)
        return QSize();
    return QSize(int(header[1]), int(header[2]));
}

} // namespace

QSize renderedPictureSize(const QString& path) {
    return renderedSize(renderedBytes(path, true));
}

QImage readRenderedPicture(const QString& path) {
    const RenderedBytes bytes = renderedBytes(path, false);
    const QSize size = renderedSize(bytes);
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    if (size.isEmpty() || bytes.size != kRenderedHeader + rowBytes * size.height())
        return QImage();
    const uchar* pixels = bytes.data + kRenderedHeader;
    if (bytes.owned.isEmpty() && reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0) {
        // Resource data lives as long as the program: the image is a read-only view of it.
        return QImage(pixels, size.width(), size.height(), rowBytes,
                      QImage::Format_ARGB32_Premultiplied);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), pixels + y * rowBytes, std::size_t(rowBytes));
    return image;
}

bool writeRenderedPicture(const QImage& picture, const QString& path) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const quint32 header[4] = {kRenderedMark, quint32(image.width()), quint32(image.height()), 0};
    bool ok = file.write(reinterpret_cast<const char*>(header), sizeof header) == sizeof header;
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    for (int y = 0; ok && y < image.height(); ++y)
        ok =
            file.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) == rowBytes;
    return ok && file.flush();
}

QString renderedPicturePath(const QString& source, int ratio) {
    const QFileInfo info(source);
    return info.path() + QStringLiteral("/rendered/") + info.completeBaseName() +
           QStringLiteral("@%1x.argb").arg(ratio);
}

Picture::Picture(QWidget* parent) : QWidget(parent) {
    installAccessibleFactoryOnce(accessibleFactory);
}

Picture::Picture(const QString& source, QWidget* parent) : QWidget(parent) {
    installAccessibleFactoryOnce(accessibleFactory);
    setSource(source);
    resize(naturalSize());
}

Picture::~Picture() = default;

bool Picture::setSource(const QString& source) {
    source_ = source;
    svg_.reset();
    isVector_ = false;
    vectorSize_ = QSize();
    image_ = QImage();
    keyedImage_ = QImage();
    cache_ = QImage();
    bool loaded = false;
    if (isVectorPath(source)) {
        // With a build-time rendering at hand, its size is the picture's and the SVG is
        // left unread until paper or another scale asks for it.
        vectorSize_ = renderedPictureSize(renderedPicturePath(source, 1));
        if (vectorSize_.isEmpty() && vector()) {
            vectorSize_ = svg_->defaultSize();
        }
        isVector_ = !vectorSize_.isEmpty() || svg_;
        loaded = isVector_;
    } else {
        loaded = image_.load(source);
        if (loaded) {
            keyedImage_ = withoutKeyColour(image_);
        }
    }
    updateGeometry();
    update();
    return loaded;
}

bool Picture::isNull() const {
    return !isVector_ && image_.isNull();
}

VectorPicture* Picture::vector() const {
    if (!svg_) {
        svg_ = openVectorPicture(source_);
    }
    return svg_.get();
}

QSize Picture::naturalSize() const {
    if (isVector_) {
        return vectorSize_;
    }
    if (!image_.isNull()) {
        return (QSizeF(image_.size()) / image_.devicePixelRatio()).toSize();
    }
    return QSize();
}

void Picture::setCenter(bool center) {
    if (center_ == center) {
        return;
    }
    center_ = center;
    update();
}

void Picture::setTransparent(bool transparent) {
    if (transparent_ == transparent) {
        return;
    }
    transparent_ = transparent;
    update();
}

QRect Picture::pictureRect() const {
    const QSize natural = naturalSize();
    if (!center_) {
        return QRect(QPoint(0, 0), natural);
    }
    // Integer halves, so an odd margin leaves the extra pixel on the right and bottom.
    return QRect(QPoint((width() - natural.width()) / 2, (height() - natural.height()) / 2),
                 natural);
}

void Picture::drawPicture(QPainter& painter, const QRectF& target) const {
    if (isVector_) {
        if (VectorPicture* svg = vector()) {
            svg->render(painter, target);
        }
    } else if (!image_.isNull()) {
        painter.drawImage(target, transparent_ ? keyedImage_ : image_);
    }
}

QSize Picture::sizeHint() const {
    const QSize natural = naturalSize();
    return natural.isEmpty() ? QWidget::sizeHint() : natural;
}

const QImage& Picture::rasterFor(qreal devicePixelRatio) const {
    if (!isVector_) {
        return transparent_ ? keyedImage_ : image_;
    }
    const QSize natural = naturalSize();
    const QSize pixels(int(std::ceil(natural.width() * devicePixelRatio)),
                       int(std::ceil(natural.height() * devicePixelRatio)));
    if (cache_.size() == pixels && cache_.devicePixelRatio() == devicePixelRatio) {
        return cache_;
    }
    cache_ = QImage();
    if (devicePixelRatio == 1 || devicePixelRatio == 2) {
        QImage rendered = readRenderedPicture(renderedPicturePath(source_, int(devicePixelRatio)));
        if (rendered.size() == pixels) {
            cache_ = std::move(rendered);
        }
    }
    if (cache_.isNull()) {
        if (VectorPicture* svg = vector()) {
            cache_ = renderVectorPicture(*svg, pixels);
        }
    }
    cache_.setDevicePixelRatio(devicePixelRatio);
    return cache_;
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
    if (isVector_) {
        painter.drawImage(target.topLeft(), raster);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(target), raster);
    }
}

} // namespace talviren
