/*
 * Checks a picture widget by drawing it and comparing single pixels with colours worked out
 * beforehand. The first tests use small pictures written once to a temporary folder by
 * initTestCase, which has to run before the rest because they only build paths into that folder.
 * The middle tests put green pre-rendered files beside a red SVG, so that the colour drawn tells
 * which source was used. The last ones load the program's own pictures from the resources folder
 * and compare their sizes and a few of their pixels. Tests share paths and files, but each builds
 * its own widgets and images.
 */
#include "widgets/picture.h"

#include "../support/colours.h"
#include "../support/recordingwindow.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using talviren::Picture;

namespace {

// Blue for the window, red for the subject and black for the PNG's ground, so one pixel tells
// which of the three is showing.
const QColor kBackground(0, 0, 255);
const QColor kRed(255, 0, 0);

// True only if the file opens and takes every byte. WriteOnly empties an existing file first, so a
// path can be used again for the next data row; the file is closed when `file` goes out of scope.
bool writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Includes alpha, because a failed check on a transparent pixel can't be understood from red,
// green and blue alone.
QString describe(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase once before the others. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. One object serves the whole run, so the members set in initTestCase stay valid to the end.
class TestPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void naturalSize_data();
    void naturalSize();
    void placement_data();
    void placement();
    void sharpAtAnyDevicePixelRatio_data();
    void sharpAtAnyDevicePixelRatio();
    void transparency_data();
    void transparency();
    void unreadablePictureShowsNothing();
    void mouseGoesToTheWindow();
    void accessibleAsImage();

    void renderedPictureRoundTrip();
    void unreadableRenderings_data();
    void unreadableRenderings();
    void renderingShownAtItsRatio_data();
    void renderingShownAtItsRatio();
    void paperDrawsTheSvg();

    void resourceLoads_data();
    void resourceLoads();
    void resourceColours_data();
    void resourceColours();

private:
    // Deletes the folder with its contents when the test object goes, so nothing written under it
    // needs cleaning up.
    QTemporaryDir dir_;
    QString block_; // 40 x 30, all red
    QString edge_;  // 41 x 10, red left of x = 20.5, blue right of it
    QString holed_; // 20 x 20 SVG: red with a transparent middle
    QString keyed_; // 20 x 20 PNG: black ground (bottom-left pixel), red square
    // The folder of the program's own pictures; these are only read, while test files go to dir_.
    QString resources_;
};

void TestPicture::initTestCase() {
    // The paths below are built on this folder. A failed check in initTestCase keeps the tests
    // from running, so they need not check these files again.
    QVERIFY(dir_.isValid());
    block_ = dir_.filePath(QStringLiteral("block.svg"));
    QVERIFY(writeFile(block_, "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                              "<rect width='40' height='30' fill='#ff0000'/></svg>"));
    edge_ = dir_.filePath(QStringLiteral("edge.svg"));
    // The colours meet in the middle of pixel column 20. At ratio 1 that column is half red and
    // half blue; at 2 or 4 the edge lands on a whole pixel, 41 or 82.
    QVERIFY(writeFile(edge_, "<svg xmlns='http://www.w3.org/2000/svg' width='41' height='10'>"
                             "<rect width='20.5' height='10' fill='#ff0000'/>"
                             "<rect x='20.5' width='20.5' height='10' fill='#0000ff'/></svg>"));
    holed_ = dir_.filePath(QStringLiteral("holed.svg"));
    // With the even-odd rule the inner square, 5 to 15 each way, lies inside two outlines and so
    // stays unfilled, whichever way the outlines run.
    QVERIFY(writeFile(holed_, "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                              "<path fill-rule='evenodd' fill='#ff0000' "
                              "d='M0,0 H20 V20 H0 Z M5,5 V15 H15 V5 Z'/></svg>"));
    keyed_ = dir_.filePath(QStringLiteral("keyed.png"));
    // RGB32 has no alpha, so the saved PNG is opaque throughout. When the transparent rows later
    // see the window through it, the widget itself must have left the ground out.
    QImage keyed(20, 20, QImage::Format_RGB32);
    keyed.fill(Qt::black);
    // The unnamed painter is destroyed at the end of this statement, so the drawing is finished
    // before the image is saved. The square covers pixels 5 to 14 each way and leaves a black rim
    // that includes the bottom-left pixel.
    QPainter(&keyed).fillRect(5, 5, 10, 10, kRed);
    QVERIFY(keyed.save(keyed_));

    // QFINDTESTDATA gives an empty string when it finds nothing, hence the check that follows.
    resources_ = QFINDTESTDATA("../../resources");
    QVERIFY2(!resources_.isEmpty(), "the resources folder is not found");
}

void TestPicture::naturalSize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("svg") << QStringLiteral("block.svg") << QSize(40, 30);
    QTest::newRow("png") << QStringLiteral("keyed.png") << QSize(20, 20);
    // A default QSize is -1 x -1 and counts as empty, so this one column also tells naturalSize()
    // that the picture must be null.
    QTest::newRow("missing") << QStringLiteral("missing.svg") << QSize();
}

void TestPicture::naturalSize() {
    QFETCH(QString, file);
    QFETCH(QSize, expected);
    Picture picture(dir_.filePath(file));
    QCOMPARE(picture.naturalSize(), expected);
    QCOMPARE(picture.isNull(), expected.isEmpty());
    if (!expected.isEmpty()) {
        // Built from a source, the picture is sized to it.
        QCOMPARE(picture.size(), expected);
        QCOMPARE(picture.sizeHint(), expected);
    }
}

// Centred offsets are half of the spare room, rounded down. For 101 x 91 around 40 x 30 that is 61
// / 2 each way, 30.5, so 30; for 321 wide it is 281 / 2, so 140.
void TestPicture::placement_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QPoint>("expectedTopLeft");
    QTest::newRow("top-left in a larger frame") << QSize(100, 100) << false << QPoint(0, 0);
    QTest::newRow("centred") << QSize(100, 100) << true << QPoint(30, 35);
    QTest::newRow("centred, odd margins") << QSize(101, 91) << true << QPoint(30, 30);
    QTest::newRow("centred in a wide frame") << QSize(321, 30) << true << QPoint(140, 0);
    QTest::newRow("natural size frame") << QSize(40, 30) << true << QPoint(0, 0);
}

void TestPicture::placement() {
    QFETCH(QSize, frame);
    QFETCH(bool, center);
    QFETCH(QPoint, expectedTopLeft);
    RecordingWindow window(kBackground);
    // The extra 20 leave a 10 pixel margin round the frame. The natural size row needs it: the
    // pixel just right of the picture is then outside the frame but still inside the window.
    window.resize(frame + QSize(20, 20));
    // The window is the parent and deletes the picture; the same holds for the other pictures
    // created with new in these tests.
    auto* picture = new Picture(block_, &window);
    picture->setGeometry(QRect(QPoint(10, 10), frame));
    picture->setCenter(center);
    // pictureRect() is in the widget's own coordinates, so the 10, 10 offset in the window is left
    // out here and added to `origin` for the grabbed image.
    QCOMPARE(picture->pictureRect(), QRect(expectedTopLeft, QSize(40, 30)));

    const QImage image = window.grab().toImage();
    const QPoint origin = QPoint(10, 10) + expectedTopLeft;
    // The picture at its natural size, not stretched to the frame.
    QCOMPARE(image.pixelColor(origin), kRed);
    // The last pixel of a 40 x 30 picture is at 39, 29; the two checks after it look one pixel
    // past the right and the bottom edge.
    QCOMPARE(image.pixelColor(origin + QPoint(39, 29)), kRed);
    QCOMPARE(image.pixelColor(origin + QPoint(40, 15)), kBackground);
    QCOMPARE(image.pixelColor(origin + QPoint(20, 30)), kBackground);
    // At 0, 0 the picture itself covers the frame's corner, so there is no ground to look at. The
    // other rows have a left offset of at least 30, which keeps the pixel left of the picture
    // inside the frame.
    if (expectedTopLeft != QPoint(0, 0)) {
        // The frame's corner shows what lies beneath, not the picture.
        QCOMPARE(image.pixelColor(10, 10), kBackground);
        QCOMPARE(image.pixelColor(origin - QPoint(1, 0)), kBackground);
    }
}

void TestPicture::sharpAtAnyDevicePixelRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("2") << qreal(2);
    QTest::newRow("4") << qreal(4);
}

