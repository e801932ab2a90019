// TALVIREN start-up: the application with its title, then its four long-lived objects in
// order (the main window, the About window, the formula window, the report), then the
// event loop, whose first act is to show the main window; that first showing runs the
// calculation, so the window opens on a worked example. First of all, the system's font
// configuration is read on a thread of its own while the application connects to the
// window system.

#include "app/programme.h"
#include "app/startup.h"
#include "app/widgetdump.h"
#include "widgets/fontsetup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    talviren::FontConfigurationAhead fonts;
    QApplication app(argc, argv);
    fonts.wait();
    talviren::prepareApplication(app);
    talviren::dumpWidgetsOnQuit(app); // tests only: --test-dump <file>
    talviren::ProgramObjects objects;
    QObject::connect(programform, &Tprogramform::quitConfirmed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, programform, [] { programform->show(); });
    return app.exec();
}
