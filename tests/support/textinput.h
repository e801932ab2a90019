#pragma once
// Typing into a text field and finding the actions of its edit menu, for widget tests.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QString>
#include <QWidget>

// Types text one character at a time, each as a key event carrying that character.
inline void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The action of a line edit's edit menu by the object name Qt gives it ("edit-copy",
// "edit-paste", ...); null when the menu has none.
inline QAction* actionNamed(QMenu* menu, const char* objectName) {
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(objectName))
            return action;
    return nullptr;
}
