/*
 * Helpers shared by the single-site result views. AddReadOnlyField puts a label and a named
 * read-only box side by side in a grid layout. FitGridColumnToTexts sizes one sheet column from
 * the widest of its texts. LeaveDocumentSlot takes a closing view out of the document and then
 * tells the remaining views. None of them keeps state of its own; each works only on the objects
 * it is handed.
 */
#include "siteui/SiteViewParts.h"

#include "controls/SpreadGrid.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "stations/Station.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

QLineEdit* AddReadOnlyField(QGridLayout& layout, int row, const char* label, const char* id, int column)
{
    // Neither widget gets a parent here: adding it to the layout gives it the layout's widget as
    // parent.
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(id));
    field->setReadOnly(true);
    layout.addWidget(new QLabel(QString::fromLatin1(label)), row, column);
    // The field goes in the column after its label, so a call with column 2 fills columns 2 and 3.
    layout.addWidget(field, row, column + 1);
    return field;
}

void FitGridColumnToTexts(CSpreadGrid& grid, int column, double minimumCharacters)
{
    CGridSheetModel& sheet = grid.GetSheet();
    // Sheet columns count from 1, so column 0 and any column beyond the count leave the sheet
    // untouched.
    if (column < 1 || column > sheet.GetColumnCount())
        return;
    const QFontMetrics metrics = grid.fontMetrics();
    int widest = 0;
    // Row 0 is the header, so the loop runs up to GetRowCount inclusive to measure the header as
    // well as every data row.
    for (int row = 0; row <= sheet.GetRowCount(); ++row)
        widest = std::max(widest,
                          metrics.horizontalAdvance(QString::fromStdString(sheet.GetText(column, row)).trimmed()));
    // Widths are counted in characters of the digit zero's width, kept at least 1 pixel so the
    // division below cannot be by zero. Example: widest text 70 px and digit 7 px give 70 / 7 +
    // 1.5 = 11.5 characters, unless minimumCharacters is larger.
    const int digit = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    // One character of room beside the text.
    sheet.SetColumnWidth(column, std::max(minimumCharacters, static_cast<double>(widest) / digit + 1.5));
}

void LeaveDocumentSlot(CDocTarnelQOV& document, CIDocView* view, ViewSlotGetter get, ViewSlotSetter set)
{
    // Leave the list first: the closing hint is for the other views.
    document.RemoveView(view);
    // The slot is cleared only while it still points at this view; a slot that holds another view
    // is left as it is.
    if ((document.*get)() == view)
        (document.*set)(nullptr);
    // Sent only after the removal, so the closing view is no longer among the views the hint
    // reaches; the current station travels with it.
    document.UpdateAllViewsEx(nullptr, ViewHint::kViewClosing, document.GetCurrentStation());
}
