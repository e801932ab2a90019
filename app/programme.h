#pragma once
// Tprogramform: the main window, and the frame for the rest of the program.
//
// A borderless 769 x 566 window: a header band with the title picture, a row of six image
// buttons from which every action starts ("Nouveau", "Calculer", "Imprimer", "Formules",
// "A propos", "Quitter"), the patient sheet on the left (assessment/patientsheet.h), the
// two result charts on the right (assessment/compositionchart.h), and a footer with the
// author's credit line and e-mail link. The window holds no data of its own beyond the two
// stored results HumeResult and WatsonResult: the handlers read the sheet's fields, call the
// pure core (core/composition.h, numbertext.h, birthdate.h) and write fields back.
// Every handler runs its body through guarded(), so a failure ends it where it happened and
// shows in the application's default error box.

#include "assessment/patientsheet.h"
#include "assessment/regional.h"
#include "core/composition.h"
#include "core/regionalsettings.h"

#include <QDate>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QWheelEvent;

namespace talviren {
class BarChart;
class BarSeries;
class HeaderPanel;
class ImageButton;
class LinkLabel;
class Picture;

} // namespace talviren

// Where the main window's today's date and regional conventions come from: the system's
// unless a caller (a test) gives its own. Given at construction, so FormCreate already sees
// them.
struct ProgrammeContext {
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    talviren::RegionalSettings regional = talviren::regionalSettingsOf(QLocale::system());
};

class Tprogramform : public QWidget {
    Q_OBJECT
public:
    using Context = ProgrammeContext;

    explicit Tprogramform(Context context = {}, QWidget* parent = nullptr);
    ~Tprogramform() override;

    // Handlers.
    void FormCreate();
    void Image10Click();    // "Calculer", and the window's first showing
    void Image5Click();     // "Nouveau"
    void Image11Click();    // "Imprimer"
    void Image2Click();     // "Formules"
    void Image7Click();     // "A propos"
    void PopupMenu1Popup(); // "Quitter" and the window's context menu: the quit question
    void Chart1MouseWheel(bool& handled);
    void Chart2MouseWheel(bool& handled);
    void Chart1MouseDown(Qt::MouseButton button);
    void Chart2MouseDown(Qt::MouseButton button);

    const talviren::PatientSheet& sheet() const { return *sheet_; }

    talviren::CompositionResult HumeResult;
    talviren::CompositionResult WatsonResult;

    talviren::HeaderPanel* GradPan1;
    talviren::Picture* Image1;
    talviren::Picture* Image3;
    talviren::ImageButton* Image5;
    talviren::ImageButton* Image10;
    talviren::ImageButton* Image11;
    talviren::ImageButton* Image2;
    talviren::ImageButton* Image7;
    talviren::ImageButton* Image8;
    QLabel* Label1;
    talviren::LinkLabel* AsUrlLabel1;
    talviren::BarChart* Chart1;
    talviren::BarChart* Chart2;
    talviren::BarSeries* Series1;
    talviren::BarSeries* BarSeries1;

    const talviren::RegionalSettings& regionalSettings() const { return context_.regional; }

Q_SIGNALS:
    // The program is to end: the quit question was answered "&Oui", or the window's native
    // window was destroyed from outside (the event loop is to stop, as after a close).
    void quitConfirmed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeaderAndButtons();
    void buildFooter();
    void buildCharts();
    void fillCharts();
    void answerChartPress(Qt::MouseButton button);

    std::unique_ptr<talviren::PatientSheet> sheet_;
    Context context_;
    bool shownOnce_ = false;
    bool closeAfterPrint_ = false;
};

extern Tprogramform* programform;
