#include "desktop/fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <optional>

namespace talviren {
namespace {

const QStringList& arialFamilies() {
    static const QStringList families{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    return families;
}

const QStringList& sansSerifFamilies() {
    static const QStringList families{QStringLiteral("MS Sans Serif"),
                                      QStringLiteral("Microsoft Sans Serif"),
                                      QStringLiteral("Liberation Sans")};
    return families;
}

// The first of `families` that the font database holds, alone. A font naming one
// installed family is matched at once; given the whole list, the font database would
// first look up each missing family and have the system sort fallbacks for it (on
// fontconfig a few milliseconds each), only to end on the same face. When none is
// installed the list stays as it is, for the font database's own fallbacks.
QStringList firstInstalled(const QStringList& families, const QStringList& installed) {
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return {family};
    }
    return families;
}

struct Faces {
    QStringList arial;
    QStringList sansSerif;
};

// The two family lists resolved against the font database, in one query, once there is
// a font database (a GUI application); before that, nothing.
const Faces* resolvedFaces() {
    static std::optional<Faces> faces;
    if (!faces && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QStringList installed = QFontDatabase::families();
        faces = Faces{firstInstalled(arialFamilies(), installed),
                      firstInstalled(sansSerifFamilies(), installed)};
    }
    return faces ? &*faces : nullptr;
}

// On Windows the texts are drawn through DirectWrite at every scale, with the glyphs
// fitted to the pixel grid vertically only, as Qt itself draws them on a scaled screen.
// Left to its default at a scale of 1, Qt draws through GDI instead, one glyph at a time
// into a picture of the box GetGlyphOutline gives for it. Where the face asks for glyphs
// fitted to the grid without grey levels (Liberation Sans between 9 and 17 pixels,
// standing in for Arial under wine), wine draws the glyph elsewhere than that box: at 11
// pixels the capital I a pixel to its left, wholly outside the picture, and the p a pixel
// to its left, its stem's column cut (tests/windows/glyphboxes.c shows the boxes).
QFont makeFont(const QStringList& families, int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
#ifdef Q_OS_WIN
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}

} // namespace

QFont arialFont(int pixelSize, bool bold) {
    const Faces* faces = resolvedFaces();
    return makeFont(faces ? faces->arial : arialFamilies(), pixelSize, bold);
}

QFont arialPointFont(qreal pointSize, bool bold) {
    QFont font = arialFont(1, bold);
    font.setPointSizeF(pointSize);
    return font;
}

QFont sansSerifFont(int pixelSize, bool bold) {
    const Faces* faces = resolvedFaces();
    return makeFont(faces ? faces->sansSerif : sansSerifFamilies(), pixelSize, bold);
}

} // namespace talviren