void TestPicture::sharpAtAnyDevicePixelRatio() {
    QFETCH(qreal, ratio);
    Picture picture(edge_);
    // The image is measured in device pixels, 82 x 20 or 164 x 40. With its ratio set before
    // rendering, the painter still works in the widget's 41 x 10 units and the picture should fill
    // the image.
    QImage image(QSize(41, 10) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels. White is neither of the picture's colours, so a spot
    // left undrawn can't pass for a correct one.
    image.fill(Qt::white);
    picture.render(&image);
    // The colour edge at x = 20.5 falls on a device pixel boundary: rendered for the
    // device, the pixels either side are pure; scaled up from a 1:1 rendering they
    // would both be a blend.
    const int edge = int(20.5 * ratio);
    QCOMPARE(image.pixelColor(edge - 1, 5), kRed);
    QCOMPARE(image.pixelColor(edge, 5), QColor(0, 0, 255));
}

void TestPicture::transparency_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("groundColour");
    // The PNG's ground is drawn black unless the picture is set transparent. The hole in the SVG
    // has nothing drawn in it, so the window shows there with either setting.
    QTest::newRow("opaque raster") << QStringLiteral("keyed.png") << false << QColor(Qt::black);
    QTest::newRow("transparent raster leaves out its ground")
        << QStringLiteral("keyed.png") << true << kBackground;
    QTest::newRow("svg, opaque") << QStringLiteral("holed.svg") << false << kBackground;
    QTest::newRow("svg, transparent") << QStringLiteral("holed.svg") << true << kBackground;
}

