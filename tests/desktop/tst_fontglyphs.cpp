// Every character of the program's texts, drawn in each of the program's fonts at the sizes
// it uses, leaves its ink where its outline lies: no glyph is left out or drawn beside its
// place. On Windows the glyphs are drawn by Qt's own Windows font engines (the windows
// platform, also under wine), not by the offscreen platform's FreeType.

#include "desktop/fonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

using namespace talviren;

namespace {

// The letters, digits and signs of the program's captions, fields and charts.
const QString kCharacters = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789éèàçù%,.:'@()=+-/");

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const QPointF kOrigin(20, 32);

// The columns of a picture drawn black on white that hold a pixel at least half dark.
QList<bool> inkedColumns(const QImage& image) {
    QList<bool> columns(image.width(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                columns[x] = true;
    return columns;
}

QImage blank() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The character as the font engine draws it.
QImage drawn(const QFont& font, QChar c) {
    QImage image = blank();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(kOrigin, QString(c));
    return image;
}

// The character's outline, filled.
QImage outlined(const QFont& font, QChar c) {
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addText(kOrigin, font, QString(c));
    painter.fillPath(path, Qt::black);
    return image;
}

QString columnsText(const QList<bool>& columns) {
    QString text;
    for (bool inked : columns)
        text += inked ? QLatin1Char('#') : QLatin1Char('.');
    return text;
}

} // namespace

class TestFontGlyphs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyGlyphAtItsOutline_data() {
        QTest::addColumn<QFont>("font");
        QTest::newRow("Arial 11") << arialFont(11);
        QTest::newRow("Arial 11 bold") << arialFont(11, true);
        QTest::newRow("Arial 13") << arialFont(13);
        QTest::newRow("Arial 16") << arialFont(16);
        QTest::newRow("Arial 16 bold") << arialFont(16, true);
        QTest::newRow("Arial 19") << arialFont(19);
        QTest::newRow("Arial 21") << arialFont(21);
        QTest::newRow("MS Sans Serif 11") << sansSerifFont(11);
    }

    void everyGlyphAtItsOutline() {
        QFETCH(QFont, font);
        QStringList wrong;
        for (QChar c : kCharacters) {
            const QList<bool> ink = inkedColumns(drawn(font, c));
            const QList<bool> outline = inkedColumns(outlined(font, c));
            // Each column the outline covers has ink within a pixel of it (hinting moves a
            // stem by less than a pixel).
            bool covered = true;
            for (int x = 1; x + 1 < kWidth; ++x)
                if (outline[x] && !ink[x - 1] && !ink[x] && !ink[x + 1])
                    covered = false;
            if (!covered)
                wrong << QStringLiteral("'%1': outline %2, drawn %3")
                             .arg(c, columnsText(outline), columnsText(ink));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    }
};

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "windows");
#endif
    QGuiApplication app(argc, argv);
    TestFontGlyphs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontglyphs.moc"
