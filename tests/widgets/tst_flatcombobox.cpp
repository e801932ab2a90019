/*
 * Drives a fixed-choice drop-down list as a user would and compares the outcome with exact values:
 * typing, right click, painting, row height and the Tab key. Each test builds its own Sheet, shows
 * it through show() and then works on the list, because focus and selection colours depend on an
 * active window. The pixel positions follow from the 105 by 19 geometry that Sheet sets, so a
 * change there moves the numbers in look().
 */
#include "widgets/flatcombobox.h"

#include "../support/recordingwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

using talviren::FlatComboBox;

namespace {

// A text field, then the sex selector.
struct Sheet {
    RecordingWindow window;
    // Created ahead of the list: Qt's default tab order is the order of creation, and
    // reachedByTab() relies on it. The window, built first, is parent to both and deletes them.
    QLineEdit* before = new QLineEdit(&window);
    FlatComboBox* sex = new FlatComboBox(&window);

    Sheet() {
        window.resize(200, 80);
        before->setGeometry(10, 10, 105, 19);
        sex->setGeometry(10, 34, 105, 19);
        sex->setFieldColor(QColor(255, 248, 179));
        sex->addItems({QStringLiteral("Masculin"), QStringLiteral("Féminin")});
        sex->setCurrentIndex(0);
    }
    bool show() { return window.showActive(); }
};

// Whether any pixel of the rectangle has the colour.
bool anyPixel(const QImage& image, const QRect& rect, const QColor& colour) {
    // QRect's right() and bottom() lie inside the rectangle, hence the <= in both loops; an empty
    // rectangle gives false.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestFlatComboBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingTypeable();
    void rightClickGoesToTheWindow_data();
    void rightClickGoesToTheWindow();
    void look_data();
    void look();
    void itemsThirteenPixelsHigh();
    void reachedByTab();
};

void TestFlatComboBox::nothingTypeable() {
    Sheet sheet;
    QVERIFY(sheet.show());
    QVERIFY(!sheet.sex->isEditable());
    QVERIFY(!sheet.sex->lineEdit());
    sheet.sex->setFocus();
    QTest::keyClicks(sheet.sex, QStringLiteral("xyz"));
    // An editable QComboBox can take typed text as a new item; the count and both texts show that
    // the list is as Sheet filled it.
    QCOMPARE(sheet.sex->count(), 2);
    QCOMPARE(sheet.sex->itemText(0), QStringLiteral("Masculin"));
    QCOMPARE(sheet.sex->itemText(1), QStringLiteral("Féminin"));
    QCOMPARE(sheet.sex->font().pixelSize(), 11);
}

void TestFlatComboBox::rightClickGoesToTheWindow_data() {
    QTest::addColumn<bool>("focused");
    QTest::newRow("without focus") << false;
    QTest::newRow("with focus") << true;
}

void TestFlatComboBox::rightClickGoesToTheWindow() {
    QFETCH(bool, focused);
    Sheet sheet;
    QVERIFY(sheet.show());
    if (focused)
        sheet.sex->setFocus();
    const QPoint at(20, 9);
    // The right press opens nothing of its own.
    QTest::mousePress(sheet.sex, Qt::RightButton, {}, at);
    QTest::mouseRelease(sheet.sex, Qt::RightButton, {}, at);
    QVERIFY(!sheet.sex->view()->isVisible());
    // The menu request is an event of its own, sent by hand here; the count of 1 below also shows
    // that the press and release added none.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, sheet.sex->mapToGlobal(at));
    QApplication::sendEvent(sheet.sex, &request);
    QCOMPARE(sheet.window.contextMenuRequests, 1);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(sheet.sex->currentIndex(), 0);
}

void TestFlatComboBox::look_data() {
    QTest::addColumn<bool>("focused");
    QTest::newRow("without focus") << false;
    QTest::newRow("with focus") << true;
}

void TestFlatComboBox::look() {
    QFETCH(bool, focused);
    Sheet sheet;
    QVERIFY(sheet.show());
    if (focused)
        sheet.sex->setFocus();
    else
        sheet.before->setFocus();
    QCOMPARE(sheet.sex->hasFocus(), focused);

    const QImage image = sheet.sex->grab().toImage();
    // One image pixel per widget pixel: the coordinates below hold only at this size, which a
    // scaled display would change.
    QCOMPARE(image.size(), QSize(105, 19));
    const QColor border(160, 150, 131);
    const QColor yellow(255, 248, 179);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    for (QPoint p : {QPoint(0, 0), QPoint(104, 18), QPoint(0, 9), QPoint(104, 9), QPoint(50, 0),
                     QPoint(50, 18), QPoint(92, 9)}) // the arrow area's left line
        QCOMPARE(image.pixelColor(p), border);
    // The field's margin stays yellow, with or without focus.
    for (QPoint p : {QPoint(1, 9), QPoint(2, 9), QPoint(50, 1), QPoint(50, 2), QPoint(50, 16),
                     QPoint(50, 17), QPoint(90, 9), QPoint(91, 9)})
        QCOMPARE(image.pixelColor(p), yellow);

    // The 11-pixel arrow area: white, with a black downward arrow in its middle.
    const QRect arrow = sheet.sex->arrowRect();
    // 93 + 11 = 104, so the area ends just before the right border at x = 104, and its left line
    // stands at x = 92.
    QCOMPARE(arrow, QRect(93, 1, 11, 17));
    for (QPoint p : {QPoint(93, 1), QPoint(103, 1), QPoint(93, 17), QPoint(103, 17)})
        QCOMPARE(image.pixelColor(p), white);
    // The area spans x 93 to 103, so its middle column is 98: the wide row runs from 96 to 100,
    // and the tip lies two rows lower.
    QCOMPARE(image.pixelColor(98, 8), black); // the wide row: five pixels
    QCOMPARE(image.pixelColor(96, 8), black);
    QCOMPARE(image.pixelColor(100, 8), black);
    QCOMPARE(image.pixelColor(98, 10), black); // the tip
    QCOMPARE(image.pixelColor(96, 10), white);

    // The text part: selection colours under the focus, the field colour otherwise.
    const QRect text = sheet.sex->textRect();
    // x 3 to 89 and y 3 to 15: one pixel of border and two of margin outside, and two of margin
    // (90 and 91) before the arrow's line.
    QCOMPARE(text, QRect(3, 3, 87, 13));
    const QColor highlight = sheet.sex->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor corner = image.pixelColor(text.right(), text.top());
    QCOMPARE(corner, focused ? highlight : yellow);
    QCOMPARE(image.pixelColor(text.left(), text.bottom()), focused ? highlight : yellow);
    // The text itself: black without focus, the highlighted-text colour with it.
    const QColor ink =
        focused ? sheet.sex->palette().color(QPalette::Active, QPalette::HighlightedText) : black;
    QVERIFY(anyPixel(image, text, ink));
}

void TestFlatComboBox::itemsThirteenPixelsHigh() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.sex->showPopup();
    QAbstractItemView* list = sheet.sex->view();
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < 2; ++row)
        QCOMPARE(list->visualRect(list->model()->index(row, 0)).height(), 13);
    sheet.sex->hidePopup();
}

void TestFlatComboBox::reachedByTab() {
    Sheet sheet;
    QVERIFY(sheet.show());
    sheet.before->setFocus();
    QTest::keyClick(sheet.before, Qt::Key_Tab);
    QVERIFY(sheet.sex->hasFocus());
    // Down steps from index 0 to index 1 with the list closed.
    QTest::keyClick(sheet.sex, Qt::Key_Down);
    QCOMPARE(sheet.sex->currentText(), QStringLiteral("Féminin"));
}

QTEST_MAIN(TestFlatComboBox)
#include "tst_flatcombobox.moc"