void TestPicture::transparency() {
    QFETCH(QString, file);
    QFETCH(bool, transparent);
    QFETCH(QColor, groundColour);
    RecordingWindow window(kBackground);
    window.resize(40, 40);
    auto* picture = new Picture(dir_.filePath(file), &window);
    picture->move(10, 10);
    picture->setTransparent(transparent);
    QCOMPARE(picture->isTransparent(), transparent);
    const QImage image = window.grab().toImage();
    // The two files are opposites: the PNG has its ground at the rim and red in the middle, the
    // SVG red at the rim and its hole in the middle. With the widget at 10, 10, window pixel 11,
    // 11 is 1, 1 in the picture and 20, 20 is its centre.
    const QPoint ground = file.endsWith(QLatin1String(".png")) ? QPoint(11, 11) : QPoint(20, 20);
    const QPoint red = file.endsWith(QLatin1String(".png")) ? QPoint(20, 20) : QPoint(11, 11);
    QCOMPARE(image.pixelColor(ground), groundColour);
    QCOMPARE(image.pixelColor(red), kRed);
}

void TestPicture::unreadablePictureShowsNothing() {
    const QString broken = dir_.filePath(QStringLiteral("broken.svg"));
    QVERIFY(writeFile(broken, "<svg this is not"));
    RecordingWindow window(kBackground);
    window.resize(40, 40);
    auto* picture = new Picture(&window);
    // A good picture is loaded first, so that the failed load has something to clear. If the old
    // one stayed, the pixel checked at the end would be red.
    QVERIFY(picture->setSource(block_));
    picture->setGeometry(0, 0, 40, 40);
    QVERIFY(!picture->setSource(broken));
    QVERIFY(picture->isNull());
    QCOMPARE(picture->naturalSize(), QSize());
    // A failed setSource() still records the new path; only the picture is dropped.
    QCOMPARE(picture->source(), broken);
    QCOMPARE(window.grab().toImage().pixelColor(5, 5), kBackground);
}

