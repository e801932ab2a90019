/*
 * Builds fonts from ordered family lists: Qt takes the first family it finds installed, so the
 * order of names is the order of preference and Liberation Sans comes last.
 */
#include "widgets/fonts.h"

#include <QStringList>

namespace talviren {
namespace {
QFont makeFont(const QStringList& families, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(families);
    // Pixels rather than points, so the size does not follow the screen's DPI.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

QFont arialFont(int pixelSize, bool bold) {
    return makeFont({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, pixelSize, bold);
}

QFont sansSerifFont(int pixelSize, bool bold) {
    return makeFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                     QStringLiteral("Liberation Sans")},
                    pixelSize, bold);
}

} // namespace talviren
