#pragma once
// A vector (SVG) picture as the program draws it: on paper, for the icon, and on screens of
// a scale no build-time rendering was made for. The renderer behind it lives in the
// on-demand module (desktop/ondemand.h), so that SVG support is loaded at the first
// picture drawn as a vector rather than at start-up.

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

namespace talviren {

class VectorPicture {
public:
    virtual ~VectorPicture() = default;
    // The picture's own size in pixels at a device pixel ratio of 1.
    virtual QSize defaultSize() const = 0;
    // The whole drawing, stretched to `bounds`.
    virtual void render(QPainter& painter, const QRectF& bounds) = 0;
};

// What opens vector pictures: the on-demand module implements it.
class VectorPictureFactory {
public:
    virtual ~VectorPictureFactory() = default;
    // The SVG picture at `path`; nullptr when it cannot be read.
    virtual std::unique_ptr<VectorPicture> openVectorPicture(const QString& path) = 0;
};

// The SVG picture at `path` (a file or ":/..." resource path); nullptr when it cannot be
// read or the on-demand module is missing.
std::unique_ptr<VectorPicture> openVectorPicture(const QString& path);

// The one way a vector picture becomes pixels, at run time and at build time alike: the
// whole drawing scaled to `pixels`, antialiased, on a transparent ground.
QImage renderVectorPicture(VectorPicture& picture, const QSize& pixels);

} // namespace talviren

#define TALVIREN_VECTOR_PICTURE_FACTORY_IID "fr.example.Talviren.VectorPictureFactory/1.0"
Q_DECLARE_INTERFACE(talviren::VectorPictureFactory, TALVIREN_VECTOR_PICTURE_FACTORY_IID)
