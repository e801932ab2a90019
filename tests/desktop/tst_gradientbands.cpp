// Gradients for a paint engine that fills none itself (Qt's Windows print engine, played
// here by a stand-in of its type): bands of solid colour that look like the gradient, a few
// dozen of them rather than thousands, and a stand-in device through which a drawing's
// gradients reach such an engine as bands, its clip kept, while other engines get the
// drawing as it is.

#include "desktop/gradientbands.h"

#include "../support/standinwindowsprinter.h"

#include <QLinearGradient>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using talviren::drawWithPrintableGradients;
using talviren::fillWithBands;
using talviren::paintsGradients;

namespace {

const QSize kPage(240, 160);

QLinearGradient linear(QPointF from, QPointF to, const QGradientStops& stops,
                       QGradient::CoordinateMode mode = QGradient::LogicalMode) {
    QLinearGradient g(from, to);
    g.setStops(stops);
    g.setCoordinateMode(mode);
    return g;
}

// A letter-like shape: a frame with a hole (even-odd) and a round bowl.
QPainterPath letter() {
    QPainterPath path;
    path.addRect(20, 10, 120, 130);
    path.addRect(50, 40, 60, 40);
    path.addEllipse(QRectF(130, 30, 90, 110));
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPainterPath rectangle(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

QImage whitePage() {
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

using Drawing = std::function<void(QPainter&)>;

QImage drawnOnImage(const Drawing& draw) {
    QImage image = whitePage();
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

int componentDifference(QRgb a, QRgb b) {
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                qAbs(qBlue(a) - qBlue(b)));
}

// How many pixels differ by more than `tolerance` in a colour component.
int pixelsApart(const QImage& a, const QImage& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (componentDifference(a.pixel(x, y), b.pixel(x, y)) > tolerance)
                ++count;
    return count;
}

// A picture's drawing: every kind of fill the SVG renderer and a recording hand on.
void drawPicture(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(10, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x96, 0xaa, 0x8c));
    p.drawPath(letter());
    p.setBrush(QBrush(
        linear({0, 20}, {0, 130}, {{0, QColor(0x78, 0xba, 0x56)}, {1, QColor(0x18, 0x5c, 0x1c)}})));
    p.translate(-4, -4);
    p.drawPath(letter());
    p.drawEllipse(QRectF(150, 0, 60, 30));
    const QPointF triangle[] = {{0, 150}, {40, 110}, {80, 150}};
    p.drawPolygon(triangle, 3);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(0, 0), QPointF(200, 0));
}

} // namespace

class TestGradientBands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyTheWindowsPrintEngineLacksGradients();
    void bandsLookLikeTheGradient_data();
    void bandsLookLikeTheGradient();
    void bandCount_data();
    void bandCount();
    void otherBrushesAsTheyAre();
    void drawingReachesThePrinterWithoutGradients();
    void drawingKeepsThePrintersClip();
    void otherEnginesGetTheDrawingItself();
};

void TestGradientBands::onlyTheWindowsPrintEngineLacksGradients() {
    QImage image = whitePage();
    QPainter onImage(&image);
    QVERIFY(paintsGradients(onImage));
    QPicture picture;
    QPainter onPicture(&picture);
    QVERIFY(paintsGradients(onPicture));
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("page.pdf")));
    QPainter onPdf(&pdf);
    QVERIFY(paintsGradients(onPdf));
    StandInWindowsPrinter printer(kPage);
    QPainter onPrinter(&printer);
    QVERIFY(!paintsGradients(onPrinter));
}

void TestGradientBands::bandsLookLikeTheGradient_data() {
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<QPainterPath>("shape");
    QTest::addColumn<QTransform>("transform");
    const QGradientStops greens{{0, QColor(0x78, 0xba, 0x56)},
                                {0.5, QColor(0x42, 0x8c, 0x32)},
                                {1, QColor(0x18, 0x5c, 0x1c)}};
    const QGradientStops whiteRed{{0, Qt::white}, {1, QColor(168, 0, 0)}};
    QBrush rotated(linear({0, 0}, {0, 160}, whiteRed));
    rotated.setTransform(QTransform().rotate(30));
    // clang-format off
    QTest::newRow("three stops down a letter") << QBrush(linear({0, 20}, {0, 130}, greens)) << letter() << QTransform();
    QTest::newRow("across a bar") << QBrush(linear({20, 0}, {220, 0}, whiteRed)) << rectangle({20, 20, 200, 120}) << QTransform();
    QTest::newRow("slanting") << QBrush(linear({0, 0}, {240, 160}, greens)) << letter() << QTransform();
    QTest::newRow("upwards, padded at both ends") << QBrush(linear({0, 110}, {0, 50}, whiteRed)) << rectangle({10, 5, 220, 150}) << QTransform();
    QTest::newRow("in the shape's own box") << QBrush(linear({0, 1}, {0, 0}, whiteRed, QGradient::ObjectBoundingMode)) << rectangle({40, 20, 60, 120}) << QTransform();
    QTest::newRow("brush turned") << rotated << letter() << QTransform();
    QTest::newRow("painter scaled and turned") << QBrush(linear({0, 20}, {0, 60}, greens)) << rectangle({10, 10, 60, 50}) << QTransform().translate(120, 0).rotate(35).scale(2.0, 1.5);
    QTest::newRow("fading in") << QBrush(linear({0, 10}, {0, 150}, {{0, QColor(255, 0, 0, 0)}, {1, QColor(255, 0, 0)}})) << letter() << QTransform();
    // clang-format on
}

