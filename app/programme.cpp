/*
 * Builds a borderless patient window in fixed pixel positions and turns its button clicks into
 * calculation, clearing, printing, reference windows and the quit question. The constructor lays
 * pictures and labels first, then the sheet, then the charts, because later steps stack above or
 * refer to earlier ones. A calculation reads the sheet's texts, stores its outcome in HumeResult
 * and WatsonResult, and writes these back to the result fields and both charts. Printing copies
 * the texts as they stand on the sheet. The global form pointers may be null, so the handlers test
 * them before use.
 */
#include "app/programme.h"

#include "app/credits.h"
#include "assessment/compositionchart.h"
#include "assessment/regional.h"
#include "assessment/windowcolor.h"
#include "core/birthdate.h"
#include "core/numbertext.h"
#include "reference/formules.h"
#include "reference/propos.h"
#include "report/impression.h"
#include "widgets/barchart.h"
#include "widgets/barseries.h"
#include "widgets/centre.h"
#include "widgets/clickinjector.h"
#include "widgets/confirmation.h"
#include "widgets/failure.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/fonts.h"
#include "widgets/headerpanel.h"
#include "widgets/imagebutton.h"
#include "widgets/label.h"
#include "widgets/linklabel.h"
#include "widgets/nativewindowwatch.h"
#include "widgets/picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLocale>
#include <QWheelEvent>

#include <utility>

// Null at start. The constructor below does not set it; the destructor clears it if it still
// points to the window being destroyed.
Tprogramform* programform = nullptr;

using namespace talviren;

namespace {

const QColor kBandColor(177, 202, 147);
// Shared by the credit line and the e-mail link at rest, so the two footer lines match until the
// pointer is over the link.
const QColor kFooterColor(255, 255, 232);
const QColor kLinkHoverColor(255, 255, 128);

// One row of the button table. The two member pointers let a single loop create a button, store it
// in its own member and connect it to its own handler.
struct ButtonPlace {
    talviren::ImageButton* Tprogramform::*button;
    const char* picture;
    int pictureLeft;
    const char* file;
    const char* caption;
    int captionLeft;
    int captionWidth;
    const char* captionText;
    void (Tprogramform::*handler)();
};

// The button row: pictures square at one top, their captions below them.
constexpr int kButtonTop = 120;
constexpr int kButtonSize = 48;
// Works out to 120 + 48 = 168, so captions touch the lower edge of their pictures and follow them
// if either constant changes.
constexpr int kButtonCaptionTop = kButtonTop + kButtonSize;
constexpr int kButtonCaptionHeight = 18;
// Pictures are 56 pixels apart, which leaves 8 between them at a size of 48. Each caption starts 2
// pixels left of its picture and is wider, so that its centred text sits under it.
constexpr ButtonPlace kButtons[] = {
    {&Tprogramform::Image5, "Image5", 403, "button-new.svg", "Label30", 401, 57, "Nouveau",
     &Tprogramform::Image5Click},
    {&Tprogramform::Image10, "Image10", 459, "button-calculate.svg", "Label29", 457, 57, "Calculer",
     &Tprogramform::Image10Click},
    {&Tprogramform::Image11, "Image11", 515, "button-print.svg", "Label12", 513, 55, "Imprimer",
     &Tprogramform::Image11Click},
    {&Tprogramform::Image2, "Image2", 571, "button-formulas.svg", "Label27", 569, 55, "Formules",
     &Tprogramform::Image2Click},
    {&Tprogramform::Image7, "Image7", 627, "button-about.svg", "Label25", 625, 55, "A propos",
     &Tprogramform::Image7Click},
    {&Tprogramform::Image8, "Image8", 683, "button-quit.svg", "Label26", 681, 55, "Quitter",
     &Tprogramform::PopupMenu1Popup},
};

// Gives a path in Qt's resource system, for example ":/pictures/title.svg". The name is read as
// Latin-1.
QString pictureFile(const char* file) {
    return QStringLiteral(":/pictures/") + QString::fromLatin1(file);
}

} // namespace

