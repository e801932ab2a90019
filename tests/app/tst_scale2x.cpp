// The windows on a screen scaled 2 x (QT_SCALE_FACTOR=2, so a device pixel ratio of 2):
// each grab is twice the window's size in device pixels, edges fall on the doubled
// places without blur, the button pictures are drawn from their vectors at the doubled
// resolution (not a 1 x picture blown up), and text in a result field is drawn at twice
// the height. Set TALVIREN_GRAB_DIR to keep the grabs as PNG files there.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "assessment/patientsheet.h"
#include "product/palette.h"
#include "reference/aboutwindow.h"
#include "reference/formulawindow.h"
#include "widgets/flatedit.h"
#include "widgets/imagebutton.h"

#include "../support/colours.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

#include <memory>

using namespace talviren;

namespace {

constexpr int kScale = 2;
const QColor kBand(palette::kHeaderBand);
const QColor kMainBackground(palette::kMainWindow);
const QColor kReferenceBackground(palette::kReferenceWindow);

// The mean difference per channel of two images of the same size.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// An SVG picture drawn at side x side pixels over a background colour.
QImage drawnOver(const QString& source, int side, QColor background) {
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(source).render(&painter, QRectF(0, 0, side, side));
    painter.end();
    QImage result(side, side, QImage::Format_RGB32);
    result.fill(background);
    QPainter over(&result);
    over.drawImage(0, 0, picture);
    return result;
}

} // namespace

class TestScale2x : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramObjects> objects_;
    QImage main_, formulas_, about_;

    // The window's grab in device pixels; kept as a PNG when TALVIREN_GRAB_DIR is set.
    static QImage grabbed(QWidget* window, const char* name) {
        const QPixmap pixmap = window->grab();
        const QString dir = qEnvironmentVariable("TALVIREN_GRAB_DIR");
        if (!dir.isEmpty())
            pixmap.save(QDir(dir).filePath(QStringLiteral("scale2x-%1.png").arg(name)));
        return pixmap.toImage();
    }

    const QImage& grabOf(const QString& window) const {
        return window == "main" ? main_ : window == "formulas" ? formulas_ : about_;
    }

    // The device pixel at a logical point, plus a device offset inside that point's 2 x 2.
    static QColor at(const QImage& image, QPoint logical, QPoint offset = {}) {
        return image.pixelColor(logical * kScale + offset);
    }

