#pragma once
// The patient sheet: the left half of the main window, one row of product/sheet.h after the
// other, each a caption, a field and, where the row has one, a unit; the formulas' results
// under their headings. The fields themselves hold the values: what the user sees is what
// is computed with and printed. The sheet creates its captions and fields as children of
// the window, at their fixed places, so they share the window's stacking and tab order.

#include "core/regionalsettings.h"
#include "product/sheet.h"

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
    // values (no sex selected, the dates empty). Each caption labels its field for screen
    // readers. The date fields take the order and separator of the regional settings.
    explicit PatientSheet(QWidget* window,
                          const RegionalSettings& regional = RegionalSettings::french());

    // The start values the main window completes at its creation: the birth date 3 May 1963
    // ("03/05/1963" under French settings), the examination date today, "Masculin"
    // selected.
    void completeStartValues(const QDate& today);

    // "Nouveau": each row in turn takes its text after "Nouveau" (emptied, set, or kept).
    // The focus is the caller's.
    void clear();

    // The field of a row.
    QWidget* field(SheetRow row) const { return fields_[static_cast<std::size_t>(row)]; }
    // A row's text as its field shows it: a date's whole masked text with its blanks
    // ("  /  /    " when empty), the selected item's text.
    QString text(SheetRow row) const;
    SheetTexts texts() const;

    // The result fields in the order the calculation writes them.
    std::array<FlatEdit*, kSheetResultCount> resultFields() const;

    // The fields' tab cycle, forward.
    std::array<QWidget*, std::size(kSheetTabCycle)> tabCycle() const;
    // Puts widget into the tab order just before the field of row, without making it a
    // field of the cycle (it may take no focus from Tab, and then Tab goes past it).
    void placeInTabOrderBefore(QWidget* widget, SheetRow row) const;

    // The fields, by what they hold.
    FlatEdit* surnameField() const;
    FlatEdit* firstNameField() const;
    FlatMaskEdit* birthDateField() const;
    FlatMaskEdit* examinationDateField() const;
    FlatComboBox* sexField() const;
    FlatSpinEdit* heightField() const;
    FlatSpinEdit* weightField() const;
    FlatEdit* humeWaterField() const;
    FlatEdit* humeLeanMassField() const;
    FlatEdit* humeFatMassField() const;
    FlatEdit* watsonWaterField() const;
    FlatEdit* watsonLeanMassField() const;
    FlatEdit* watsonFatMassField() const;

private:
    template <class Field> Field* fieldOf(SheetRow row) const;
    void setText(SheetRow row, const QString& text);

    std::array<QWidget*, kSheetRowCount> fields_{};
};

} // namespace talviren
