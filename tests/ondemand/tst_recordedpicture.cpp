// The pictures' vector form in a program without Qt's SVG module: the recording of each
// picture's drawing, played back at any size, must give the pixels the SVG renderer gives.
// With the SVG module (the Linux build) each of the program's pictures is recorded here
// and both are drawn at several sizes; without it (the Windows build) the recordings built
// into the program are played back against the renderings the build machine's SVG renderer
// made of the same pictures (rendered/<name>@1x.argb, @2x.argb).

#include "ondemand/recordedpicture.h"
#include "widgets/picture.h"
#ifdef TALVIREN_HAVE_SVG
#include "ondemand/svgpicture.h"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using talviren::openRecordedPicture;
using talviren::recordedPicturePath;
using talviren::renderVectorPicture;

namespace {

// The largest difference of one colour component between two images of one size, and how
// many pixels differ by more than `tolerance`.
struct Difference {
    int largest = 0;
    int pixelsOver = 0;
};

Difference compare(const QImage& a, const QImage& b, int tolerance) {
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int diff = qMax(qMax(qAbs(qRed(p[column]) - qRed(q[column])),
                                       qAbs(qGreen(p[column]) - qGreen(q[column]))),
                                  qMax(qAbs(qBlue(p[column]) - qBlue(q[column])),
                                       qAbs(qAlpha(p[column]) - qAlpha(q[column]))));
            d.largest = qMax(d.largest, diff);
            if (diff > tolerance)
                ++d.pixelsOver;
        }
    }
    return d;
}

// Nothing when at most one pixel in a thousand differs by more than 16 in a component
// (rounding at the edges), else how many do.
QString unlike(const QImage& played, const QImage& expected) {
    const Difference d = compare(played, expected, 16);
    const int pixels = expected.width() * expected.height();
    if (d.pixelsOver * 1000 <= pixels)
        return {};
    return QStringLiteral("%1 pixels of %2 differ by more than 16 (largest %3)")
        .arg(d.pixelsOver)
        .arg(pixels)
        .arg(d.largest);
}

QStringList programPictures() {
    return QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.svg")}, QDir::Files);
}

// The recording of the program's picture `name`: made here from the picture (into `dir`)
// where Qt's SVG module is, the one built into the program elsewhere.
std::unique_ptr<talviren::RecordedPicture> recordingOf(const QString& name,
                                                       const QTemporaryDir& dir) {
    const QString source = QStringLiteral(":/pictures/") + name;
#ifdef TALVIREN_HAVE_SVG
    const QString copy = dir.filePath(name);
    const std::unique_ptr<talviren::SvgPicture> svg = talviren::openSvgPicture(source);
    if (!svg || !QDir(dir.path()).mkpath(QStringLiteral("recorded")) ||
        !talviren::writeRecordedPicture(*svg, recordedPicturePath(copy)))
        return nullptr;
    return openRecordedPicture(copy);
#else
    Q_UNUSED(dir);
    return openRecordedPicture(source);
#endif
}

} // namespace

class TestRecordedPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordingPath_data();
    void recordingPath();
    void drawsAsTheSvgRenderer_data();
    void drawsAsTheSvgRenderer();
    void fillsItsBoundsAtAnyResolution_data();
    void fillsItsBoundsAtAnyResolution();
    void unreadableRecordings_data();
    void unreadableRecordings();
};

void TestRecordedPicture::recordingPath_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("recording");
    QTest::newRow("resource") << QStringLiteral(":/pictures/title.svg")
                              << QStringLiteral(":/pictures/recorded/title.qpic");
    QTest::newRow("file") << QStringLiteral("C:/TALVIREN/pictures/report-header.svg")
                          << QStringLiteral("C:/TALVIREN/pictures/recorded/report-header.qpic");
    QTest::newRow("dotted name") << QStringLiteral("/tmp/a.b/logo.v2.svg")
                                 << QStringLiteral("/tmp/a.b/recorded/logo.v2.qpic");
}

void TestRecordedPicture::recordingPath() {
    QFETCH(QString, source);
    QFETCH(QString, recording);
    QCOMPARE(recordedPicturePath(source), recording);
}

