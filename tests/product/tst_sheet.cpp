// The sheet's table as a whole: what a new row must fit into. Every field but the whole
// numbers is in the tab cycle once, every name is the row's own, and neither the fields on
// the window nor the rows and headings on the page overlap.

#include "product/sheet.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace talviren;

class TestSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabCycleHoldsEveryFieldButTheWholeNumbersOnce();
    void namesAreTheRowsOwn();
    void fieldsDoNotOverlapOnTheWindow();
    void rowsDoNotOverlapOnThePage();
};

void TestSheet::tabCycleHoldsEveryFieldButTheWholeNumbersOnce() {
    for (const SheetRowInfo& row : kSheetRows) {
        const auto times =
            std::count(std::begin(kSheetTabCycle), std::end(kSheetTabCycle), row.row);
        QVERIFY2(times == (row.field == SheetField::WholeNumber ? 0 : 1), row.name);
    }
}

void TestSheet::namesAreTheRowsOwn() {
    QSet<QString> names;
    for (const SheetRowInfo& row : kSheetRows)
        names.insert(QString::fromLatin1(row.name));
    for (const SheetHeading& heading : kSheetHeadings)
        names.insert(QString::fromLatin1(heading.name));
    QCOMPARE(names.size(), qsizetype(std::size(kSheetRows) + std::size(kSheetHeadings)));
}

void TestSheet::fieldsDoNotOverlapOnTheWindow() {
    // Text fields are 19 pixels high, the whole numbers 20.
    int bottom = 0;
    for (const SheetRowInfo& row : kSheetRows) {
        QVERIFY2(row.window.fieldTop >= bottom, row.name);
        bottom = row.window.fieldTop + (row.field == SheetField::WholeNumber ? 20 : 19);
    }
}

void TestSheet::rowsDoNotOverlapOnThePage() {
    // Each row's boxes and each heading are at most 5.3 mm high, one below the other.
    std::vector<std::pair<double, const char*>> tops;
    for (const SheetRowInfo& row : kSheetRows)
        tops.emplace_back(row.page.top, row.name);
    for (const SheetHeading& heading : kSheetHeadings)
        tops.emplace_back(heading.pageTop, heading.name);
    std::sort(tops.begin(), tops.end());
    for (std::size_t i = 1; i < tops.size(); ++i)
        QVERIFY2(tops[i].first >= tops[i - 1].first + 5.3, tops[i].second);
}

QTEST_APPLESS_MAIN(TestSheet)
#include "tst_sheet.moc"
