#pragma once
// Reads a PDF back with poppler's tools, for the report tests: the page count and size
// (pdfinfo), every word with its box in millimetres (pdftotext -bbox), the fonts
// (pdffonts), each run of text with its font size and face (pdftohtml), and the page as an
// image (pdftoppm). available() tells whether the tools are
// installed; a test without them skips.

#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace pdf {

struct Word {
    QString text;
    QRectF box; // millimetres from the page's top-left corner
};

inline bool available() {
    for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts", "pdftoppm", "pdftohtml"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

inline QString run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline constexpr double kMmPerPoint = 25.4 / 72.0;

struct Info {
    int pages = 0;
    QSizeF pageSizeMm;
};

inline Info info(const QString& file) {
    Info result;
    const QString text = run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch())
        result.pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (size.hasMatch())
        result.pageSizeMm = QSizeF(size.captured(1).toDouble() * kMmPerPoint,
                                   size.captured(2).toDouble() * kMmPerPoint);
    return result;
}

inline QList<Word> words(const QString& file) {
    QList<Word> result;
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble() * kMmPerPoint;
        const double y0 = m.captured(2).toDouble() * kMmPerPoint;
        const double x1 = m.captured(3).toDouble() * kMmPerPoint;
        const double y1 = m.captured(4).toDouble() * kMmPerPoint;
        result << Word{QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                       QRectF(QPointF(x0, y0), QPointF(x1, y1))};
    }
    return result;
}

// A run of text as pdftohtml sees it, with its font's size and face.
struct Text {
    QString text;
    QRectF box; // millimetres
    double points = 0;
    bool bold = false;
};

inline QList<Text> texts(const QString& file) {
    QList<Text> result;
    const QString xml =
        run(QStringLiteral("pdftohtml"),
            {QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("1"),
             QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("-stdout"), file});
    QHash<QString, double> sizes;
    static const QRegularExpression fontSpec(
        QStringLiteral("<fontspec id=\"(\\d+)\" size=\"([\\d.]+)\""));
    for (auto it = fontSpec.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        sizes[m.captured(1)] = m.captured(2).toDouble();
    }
    static const QRegularExpression text(
        QStringLiteral("<text top=\"([\\d.]+)\" left=\"([\\d.]+)\" width=\"([\\d.]+)\" "
                       "height=\"([\\d.]+)\" font=\"(\\d+)\">(.*)</text>"));
    for (auto it = text.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        QString body = m.captured(6);
        const bool bold = body.startsWith(QLatin1String("<b>"));
        body.remove(QRegularExpression(QStringLiteral("</?[bi]>")));
        result << Text{
            QTextDocumentFragment::fromHtml(body).toPlainText(),
            QRectF(m.captured(2).toDouble() * kMmPerPoint, m.captured(1).toDouble() * kMmPerPoint,
                   m.captured(3).toDouble() * kMmPerPoint, m.captured(4).toDouble() * kMmPerPoint),
            sizes.value(m.captured(5)), bold};
    }
    return result;
}

struct Font {
    QString name; // without the subset prefix
    bool embedded = false;
};

inline QList<Font> fonts(const QString& file) {
    QList<Font> result;
    const QStringList lines = run(QStringLiteral("pdffonts"), {file}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() < 5)
            continue;
        QString name = columns.first();
        if (name.size() > 7 && name.at(6) == QLatin1Char('+'))
            name = name.mid(7);
        // Columns from the end: object number, generation, uni, sub, emb.
        const QString emb = columns.at(columns.size() - 5);
        result << Font{name, emb == QLatin1String("yes")};
    }
    return result;
}

// The first page at `dpi` dots per inch.
inline QImage image(const QString& file, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), file, stem});
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace pdf
