#include "assessment/patientsheet.h"

#include "assessment/regional.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/fonts.h"
#include "widgets/label.h"

#include <QLabel>
#include <QWidget>

#include <utility>

namespace talviren {
namespace {

// Layout of the sheet, in pixels of the window's client area.
constexpr int kCaptionLeft = 34;
constexpr int kCaptionHeight = 20;
constexpr int kUnitLeft = 196;
constexpr int kUnitWidth = 33;
constexpr int kFieldLeft = 248;
constexpr int kFieldWidth = 105;
constexpr int kFieldHeight = 19;
constexpr int kSpinHeight = 20;

const QColor kCaptionColor(255, 255, 255);
const QColor kHeadingColor(255, 209, 87);
const QColor kWhiteField(255, 255, 255);
const QColor kYellowField(255, 248, 179);

void caption(QWidget* window, const char* name, const QString& text, int top, int width) {
    makeLabel(window, name, text, QRect(kCaptionLeft, top, width, kCaptionHeight), arialFont(11),
              kCaptionColor, Qt::AlignLeft | Qt::AlignVCenter);
}

void unit(QWidget* window, const char* name, const QString& text, int top) {
    makeLabel(window, name, text, QRect(kUnitLeft, top, kUnitWidth, kCaptionHeight), arialFont(11),
              kCaptionColor, Qt::AlignRight | Qt::AlignVCenter);
}

template <class Field> Field* place(Field* field, const char* name, int top, int height) {
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(kFieldLeft, top, kFieldWidth, height);
    return field;
}

FlatEdit* textField(QWidget* window, const char* name, int top, const QString& accessibleName) {
    auto* edit = place(new FlatEdit(window), name, top, kFieldHeight);
    edit->setFieldColor(kWhiteField);
    edit->setAccessibleName(accessibleName);
    return edit;
}

FlatEdit* resultField(QWidget* window, const char* name, int top, const QString& accessibleName) {
    FlatEdit* edit = textField(window, name, top, accessibleName);
    edit->setDisplayOnly(true);
    return edit;
}

FlatMaskEdit* dateField(QWidget* window, const char* name, int top, const QString& accessibleName) {
    auto* edit = place(new FlatMaskEdit(window), name, top, kFieldHeight);
    edit->setFieldColor(kWhiteField);
    edit->setAccessibleName(accessibleName);
    return edit;
}

FlatSpinEditInteger* spinField(QWidget* window, const char* name, int top, int min, int max,
                               const QString& text, const QString& accessibleName) {
    auto* spin = place(new FlatSpinEditInteger(window), name, top, kSpinHeight);
    spin->setFieldColor(kYellowField);
    spin->setRange(min, max);
    spin->setText(text);
    spin->setAccessibleName(accessibleName);
    return spin;
}

} // namespace

PatientSheet::PatientSheet(QWidget* w, const RegionalSettings& regional) {
    // Captions, units and headings first: they lie beneath the fields.
    caption(w, "Label3", QStringLiteral("Nom"), 127, 63);
    caption(w, "Label39", QStringLiteral("Prénom"), 151, 99);
    caption(w, "Label40", QStringLiteral("Date de naissance"), 175, 99);
    caption(w, "Label2", QStringLiteral("Date de l' examen"), 199, 99);
    caption(w, "Label33", QStringLiteral("Sexe du sujet"), 223, 99);
    caption(w, "Label18", QStringLiteral("Taille"), 248, 71);
    unit(w, "Label6", QStringLiteral("cm"), 248);
    caption(w, "Label19", QStringLiteral("Poids corporel"), 273, 99);
    unit(w, "Label7", QStringLiteral("kg"), 273);
    Label11 = makeLabel(w, "Label11", QStringLiteral("Forrmule de Hume"),
                        QRect(kCaptionLeft, 293, 207, kCaptionHeight), arialFont(11, true),
                        kHeadingColor, Qt::AlignLeft | Qt::AlignVCenter);
    caption(w, "Label17", QStringLiteral("Eau corporelle totale"), 311, 167);
    unit(w, "Label15", QStringLiteral("kg"), 311);
    caption(w, "Label13", QStringLiteral("Masse maigre non hydrique "), 335, 143);
    unit(w, "Label16", QStringLiteral("kg"), 335);
    caption(w, "Label20", QStringLiteral("Masse grasse totale"), 359, 159);
    unit(w, "Label8", QStringLiteral("kg"), 359);
    Label21 = makeLabel(w, "Label21", QStringLiteral("Formule de Watson"),
                        QRect(kCaptionLeft, 381, 135, kCaptionHeight), arialFont(11, true),
                        kHeadingColor, Qt::AlignLeft | Qt::AlignVCenter);
    caption(w, "Label22", QStringLiteral("Eau corporelle totale "), 399, 159);
    unit(w, "Label23", QStringLiteral("kg"), 399);
    caption(w, "Label10", QStringLiteral("Masse maigre non hydrique"), 423, 159);
    unit(w, "Label5", QStringLiteral("kg"), 423);
    caption(w, "Label4", QStringLiteral("Masse grasse totale"), 447, 127);
    unit(w, "Label9", QStringLiteral("kg"), 447);

    EditNOM = textField(w, "EditNOM", 127, QStringLiteral("Nom"));
    EditNOM->setUpperCase(true);
    EditNOM->setText(QStringLiteral("COMPOSITION"));
    EditPRENOM = textField(w, "EditPRENOM", 151, QStringLiteral("Prénom"));
    EditPRENOM->setText(QStringLiteral("Rozoded"));
    EditNAISSANCE = dateField(w, "EditNAISSANCE", 175, QStringLiteral("Date de naissance"));
    EditEXAMEN = dateField(w, "EditEXAMEN", 199, QStringLiteral("Date de l' examen"));
    EditEXAMEN->setReadOnly(true);
    const DateLayout layout = dateLayoutOf(regional);
    EditNAISSANCE->setDateLayout(layout);
    EditEXAMEN->setDateLayout(layout);

    COMBOSEX = place(new FlatComboBox(w), "COMBOSEX", 223, kFieldHeight);
    COMBOSEX->setFieldColor(kYellowField);
    // The wheel never takes the focus (it goes to the control that has it).
    COMBOSEX->setFocusPolicy(Qt::StrongFocus);
    COMBOSEX->addItems({QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    COMBOSEX->setCurrentIndex(-1);
    COMBOSEX->setAccessibleName(QStringLiteral("Sexe du sujet"));

    EDITTAILLE =
        spinField(w, "EDITTAILLE", 247, 30, 250, QStringLiteral("170"), QStringLiteral("Taille"));
    EDITPOIDS = spinField(w, "EDITPOIDS", 272, 1, 200, QStringLiteral("70"),
                          QStringLiteral("Poids corporel"));

    const QString hume = QStringLiteral(" (Hume)");
    const QString watson = QStringLiteral(" (Watson)");
    EDITHUME1 = resultField(w, "EDITHUME1", 311, QStringLiteral("Eau corporelle totale") + hume);
    EDITHUME2 =
        resultField(w, "EDITHUME2", 335, QStringLiteral("Masse maigre non hydrique") + hume);
    EDITHUME3 = resultField(w, "EDITHUME3", 359, QStringLiteral("Masse grasse totale") + hume);
    EDITWATSON1 =
        resultField(w, "EDITWATSON1", 399, QStringLiteral("Eau corporelle totale") + watson);
    EDITWATSON2 =
        resultField(w, "EDITWATSON2", 423, QStringLiteral("Masse maigre non hydrique") + watson);
    EDITWATSON3 =
        resultField(w, "EDITWATSON3", 447, QStringLiteral("Masse grasse totale") + watson);

    // Each caption labels its field, so screen readers read the field by its caption.
    const std::pair<const char*, QWidget*> captioned[] = {
        {"Label3", EditNOM},    {"Label39", EditPRENOM},  {"Label40", EditNAISSANCE},
        {"Label2", EditEXAMEN}, {"Label33", COMBOSEX},    {"Label18", EDITTAILLE},
        {"Label19", EDITPOIDS}, {"Label17", EDITHUME1},   {"Label13", EDITHUME2},
        {"Label20", EDITHUME3}, {"Label22", EDITWATSON1}, {"Label10", EDITWATSON2},
        {"Label4", EDITWATSON3}};
    for (const auto& [label, field] : captioned)
        w->findChild<QLabel*>(QLatin1String(label), Qt::FindDirectChildrenOnly)->setBuddy(field);

    const auto cycle = tabCycle();
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
        QWidget::setTabOrder(cycle[i], cycle[i + 1]);
}

void PatientSheet::completeStartValues(const QDate& today) {
    EditNAISSANCE->setValue(EditNAISSANCE->dateLayout().text(1963, 5, 3));
    EditEXAMEN->setValue(EditEXAMEN->dateLayout().text(today));
    COMBOSEX->setCurrentIndex(0);
}

void PatientSheet::clear() {
    EditNOM->clear();
    EditPRENOM->clear();
    EditNAISSANCE->clear();
    EDITTAILLE->setText(QStringLiteral("150"));
    EDITPOIDS->setText(QStringLiteral("50"));
    for (FlatEdit* field : resultFields())
        field->clear();
}

std::array<FlatEdit*, 6> PatientSheet::resultFields() const {
    return {EDITHUME1, EDITHUME2, EDITHUME3, EDITWATSON1, EDITWATSON2, EDITWATSON3};
}

std::array<QWidget*, 11> PatientSheet::tabCycle() const {
    return {EditNOM,   EditPRENOM,  EditNAISSANCE, EditEXAMEN,  EDITHUME1, EDITHUME2,
            EDITHUME3, EDITWATSON2, EDITWATSON3,   EDITWATSON1, COMBOSEX};
}

} // namespace talviren
