#pragma once
// The patient sheet: the left half of the main window. Seven fields describe one patient
// (surname, first name, birth date, examination date, sex, height, weight) and six
// read-only fields show the results of the two formulas. The fields themselves hold the
// values: what the user sees is what is computed with and printed. The sheet creates its
// captions and fields as children of the window, at their fixed places, so they share the
// window's stacking and tab order.

#include "core/regionalsettings.h"

#include <QDate>
#include <QString>

#include <array>

class QLabel;
class QWidget;

namespace talviren {

class FlatEdit;
class FlatMaskEdit;
class FlatComboBox;
class FlatSpinEdit;

class PatientSheet {
public:
    // Creates the captions, units, headings and fields on window, with their fixed start
    // values (surname, first name, height, weight; no sex selected).
    // The date fields take the order and separator of the regional settings.
    explicit PatientSheet(QWidget* window,
                          const RegionalSettings& regional = RegionalSettings::french());

    // The start values the main window completes at its creation: the birth date 3 May 1963
    // ("03/05/1963" under French settings), the examination date today, "Masculin"
    // selected.
    void completeStartValues(const QDate& today);

    // "Nouveau": empties surname, first name, birth date and the six result fields (in
    // their order), and sets height "150" and weight "50". The focus is the caller's.
    void clear();

    // The six result fields in the order the calculation writes them: Hume water, lean
    // mass, fat mass, Watson water, lean mass, fat mass.
    std::array<FlatEdit*, 6> resultFields() const;

    // The fields' tab cycle, forward.
    std::array<QWidget*, 11> tabCycle() const;

    // The fields, by what they hold.
    FlatEdit* surnameField() const { return surname_; }
    FlatEdit* firstNameField() const { return firstName_; }
    FlatMaskEdit* birthDateField() const { return birthDate_; }
    FlatMaskEdit* examinationDateField() const { return examinationDate_; }
    FlatComboBox* sexField() const { return sex_; }
    FlatSpinEdit* heightField() const { return height_; }
    FlatSpinEdit* weightField() const { return weight_; }
    FlatEdit* humeWaterField() const { return humeWater_; }
    FlatEdit* humeLeanMassField() const { return humeLeanMass_; }
    FlatEdit* humeFatMassField() const { return humeFatMass_; }
    FlatEdit* watsonWaterField() const { return watsonWater_; }
    FlatEdit* watsonLeanMassField() const { return watsonLeanMass_; }
    FlatEdit* watsonFatMassField() const { return watsonFatMass_; }

private:
    FlatEdit* surname_;
    FlatEdit* firstName_;
    FlatMaskEdit* birthDate_;
    FlatMaskEdit* examinationDate_;
    FlatComboBox* sex_;
    FlatSpinEdit* height_;
    FlatSpinEdit* weight_;
    FlatEdit* humeWater_;
    FlatEdit* humeLeanMass_;
    FlatEdit* humeFatMass_;
    FlatEdit* watsonWater_;
    FlatEdit* watsonLeanMass_;
    FlatEdit* watsonFatMass_;
};

} // namespace talviren
