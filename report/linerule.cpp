#include "report/linerule.h"

#include <QTextBoundaryFinder>

namespace talviren {
namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ');
}

// The end (exclusive) of the piece that starts at `from` in text[0, end).
qsizetype pieceEnd(const QString& text, qsizetype from, qsizetype end) {
    qsizetype i = from;
    // Blanks at the start of the piece belong to it.
    while (i < end && isBlank(text.at(i)))
        ++i;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (isBlank(c))
            return i + 1;
        if (c == QLatin1Char('-') && i > from && !isBlank(text.at(i - 1)))
            return i + 1;
    }
    return end;
}

bool fits(const std::function<qreal(const QString&)>& widthOf, const QString& line, qreal width) {
    return widthOf(line) <= width;
}

} // namespace

QString firstLine(const QString& text, qreal width,
                  const std::function<qreal(const QString&)>& widthOf) {
    qsizetype end = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r')) {
            end = i;
            break;
        }
    }
    if (end == 0)
        return QString();
    const QString whole = text.left(end);
    if (fits(widthOf, whole, width))
        return whole;

    // Whole pieces while they fit.
    qsizetype lineEnd = 0;
    while (lineEnd < end) {
        const qsizetype next = pieceEnd(text, lineEnd, end);
        if (!fits(widthOf, text.left(next), width))
            break;
        lineEnd = next;
    }
    if (lineEnd > 0) {
        // The line ends at a break: drop the blank it breaks at, if it is one.
        if (isBlank(text.at(lineEnd - 1)))
            --lineEnd;
        return text.left(lineEnd);
    }

    // Not even the first piece fits: its characters while they fit.
    const qsizetype first = pieceEnd(text, 0, end);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
    qsizetype cut = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next <= first;
         next = graphemes.toNextBoundary()) {
        if (!fits(widthOf, text.left(next), width))
            break;
        cut = next;
    }
    return text.left(cut);
}

} // namespace talviren
