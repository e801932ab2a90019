#pragma once
// The vector picture drawn by Qt's SVG renderer.

#include "widgets/vectorpicture.h"

#include <QSvgRenderer>

namespace talviren {

class SvgPicture final : public VectorPicture {
public:
    explicit SvgPicture(const QString& path);
    bool isValid() const { return renderer_.isValid(); }
    QSize defaultSize() const override { return renderer_.defaultSize(); }
    void render(QPainter& painter, const QRectF& bounds) override;

private:
    QSvgRenderer renderer_;
};

// The picture at `path`; nullptr when it is no SVG picture Qt can read.
std::unique_ptr<SvgPicture> openSvgPicture(const QString& path);

} // namespace talviren
