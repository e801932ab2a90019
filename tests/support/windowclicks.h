#pragma once
// Clicks and keys delivered through the window system, as the user's pointer and keyboard
// deliver them: the widget under the point gets the press, and a right press also makes a
// context-menu request that climbs to the window when no control takes it. Also small
// pixel helpers for the windows' tests.

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Clicks `button` at `at` (window coordinates) through the window's platform window.
inline void clickThroughWindow(QWidget* window, Qt::MouseButton button, QPoint at) {
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, at);
}

// The rows of a table of keys pressed on a window that closes on the context-menu key
// and on Shift+F10 and on no other key: the key, its modifiers, whether it closes.
inline void addClosingKeyRows() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("context-menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
}

// Presses the key of the current addClosingKeyRows() row on a shown window, and checks
// whether the window closed as the row says.
inline void pressTheRowsKey(QWidget* window) {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    QCOMPARE(window->isVisible(), !closes);
}

// The object name of the topmost control at `at`, or "window" for the bare window.
inline QString controlAt(QWidget* window, QPoint at) {
    QWidget* child = window->childAt(at);
    return child ? child->objectName() : QStringLiteral("window");
}

// Right-clicks a shown modal window at `at`, over the control named `control`, and checks
// that the window has closed: hidden, cancelled, no longer modal.
inline void rightClickCloses(QDialog* window, QPoint at, const QString& control) {
    QCOMPARE(controlAt(window, at), control);
    clickThroughWindow(window, Qt::RightButton, at);
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Rejected));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// How a logo shows on its band, in a window's picture: whether its corners are in the
// band's colour (it paints no ground of its own), how many of its pixels are of the
// letters' green and how many are near black.
struct LogoPixels {
    bool cornersOnBand = true;
    int green = 0;
    int black = 0;
};

inline LogoPixels logoPixels(const QImage& image, const QRect& logo, const QColor& band) {
    LogoPixels seen;
    const QRect inner = logo.adjusted(1, 1, -2, -2);
    for (QPoint corner :
         {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        seen.cornersOnBand = seen.cornersOnBand && image.pixelColor(corner) == band;
    }
    for (int y = logo.top(); y <= logo.bottom(); ++y) {
        for (int x = logo.left(); x <= logo.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            seen.green += c.green() > c.red() + 20 && c.green() > c.blue() + 20 && c != band;
            seen.black += c.red() < 16 && c.green() < 16 && c.blue() < 16;
        }
    }
    return seen;
}

// Where the pixels of one exact colour lie inside `area`, and how many there are.
struct ColourInk {
    QRect bounds;
    int count = 0;
};

inline ColourInk inkOfColour(const QImage& image, const QColor& colour, const QRect& area) {
    ColourInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                ink.bounds |= QRect(x, y, 1, 1);
                ++ink.count;
            }
        }
    }
    return ink;
}

// The longest unbroken run of `colour` along row y, within [left, right].
inline int longestRunOf(const QImage& image, const QColor& colour, int y, int left, int right) {
    int best = 0;
    int run = 0;
    for (int x = left; x <= right; ++x) {
        run = image.pixelColor(x, y) == colour ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}
