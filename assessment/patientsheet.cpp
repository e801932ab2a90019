/*
 * Builds the patient sheet from the table kSheetRows and gives access to its fields by row. The
 * constructor makes the labels, then the fields, then the tab order; completeStartValues() can
 * then fill in what the table does not hold. A row's field kind picks the widget class in
 * makeField(), and text(), setText() and the named accessors cast back to that class, so a change
 * of kind has to be made in all of them.
 */
#include "assessment/patientsheet.h"

#include "assessment/regional.h"
#include "core/composition.h"
#include "desktop/fonts.h"
#include "product/palette.h"
#include "widgets/flatcombobox.h"
#include "widgets/flatedit.h"
#include "widgets/flatmaskedit.h"
#include "widgets/flatspinedit.h"
#include "widgets/label.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace talviren {
namespace {

// The sheet's columns, in pixels of the window's client area.
constexpr int kCaptionLeft = 34;
constexpr int kCaptionHeight = 20;
// The unit column ends at 196 + 33 = 229, which leaves 19 pixels before the fields at 248; units
// are right-aligned to that edge.
constexpr int kUnitLeft = 196;
constexpr int kUnitWidth = 33;
constexpr int kFieldLeft = 248;
constexpr int kFieldWidth = 105;
constexpr int kFieldHeight = 19;
constexpr int kWholeNumberHeight = 20;

QString latin1(const char* text) {
    return QString::fromLatin1(text);
}

// Builds the object names: a row named "X" gives "XCaption", "XUnit" and "XField".
QString name(const SheetRowInfo& row, const char* part) {
    return latin1(row.name) + latin1(part);
}

// Captions, units and headings: transparent labels beneath the fields.
QLabel* label(QWidget* window, const QString& name, const QString& text, const QRect& place,
              bool bold, QRgb colour, Qt::Alignment horizontal) {
    return makeLabel(window, qPrintable(name), text, place, arialFont(11, bold), QColor(colour),
                     horizontal | Qt::AlignVCenter);
}

// The heading's formula tells apart rows that share a caption: caption "A" under formula "F" reads
// "A (F)". Rows without a heading keep the bare caption.
QString accessibleName(const SheetRowInfo& row) {
    const SheetHeading* heading = sheetHeading(row.group);
    const QString caption = sheetPageCaption(row);
    return heading ? caption + QStringLiteral(" (") + latin1(heading->formula) + u')' : caption;
}

// Creates the field as a child of window, which therefore owns it; the caller sets name, place and
// start text.
QWidget* makeField(QWidget* window, const SheetRowInfo& row, const DateLayout& dates) {
    const QColor text(palette::kTextField);
    const QColor choice(palette::kChoiceField);
    switch (row.field) {
    case SheetField::Capitals:
    case SheetField::Text:
    case SheetField::Result: {
        auto* edit = new FlatEdit(window);
        edit->setFieldColor(text);
        if (row.field == SheetField::Capitals)
            edit->setUpperCase(true);
        if (row.field == SheetField::Result)
            edit->setDisplayOnly(true);
        return edit;
    }
    case SheetField::Date:
    case SheetField::ShownDate: {
        auto* edit = new FlatMaskEdit(window);
        edit->setFieldColor(text);
        if (row.field == SheetField::ShownDate)
            edit->setReadOnly(true);
        edit->setDateLayout(dates);
        return edit;
    }
    case SheetField::Choice: {
        auto* box = new FlatComboBox(window);
        box->setFieldColor(choice);
        // The wheel never takes the focus (it goes to the control that has it).
        box->setFocusPolicy(Qt::StrongFocus);
        box->addItems({QString::fromUtf8(kMale), QString::fromUtf8(kFemale)});
        // Nothing is chosen until a start text or completeStartValues() picks an entry.
        box->setCurrentIndex(-1);
        return box;
    }
    case SheetField::WholeNumber: {
        auto* spin = new FlatSpinEdit(window);
        spin->setFieldColor(choice);
        // The range is in place before the constructor writes the row's start text.
        spin->setRange(row.minimum, row.maximum);
        return spin;
    }
    }
    // A new SheetField needs its own case above, because the constructor uses the returned widget
    // without a null check.
    return nullptr;
}

int fieldHeight(const SheetRowInfo& row) {
    return row.field == SheetField::WholeNumber ? kWholeNumberHeight : kFieldHeight;
}

} // namespace

