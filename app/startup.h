#pragma once
// What start-up sets on the application before any window exists: its title and icon, Qt's
// own French texts (so the fields' edit menu and the box buttons are French), and the
// default error box that shows every handler's failure.

#include <QString>

#include <memory>

class QApplication;
class QTranslator;
class Tprogramform;
struct ProgrammeContext;
class TProposForm;
class TFormuleForm;
class TQuickReportImage;

namespace talviren {

// The default error box's message: the failure's message, with a full stop added when its
// last character sorts after ".".
QString errorBoxMessage(const QString& message);

// Shows the default error box, modal: caption the application title, the error icon, one
// OK button and the message.
void showDefaultErrorBox(const QString& message);

// Title, icon, translations and the default error box. The translator is parented to app.
void prepareApplication(QApplication& app);

// Loads Qt's French texts; returns the installed translator, or nullptr when none is found.
QTranslator* installFrenchTranslations(QApplication& app);

// The program's four long-lived objects, created in this order and reachable through their
// global references: the main window programform, the About window ProposForm, the formula
// window FormuleForm and the report QuickReportImage. Destroyed together at the end.
class ProgramObjects {
public:
    ProgramObjects();
    // The same, with the main window given its clock and regional settings (tests).
    explicit ProgramObjects(const ProgrammeContext& context);
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

private:
    std::unique_ptr<Tprogramform> main_;
    std::unique_ptr<TProposForm> about_;
    std::unique_ptr<TFormuleForm> formulas_;
    std::unique_ptr<TQuickReportImage> report_;
};

} // namespace talviren
