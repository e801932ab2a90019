// Build-time tool: draws an SVG picture as a square PNG of a given side, with the same
// renderer the program draws its pictures with, for the desktop's icon theme.
//
//     iconrender <picture.svg> <side> <out.png>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconrender <picture.svg> <side> <out.png>\n");
        return 2;
    }
    int side = 0;
    try {
        side = std::stoi(argv[2]);
    } catch (const std::exception&) {
    }
    if (side < 1 || side > 4096) {
        std::fprintf(stderr, "iconrender: bad side %s\n", argv[2]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "iconrender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