// Qt hands a mouse or context menu event on to the parent widget when the receiver ignores it. The
// events are sent to the picture itself, and the counts are read from the window.
void TestPicture::mouseGoesToTheWindow() {
    RecordingWindow window(kBackground);
    window.resize(100, 100);
    auto* picture = new Picture(block_, &window);
    picture->move(10, 10);
    const QPoint at(5, 5);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
    }
    QCOMPARE(window.presses, (QList<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton}));
    // Sent on its own, because a press delivered with sendEvent() does not bring a context menu
    // event with it.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
    QApplication::sendEvent(picture, &request);
    QCOMPARE(window.contextMenuRequests, 1);
}

// --- Build-time renderings ---------------------------------------------------------

namespace {

// A picture filled with one colour.
QImage filled(const QSize& size, const QColor& colour) {
    // The same format that the round trip test expects readRenderedPicture() to give back.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A red 40 x 30 SVG in a folder of its own, with green renderings beside it for the
// ratios given (where `wrongSize`, those beyond 1x a pixel too wide; the 1x rendering
// gives the picture its natural size).
QString svgWithRenderings(const QTemporaryDir& dir, const QString& name, const QList<int>& ratios,
                          bool wrongSize = false) {
    // Each name gets its own folder, so a row that expects no 2x rendering can't pick up one
    // written for an earlier row. mkpath() makes both levels at once.
    QDir folder(dir.path());
    folder.mkpath(name + QStringLiteral("/rendered"));
    const QString svg = folder.filePath(name + QStringLiteral("/block.svg"));
    writeFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                   "<rect width='40' height='30' fill='#ff0000'/></svg>");
    for (int ratio : ratios) {
        // For ratio 2 this is 80 x 60, or 81 x 60 with `wrongSize`.
        const QSize size =
            QSize(40, 30) * ratio + (wrongSize && ratio > 1 ? QSize(1, 0) : QSize(0, 0));
        // Green against the red SVG: the colour drawn later shows whether the rendering or the
        // vector was used.
        talviren::writeRenderedPicture(filled(size, Qt::green),
                                       talviren::renderedPicturePath(svg, ratio));
    }
    return svg;
}

} // namespace

