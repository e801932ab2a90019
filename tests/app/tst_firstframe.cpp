// The first frame of the main window, pixel by pixel: shown as start-up shows it, with
// every picture taken from its build-time rendering, it equals the same window with each
// picture drawn from its SVG at run time, at device pixel ratios 1 and 2. The window icon
// likewise equals its SVG drawn at each of its sizes.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "widgets/picture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace talviren;

namespace {

// The window painted into an image of the given device pixel ratio.
QImage frame(QWidget& window, qreal ratio) {
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    window.render(&image);
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A copy of the picture `source` where no rendering lies beside it, so that a picture
    // loaded from it is drawn from the SVG; without Qt's SVG module, from the recording of
    // its drawing, its vector form there (ondemand/recordedpicture.h), copied beside it.
    QString svgOnly(const QString& source) {
        const QString copy = dir_.filePath(QFileInfo(source).fileName());
        if (!QFile::exists(copy))
            QFile::copy(source, copy);
#ifndef TALVIREN_HAVE_SVG
        const auto recording = [](const QString& picture) {
            const QFileInfo info(picture);
            return info.path() + QStringLiteral("/recorded/") + info.completeBaseName() +
                   QStringLiteral(".qpic");
        };
        QDir(dir_.path()).mkpath(QStringLiteral("recorded"));
        if (!QFile::exists(recording(copy)))
            QFile::copy(recording(source), recording(copy));
#endif
        return copy;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        prepareApplication(*qApp);
    }

    void picturesAsTheirSvgDrawsThem_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << qreal(1);
        QTest::newRow("2x") << qreal(2);
    }

    void picturesAsTheirSvgDrawsThem() {
        QFETCH(qreal, ratio);
        ProgramObjects objects;
        MainWindow* mainWindow = &objects.mainWindow();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        const QImage shown = frame(*mainWindow, ratio);

        // The title, the backdrop and the six buttons, each with its rendering at hand.
        const QList<Picture*> pictures = mainWindow->findChildren<Picture*>();
        QCOMPARE(pictures.size(), 8);
        for (Picture* picture : pictures) {
            const QString rendered = renderedPicturePath(picture->source(), int(ratio));
            QCOMPARE(renderedPictureSize(rendered), picture->naturalSize() * ratio);
        }

        // The same window, every picture drawn from its SVG.
        for (Picture* picture : pictures) {
            const QSize natural = picture->naturalSize();
            QVERIFY(picture->setSource(svgOnly(picture->source())));
            QCOMPARE(picture->naturalSize(), natural);
        }
        const QImage reference = frame(*mainWindow, ratio);

        QCOMPARE(shown.size(), reference.size());
        if (shown != reference) {
            shown.save(dir_.filePath(QStringLiteral("shown.png")));
            reference.save(dir_.filePath(QStringLiteral("reference.png")));
            dir_.setAutoRemove(false);
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ; both frames are in %2")
                                 .arg(differingPixels(shown, reference))
                                 .arg(dir_.path())));
        }
    }

    void iconAsItsSvgDrawsIt_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
        QTest::newRow("48") << 48;
    }

    void iconAsItsSvgDrawsIt() {
        QFETCH(int, side);
        QVERIFY(!renderedPictureSize(QStringLiteral(":/pictures/rendered/icon-%1.argb").arg(side))
                     .isEmpty());
        // Drawn by the on-demand module, as the program draws a missing rendering.
        const std::unique_ptr<VectorPicture> picture =
            openVectorPicture(svgOnly(QStringLiteral(":/pictures/icon.svg")));
        QVERIFY(picture);
        const QImage expected = renderVectorPicture(*picture, QSize(side, side));
        const QImage icon = QApplication::windowIcon()
                                .pixmap(QSize(side, side))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(icon.size(), expected.size());
        QCOMPARE(differingPixels(icon, expected), 0);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