// Goes through the table twice because Qt stacks a later sibling above an earlier one: one pass
// would put some labels over fields already made.
PatientSheet::PatientSheet(QWidget* w, const RegionalSettings& regional) {
    // Captions, units and headings first: they lie beneath the fields.
    std::array<QLabel*, kSheetRowCount> captions{};
    for (const SheetRowInfo& row : kSheetRows) {
        if (const SheetHeading* heading = sheetHeadingAbove(row.row))
            label(w, latin1(heading->name), QString::fromUtf8(heading->caption),
                  QRect(kCaptionLeft, heading->top, heading->width, kCaptionHeight), true,
                  palette::kSheetHeading, Qt::AlignLeft);
        // Rows are stored by enum value, not by table position, so the SheetRow values must be
        // distinct and below kSheetRowCount.
        captions[static_cast<std::size_t>(row.row)] =
            label(w, name(row, "Caption"), QString::fromUtf8(row.caption),
                  QRect(kCaptionLeft, row.window.top, row.window.captionWidth, kCaptionHeight),
                  false, palette::kSheetCaption, Qt::AlignLeft);
        // An empty unit string means no unit label; the pointer itself must not be null.
        if (*row.unit)
            label(w, name(row, "Unit"), QString::fromUtf8(row.unit),
                  QRect(kUnitLeft, row.window.top, kUnitWidth, kCaptionHeight), false,
                  palette::kSheetCaption, Qt::AlignRight);
    }

    const DateLayout dates = dateLayoutOf(regional);
    for (const SheetRowInfo& row : kSheetRows) {
        QWidget* made = makeField(w, row, dates);
        made->setObjectName(name(row, "Field"));
        made->setGeometry(kFieldLeft, row.window.fieldTop, kFieldWidth, fieldHeight(row));
        made->setAccessibleName(accessibleName(row));
        // Stored before the start text is written, since setText() looks the widget up by its row.
        fields_[static_cast<std::size_t>(row.row)] = made;
        // Null means the table gives no start text.
        if (row.start)
            setText(row.row, QString::fromUtf8(row.start));
        // Screen readers read the field by its caption.
        captions[static_cast<std::size_t>(row.row)]->setBuddy(made);
    }

    const auto cycle = tabCycle();
    // setTabOrder() puts its second widget right after its first, so the chain is linked from
    // front to back: A, B, C takes the calls (A, B) and (B, C).
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
        QWidget::setTabOrder(cycle[i], cycle[i + 1]);
}

// The cast is unchecked: Field must be the class makeField() created for that row's kind,
// otherwise the behaviour is undefined.
template <class Field> Field* PatientSheet::fieldOf(SheetRow row) const {
    return static_cast<Field*>(field(row));
}

// Both dates are formatted with the field's own layout, so the text follows the regional order the
// field was given. Today comes from the caller, which lets a test fix it. Index 0 is kMale, the
// first entry added.
void PatientSheet::completeStartValues(const QDate& today) {
    birthDateField()->setValue(birthDateField()->dateLayout().text(1963, 5, 3));
    examinationDateField()->setValue(examinationDateField()->dateLayout().text(today));
    sexField()->setCurrentIndex(0);
}

void PatientSheet::clear() {
    // A null cleared text leaves the field as it is, while an empty one empties it.
    for (const SheetRowInfo& row : kSheetRows)
        if (row.cleared)
            setText(row.row, QString::fromUtf8(row.cleared));
}

// Dates are read with value(), the counterpart of the setValue() call in setText().
QString PatientSheet::text(SheetRow row) const {
    switch (sheetRow(row).field) {
    case SheetField::Capitals:
    case SheetField::Text:
    case SheetField::Result:
        return fieldOf<FlatEdit>(row)->text();
    case SheetField::Date:
    case SheetField::ShownDate:
        return fieldOf<FlatMaskEdit>(row)->value();
    case SheetField::Choice:
        return fieldOf<FlatComboBox>(row)->currentText();
    case SheetField::WholeNumber:
        return fieldOf<FlatSpinEdit>(row)->text();
    }
    return {};
}

// The result is a snapshot: later edits in the fields do not change it.
SheetTexts PatientSheet::texts() const {
    SheetTexts texts;
    for (const SheetRowInfo& row : kSheetRows)
        texts[row.row] = text(row.row);
    return texts;
}

