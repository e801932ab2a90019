#pragma once
// A vector (SVG) picture as the program draws it: on paper, for the icon, and on screens of
// a scale no build-time rendering was made for. The renderer behind it lives in the
// on-demand module (widgets/ondemand.h), so that SVG support is loaded at the first
// picture drawn as a vector rather than at start-up.

#include <QImage>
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

// The SVG picture at `path` (a file or ":/..." resource path); nullptr when it cannot be
// read or the on-demand module is missing.
std::unique_ptr<VectorPicture> openVectorPicture(const QString& path);

// The one way a vector picture becomes pixels, at run time and at build time alike: the
// whole drawing scaled to `pixels`, antialiased, on a transparent ground.
QImage renderVectorPicture(VectorPicture& picture, const QSize& pixels);

} // namespace talviren