private Q_SLOTS:
    void initTestCase() {
        prepareApplication(*qApp);
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("fr.example.Talviren"));
        objects_ = std::make_unique<ProgramObjects>(
            MainWindowContext{[] { return QDate(2025, 6, 15); }, RegionalSettings::french()});
        MainWindow* mainWindow = &objects_->mainWindow();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        FormulaWindow* formulaWindow = &objects_->formulaWindow();
        formulaWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(formulaWindow));
        AboutWindow* aboutWindow = &objects_->aboutWindow();
        aboutWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(aboutWindow));
        main_ = grabbed(mainWindow, "main");
        formulas_ = grabbed(formulaWindow, "formulas");
        about_ = grabbed(aboutWindow, "about");
    }

    void cleanupTestCase() { objects_.reset(); }

    void devicePixelRatioIsTwo() {
        for (QWidget* window : {static_cast<QWidget*>(&objects_->mainWindow()),
                                static_cast<QWidget*>(&objects_->formulaWindow()),
                                static_cast<QWidget*>(&objects_->aboutWindow())}) {
            QCOMPARE(window->devicePixelRatio(), qreal(kScale));
            QCOMPARE(window->grab().devicePixelRatio(), qreal(kScale));
        }
    }

    void windowsKeepTheirProportions_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window") << "main" << QSize(769, 566);
        QTest::newRow("formula card") << "formulas" << QSize(722, 490);
        QTest::newRow("About window") << "about" << QSize(401, 236);
    }

    void windowsKeepTheirProportions() {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QCOMPARE(grabOf(window).size(), size * kScale);
    }

    // Pixels on both sides of an edge, at the device rows of the doubled layout: the last
    // device row of a region and the first of the next keep their own colours, so the
    // edge is neither moved nor blurred.
    void edgesFallOnTheDoubledPlaces_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("logical");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("main: band, top row") << "main" << QPoint(10, 0) << QPoint(0, 0) << kBand;
        QTest::newRow("main: band, last row") << "main" << QPoint(10, 104) << QPoint(1, 1) << kBand;
        QTest::newRow("main: background, first row below the band")
            << "main" << QPoint(10, 105) << QPoint(0, 0) << kMainBackground;
        QTest::newRow("main: band's right end")
            << "main" << QPoint(768, 60) << QPoint(1, 0) << kBand;
        QTest::newRow("main: background, bottom right corner")
            << "main" << QPoint(768, 565) << QPoint(1, 1) << kMainBackground;
        QTest::newRow("formula card: background, bottom left")
            << "formulas" << QPoint(2, 487) << QPoint(0, 1) << kReferenceBackground;
        QTest::newRow("About window: background, bottom left")
            << "about" << QPoint(2, 233) << QPoint(0, 1) << kReferenceBackground;
    }

    void edgesFallOnTheDoubledPlaces() {
        QFETCH(QString, window);
        QFETCH(QPoint, logical);
        QFETCH(QPoint, offset);
        QFETCH(QColor, colour);
        const QColor got = at(grabOf(window), logical, offset);
        QVERIFY2(near(got, colour, 2), qPrintable(got.name() + " vs " + colour.name()));
    }

    // The reference windows' header bands: 85 and 64 pixels high across the top, in the
    // band's colour from the first row to the last.
    void referenceBandEdges_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("bandHeight");
        QTest::newRow("formula card") << "formulas" << 85;
        QTest::newRow("About window") << "about" << 64;
    }

    void referenceBandEdges() {
        QFETCH(QString, window);
        QFETCH(int, bandHeight);
        const QImage& image = grabOf(window);
        const auto expect = [&](QPoint logical, QPoint offset, const QColor& colour) {
            const QColor got = at(image, logical, offset);
            QVERIFY2(near(got, colour, 2), qPrintable(QStringLiteral("(%1, %2): %3 vs %4")
                                                          .arg(logical.x())
                                                          .arg(logical.y())
                                                          .arg(got.name(), colour.name())));
        };
        expect(QPoint(3, 3), QPoint(0, 0), kBand);
        expect(QPoint(3, bandHeight - 1), QPoint(0, 1), kBand);
        expect(QPoint(3, bandHeight), QPoint(0, 0), kReferenceBackground);
    }

    // Each button picture in the main window's grab is its SVG drawn at 96 x 96, not the
    // 48 x 48 picture enlarged: the grab matches the vector drawing closely, and clearly
    // less well an enlarged 1 x drawing.
    void buttonPicturesAreDrawnAtTwice() {
        const MainWindow& w = objects_->mainWindow();
        for (ImageButton* button : {w.newButton(), w.calculateButton(), w.printButton(),
                                    w.formulasButton(), w.aboutButton(), w.quitButton()}) {
            QCOMPARE(button->size(), QSize(48, 48));
            const QRect place(button->geometry().topLeft() * kScale, QSize(96, 96));
            const QImage shown = main_.copy(place);
            const QImage vector = drawnOver(button->source(), 96, kMainBackground);
            const QImage enlarged =
                drawnOver(button->source(), 48, kMainBackground)
                    .scaled(96, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double toVector = meanDifference(shown, vector);
            const double toEnlarged = meanDifference(shown, enlarged);
            QVERIFY2(toVector < 1.0,
                     qPrintable(button->source() + ": " + QString::number(toVector)));
            QVERIFY2(toEnlarged > 3 * toVector + 1.0,
                     qPrintable(button->source() + ": " + QString::number(toEnlarged)));
        }
        // The plain grey disc of "Nouveau": grey in its middle, the background at its corner.
        const QColor middle = at(main_, QPoint(403 + 24, 120 + 24));
        QVERIFY(std::abs(middle.red() - middle.green()) < 12 && middle.red() > 100);
        QVERIFY(near(at(main_, QPoint(403, 120)), kMainBackground, 2));
    }

    // The Hume water field: its fill and frame at the doubled place, and its text, drawn
    // at twice the height, starting near the field's left edge.
    void resultFieldAtTwice() {
        FlatEdit* field = objects_->mainWindow().sheet().humeWaterField();
        QCOMPARE(field->text(), QStringLiteral("39,875636"));
        const QRect logical = field->geometry();
        const QRect device(logical.topLeft() * kScale, logical.size() * kScale);
        const QColor fill = field->palette().color(QPalette::Base);
        QVERIFY(near(main_.pixelColor(device.right() - 6, device.center().y()), fill, 2));
        // Just outside the field: the window's background or the backdrop, never the fill.
        QVERIFY(!near(main_.pixelColor(device.left() - 1, device.center().y()), fill, 20));
        // The text's ink: dark pixels in the left part of the field, spanning rows.
        int top = device.bottom(), bottom = device.top(), left = device.right();
        for (int y = device.top() + 2; y < device.bottom() - 2; ++y)
            for (int x = device.left() + 2; x < device.left() + device.width() / 2; ++x)
                if (qGray(main_.pixel(x, y)) < 100) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                }
        QVERIFY2(bottom > top, "no text in the result field");
        const int inkHeight = bottom - top + 1;
        // Digits of an 11-pixel font are about 8 pixels high at 1 x.
        QVERIFY2(inkHeight >= 14 && inkHeight <= 24, qPrintable(QString::number(inkHeight)));
        QVERIFY2(left - device.left() <= 12 * kScale, qPrintable(QString::number(left)));
    }
};

int main(int argc, char** argv) {
    // Before the application exists: the scale factor is read once, at its creation.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    QApplication app(argc, argv);
    TestScale2x test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale2x.moc"
