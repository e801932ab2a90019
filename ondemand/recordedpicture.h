#pragma once
// A vector picture played back from a recording of its drawing (a QPicture) made at build
// time by the SVG renderer of the build machine (resources/render/render_pictures.cpp):
// the pictures' vector form where the program's Qt has no SVG module (Windows). The
// recording holds the very painter commands the SVG renderer gives, so paper and screens
// of any scale get the same drawing with no SVG reader at run time.

#include "widgets/vectorpicture.h"

#include <QPicture>

#include <memory>

namespace talviren {

// Where the recording of the picture `source` lies: <folder>/recorded/<name>.qpic.
QString recordedPicturePath(const QString& source);

// Records `picture` drawn at its natural size into the file `path`: a small header (a
// mark and the natural size) and the QPicture, in a QDataStream of Qt 6.0's format.
bool writeRecordedPicture(VectorPicture& picture, const QString& path);

class RecordedPicture final : public VectorPicture {
public:
    RecordedPicture(const QPicture& recording, const QSize& natural)
        : recording_(recording), natural_(natural) {}
    QSize defaultSize() const override { return natural_; }
    void render(QPainter& painter, const QRectF& bounds) override;

private:
    QPicture recording_;
    QSize natural_;
};

// The recording of the picture `source` (recordedPicturePath); nullptr when there is none
// or it cannot be read.
std::unique_ptr<RecordedPicture> openRecordedPicture(const QString& source);

} // namespace talviren
