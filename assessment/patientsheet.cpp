#include "assessment/patientsheet.h"

#include "assessment/regional.h"
#include "desktop/fonts.h"
#include "product/palette.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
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

const QColor kCaptionColor(palette::kSheetCaption);
const QColor kHeadingColor(palette::kSheetHeading);
const QColor kTextField(palette::kTextField);
const QColor kChoiceField(palette::kChoiceField);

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
    edit->setFieldColor(kTextField);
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
    edit->setFieldColor(kTextField);
    edit->setAccessibleName(accessibleName);
    return edit;
}

FlatSpinEdit* spinField(QWidget* window, const char* name, int top, int min, int max,
                        const QString& text, const QString& accessibleName) {
    auto* spin = place(new FlatSpinEdit(window), name, top, kSpinHeight);
    spin->setFieldColor(kChoiceField);
    spin->setRange(min, max);
    spin->setText(text);
    spin->setAccessibleName(accessibleName);
    return spin;
}

} // namespace

PatientSheet::PatientSheet(QWidget* w, const RegionalSettings& regional) {
    // Captions, units and headings first: they lie beneath the fields.
    caption(w, "surnameCaption", QStringLiteral("Nom"), 127, 63);
    caption(w, "firstNameCaption", QStringLiteral("Prénom"), 151, 99);
    caption(w, "birthDateCaption", QStringLiteral("Date de naissance"), 175, 99);
    caption(w, "examinationDateCaption", QStringLiteral("Date de l' examen"), 199, 99);
    caption(w, "sexCaption", QStringLiteral("Sexe du sujet"), 223, 99);
    caption(w, "heightCaption", QStringLiteral("Taille"), 248, 71);
    unit(w, "heightUnit", QStringLiteral("cm"), 248);
    caption(w, "weightCaption", QStringLiteral("Poids corporel"), 273, 99);
    unit(w, "weightUnit", QStringLiteral("kg"), 273);
    makeLabel(w, "humeHeading", QStringLiteral("Forrmule de Hume"),
              QRect(kCaptionLeft, 293, 207, kCaptionHeight), arialFont(11, true), kHeadingColor,
              Qt::AlignLeft | Qt::AlignVCenter);
    caption(w, "humeWaterCaption", QStringLiteral("Eau corporelle totale"), 311, 167);
    unit(w, "humeWaterUnit", QStringLiteral("kg"), 311);
    caption(w, "humeLeanMassCaption", QStringLiteral("Masse maigre non hydrique "), 335, 143);
    unit(w, "humeLeanMassUnit", QStringLiteral("kg"), 335);
    caption(w, "humeFatMassCaption", QStringLiteral("Masse grasse totale"), 359, 159);
    unit(w, "humeFatMassUnit", QStringLiteral("kg"), 359);
    makeLabel(w, "watsonHeading", QStringLiteral("Formule de Watson"),
              QRect(kCaptionLeft, 381, 135, kCaptionHeight), arialFont(11, true), kHeadingColor,
              Qt::AlignLeft | Qt::AlignVCenter);
    caption(w, "watsonWaterCaption", QStringLiteral("Eau corporelle totale "), 399, 159);
    unit(w, "watsonWaterUnit", QStringLiteral("kg"), 399);
    caption(w, "watsonLeanMassCaption", QStringLiteral("Masse maigre non hydrique"), 423, 159);
    unit(w, "watsonLeanMassUnit", QStringLiteral("kg"), 423);
    caption(w, "watsonFatMassCaption", QStringLiteral("Masse grasse totale"), 447, 127);
    unit(w, "watsonFatMassUnit", QStringLiteral("kg"), 447);

    surname_ = textField(w, "surnameField", 127, QStringLiteral("Nom"));
    surname_->setUpperCase(true);
    surname_->setText(QStringLiteral("COMPOSITION"));
    firstName_ = textField(w, "firstNameField", 151, QStringLiteral("Prénom"));
    firstName_->setText(QStringLiteral("Rozoded"));
    birthDate_ = dateField(w, "birthDateField", 175, QStringLiteral("Date de naissance"));
    examinationDate_ =
        dateField(w, "examinationDateField", 199, QStringLiteral("Date de l' examen"));
    examinationDate_->setReadOnly(true);
    const DateLayout layout = dateLayoutOf(regional);
    birthDate_->setDateLayout(layout);
    examinationDate_->setDateLayout(layout);

    sex_ = place(new FlatComboBox(w), "sexField", 223, kFieldHeight);
    sex_->setFieldColor(kChoiceField);
    // The wheel never takes the focus (it goes to the control that has it).
    sex_->setFocusPolicy(Qt::StrongFocus);
    sex_->addItems({QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    sex_->setCurrentIndex(-1);
    sex_->setAccessibleName(QStringLiteral("Sexe du sujet"));

    height_ =
        spinField(w, "heightField", 247, 30, 250, QStringLiteral("170"), QStringLiteral("Taille"));
    weight_ = spinField(w, "weightField", 272, 1, 200, QStringLiteral("70"),
                        QStringLiteral("Poids corporel"));

    const QString hume = QStringLiteral(" (Hume)");
    const QString watson = QStringLiteral(" (Watson)");
    humeWater_ =
        resultField(w, "humeWaterField", 311, QStringLiteral("Eau corporelle totale") + hume);
    humeLeanMass_ = resultField(w, "humeLeanMassField", 335,
                                QStringLiteral("Masse maigre non hydrique") + hume);
    humeFatMass_ =
        resultField(w, "humeFatMassField", 359, QStringLiteral("Masse grasse totale") + hume);
    watsonWater_ =
        resultField(w, "watsonWaterField", 399, QStringLiteral("Eau corporelle totale") + watson);
    watsonLeanMass_ = resultField(w, "watsonLeanMassField", 423,
                                  QStringLiteral("Masse maigre non hydrique") + watson);
    watsonFatMass_ =
        resultField(w, "watsonFatMassField", 447, QStringLiteral("Masse grasse totale") + watson);

    // Each caption labels its field, so screen readers read the field by its caption.
    const std::pair<const char*, QWidget*> captioned[] = {
        {"surnameCaption", surname_},
        {"firstNameCaption", firstName_},
        {"birthDateCaption", birthDate_},
        {"examinationDateCaption", examinationDate_},
        {"sexCaption", sex_},
        {"heightCaption", height_},
        {"weightCaption", weight_},
        {"humeWaterCaption", humeWater_},
        {"humeLeanMassCaption", humeLeanMass_},
        {"humeFatMassCaption", humeFatMass_},
        {"watsonWaterCaption", watsonWater_},
        {"watsonLeanMassCaption", watsonLeanMass_},
        {"watsonFatMassCaption", watsonFatMass_}};
    for (const auto& [label, field] : captioned)
        w->findChild<QLabel*>(QLatin1String(label), Qt::FindDirectChildrenOnly)->setBuddy(field);

    const auto cycle = tabCycle();
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
        QWidget::setTabOrder(cycle[i], cycle[i + 1]);
}

void PatientSheet::completeStartValues(const QDate& today) {
    birthDate_->setValue(birthDate_->dateLayout().text(1963, 5, 3));
    examinationDate_->setValue(examinationDate_->dateLayout().text(today));
    sex_->setCurrentIndex(0);
}

void PatientSheet::clear() {
    surname_->clear();
    firstName_->clear();
    birthDate_->clear();
    height_->setText(QStringLiteral("150"));
    weight_->setText(QStringLiteral("50"));
    for (FlatEdit* field : resultFields())
        field->clear();
}

std::array<FlatEdit*, 6> PatientSheet::resultFields() const {
    return {humeWater_, humeLeanMass_, humeFatMass_, watsonWater_, watsonLeanMass_, watsonFatMass_};
}

std::array<QWidget*, 11> PatientSheet::tabCycle() const {
    return {surname_,       firstName_,    birthDate_,   examinationDate_,
            humeWater_,     humeLeanMass_, humeFatMass_, watsonLeanMass_,
            watsonFatMass_, watsonWater_,  sex_};
}

} // namespace talviren