void TestPicture::renderedPictureRoundTrip() {
    // Every alpha level, premultiplied, survives the file unchanged.
    QImage image(256, 3, QImage::Format_ARGB32_Premultiplied);
    // setPixel() stores the value as given in this format, so it has to be premultiplied
    // beforehand. In the first row at x = 128, for example, 255, 128, 7 becomes 128, 64, 4. The
    // second row runs alpha the other way, from 255 down to 0, while its colours change too.
    for (int x = 0; x < 256; ++x) {
        image.setPixel(x, 0, qPremultiply(qRgba(255, 128, 7, x)));
        image.setPixel(x, 1, qPremultiply(qRgba(x, 255 - x, 0, 255 - x)));
        image.setPixel(x, 2, qRgba(0, 0, 0, 0));
    }
    const QString path = dir_.filePath(QStringLiteral("round.argb"));
    QVERIFY(talviren::writeRenderedPicture(image, path));
    // The size is read through a function of its own, which must agree with the image; a width of
    // 256 also needs more than one byte.
    QCOMPARE(talviren::renderedPictureSize(path), QSize(256, 3));
    const QImage read = talviren::readRenderedPicture(path);
    QCOMPARE(read.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(read, image);
}

void TestPicture::unreadableRenderings_data() {
    QTest::addColumn<QByteArray>("contents");
    // The bad rows are made by damaging the bytes of a rendering just written, so each differs
    // from a good file in one respect. The inner scope closes that file before the bytes are used.
    QByteArray good;
    {
        const QString path = dir_.filePath(QStringLiteral("good.argb"));
        talviren::writeRenderedPicture(filled(QSize(4, 2), Qt::green), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        good = file.readAll();
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only, cut") << good.left(10);
    // Four bytes are one ARGB32 pixel; the next row has the same amount too many.
    QTest::newRow("pixels cut") << good.left(good.size() - 4);
    QTest::newRow("pixels too many") << good + QByteArray(4, '\0');
    // 24 bytes, long enough to pass the 16 byte limit used in the test, so what marks it as
    // foreign is its start and not its length.
    QTest::newRow("another file") << QByteArray("\x89PNG\r\n\x1a\n0123456789abcdef");
    QByteArray noWidth = good;
    // Overwrites bytes 4 to 7, where the width is, and keeps the length of the file unchanged.
    noWidth.replace(4, 4, QByteArray(4, '\0'));
    QTest::newRow("zero width") << noWidth;
}

void TestPicture::unreadableRenderings() {
    QFETCH(QByteArray, contents);
    const QString path = dir_.filePath(QStringLiteral("bad.argb"));
    QVERIFY(writeFile(path, contents));
    QVERIFY(talviren::readRenderedPicture(path).isNull());
    // The size alone is checked only where the contents are too short or don't start with the
    // mark. The remaining rows are damaged further on, and for them the test asks only that no
    // image comes back.
    if (contents.size() < 16 || !contents.startsWith("TLVR"))
        QVERIFY(talviren::renderedPictureSize(path).isEmpty());
    // A file that does not exist gives a null image, just as a damaged one does.
    QVERIFY(talviren::readRenderedPicture(dir_.filePath(QStringLiteral("none.argb"))).isNull());
}

// A rendering is used only when one exists for exactly this ratio and has the right size.
// Otherwise the SVG is drawn: 3x and 1.5x do not scale a neighbouring rendering, and 81 x 60 is
// refused where 80 x 60 is due.
void TestPicture::renderingShownAtItsRatio_data() {
    QTest::addColumn<QList<int>>("rendered");
    QTest::addColumn<bool>("wrongSize");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QColor>("expected");
    const QColor green(Qt::green);
    QTest::newRow("1x from its rendering") << QList<int>{1, 2} << false << qreal(1) << green;
    QTest::newRow("2x from its rendering") << QList<int>{1, 2} << false << qreal(2) << green;
    QTest::newRow("3x from the SVG") << QList<int>{1, 2} << false << qreal(3) << kRed;
    QTest::newRow("1.5x from the SVG") << QList<int>{1, 2} << false << qreal(1.5) << kRed;
    QTest::newRow("2x without its rendering") << QList<int>{1} << false << qreal(2) << kRed;
    QTest::newRow("1x without any rendering") << QList<int>{} << false << qreal(1) << kRed;
    QTest::newRow("2x rendering of the wrong size") << QList<int>{1, 2} << true << qreal(2) << kRed;
}

void TestPicture::renderingShownAtItsRatio() {
    QFETCH(QList<int>, rendered);
    QFETCH(bool, wrongSize);
    QFETCH(qreal, ratio);
    QFETCH(QColor, expected);
    // The row's name serves as the folder name, so row names have to differ from one another.
    const QString svg =
        svgWithRenderings(dir_, QString::fromLatin1(QTest::currentDataTag()), rendered, wrongSize);
    Picture picture(svg);
    QVERIFY(!picture.isNull());
    // Stays 40 x 30 in every row: neither the ratio nor a rendering of the wrong size may change
    // it.
    QCOMPARE(picture.naturalSize(), QSize(40, 30));
    QImage image(QSize(40, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    picture.render(&image);
    QCOMPARE(image.pixelColor(0, 0), expected);
    // Width and height count device pixels, so at 1.5x this is 59, 44. Checking opposite corners
    // shows that the picture reaches across the whole image.
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), expected);
}

void TestPicture::paperDrawsTheSvg() {
    // Paper is no screen: the picture goes there as a vector, whatever lies beside it.
    const QString svg = svgWithRenderings(dir_, QStringLiteral("paper"), {1, 2});
    const Picture picture(svg);
    // Exactly the size of the 2x rendering that lies beside the SVG, so it would fit pixel for
    // pixel. Red shows that drawPicture() passed it over.
    QImage page(80, 60, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    picture.drawPicture(painter, QRectF(0, 0, 80, 60));
    // The painter has to let go of the page before its pixels are read.
    painter.end();
    QCOMPARE(page.pixelColor(1, 1), kRed);
    QCOMPARE(page.pixelColor(78, 58), kRed);
}

// --- The program's pictures --------------------------------------------------------

void TestPicture::resourceLoads_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title") << QStringLiteral("title.svg") << QSize(465, 89);
    QTest::newRow("backdrop") << QStringLiteral("backdrop.svg") << QSize(280, 280);
    QTest::newRow("button-new") << QStringLiteral("button-new.svg") << QSize(48, 48);
    QTest::newRow("button-calculate") << QStringLiteral("button-calculate.svg") << QSize(48, 48);
    QTest::newRow("button-print") << QStringLiteral("button-print.svg") << QSize(48, 48);
    QTest::newRow("button-formulas") << QStringLiteral("button-formulas.svg") << QSize(48, 48);
    QTest::newRow("button-about") << QStringLiteral("button-about.svg") << QSize(48, 48);
    QTest::newRow("button-quit") << QStringLiteral("button-quit.svg") << QSize(48, 48);
    QTest::newRow("icon") << QStringLiteral("icon.svg") << QSize(32, 32);
    QTest::newRow("report-header") << QStringLiteral("report-header.svg") << QSize(465, 89);
    QTest::newRow("logo-formules") << QStringLiteral("logo-formules.svg") << QSize(367, 65);
    QTest::newRow("logo-propos") << QStringLiteral("logo-propos.svg") << QSize(306, 45);
    QTest::newRow("disc-formules") << QStringLiteral("disc-formules.svg") << QSize(320, 320);
    QTest::newRow("disc-propos") << QStringLiteral("disc-propos.svg") << QSize(105, 105);
}

void TestPicture::resourceLoads() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = QDir(resources_).filePath(file);
    // Qt's own renderer reads the file first, so a broken or resized SVG fails here and is not
    // mistaken for a fault in Picture.
    QSvgRenderer renderer(path);
    QVERIFY2(renderer.isValid(), qPrintable(path));
    QCOMPARE(renderer.defaultSize(), size);
    Picture picture(path);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.naturalSize(), size);
}

void TestPicture::resourceColours_data() {
    // A few pixels each picture places: its corner (transparent or the stated ground)
    // and points of its subject, with a tolerance for shading.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("tolerance");
    const QColor none(0, 0, 0, 0);
    // Only the size is listed; the corners follow from it. For 465 x 89 the far one is 464, 88.
    // Ten files with four corners each make 40 rows.
    const struct {
        const char* file;
        int w;
        int h;
    } transparentCorners[] = {{"title.svg", 465, 89},           {"logo-formules.svg", 367, 65},
                              {"logo-propos.svg", 306, 45},     {"button-new.svg", 48, 48},
                              {"button-calculate.svg", 48, 48}, {"button-print.svg", 48, 48},
                              {"button-formulas.svg", 48, 48},  {"button-about.svg", 48, 48},
                              {"button-quit.svg", 48, 48},      {"icon.svg", 32, 32}};
    for (const auto& picture : transparentCorners) {
        const QString file = QString::fromLatin1(picture.file);
        const QList<QPoint> corners{
            {0, 0}, {picture.w - 1, 0}, {0, picture.h - 1}, {picture.w - 1, picture.h - 1}};
        for (const QPoint& corner : corners) {
            // addRow() builds the name from its arguments, which gives every corner a name of its
            // own in the test output.
            QTest::addRow("%s corner %d,%d", picture.file, corner.x(), corner.y())
                << file << corner << none << 0;
        }
    }
    // Opaque grounds, exact at the corners.
    QTest::newRow("backdrop corner") << "backdrop.svg" << QPoint(0, 0) << QColor(75, 75, 56) << 0;
    QTest::newRow("backdrop far corner")
        << "backdrop.svg" << QPoint(279, 279) << QColor(75, 75, 56) << 0;
    // Top and bottom points sit at mid-width and equally far from their edges: 6 and 279 - 6 = 273
    // here. The discs follow the same pattern, with 6 and 313 of 320, and 3 and 101 of 105. In all
    // three pictures the top is lighter than the bottom.
    QTest::newRow("backdrop top") << "backdrop.svg" << QPoint(140, 6) << QColor(120, 120, 105) << 8;
    QTest::newRow("backdrop bottom")
        << "backdrop.svg" << QPoint(140, 273) << QColor(86, 86, 72) << 8;
    QTest::newRow("disc-formules corner")
        << "disc-formules.svg" << QPoint(319, 0) << QColor(138, 132, 111) << 0;
    QTest::newRow("disc-formules top")
        << "disc-formules.svg" << QPoint(160, 6) << QColor(163, 157, 136) << 8;
    QTest::newRow("disc-formules bottom")
        << "disc-formules.svg" << QPoint(160, 313) << QColor(138, 132, 112) << 8;
    QTest::newRow("disc-propos corner")
        << "disc-propos.svg" << QPoint(0, 104) << QColor(140, 132, 104) << 0;
    QTest::newRow("disc-propos top")
        << "disc-propos.svg" << QPoint(52, 3) << QColor(162, 156, 136) << 8;
    QTest::newRow("disc-propos bottom")
        << "disc-propos.svg" << QPoint(52, 101) << QColor(136, 128, 105) << 8;
    QTest::newRow("report-header corner")
        << "report-header.svg" << QPoint(0, 0) << QColor(Qt::white) << 0;
    QTest::newRow("report-header far corner")
        << "report-header.svg" << QPoint(464, 88) << QColor(Qt::white) << 0;
    // The title's T: the middle of its stem, on the olive face.
    QTest::newRow("title letter face")
        << "title.svg" << QPoint(48, 45) << QColor(140, 158, 77) << 12;
    // Between the letters (L and V) the band shows through.
    QTest::newRow("title between letters") << "title.svg" << QPoint(185, 40) << none << 0;
    // Grey buttons are grey, the quit button red, all fully opaque inside.
    QTest::newRow("button-new body")
        << "button-new.svg" << QPoint(24, 34) << QColor(180, 180, 180) << 40;
    QTest::newRow("button-quit body")
        << "button-quit.svg" << QPoint(12, 34) << QColor(224, 48, 30) << 50;
}

void TestPicture::resourceColours() {
    QFETCH(QString, file);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    QFETCH(int, tolerance);
    const Picture picture(QDir(resources_).filePath(file));
    QVERIFY(!picture.isNull());
    // Drawn at natural size with a ratio of 1, so a point in the table is the same pixel in the
    // image.
    QImage image(picture.naturalSize(), QImage::Format_ARGB32);
    // Clears the undefined pixels of the new image; without it a corner expected to be transparent
    // could show leftovers.
    image.fill(Qt::transparent);
    {
        // The braces end the painter before the pixel is read.
        QPainter painter(&image);
        picture.drawPicture(painter, QRectF(QPointF(0, 0), QSizeF(picture.naturalSize())));
    }
    const QColor actual = image.pixelColor(at);
    QVERIFY2(near(actual, expected, tolerance),
             qPrintable(describe(actual) + QStringLiteral(" instead of ") + describe(expected)));
}

// A screen reader sees an image, named by the picture's accessible name.
void TestPicture::accessibleAsImage() {
    RecordingWindow window(kBackground);
    window.resize(120, 120);
    auto* picture = new Picture(block_, &window);
    // Larger than the 40 x 30 picture on purpose: the rectangle reported at the end must be the
    // whole widget and not just the part drawn.
    picture->setGeometry(10, 10, 100, 100);
    picture->setAccessibleName(QStringLiteral("TALVIREN"));
    window.show();
    // The last check compares screen coordinates, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Qt keeps the interface in its own cache, so the test must not delete it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Graphic);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("TALVIREN"));
    QCOMPARE(face->rect(), QRect(window.mapToGlobal(QPoint(10, 10)), QSize(100, 100)));
}

// Makes the application object the widgets need and runs the slots. The include after it brings in
// the moc code for a Q_OBJECT class declared in a .cpp file; without it the test does not link.
QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
