// Build-time tool: renders one SVG picture for the screen, through the same function the
// program falls back on at run time (renderVectorPicture), so that a picture shown from
// its rendering has the very pixels it would have been drawn with.
//
//   render_pictures <out-folder> <picture.svg> [side...]
//
// writes <name>@1x.argb and <name>@2x.argb (the picture's natural size at device pixel
// ratios 1 and 2) and, for each side given, <name>-<side>.argb, <side> pixels wide
// (writeRenderedPicture's format); and <name>.qpic, the recording of its drawing, which is
// the picture's vector form for a program built without Qt's SVG module
// (ondemand/recordedpicture.h).

#include "ondemand/recordedpicture.h"
#include "ondemand/svgpicture.h"
#include "widgets/picture.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using talviren::renderedPicturePath;
using talviren::renderVectorPicture;
using talviren::writeRenderedPicture;

namespace {

bool write(const QImage& image, const QString& path) {
    if (image.isNull() || !writeRenderedPicture(image, path)) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Nothing is shown: the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: render_pictures <out-folder> <picture.svg> [side...]\n");
        return 2;
    }
    const QDir out(args.at(1));
    const QString source = args.at(2);
    const std::unique_ptr<talviren::SvgPicture> picture = talviren::openSvgPicture(source);
    if (!picture || picture->defaultSize().isEmpty()) {
        std::fprintf(stderr, "render_pictures: %s is no usable SVG picture\n", qPrintable(source));
        return 1;
    }
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "render_pictures: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    const QString name = QFileInfo(source).completeBaseName();
    const QSize natural = picture->defaultSize();
    bool ok = true;
    for (int ratio : {1, 2}) {
        const QString file = QFileInfo(renderedPicturePath(source, ratio)).fileName();
        ok = write(renderVectorPicture(*picture, natural * ratio), out.filePath(file)) && ok;
    }
    const QString recording = out.filePath(name + QStringLiteral(".qpic"));
    if (!talviren::writeRecordedPicture(*picture, recording)) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(recording));
        ok = false;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int side = args.at(i).toInt();
        if (side <= 0) {
            std::fprintf(stderr, "render_pictures: %s is no side length\n", qPrintable(args.at(i)));
            return 2;
        }
        const QSize pixels(side, qMax(1, side * natural.height() / natural.width()));
        const QString file = name + QStringLiteral("-%1.argb").arg(side);
        ok = write(renderVectorPicture(*picture, pixels), out.filePath(file)) && ok;
    }
    return ok ? 0 : 1;
}