void TestRecordedPicture::drawsAsTheSvgRenderer_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale"); // in eighths of the natural size
    const QStringList pictures = programPictures();
    QVERIFY2(pictures.size() >= 10, qPrintable(pictures.join(QLatin1Char(' '))));
    for (const QString& name : pictures) {
        QTest::addRow("%s at 1x", qPrintable(name)) << name << 8;
        QTest::addRow("%s at 2x", qPrintable(name)) << name << 16;
#ifdef TALVIREN_HAVE_SVG
        // Paper and screens of other scales draw the vector form at sizes of their own.
        QTest::addRow("%s at 1.5x", qPrintable(name)) << name << 12;
        QTest::addRow("%s at 5x", qPrintable(name)) << name << 40;
#endif
    }
}

void TestRecordedPicture::drawsAsTheSvgRenderer() {
    QFETCH(QString, name);
    QFETCH(int, scale);
    const QString source = QStringLiteral(":/pictures/") + name;
#ifdef TALVIREN_HAVE_SVG
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(name);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("recorded")));
    const std::unique_ptr<talviren::SvgPicture> svg = talviren::openSvgPicture(source);
    QVERIFY(svg);
    QVERIFY(talviren::writeRecordedPicture(*svg, recordedPicturePath(copy)));
    const std::unique_ptr<talviren::RecordedPicture> recorded = openRecordedPicture(copy);
    QVERIFY(recorded);
    QCOMPARE(recorded->defaultSize(), svg->defaultSize());
    const QSize pixels = svg->defaultSize() * scale / 8;
    const QImage expected = renderVectorPicture(*svg, pixels);
#else
    const std::unique_ptr<talviren::RecordedPicture> recorded = openRecordedPicture(source);
    QVERIFY2(recorded, qPrintable(recordedPicturePath(source)));
    const QImage expected =
        talviren::readRenderedPicture(talviren::renderedPicturePath(source, scale / 8));
    QVERIFY(!expected.isNull());
    const QSize pixels = expected.size();
    QCOMPARE(recorded->defaultSize() * scale / 8, pixels);
#endif
    const QImage played = renderVectorPicture(*recorded, pixels);
    QCOMPARE(played.size(), expected.size());
    // The same painter commands on the same raster engine: at most rounding at the edges.
    const QString apart = unlike(played, expected);
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

void TestRecordedPicture::fillsItsBoundsAtAnyResolution_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dpi");
    // The picture printed, and one shown: on paper of 300 and 1200 dpi, screens of 144.
    for (const char* name : {"report-header.svg", "title.svg"}) {
        for (int dpi : {72, 144, 300, 1200})
            QTest::addRow("%s at %d dpi", name, dpi) << QString::fromLatin1(name) << dpi;
    }
}

void TestRecordedPicture::fillsItsBoundsAtAnyResolution() {
    QFETCH(QString, name);
    QFETCH(int, dpi);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::unique_ptr<talviren::RecordedPicture> recorded = recordingOf(name, dir);
    QVERIFY(recorded);
    const QSize pixels = recorded->defaultSize() * 2;
    const QImage expected = renderVectorPicture(*recorded, pixels); // at the screen's 96 dpi
    QImage played(pixels, QImage::Format_ARGB32_Premultiplied);
    played.setDotsPerMeterX(qRound(dpi / 0.0254));
    played.setDotsPerMeterY(qRound(dpi / 0.0254));
    QCOMPARE(played.logicalDpiX(), dpi);
    played.fill(Qt::transparent);
    QPainter painter(&played);
    painter.setRenderHint(QPainter::Antialiasing);
    recorded->render(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    const QString apart = unlike(played, expected);
    QVERIFY2(apart.isEmpty(), qPrintable(apart));
}

void TestRecordedPicture::unreadableRecordings_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a recording") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>");
    QTest::newRow("a bare QPicture") << QByteArray("QPIC\x0b\x00", 6);
    QTest::newRow("header alone") << QByteArray("TVRQ", 4);
    QTest::newRow("cut short") << QByteArray("TVRQ\x00\x00\x00\x10\x00\x00", 10);
}

void TestRecordedPicture::unreadableRecordings() {
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("broken.svg"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("recorded")));
    QFile file(recordedPicturePath(source));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();
    QVERIFY(!openRecordedPicture(source));
    QVERIFY(!openRecordedPicture(dir.filePath(QStringLiteral("missing.svg"))));
}

QTEST_MAIN(TestRecordedPicture)
#include "tst_recordedpicture.moc"
