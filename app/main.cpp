// TALVIREN start-up: the application with its title, then its four long-lived objects in
// order (the main window, the About window, the formula window, the report), then the
// event loop, whose first act is to show the main window; that first showing runs the
// calculation, so the window opens on a worked example. First of all, the system's font
// configuration is read on a thread of its own while the application connects to the
// window system; with no window system to connect to, the program says so in French and
// ends with status 1.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/widgetdump.h"
#include "widgets/fontsetup.h"
#include "widgets/windowsystemguard.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    talviren::FontConfigurationAhead fonts;
    talviren::WindowSystemGuard noScreen;
    QApplication app(argc, argv);
    noScreen.release();
    fonts.wait();
    talviren::prepareApplication(app);
    talviren::dumpWidgetsOnQuit(app); // tests only: --test-dump <file>
    talviren::ProgramObjects objects;
    talviren::MainWindow& window = objects.mainWindow();
    QObject::connect(&window, &talviren::MainWindow::quitConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    return app.exec();
}
