// TALVIREN start-up: the application with its title, then its long-lived objects in
// order (the main window, the About window, the formula window, the report), then the
// event loop, whose first act is to show the main window; that first showing runs the
// calculation, so the window opens on a worked example. The system's font configuration
// and Qt's font list are prepared on a thread of their own while the objects are built, and
// that thread is over before the event loop starts. With no window system to connect to,
// the program says so in French and ends with status 1.

#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/widgetdump.h"
#include "desktop/fontsetup.h"
#include "desktop/windowsystemguard.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    talviren::FontConfigurationAhead fonts;
    talviren::WindowSystemGuard noScreen;
    QApplication app(argc, argv);
    noScreen.release();
    talviren::prepareApplication(app);
    talviren::dumpWidgetsOnQuit(app); // tests only: --test-dump <file>
    talviren::ProgramObjects objects;
    fonts.wait();
    talviren::MainWindow& window = objects.mainWindow();
    QObject::connect(&window, &talviren::MainWindow::quitConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &window, [&window] { window.show(); });
    return app.exec();
}