// context_ is filled before the body runs, since the sheet takes its regional settings and the
// start values need its date.
Tprogramform::Tprogramform(Context context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(std::move(context)) {
    setObjectName(QStringLiteral("programform"));
    setWindowTitle(credits::kApplicationTitle);
    // Everything inside is placed by absolute coordinates with no layout, so the size is fixed and
    // a change here means changing those numbers too.
    setFixedSize(769, 566);
    setFont(sansSerifFont(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColor);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    // Pictures and labels first: they lie beneath every field and chart.
    buildHeaderAndButtons();
    buildFooter();
    sheet_ = std::make_unique<PatientSheet>(this, context_.regional);
    buildCharts();

    // Chart1 holds the initial focus without joining the sheet's tab cycle: Tab from it
    // goes to the sex selector. Neither chart is reached by Tab or taken by a click.
    // (setTabOrder ignores widgets that take no focus, so the order is set first.)
    QWidget::setTabOrder(sheet_->EDITWATSON1, Chart1);
    // Together with the call above, this makes the chain EDITWATSON1, Chart1, COMBOSEX.
    QWidget::setTabOrder(Chart1, sheet_->COMBOSEX);
    Chart1->setFocusPolicy(Qt::NoFocus);
    Chart2->setFocusPolicy(Qt::NoFocus);
    // NoFocus bars Tab and clicks, but not a direct call, so the chart can still be given the
    // focus here.
    Chart1->setFocus(Qt::OtherFocusReason);

    // The wheel goes to the control that holds the keyboard focus, wherever the pointer is.
    qApp->installEventFilter(this);

    // A window destroyed by another program leaves nothing to end the program with.
    connect(new NativeWindowWatch(this), &NativeWindowWatch::destroyedFromOutside, this,
            &Tprogramform::quitConfirmed);

    // Comes last because it writes into the sheet, which must exist by then.
    FormCreate();
}

// Installed on the application, this sees the events of all its widgets, so it must let through
// whatever is not a wheel turn over this window.
bool Tprogramform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = focusWidget();
        // Dialogs and popups are windows of their own and keep their wheel. The focused control
        // and its children get theirs directly. The spontaneous() test accepts events from the
        // window system only: without it, a redirected turn that the control ignores would climb
        // to its parent and be redirected again.
        if (target->window() == this && focus && focus != target && !focus->isAncestorOf(target) &&
            event->spontaneous()) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // The position is restated in the focused control's coordinates and may lie outside
            // its rectangle, as the pointer is elsewhere.
            const QPointF at = focus->mapFromGlobal(wheel->globalPosition());
            QWheelEvent redirected(at, wheel->globalPosition(), wheel->pixelDelta(),
                                   wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                                   wheel->phase(), wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(focus, &redirected);
            // Stops the original event, so that one turn is not handled twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The comparison keeps the destruction of one window from clearing a pointer that refers to
// another.
Tprogramform::~Tprogramform() {
    if (programform == this)
        programform = nullptr;
}

void Tprogramform::buildHeaderAndButtons() {
    GradPan1 = new HeaderPanel(this);
    GradPan1->setObjectName(QStringLiteral("GradPan1"));
    GradPan1->setGeometry(0, 0, 769, 105);
    GradPan1->setColorStart(kBandColor);
    // A child of the band, so its position counts from the band's corner; it ends at 10 + 89 = 99,
    // within the height of 105.
    Image1 = new Picture(GradPan1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setSource(pictureFile("title.svg"));
    Image1->setGeometry(152, 10, 465, 89);

    Image3 = new Picture(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setSource(pictureFile("backdrop.svg"));
    Image3->setCenter(true);
    Image3->setGeometry(32, 136, 321, 321);

    for (const ButtonPlace& b : kButtons) {
        makeLabel(this, b.caption, QString::fromUtf8(b.captionText),
                  QRect(b.captionLeft, kButtonCaptionTop, b.captionWidth, kButtonCaptionHeight),
                  arialFont(11), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
        auto* button = new ImageButton(this);
        button->setObjectName(QString::fromLatin1(b.picture));
        button->setSource(pictureFile(b.file));
        button->setGeometry(b.pictureLeft, kButtonTop, kButtonSize, kButtonSize);
        button->setAccessibleName(QString::fromUtf8(b.captionText));
        this->*b.button = button;
        // The handler is copied into the lambda, so the connection does not depend on the loop
        // variable.
        connect(button, &ImageButton::clicked, this,
                [this, handler = b.handler] { guarded([this, handler] { (this->*handler)(); }); });
    }
}

// Both lines share one centre: 128 + 513 / 2 and 271 + 227 / 2 each give 384.5, the middle of the
// 769 pixel width.
void Tprogramform::buildFooter() {
    Label1 = makeLabel(this, "Label1", credits::kCreditLine, QRect(128, 506, 513, 25),
                       arialFont(19), kFooterColor, Qt::AlignHCenter | Qt::AlignTop);

    AsUrlLabel1 = new LinkLabel(this);
    AsUrlLabel1->setObjectName(QStringLiteral("AsUrlLabel1"));
    AsUrlLabel1->setGeometry(271, 528, 227, 22);
    AsUrlLabel1->setLinkLook(credits::kEmailAddress, arialFont(19), kFooterColor, kLinkHoverColor,
                             Qt::AlignCenter);
    AsUrlLabel1->setUrl(QStringLiteral("mailto:") + credits::kEmailAddress);
}

void Tprogramform::buildCharts() {
    // Chart2 first, so that Chart1 lies above it where they overlap.
    Chart2 = new BarChart(this);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setGeometry(560, 184, 201, 313);
    // The series names do not follow the chart numbers: BarSeries1 belongs to Chart2 and holds
    // Watson, Series1 to Chart1 and holds Hume.
    BarSeries1 = configureCompositionChart(*Chart2, QStringLiteral("Formule de WATSON"));
    Chart1 = new BarChart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(368, 184, 201, 313);
    Series1 = configureCompositionChart(*Chart1, QStringLiteral("Formule de HUME"));

    // The answer goes back through the bool pointer, so the slot has to run during the emission,
    // as a direct connection does.
    connect(Chart1, &BarChart::mouseWheel, this,
            [this](QWheelEvent*, bool* handled) { Chart1MouseWheel(*handled); });
    connect(Chart2, &BarChart::mouseWheel, this,
            [this](QWheelEvent*, bool* handled) { Chart2MouseWheel(*handled); });
    connect(Chart1, &BarChart::mouseDown, this,
            [this](Qt::MouseButton button) { guarded([&] { Chart1MouseDown(button); }); });
    connect(Chart2, &BarChart::mouseDown, this,
            [this](Qt::MouseButton button) { guarded([&] { Chart2MouseDown(button); }); });
}

void Tprogramform::FormCreate() {
    sheet_->completeStartValues(context_.today());
}

void Tprogramform::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // must not recalculate. The flag is set before the calculation, so a further show event during
    // it does not start a second one.
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        // The first frame shows the worked example.
        guarded([this] { Image10Click(); });
        centreOnScreen(this);
    }
    QWidget::showEvent(event);
}

// A close while a page is printed (the window's own, or the end of the program, which
// closes every window) waits for the print to end, its failure shown and answered, then
// takes effect: the job is never cut off.
void Tprogramform::closeEvent(QCloseEvent* event) {
    TQuickReportImage* report = QuickReportImage;
    if (!report || !report->isPrinting())
        return QWidget::closeEvent(event);
    event->ignore();
    // exchange() returns the old value: the first close finds false and goes on to connect, while
    // later ones find true and leave, so a single connection waits for the print.
    if (std::exchange(closeAfterPrint_, true))
        return;
    connect(
        report, &TQuickReportImage::printEnded, this,
        [this] {
            // Reset before close(), which enters closeEvent() again and must be able to wait anew
            // if another print is running.
            closeAfterPrint_ = false;
            close();
        },
        Qt::SingleShotConnection);
}

void Tprogramform::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    guarded([this] { PopupMenu1Popup(); });
}

// Everything is read and checked before a result changes, so an early return or a Failure leaves
// the former results in the members, fields and charts.
void Tprogramform::Image10Click() {
    const PatientSheet& s = *sheet_;
    if (s.EditNAISSANCE->value() == s.EditNAISSANCE->emptyValue())
        return;
    // Taken once, so that reading the date and working out the age use the same year.
    const int currentYear = context_.today().year();
    const QString birth = s.EditNAISSANCE->value();
    const auto date = ReadDate(birth.toStdString(), context_.regional.shortDatePattern,
                               context_.regional.dateSeparator, currentYear);
    if (!date)
        throw Failure(QStringLiteral("'") + birth +
                      QStringLiteral("' n'est pas une date correcte"));
    // A difference of calendar years, whatever the birthday: born in December 1980 and assessed in
    // January 2024 gives 44.
    const int A = currentYear - date->year;

    // Throws with the offending text quoted, which ends the whole calculation, not just this
    // conversion.
    const auto wholeNumber = [](const QString& text) {
        const auto n = ParseInteger(text.toStdString());
        if (!n)
            throw Failure(QStringLiteral("'") + text +
                          QStringLiteral("' n'est pas une valeur entière correcte"));
        return *n;
    };
    const int H = wholeNumber(s.EDITTAILLE->text());
    const int W = wholeNumber(s.EDITPOIDS->text());
    // A weight of "0" ends quietly with the old results still shown. As the test follows both
    // conversions, an unreadable height is reported even then.
    if (s.EDITPOIDS->text() == QStringLiteral("0"))
        return;

    // The selector's text must equal one of the two constants exactly. With no match both results
    // keep their values, and the code below shows them again.
    for (const std::string_view sex : {kMale, kFemale}) {
        if (s.COMBOSEX->currentText().toStdString() == sex) {
            // Weight comes before height in both water formulas; Watson's also takes the age.
            HumeResult = CompositionFromWater(HumeWater(sex, W, H), W);
            WatsonResult = CompositionFromWater(WatsonWater(sex, W, H, A), W);
        }
    }

    // The order must match resultFields(), Hume's three values and then Watson's. The loop runs
    // over the fields, so this array needs at least as many entries.
    const double values[] = {HumeResult.TotalWater,   HumeResult.LeanMass,   HumeResult.FatMass,
                             WatsonResult.TotalWater, WatsonResult.LeanMass, WatsonResult.FatMass};
    const auto fields = s.resultFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setText(
            QString::fromStdString(NumberText(values[i], context_.regional.decimalSeparator)));
        fields[i]->setCursorPosition(0); // a text wider than the field shows from its start
    }
    fillCharts();
}

void Tprogramform::fillCharts() {
    const QString separator = QString::fromStdString(context_.regional.decimalSeparator);
    FillCompositionChart(*Series1, HumeResult, separator);
    FillCompositionChart(*BarSeries1, WatsonResult, separator);
}

// The results are zeroed before fillCharts(), which draws from them; otherwise the charts would
// keep the previous patient's bars.
void Tprogramform::Image5Click() {
    sheet_->clear();
    HumeResult = {};
    WatsonResult = {};
    fillCharts();
    sheet_->EditNOM->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::Image11Click() {
    // A click that arrives while a page is being produced starts nothing.
    if (!QuickReportImage || QuickReportImage->isPrinting())
        return;
    if (!confirm(QStringLiteral("Imprimer le contenu de la fiche en cours ?         "), this))
        return;
    // The result texts are copied, not recalculated, so fields edited since the last calculation
    // print beside the results of that calculation.
    const PatientSheet& s = *sheet_;
    TQuickReportImage& report = *QuickReportImage;
    report.QRLabel2->setCaption(s.EditNOM->text());
    report.QRLabel3->setCaption(s.EditPRENOM->text());
    report.QRLabel4->setCaption(s.EditNAISSANCE->value());
    report.QRLabel5->setCaption(s.EditEXAMEN->value());
    report.QRLabel40->setCaption(s.COMBOSEX->currentText());
    report.QRLabel42->setCaption(s.EDITTAILLE->text());
    report.QRLabel43->setCaption(s.EDITPOIDS->text());
    // The label numbers follow no order, so each pairing has to be kept as written: 8, 10 and 12
    // take Hume's results, 18, 6 and 37 Watson's.
    report.QRLabel8->setCaption(s.EDITHUME1->text());
    report.QRLabel10->setCaption(s.EDITHUME2->text());
    report.QRLabel12->setCaption(s.EDITHUME3->text());
    report.QRLabel18->setCaption(s.EDITWATSON1->text());
    report.QRLabel6->setCaption(s.EDITWATSON2->text());
    report.QRLabel37->setCaption(s.EDITWATSON3->text());
    // Passes pointers to this window's own charts, and has to come before Print() so that the
    // report has them when it starts.
    report.setSourceCharts(Chart1, Chart2);
    report.Print();
}

void Tprogramform::Image2Click() {
    if (FormuleForm)
        FormuleForm->exec();
}

void Tprogramform::Image7Click() {
    if (ProposForm)
        ProposForm->exec();
}

// Serves both the "Quitter" button and the context menu. A yes only emits the signal; closing is
// left to whoever is connected to it.
void Tprogramform::PopupMenu1Popup() {
    if (confirm(QStringLiteral("Voulez-vous vraiment quitter le programme ?           "), this))
        Q_EMIT quitConfirmed();
}

void Tprogramform::Chart1MouseWheel(bool& handled) {
    handled = true;
}

void Tprogramform::Chart2MouseWheel(bool& handled) {
    handled = true;
}

// A press of any button on a chart is answered with one left click at the pointer; the
// press that click makes is recognised and answered with nothing.
void Tprogramform::answerChartPress(Qt::MouseButton button) {
    // One injector serves both charts, so an injected click is recognised whichever chart it lands
    // on. The check comes first: a right press injects a left click, whose own press is then
    // consumed here. Without that, each injected press would inject another without end.
    ClickInjector& injector = ClickInjector::instance();
    if (!injector.consumeInjectedPress(button))
        injector.injectClick();
}

void Tprogramform::Chart1MouseDown(Qt::MouseButton button) {
    answerChartPress(button);
}

void Tprogramform::Chart2MouseDown(Qt::MouseButton button) {
    answerChartPress(button);
}
