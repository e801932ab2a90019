#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("TALVIREN Version 1.0"));
    QWidget w;
    w.setWindowTitle(QStringLiteral("TALVIREN Version 1.0"));
    w.resize(769, 566);
    w.show();
    return app.exec();
}
