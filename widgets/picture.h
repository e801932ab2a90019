#pragma once
// A picture taken from a resource path and drawn at its natural size: either at the
// widget's top-left corner or centred in a larger frame, never stretched. SVG pictures
// are rendered as vectors for the device they are painted on, so they stay sharp at any
// device pixel ratio; raster pictures are accepted too. An SVG picture may come with
// renderings of itself made at build time (rendered/<name>@1x.argb and @2x.argb beside
// it): on screens of those device pixel ratios they are shown as they are, and the SVG
// itself is read only for paper and other scales. A picture takes
// no mouse input of its own: presses and context-menu requests go on to the widget
// beneath it. A screen reader sees an image named by the picture's accessible name: what
// it shows in words, none for a decoration.

#include "widgets/vectorpicture.h"

#include <QImage>
#include <QSize>
#include <QWidget>

#include <memory>

class QPainter;

namespace talviren {

// Where the build-time rendering of the vector picture `source` for a device pixel
// ratio of `ratio` (1 or 2) lies: <folder>/rendered/<name>@<ratio>x.argb.
QString renderedPicturePath(const QString& source, int ratio);

// Rendered pictures: premultiplied ARGB pixels behind a small header, kept uncompressed
// among the resources so that they are shown without decoding or copying.
bool writeRenderedPicture(const QImage& image, const QString& path);
// The picture at `path`; a null image when there is none or it cannot be read.
QImage readRenderedPicture(const QString& path);
// Its size, from the header alone; an empty size when there is none.
QSize renderedPictureSize(const QString& path);

class Picture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)
    Q_PROPERTY(bool center READ center WRITE setCenter)
    Q_PROPERTY(bool transparent READ isTransparent WRITE setTransparent)

public:
    explicit Picture(QWidget* parent = nullptr);
    // Loads `source` and sizes the widget to the picture.
    explicit Picture(const QString& source, QWidget* parent = nullptr);
    ~Picture() override;

    // Loads the picture at `source` (a file or ":/..." resource path; ".svg" and ".svgz"
    // are vector pictures, anything else goes through QImage). Returns false, and shows
    // nothing, when the picture cannot be read.
    bool setSource(const QString& source);
    QString source() const { return source_; }
    bool isNull() const;

    // The picture's own size in device-independent pixels (an empty size when none).
    QSize naturalSize() const;

    // Centred in the widget's rectangle instead of at its top-left corner.
    void setCenter(bool center);
    bool center() const { return center_; }

    // A transparent raster picture leaves out the colour of its bottom-left pixel, so
    // that what lies beneath shows through there. SVG pictures carry their transparency
    // in the drawing itself and are drawn the same either way.
    void setTransparent(bool transparent);
    bool isTransparent() const { return transparent_; }

    // Where the picture lands inside the widget: natural size, top-left or centred.
    QRect pictureRect() const;

    // Draws the picture into `target` on any painter (a printer's included), scaled to
    // fill it; vector pictures stay vectors.
    void drawPicture(QPainter& painter, const QRectF& target) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& rasterFor(qreal devicePixelRatio) const;
    // The vector picture, opened when first needed.
    VectorPicture* vector() const;

    QString source_;
    bool isVector_ = false;
    QSize vectorSize_; // natural size of a vector picture
    mutable std::unique_ptr<VectorPicture> svg_;
    QImage image_;         // raster picture as loaded
    QImage keyedImage_;    // image_ with its transparent colour left out
    mutable QImage cache_; // the picture rendered for the last device pixel ratio
    bool center_ = false;
    bool transparent_ = false;
};

} // namespace talviren
