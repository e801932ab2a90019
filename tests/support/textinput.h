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

// The action of a line edit's edit menu whose text is Qt's translation of `sourceText`
// (such as "&Copy"), with or without its shortcut; null when the menu has none.
inline QAction* actionNamed(QMenu* menu, const char* sourceText) {
    const QString label = QCoreApplication::translate("QLineEdit", sourceText);
    for (QAction* action : menu->actions())
        if (action->text() == label || action->text().startsWith(label + u'\t'))
            return action;
    return nullptr;
}
