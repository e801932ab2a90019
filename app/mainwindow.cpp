#include "app/mainwindow.h"

#include "assessment/compositionchart.h"
#include "assessment/regional.h"
#include "charts/barchart.h"
#include "charts/barseries.h"
#include "core/calculation.h"
#include "desktop/centre.h"
#include "desktop/clickinjector.h"
#include "desktop/failure.h"
#include "desktop/fonts.h"
#include "desktop/nativewindowwatch.h"
#include "product/palette.h"
#include "product/product.h"
#include "product/sheet.h"
#include "report/report.h"
#include "widgets/accessiblefactory.h"
#include "widgets/busynotice.h"
#include "widgets/confirmation.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/headerpanel.h"
#include "widgets/imagebutton.h"
#include "widgets/label.h"
#include "widgets/linklabel.h"
#include "widgets/picture.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLocale>
#include <QWheelEvent>

#include <tuple>
#include <utility>

namespace talviren {
namespace {

// The button row: pictures square at one top, their captions below them.
constexpr int kButtonTop = 120;
constexpr int kButtonSize = 48;
constexpr int kButtonCaptionTop = kButtonTop + kButtonSize;
constexpr int kButtonCaptionHeight = 18;

QString pictureFile(const char* file) {
    return QStringLiteral(":/pictures/") + QString::fromLatin1(file);
}

// What a screen reader sees of the main window: a window (a frame), not a bare panel.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("talviren::MainWindow"))
        if (auto* window = qobject_cast<MainWindow*>(object))
            return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

MainWindow::MainWindow(Context context, Peers peers, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(std::move(context)),
      peers_(std::move(peers)) {
    installAccessibleFactoryOnce(accessibleFactory);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(product::applicationTitle());
    setFixedSize(769, 566);
    setFont(sansSerifFont(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(palette::kMainWindow));
    palette.setColor(QPalette::WindowText, QColor(palette::kMainWindowText));
    setPalette(palette);
    setAutoFillBackground(true);

    // Pictures and labels first: they lie beneath every field and chart.
    buildHeaderAndButtons();
    buildFooter();
    sheet_ = std::make_unique<PatientSheet>(this, context_.regional);
    buildCharts();

    // The Hume chart holds the initial focus without joining the sheet's tab cycle: Tab
    // from it goes to the sex selector. Neither chart is reached by Tab or taken by a
    // click. (setTabOrder ignores widgets that take no focus, so the order is set first.)
    sheet_->placeInTabOrderBefore(humeChart_, SheetRow::Sex);
    humeChart_->setFocusPolicy(Qt::NoFocus);
    watsonChart_->setFocusPolicy(Qt::NoFocus);
    humeChart_->setFocus(Qt::OtherFocusReason);

    // The wheel goes to the control that holds the keyboard focus, wherever the pointer is.
    qApp->installEventFilter(this);

    // A window destroyed by another program leaves nothing to end the program with.
    connect(new NativeWindowWatch(this), &NativeWindowWatch::destroyedFromOutside, this,
            &MainWindow::quitConfirmed);

    sheet_->completeStartValues(context_.today());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = focusWidget();
        if (target->window() == this && focus && focus != target && !focus->isAncestorOf(target) &&
            event->spontaneous()) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPointF at = focus->mapFromGlobal(wheel->globalPosition());
            QWheelEvent redirected(at, wheel->globalPosition(), wheel->pixelDelta(),
                                   wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                                   wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(focus, &redirected);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildHeaderAndButtons() {
    auto* header = new HeaderPanel(this);
    header->setObjectName(QStringLiteral("header"));
    header->setGeometry(0, 0, 769, 105);
    header->setColor(QColor(palette::kHeaderBand));
    auto* title = new Picture(header);
    title->setObjectName(QStringLiteral("title"));
    title->setSource(pictureFile("title.svg"));
    title->setGeometry(152, 10, 465, 89);
    title->setAccessibleName(product::name());

    auto* backdrop = new Picture(this);
    backdrop->setObjectName(QStringLiteral("backdrop"));
    backdrop->setSource(pictureFile("backdrop.svg"));
    backdrop->setCenter(true);
    backdrop->setGeometry(32, 136, 321, 321);

    struct ButtonPlace {
        ImageButton* MainWindow::*button;
        const char* name;
        int pictureLeft;
        const char* file;
        const char* caption;
        int captionLeft;
        int captionWidth;
        const char* captionText;
        void (MainWindow::*action)();
    };
    static constexpr ButtonPlace kButtons[] = {
        {&MainWindow::newButton_, "newButton", 403, "button-new.svg", "newCaption", 401, 57,
         "Nouveau", &MainWindow::newSheet},
        {&MainWindow::calculateButton_, "calculateButton", 459, "button-calculate.svg",
         "calculateCaption", 457, 57, "Calculer", &MainWindow::calculate},
        {&MainWindow::printButton_, "printButton", 515, "button-print.svg", "printCaption", 513, 55,
         "Imprimer", &MainWindow::printReport},
        {&MainWindow::formulasButton_, "formulasButton", 571, "button-formulas.svg",
         "formulasCaption", 569, 55, "Formules", &MainWindow::showFormulas},
        {&MainWindow::aboutButton_, "aboutButton", 627, "button-about.svg", "aboutCaption", 625, 55,
         "A propos", &MainWindow::showAbout},
        {&MainWindow::quitButton_, "quitButton", 683, "button-quit.svg", "quitCaption", 681, 55,
         "Quitter", &MainWindow::askToQuit},
    };
    for (const ButtonPlace& b : kButtons) {
        makeLabel(this, b.caption, QString::fromUtf8(b.captionText),
                  QRect(b.captionLeft, kButtonCaptionTop, b.captionWidth, kButtonCaptionHeight),
                  arialFont(11), QColor(palette::kButtonCaption), Qt::AlignHCenter | Qt::AlignTop);
        auto* button = new ImageButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setSource(pictureFile(b.file));
        button->setGeometry(b.pictureLeft, kButtonTop, kButtonSize, kButtonSize);
        button->setAccessibleName(QString::fromUtf8(b.captionText));
        this->*b.button = button;
        connect(button, &ImageButton::clicked, this, [this, action = b.action] {
            // While the window closes after a print, a press that no input event carries
            // (a screen reader's) does nothing either.
            if (!closeAfterPrint_)
                guarded([this, action] { (this->*action)(); });
        });
    }
}

void MainWindow::buildFooter() {
    makeLabel(this, "creditLine", product::creditLine(), QRect(128, 506, 513, 25), arialFont(19),
              QColor(palette::kFooterText), Qt::AlignHCenter | Qt::AlignTop);

    emailLink_ = new LinkLabel(this);
    emailLink_->setObjectName(QStringLiteral("emailLink"));
    emailLink_->setGeometry(271, 528, 227, 22);
    emailLink_->setLinkLook(product::emailAddress(), arialFont(19), QColor(palette::kFooterText),
                            QColor(palette::kFooterLinkHover), Qt::AlignCenter);
    emailLink_->setUrl(QStringLiteral("mailto:") + product::emailAddress());
}

void MainWindow::buildCharts() {
    // The Watson chart first, so that the Hume chart lies above it where they overlap.
    watsonChart_ = new BarChart(this);
    watsonChart_->setObjectName(QStringLiteral("watsonChart"));
    watsonChart_->setGeometry(560, 184, 201, 313);
    watsonSeries_ = configureCompositionChart(*watsonChart_, QStringLiteral("Formule de WATSON"));
    humeChart_ = new BarChart(this);
    humeChart_->setObjectName(QStringLiteral("humeChart"));
    humeChart_->setGeometry(368, 184, 201, 313);
    humeSeries_ = configureCompositionChart(*humeChart_, QStringLiteral("Formule de HUME"));

    for (BarChart* chart : {humeChart_, watsonChart_}) {
        // A wheel turn over a chart is swallowed by it: it goes no further up to the window
        // (the wheel that matters goes to the focused control, see eventFilter()).
        connect(chart, &BarChart::mouseWheel, this,
                [](QWheelEvent*, bool* handled) { *handled = true; });
        connect(chart, &BarChart::mouseDown, this,
                [this](Qt::MouseButton button) { guarded([&] { answerChartPress(button); }); });
    }
}

void MainWindow::setVisible(bool visible) {
    if (visible && !shownOnce_)
        centreOnScreen(this);
    QWidget::setVisible(visible);
}

void MainWindow::showEvent(QShowEvent* event) {
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        // The first frame shows the worked example.
        guarded([this] { calculate(); });
    }
    QWidget::showEvent(event);
}

// A close while a page is printed (the window's own, or the end of the program, which
// closes every window) waits for the print to end, its failure shown and answered, then
// takes effect: the job is never cut off.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (peers_.isPrinting && peers_.isPrinting()) {
        event->ignore();
        closeAfterPrint();
        return;
    }
    QWidget::closeEvent(event);
}

// Until then the window takes no input, and says what it waits for.
void MainWindow::closeAfterPrint() {
    closeAfterPrint_ = true;
    if (!closingNotice_)
        closingNotice_ = new BusyNotice(
            this,
            QStringLiteral(
                "Impression en cours : le programme se fermera dès que la page sera transmise."),
            QRect(0, 259, 769, 48), arialFont(15, true), QColor(palette::kClosingNoticeText),
            QColor(palette::kClosingNotice));
    closingNotice_->show();
}

void MainWindow::printEnded() {
    if (std::exchange(closeAfterPrint_, false))
        close();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    guarded([this] { askToQuit(); });
}

void MainWindow::calculate() {
    const PatientSheet& s = *sheet_;
    SheetInput input;
    input.birthDate = s.birthDateField()->value().toStdString();
    input.emptyBirthDate = s.birthDateField()->emptyValue().toStdString();
    input.sex = s.sexField()->currentText().toStdString();
    input.height = s.heightField()->text().toStdString();
    input.weight = s.weightField()->text().toStdString();
    input.currentYear = context_.today().year();
    const Assessment assessment = assess(input, context_.regional);
    switch (assessment.outcome) {
    case Assessment::Outcome::Stopped:
        return;
    case Assessment::Outcome::Failed:
        throw Failure(QString::fromStdString(assessment.failure));
    case Assessment::Outcome::NoFormula:
        showResults(describeResults(humeResult_, watsonResult_, context_.regional));
        return;
    case Assessment::Outcome::Assessed:
        showResults(assessment.shown);
        return;
    }
}

// The sheet has one result row for each text of the calculation.
static_assert(std::tuple_size_v<decltype(ResultTexts::results)> == kSheetResultCount);

void MainWindow::showResults(const ResultTexts& shown) {
    humeResult_ = shown.hume;
    watsonResult_ = shown.watson;
    const auto fields = sheet_->resultFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setText(QString::fromStdString(shown.results[i]));
        fields[i]->setCursorPosition(0); // a text wider than the field shows from its start
    }
    fillCharts(shown);
}

void MainWindow::fillCharts(const ResultTexts& shown) {
    fillCompositionChart(*humeSeries_, shown.hume, shown.humeMarks);
    fillCompositionChart(*watsonSeries_, shown.watson, shown.watsonMarks);
}

void MainWindow::newSheet() {
    sheet_->clear();
    humeResult_ = {};
    watsonResult_ = {};
    fillCharts(describeResults(humeResult_, watsonResult_, context_.regional));
    sheet_->surnameField()->setFocus(Qt::OtherFocusReason);
}

ReportContents MainWindow::reportContents() const {
    ReportContents contents;
    contents.texts = sheet_->texts();
    contents.humeChart = humeChart_;
    contents.watsonChart = watsonChart_;
    return contents;
}

void MainWindow::printReport() {
    // A click that arrives while a page is being produced starts nothing.
    if (!peers_.print || (peers_.isPrinting && peers_.isPrinting()))
        return;
    if (!confirm(QStringLiteral("Imprimer le contenu de la fiche en cours ?         "), this))
        return;
    peers_.print(reportContents());
}

void MainWindow::showFormulas() {
    if (peers_.showFormulas)
        peers_.showFormulas();
}

void MainWindow::showAbout() {
    if (peers_.showAbout)
        peers_.showAbout();
}

void MainWindow::askToQuit() {
    if (closeAfterPrint_) // already answered
        return;
    if (!confirm(QStringLiteral("Voulez-vous vraiment quitter le programme ?           "), this))
        return;
    if (peers_.isPrinting && peers_.isPrinting())
        closeAfterPrint();
    Q_EMIT quitConfirmed();
}

// A press of any button on a chart is answered with one left click at the pointer; the
// press that click makes is recognised and answered with nothing.
void MainWindow::answerChartPress(Qt::MouseButton button) {
    if (!clickInjector_.consumeInjectedPress(button))
        clickInjector_.injectClick();
}

} // namespace talviren
