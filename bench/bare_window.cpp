// A bare Qt window of the main window's size (769 x 566), shown centred on the screen: the
// baseline against which bench_startup.sh measures the program's start-up time and memory.
// Same Qt, same compiler flags, nothing of the program. With --label the window also shows
// one line of text, so that the font set-up (fontconfig, a first glyph cache), which a
// window without text never needs and any program that shows words pays, is part of the
// baseline: the start-up goal is set against that one.

#include <QApplication>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(769, 566);
    if (QCoreApplication::arguments().contains(QStringLiteral("--label"))) {
        auto* label = new QLabel(QStringLiteral("Logiciel"), &window);
        label->move(20, 20);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), window.size());
        frame.moveCenter(screen->geometry().center());
        window.move(frame.topLeft());
    }
    window.show();
    return app.exec();
}
