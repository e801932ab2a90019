#pragma once
// A top-level window for widget tests that records what reaches it from its children: the
// context-menu requests, the mouse presses (by button) and the key presses (by key). It
// takes each of them, as a window with its own menu, mouse and keyboard handling would.
// Given a colour, it fills its background with it, so that tests can tell what a child
// leaves unpainted.

#include <QColor>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>
#include <QWidget>

class RecordingWindow : public QWidget {
public:
    explicit RecordingWindow(const QColor& background = QColor()) {
        if (background.isValid()) {
            QPalette pal = palette();
            pal.setColor(QPalette::Window, background);
            setPalette(pal);
            setAutoFillBackground(true);
        }
    }

    // Shows the window and makes it the active one; false when it does not become active.
    bool showActive() {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    int contextMenuRequests = 0;
    QList<Qt::MouseButton> presses;
    QList<int> keys;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        ++contextMenuRequests;
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override {
        presses.append(event->button());
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override {
        keys.append(event->key());
        event->accept();
    }
};