// Set by the program: an empty text empties a text field as QLineEdit::clear() does.
void PatientSheet::setText(SheetRow row, const QString& text) {
    switch (sheetRow(row).field) {
    case SheetField::Capitals:
    case SheetField::Text:
    case SheetField::Result:
        if (text.isEmpty())
            fieldOf<FlatEdit>(row)->clear();
        else
            fieldOf<FlatEdit>(row)->setText(text);
        return;
    case SheetField::Date:
    case SheetField::ShownDate:
        fieldOf<FlatMaskEdit>(row)->setValue(text);
        return;
    case SheetField::Choice:
        // findText() gives -1 for a text that is not in the list, so an unknown or empty text
        // leaves nothing chosen.
        fieldOf<FlatComboBox>(row)->setCurrentIndex(fieldOf<FlatComboBox>(row)->findText(text));
        return;
    case SheetField::WholeNumber:
        fieldOf<FlatSpinEdit>(row)->setText(text);
        return;
    }
}

// Returns the fields in table order. The number of Result rows must equal kSheetResultCount, as
// next is not checked against the array's end.
std::array<FlatEdit*, kSheetResultCount> PatientSheet::resultFields() const {
    std::array<FlatEdit*, kSheetResultCount> results{};
    std::size_t next = 0;
    for (const SheetRowInfo& row : kSheetRows)
        if (row.field == SheetField::Result)
            results[next++] = fieldOf<FlatEdit>(row.row);
    return results;
}

std::array<QWidget*, std::size(kSheetTabCycle)> PatientSheet::tabCycle() const {
    std::array<QWidget*, std::size(kSheetTabCycle)> cycle{};
    for (std::size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = field(kSheetTabCycle[i]);
    return cycle;
}

// Links the widget between the row's field and the one before it. In a cycle A, B, C, placing it
// before B gives A, widget, B; before A, the predecessor is C, as the cycle wraps round. The row
// should be in kSheetTabCycle. Predecessors come from that table, so widgets placed by earlier
// calls are not taken into account.
void PatientSheet::placeInTabOrderBefore(QWidget* widget, SheetRow row) const {
    const auto cycle = tabCycle();
    const auto at = std::find(cycle.begin(), cycle.end(), field(row));
    QWidget* before = at == cycle.begin() ? cycle.back() : *(at - 1);
    QWidget::setTabOrder(before, widget);
    QWidget::setTabOrder(widget, field(row));
}

// The accessors from here on name the widget class by hand, and it has to agree with the row's
// kind in the table.
FlatEdit* PatientSheet::surnameField() const {
    return fieldOf<FlatEdit>(SheetRow::Surname);
}
FlatEdit* PatientSheet::firstNameField() const {
    return fieldOf<FlatEdit>(SheetRow::FirstName);
}
FlatMaskEdit* PatientSheet::birthDateField() const {
    return fieldOf<FlatMaskEdit>(SheetRow::BirthDate);
}
FlatMaskEdit* PatientSheet::examinationDateField() const {
    return fieldOf<FlatMaskEdit>(SheetRow::ExaminationDate);
}
// Index 0 is kMale, 1 is kFemale and -1 means nothing chosen, by the order in which makeField()
// adds them.
FlatComboBox* PatientSheet::sexField() const {
    return fieldOf<FlatComboBox>(SheetRow::Sex);
}
FlatSpinEdit* PatientSheet::heightField() const {
    return fieldOf<FlatSpinEdit>(SheetRow::Height);
}
FlatSpinEdit* PatientSheet::weightField() const {
    return fieldOf<FlatSpinEdit>(SheetRow::Weight);
}
FlatEdit* PatientSheet::humeWaterField() const {
    return fieldOf<FlatEdit>(SheetRow::HumeWater);
}
FlatEdit* PatientSheet::humeLeanMassField() const {
    return fieldOf<FlatEdit>(SheetRow::HumeLeanMass);
}
FlatEdit* PatientSheet::humeFatMassField() const {
    return fieldOf<FlatEdit>(SheetRow::HumeFatMass);
}
FlatEdit* PatientSheet::watsonWaterField() const {
    return fieldOf<FlatEdit>(SheetRow::WatsonWater);
}
FlatEdit* PatientSheet::watsonLeanMassField() const {
    return fieldOf<FlatEdit>(SheetRow::WatsonLeanMass);
}
FlatEdit* PatientSheet::watsonFatMassField() const {
    return fieldOf<FlatEdit>(SheetRow::WatsonFatMass);
}

} // namespace talviren
