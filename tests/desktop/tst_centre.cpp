// Where a top-level window is placed when it is centred: on two 1280 x 1024 screens side by
// side, scaled 2 x (QT_SCALE_FACTOR=2), so each screen is 640 x 512 in the windows' own
// pixels and the program's main window (769 x 566) is larger than either. A window centres
// on each axis where it fits and starts at the screen's left or top edge where it does not.

#include "desktop/centre.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {
constexpr int kScale = 2;
}

class TestCentre : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screensAsConfigured() {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens.at(0)->geometry(), QRect(0, 0, 640, 512));
        QCOMPARE(screens.at(0)->availableGeometry(), QRect(0, 0, 640, 512));
        // Qt scales each screen about its own top-left corner.
        QCOMPARE(screens.at(1)->geometry(), QRect(1280, 0, 640, 512));
        QCOMPARE(screens.at(0)->devicePixelRatio(), qreal(kScale));
    }

    void placement_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeft");
        // Larger than the screen both ways: the main window at 2 x on 1280 x 1024.
        QTest::newRow("main window") << 0 << QSize(769, 566) << QPoint(0, 0);
        // Too wide, not too high: the formula window.
        QTest::newRow("formula window") << 0 << QSize(722, 490) << QPoint(0, 11);
        // Fits: the About window is centred as before.
        QTest::newRow("About window") << 0 << QSize(401, 236) << QPoint(119, 138);
        QTest::newRow("the screen's own size") << 0 << QSize(640, 512) << QPoint(0, 0);
        QTest::newRow("one pixel too wide") << 0 << QSize(641, 100) << QPoint(0, 206);
        QTest::newRow("one pixel too high") << 0 << QSize(100, 513) << QPoint(270, 0);
        // On the second screen the edges are that screen's own.
        QTest::newRow("main window, second screen") << 1 << QSize(769, 566) << QPoint(1280, 0);
        QTest::newRow("formula window, second screen") << 1 << QSize(722, 490) << QPoint(1280, 11);
        QTest::newRow("About window, second screen") << 1 << QSize(401, 236) << QPoint(1399, 138);
    }

    void placement() {
        QFETCH(int, screen);
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeft);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setScreen(QGuiApplication::screens().at(screen));
        window.setFixedSize(size);
        window.move(QGuiApplication::screens().at(screen)->geometry().topLeft() + QPoint(33, 44));
        talviren::centreOnScreen(&window);
        QCOMPARE(window.frameGeometry(), QRect(topLeft, size));
        // Shown, it stays there.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        talviren::centreOnScreen(&window);
        QCOMPARE(window.frameGeometry(), QRect(topLeft, size));
        QCOMPARE(window.screen(), QGuiApplication::screens().at(screen));
    }
};

int main(int argc, char** argv) {
    // Before the application exists: the platform and the scale factor are read once, at
    // its creation.
    // In the working folder, named relative to it: the platform's options end at the next
    // ':', and a Windows path has one after its drive letter.
    QTemporaryDir dir(QStringLiteral("tst_centre-XXXXXX"));
    const QString config =
        QDir::current().relativeFilePath(dir.filePath(QStringLiteral("screens.json")));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024},
        {"name": "right", "x": 1280, "y": 0, "width": 1280, "height": 1024}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    QApplication app(argc, argv);
    TestCentre test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_centre.moc"
