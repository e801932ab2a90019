#pragma once
// MainWindow: the main window, and the frame for the rest of the program.
//
// A borderless 769 x 566 window: a header band with the title picture, a row of image
// buttons from which every action starts ("Nouveau", "Calculer", "Imprimer", "Formules",
// "A propos", "Quitter"), the patient sheet on the left (assessment/patientsheet.h), the
// two result charts on the right (assessment/compositionchart.h), and a footer with the
// author's credit line and e-mail link. The window holds no data of its own beyond the two
// results of the last calculation: "Calculer" reads the sheet's fields, hands them to the
// pure core (assess(), core/calculation.h) and writes what it returns back. What lies outside
// the window (the report, the two reference windows) it reaches through the peers it is
// given at construction. Every action runs its body through guarded(), so a failure ends
// it where it happened and shows in the application's default error box.

#include "assessment/patientsheet.h"
#include "assessment/regional.h"
#include "core/composition.h"
#include "core/regionalsettings.h"
#include "desktop/clickinjector.h"

#include <QDate>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <memory>

namespace talviren {

class BarChart;
class BarSeries;
class BusyNotice;
class ImageButton;
class LinkLabel;
struct ReportContents;
struct ResultTexts;

// Where the main window's today's date and regional conventions come from: the system's
// unless a caller (a test) gives its own. Given at construction, so the sheet's start
// values already see them.
struct MainWindowContext {
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    RegionalSettings regional = regionalSettingsOf(QLocale::system());
};

// What the main window's "Imprimer", "Formules" and "A propos" reach outside the window:
// the report and the two reference windows, held by the program's owner (app/startup.h).
// An action left empty does nothing.
struct MainWindowPeers {
    std::function<void()> showFormulas;
    std::function<void()> showAbout;
    // Whether a page is being produced now; a click on "Imprimer" meanwhile starts nothing.
    std::function<bool()> isPrinting;
    std::function<void(const ReportContents&)> print;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    using Context = MainWindowContext;
    using Peers = MainWindowPeers;

    explicit MainWindow(Context context = {}, Peers peers = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The actions.
    void calculate();    // "Calculer", and the window's first showing
    void newSheet();     // "Nouveau"
    void printReport();  // "Imprimer"
    void showFormulas(); // "Formules"
    void showAbout();    // "A propos"
    void askToQuit();    // "Quitter" and the window's context menu: the quit question
    // A print has ended (its failure shown and answered): a close asked for during the
    // print takes effect now. Until then, from the quit question's "&Oui" or the close
    // request on, the window takes no input and says that it closes after the print.
    void printEnded();

    // Centred on the screen as it is first shown, before its native window exists (see
    // desktop/centre.h).
    void setVisible(bool visible) override;

    const PatientSheet& sheet() const { return *sheet_; }
    const RegionalSettings& regionalSettings() const { return context_.regional; }

    // The results of the last calculation; zero at creation and after "Nouveau".
    const CompositionResult& humeResult() const { return humeResult_; }
    const CompositionResult& watsonResult() const { return watsonResult_; }

    ImageButton* newButton() const { return newButton_; }
    ImageButton* calculateButton() const { return calculateButton_; }
    ImageButton* printButton() const { return printButton_; }
    ImageButton* formulasButton() const { return formulasButton_; }
    ImageButton* aboutButton() const { return aboutButton_; }
    ImageButton* quitButton() const { return quitButton_; }
    BarChart* humeChart() const { return humeChart_; }
    BarChart* watsonChart() const { return watsonChart_; }
    BarSeries* humeSeries() const { return humeSeries_; }
    BarSeries* watsonSeries() const { return watsonSeries_; }
    LinkLabel* emailLink() const { return emailLink_; }
    // The clicks with which the charts answer a press.
    ClickInjector& clickInjector() { return clickInjector_; }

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
    // Stores the results and shows their texts in the result fields and both charts.
    void showResults(const ResultTexts& shown);
    void fillCharts(const ResultTexts& shown);
    void answerChartPress(Qt::MouseButton button);
    ReportContents reportContents() const;
    void closeAfterPrint();

    std::unique_ptr<PatientSheet> sheet_;
    Context context_;
    Peers peers_;
    CompositionResult humeResult_;
    CompositionResult watsonResult_;
    ClickInjector clickInjector_;
    bool shownOnce_ = false;

    ImageButton* newButton_ = nullptr;
    ImageButton* calculateButton_ = nullptr;
    ImageButton* printButton_ = nullptr;
    ImageButton* formulasButton_ = nullptr;
    ImageButton* aboutButton_ = nullptr;
    ImageButton* quitButton_ = nullptr;
    LinkLabel* emailLink_ = nullptr;
    BarChart* humeChart_ = nullptr;
    BarChart* watsonChart_ = nullptr;
    BarSeries* humeSeries_ = nullptr;
    BarSeries* watsonSeries_ = nullptr;
    bool closeAfterPrint_ = false;
    BusyNotice* closingNotice_ = nullptr;
};

} // namespace talviren
