/*
 * Checks a plain coloured band: it must paint one flat colour from edge to edge, show a new colour
 * once one is set, and let right clicks through to the window that holds it. initTestCase writes a
 * small SVG into a temporary directory, and the right-click test lays that picture on the band.
 * Painting is judged by grabbing the unshown widget into an image. Events are sent straight to a
 * target widget, and the recording window then tells what reached it.
 */
#include "widgets/headerpanel.h"
#include "widgets/picture.h"

#include "../support/recordingwindow.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using talviren::HeaderPanel;
using talviren::Picture;

class TestHeaderPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void flatBand_data();
    void flatBand();
    void colourChangeRepaints();
    void rightClickGoesToTheWindow_data();
    void rightClickGoesToTheWindow();

private:
    // Removes itself and the SVG when the test object is destroyed, so the file outlasts the
    // individual tests.
    QTemporaryDir dir_;
    QString logo_;
};

void TestHeaderPanel::initTestCase() {
    QVERIFY(dir_.isValid());
    logo_ = dir_.filePath(QStringLiteral("logo.svg"));
    QFile file(logo_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' width='60' height='20'>"
               "<rect x='10' y='5' width='40' height='10' fill='#8c9e4d'/></svg>");
}

void TestHeaderPanel::flatBand_data() {
    QTest::addColumn<QColor>("colour");
    QTest::newRow("main window band") << QColor(177, 202, 147);
    QTest::newRow("dark") << QColor(77, 77, 57);
}

void TestHeaderPanel::flatBand() {
    QFETCH(QColor, colour);
    HeaderPanel band;
    band.setColor(colour);
    QCOMPARE(band.color(), colour);
    band.resize(769, 105);
    // The band is 769 by 105, so its last pixel is (768, 104); the samples take in the four
    // corners.
    const QImage image = band.grab().toImage();
    // Flat to the very edges: no bevel, no caption, no gradient.
    const QList<QPoint> samples{{0, 0},    {768, 0}, {0, 104},   {768, 104},
                                {384, 52}, {1, 1},   {767, 103}, {384, 0}};
    for (const QPoint& at : samples) {
        QCOMPARE(image.pixelColor(at), colour);
    }
}

void TestHeaderPanel::colourChangeRepaints() {
    HeaderPanel band;
    band.resize(100, 40);
    band.setColor(QColor(177, 202, 147));
    QCOMPARE(band.grab().toImage().pixelColor(50, 20), QColor(177, 202, 147));
    band.setColor(QColor(140, 132, 104));
    QCOMPARE(band.grab().toImage().pixelColor(50, 20), QColor(140, 132, 104));
}

void TestHeaderPanel::rightClickGoesToTheWindow_data() {
    QTest::addColumn<bool>("overLogo");
    QTest::newRow("band") << false;
    QTest::newRow("logo on the band") << true;
}

void TestHeaderPanel::rightClickGoesToTheWindow() {
    QFETCH(bool, overLogo);
    RecordingWindow window;
    window.resize(300, 200);
    auto* band = new HeaderPanel(&window);
    band->setGeometry(0, 0, 300, 60);
    auto* logo = new Picture(logo_, band);
    logo->move(100, 20);
    QWidget* target = overLogo ? static_cast<QWidget*>(logo) : band;
    const QPoint at(5, 5);

    // QApplication offers a mouse press that a widget ignores to its parent. From the logo the
    // press has to climb past the band as well.
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QCOMPARE(window.presses.size(), 1);

    QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
    QCOMPARE(window.contextMenuRequests, 1);
}

QTEST_MAIN(TestHeaderPanel)
#include "tst_headerpanel.moc"
