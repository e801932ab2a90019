#pragma once
// What start-up sets on the application before any window exists: its title and icon, Qt's
// own French texts (so the fields' edit menu and the box buttons are French), the
// default error box that shows every handler's failure, and the activation given back to
// the window beneath when a modal window closes.

#include <QString>

#include <memory>

class QApplication;
class QTranslator;

namespace talviren {

class AboutWindow;
class FormulaWindow;
class MainWindow;
struct MainWindowContext;
class Report;

// The default error box's message: the failure's message, with a full stop added when its
// last character sorts after ".".
QString errorBoxMessage(const QString& message);

// Shows the default error box, modal: caption the application title, the error icon, one
// OK button and the message.
void showDefaultErrorBox(const QString& message);

// Title, icon, translations, the default error box and the activation given back after a
// modal window. The translator and the activation's watcher are parented to app.
void prepareApplication(QApplication& app);

// Loads Qt's French texts; returns the installed translator, or nullptr when none is found.
QTranslator* installFrenchTranslations(QApplication& app);

// The owner of the program's long-lived objects, created in this order: the main window,
// the About window, the formula window and the report. Each is handed what it needs at its
// construction; the main window reaches the others through this owner, so it can be made
// first. The two reference windows have the main window as their parent and are destroyed
// before it. Destroyed together at the end.
class ProgramObjects {
public:
    ProgramObjects();
    // The same, with the main window given its clock and regional settings (tests).
    explicit ProgramObjects(const MainWindowContext& context);
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    MainWindow& mainWindow() const { return *main_; }
    AboutWindow& aboutWindow() const { return *about_; }
    FormulaWindow& formulaWindow() const { return *formulas_; }
    Report& report() const { return *report_; }

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<FormulaWindow> formulas_;
    std::unique_ptr<Report> report_;
};

} // namespace talviren