void TestGradientBands::bandsLookLikeTheGradient() {
    QFETCH(QBrush, brush);
    QFETCH(QPainterPath, shape);
    QFETCH(QTransform, transform);
    const QImage gradient = drawnOnImage([&](QPainter& p) {
        p.setTransform(transform);
        p.fillPath(shape, brush);
    });
    const QImage bands = drawnOnImage([&](QPainter& p) {
        p.setTransform(transform);
        fillWithBands(p, shape, brush);
    });
    // The shape's inside within a colour step of three, its edges as the gradient's.
    const int apart = pixelsApart(gradient, bands, 3);
    QVERIFY2(apart <= kPage.width() * kPage.height() / 500,
             qPrintable(QStringLiteral("%1 pixels differ by more than 3").arg(apart)));
    QVERIFY2(gradient != whitePage(), "the gradient was drawn at all");
}

void TestGradientBands::bandCount_data() {
    QTest::addColumn<QGradientStops>("stops");
    QTest::addColumn<double>("top");    // where the gradient starts and ends down the page,
    QTest::addColumn<double>("bottom"); // in device pixels; the shape is the whole page
    QTest::addColumn<int>("fills");
    const QGradientStops blackening{{0, Qt::white}, {1, Qt::black}};
    // clang-format off
    QTest::newRow("255 levels, 3 a band") << blackening << 0.0 << 160.0 << 85;
    QTest::newRow("255 levels in 40 pixels: a pixel a band, then black") << blackening << 0.0 << 40.0 << 41;
    QTest::newRow("no change at all") << QGradientStops{{0, Qt::red}, {1, Qt::red}} << 0.0 << 160.0 << 1;
    QTest::newRow("changing, then steady") << QGradientStops{{0, Qt::white}, {0.75, Qt::black}, {1, Qt::black}} << 0.0 << 160.0 << 86;
    QTest::newRow("the page's middle, padded on both sides") << blackening << 30.0 << 130.0 << 87;
    QTest::newRow("upwards") << blackening << 160.0 << 0.0 << 85;
    // clang-format on
}

void TestGradientBands::bandCount() {
    QFETCH(QGradientStops, stops);
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(int, fills);
    StandInWindowsPrinter printer(kPage);
    QPainter painter(&printer);
    fillWithBands(painter, rectangle({0, 0, 240, 160}),
                  QBrush(linear({0, top}, {0, bottom}, stops)));
    painter.end();
    QCOMPARE(printer.gradientFills(), 0);
    QCOMPARE(printer.fills().size(), fills);
}

void TestGradientBands::otherBrushesAsTheyAre() {
    // A solid brush, and a radial gradient, which bands do not stand in for.
    QRadialGradient radial(QPointF(120, 80), 70);
    radial.setColorAt(0, Qt::white);
    radial.setColorAt(1, Qt::blue);
    for (const QBrush& brush : {QBrush(Qt::darkGreen), QBrush(radial)}) {
        const QImage direct = drawnOnImage([&](QPainter& p) { p.fillPath(letter(), brush); });
        const QImage filled = drawnOnImage([&](QPainter& p) { fillWithBands(p, letter(), brush); });
        QCOMPARE(filled, direct);
    }
}

void TestGradientBands::drawingReachesThePrinterWithoutGradients() {
    StandInWindowsPrinter printer(kPage);
    QPainter painter(&printer);
    painter.translate(5, 5);
    drawWithPrintableGradients(painter, drawPicture);
    painter.end();
    QCOMPARE(printer.gradientFills(), 0);
    QVERIFY2(printer.fills().size() > 10, qPrintable(QString::number(printer.fills().size())));
    const QImage expected = drawnOnImage([](QPainter& p) {
        p.translate(5, 5);
        drawPicture(p);
    });
    const int apart = pixelsApart(expected, printer.image(), 3);
    QVERIFY2(apart <= kPage.width() * kPage.height() / 200,
             qPrintable(QStringLiteral("%1 pixels differ by more than 3").arg(apart)));
}

void TestGradientBands::drawingKeepsThePrintersClip() {
    // The printer's painter clipped to the page's left half: the drawing's own clips stay
    // inside it, and its end (a restore) gives the half back.
    const QRectF left(0, 0, 120, 160);
    const QBrush greens(linear({0, 0}, {0, 160}, {{0, Qt::white}, {1, Qt::darkGreen}}));
    const auto draw = [&](QPainter& p) {
        p.save();
        p.setClipRect(QRectF(0, 0, 240, 40));
        p.fillRect(QRectF(0, 0, 240, 160), Qt::black);
        p.restore();
        p.setBrush(greens);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(0, 100, 240, 60));
    };
    StandInWindowsPrinter printer(kPage);
    QPainter painter(&printer);
    painter.setClipRect(left);
    drawWithPrintableGradients(painter, draw);
    painter.end();
    QCOMPARE(printer.gradientFills(), 0);
    const QImage& page = printer.image();
    QCOMPARE(page.pixel(60, 20), qRgb(0, 0, 0));        // the drawing's clip in the half
    QCOMPARE(page.pixel(180, 20), qRgb(255, 255, 255)); // the printer's clip
    QCOMPARE(page.pixel(60, 70), qRgb(255, 255, 255));  // the drawing's clip
    QVERIFY(page.pixel(60, 130) != qRgb(255, 255, 255));
    QCOMPARE(page.pixel(180, 130), qRgb(255, 255, 255)); // the printer's clip again
}

void TestGradientBands::otherEnginesGetTheDrawingItself() {
    QImage image = whitePage();
    QPainter painter(&image);
    QPainter* handed = nullptr;
    drawWithPrintableGradients(painter, [&](QPainter& p) { handed = &p; });
    QCOMPARE(handed, &painter);
}

QTEST_MAIN(TestGradientBands)
#include "tst_gradientbands.moc"
