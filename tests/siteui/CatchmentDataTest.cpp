// The "Catchment Descriptors" page, its descriptor rows and the descriptor
// editor, on a station of a project in the real main window.

#include "SitePageTestSupport.h"

#include "controls/RecordingPrintSurface.h"
#include "controls/Addresses.h"
#include "siteui/SiteDialogHelpers.h"
#include "siteui/DialogEntryChild.h"
#include "siteui/DlgCatchmentData.h"
#include "siteui/DlgEditEntry.h"
#include "stations/CatchmentDescriptors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

using site_page_test::SitePageTest;

// The visible descriptors of the catalogue in its order, written out by
// hand; the four of the 2015 generation are marked.
struct CatchmentCatalogueRow
{
    // The row's label text exactly as the page shows it; Labels() output is compared with these
    // strings one for one.
    const char* name;
    // True for the four rows shown only under kMethodYear2025; under kMethodYear2008 they are
    // dropped, which takes the list from 32 rows to 28.
    bool only2025;
};
// Order matters: RowsByMethodYearInTwoColumns compares the page's labels with this array element
// by element, and several tests take std::size of it (32) as the full row count for 2025.
constexpr CatchmentCatalogueRow kCatchmentVisibleRows[] = {
    {"IHDTM NGR", false},    {"CENTROID NGR", false}, {"DTM AREA", false},   {"ALTBAR", false},
    {"ASPBAR", false},       {"ASPVAR", false},       {"BFIHOST", false},    {"BFIHOST19", false},
    {"BFIHOST19scaled", true}, {"DPLBAR", false},     {"DPSBAR", false},     {"FARL", false},
    {"FARL2015", true},      {"FPEXT", false},        {"FPDBAR", false},     {"FPLOC", false},
    {"LDP", false},          {"PROPWET", false},      {"RMED-1D", false},    {"RMED-1H", false},
    {"RMED-2D", false},      {"SAAR4170", false},     {"SAAR6190", false},   {"SAAR9120", true},
    {"SPRHOST", false},      {"URBCONC1990", false},  {"URBEXT1990", false}, {"URBLOC1990", false},
    {"URBCONC2000", false},  {"URBEXT2000", false},   {"URBLOC2000", false}, {"URBEXT2015", true},
};

// Fixture helpers that read the page's rows by label and the station's descriptors by id, on the
// document, station, hint log and dialog runner of SitePageTest.
class CatchmentDataTest : public SitePageTest
{
protected:
    // The method year is set before ShowPage so the page is built for that year's rows; the 2025
    // default shows all 32 rows.
    CDlgCatchmentData& Page(int methodYear = CDocTarnelQOV::kMethodYear2025)
    {
        EXPECT_TRUE(m_doc->SetMethodYear(methodYear));
        return ShowPage<CDlgCatchmentData>(m_station);
    }

    // Labels in GetEntries order, which is the on-page collection order the catalogue is compared
    // against.
    static QStringList Labels(const CDlgCatchmentData& page)
    {
        QStringList labels;
        for (const CDialogEntryChild* entry : page.GetEntries())
            labels << entry->GetLabelText();
        return labels;
    }

    // Linear search by label. When no row matches, it records a non-fatal failure and returns
    // null, so callers that dereference the result ASSERT_NE it first.
    static CDialogEntryChild* Entry(const CDlgCatchmentData& page, const QString& label)
    {
        for (CDialogEntryChild* entry : page.GetEntries())
            if (entry->GetLabelText() == label)
                return entry;
        ADD_FAILURE() << "no row " << label.toStdString();
        return nullptr;
    }

    // Find's result is dereferenced unchecked, so every id passed here must exist in the station's
    // descriptors.
    CDataValueBase& Descriptor(int id) { return *m_station->GetDescriptors()->Find(id); }

    // Only the hint codes of m_hints, in arrival order, so a test can compare them with a plain
    // vector.
    std::vector<unsigned> Hints() const
    {
        std::vector<unsigned> hints;
        for (const auto& h : m_hints.hints)
            hints.push_back(h.hint);
        return hints;
    }
};

TEST_F(CatchmentDataTest, RowsByMethodYearInTwoColumns)
{
    // One method year with its expected row count per column and three labels whose cells are
    // checked.
    struct Case
    {
        int methodYear;
        int rowsPerColumn;
        // Hand-placed cells: the last row of the left column and the first
        // and last of the right.
        const char* leftLast;
        const char* rightFirst;
        const char* rightLast;
    };
    // Worked from the catalogue: 2025 has 32 rows (16 per column), and FPLOC is the 16th, so it
    // ends the left column at row 15. Under 2008, BFIHOST19scaled and FARL2015 are gone, so FPLOC
    // is the 14th of 28 and ends the column at row 13. LDP follows it in both years. URBEXT2015 is
    // 2025-only, so URBLOC2000 ends the right column under 2008.
    const Case cases[] = {
        {CDocTarnelQOV::kMethodYear2008, 14, "FPLOC", "LDP", "URBLOC2000"},
        {CDocTarnelQOV::kMethodYear2025, 16, "FPLOC", "LDP", "URBEXT2015"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.methodYear);
        CDlgCatchmentData& page = Page(c.methodYear);
        QStringList expected;
        // The expected list is the catalogue filtered by only2025 for this year.
        for (const CatchmentCatalogueRow& row : kCatchmentVisibleRows)
            if (!row.only2025 || c.methodYear == CDocTarnelQOV::kMethodYear2025)
                expected << QString::fromLatin1(row.name);
        // Collection order, no hidden entry (the URBEXT basis, year, user
        // and 50k entries).
        EXPECT_EQ(Labels(page), expected);
        // ASSERT rather than EXPECT because the cell checks below depend on the exact count, 28 or
        // 32.
        ASSERT_EQ(static_cast<int>(page.GetEntries().size()), 2 * c.rowsPerColumn);

        // Both start at -1, so a GetEntryCell that returns true without writing fails the
        // comparisons.
        int column = -1;
        int row = -1;
        // The first entry, IHDTM NGR, takes the top-left cell.
        ASSERT_TRUE(page.GetEntryCell(page.GetEntries().front(), column, row));
        EXPECT_EQ(std::pair(column, row), std::pair(0, 0));
        ASSERT_TRUE(page.GetEntryCell(Entry(page, c.leftLast), column, row));
        EXPECT_EQ(std::pair(column, row), std::pair(0, c.rowsPerColumn - 1));
        ASSERT_TRUE(page.GetEntryCell(Entry(page, c.rightFirst), column, row));
        EXPECT_EQ(std::pair(column, row), std::pair(1, 0));
        ASSERT_TRUE(page.GetEntryCell(Entry(page, c.rightLast), column, row));
        EXPECT_EQ(std::pair(column, row), std::pair(1, c.rowsPerColumn - 1));

        // Values as the descriptors show them, every row with its button.
        const CDialogEntryChild* area = Entry(page, "DTM AREA");
        ASSERT_NE(area, nullptr);
        // The row's value text is the descriptor's own GetText, unchanged.
        EXPECT_EQ(area->GetValueText(), ToQString(Descriptor(DescriptorId::kArea).GetText()));
        EXPECT_TRUE(area->GetEditButton()->isEnabled());
        // One screenshot per case, its name carrying the method-year constant.
        tarnel_test::SaveScreenshot(*m_view, QStringLiteral("catchment-page-%1").arg(c.methodYear));
    }
}

TEST_F(CatchmentDataTest, LeftColumnTakesTheLargerHalf)
{
    // (count, rows of the left column)
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {7, 4}, {28, 14}, {31, 16}, {32, 16}};
    // RowsPerColumn gives the left column the rounded-up half: 7 gives 4, 31 gives 16, and 0 gives
    // 0. Streaming the count names the failing case.
    for (const auto& [count, left] : cases)
        EXPECT_EQ(CDlgCatchmentData::RowsPerColumn(count), left) << count;
}

TEST_F(CatchmentDataTest, StationComesWithTheFirstHintThatNamesOne)
{
    // Created while no station is current: no rows, until a hint with a
    // station and bit 1 or 0x1000000.
    ASSERT_TRUE(m_doc->SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    // No current station, so the page is built with none and has no rows.
    m_doc->SetCurrentStation(nullptr);
    auto& page = ShowPage<CDlgCatchmentData>(nullptr);
    EXPECT_EQ(page.GetStation(), nullptr);
    EXPECT_TRUE(page.GetEntries().empty());
    // A hint of 0x400000 carrying a station is not one that binds it: still no rows.
    page.OnUpdate(nullptr, 0x400000, m_station);
    EXPECT_TRUE(page.GetEntries().empty());
    page.OnUpdate(nullptr, 0x1000000, m_station);
    EXPECT_EQ(page.GetStation(), m_station);
    // All 32 rows, because the year was set to 2025 above.
    EXPECT_EQ(page.GetEntries().size(), std::size(kCatchmentVisibleRows));

    // The same station again keeps its rows and shows changed values.
    const std::vector<CDialogEntryChild*> rows = page.GetEntries();
    // Changed on the descriptors directly, bypassing the page.
    ASSERT_TRUE(m_station->GetDescriptors()->SetDouble(DescriptorId::kArea, 42.0));
    // Hint 1 for the same station: the row objects stay the same pointers, but the value text is
    // refreshed to 42.0 with four decimals, "42.0000".
    page.OnUpdate(nullptr, 1, m_station);
    EXPECT_EQ(page.GetEntries(), rows);
    EXPECT_EQ(Entry(page, "DTM AREA")->GetValueText(), "42.0000");

    // Another station rebuilds the rows for it; the rows edit that station.
    CStation* other = AddStation(site_page_test::MakeFixtureStation(27010));
    page.OnUpdate(nullptr, 1, other);
    EXPECT_EQ(page.GetStation(), other);
    ASSERT_FALSE(page.GetEntries().empty());
    EXPECT_EQ(page.GetEntries().front()->GetStation(), other);
    // The rebuilt rows point at the new station's descriptor objects.
    EXPECT_EQ(page.GetEntries().front()->GetValue(), other->GetDescriptors()->Find(DescriptorId::kIhdtmNgr));
}

TEST_F(CatchmentDataTest, RefreshBuildsRowsOnAPageNeverShown)
{
    ASSERT_TRUE(m_doc->SetMethodYear(CDocTarnelQOV::kMethodYear2025));
    // Constructed directly, never shown and not through ShowPage.
    CDlgCatchmentData page;
    page.Refresh(m_station, false);
    EXPECT_EQ(page.GetStation(), m_station);
    ASSERT_EQ(page.GetEntries().size(), std::size(kCatchmentVisibleRows));
    // The last row is URBEXT2015, because 2025 is the method year.
    EXPECT_EQ(page.GetEntries().back()->GetLabelText(), "URBEXT2015");
    EXPECT_EQ(page.GetEntries().back()->GetValueText(), ToQString(Descriptor(DescriptorId::kUrbext2015).GetText()));
}

TEST_F(CatchmentDataTest, EditStoresValueMarksAndAnnouncesTheRowsStation)
{
    CDlgCatchmentData& page = Page();
    CDialogEntryChild* area = Entry(page, "DTM AREA");
    ASSERT_NE(area, nullptr);
    // The document has moved on to another station without a hint.
    CStation* other = AddStation(site_page_test::MakeFixtureStation(27011));
    // The document's current station changes, but the page still holds m_station because no hint
    // was sent.
    m_doc->SetCurrentStation(other);
    // Cleared so that Hints() shows only what the edit sends.
    m_hints.hints.clear();

    // Runs when the edit dialog opens: it checks the title and label, types 12.5 and clicks the
    // button. The handler's return is Rejected, yet the recorded result below is Accepted, so the
    // click closes the dialog itself.
    m_ui.ExpectDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit Catchment Descriptor");
        EXPECT_EQ(dialog.findChild<QLabel*>("1405")->text(), "DTM AREA");
        dialog.findChild<QLineEdit*>("1403")->setText("12.5");
        dialog.findChild<QPushButton*>("1404")->click();
        return int(QDialog::Rejected);
    });
    area->GetEditButton()->click();
    EXPECT_DOUBLE_EQ(Descriptor(DescriptorId::kArea).GetDouble(), 12.5);
    // Four decimals, as the descriptor formats its area.
    EXPECT_EQ(area->GetValueText(), "12.5000");
    // Only the row's station is marked modified, not the document's current one.
    EXPECT_EQ(m_station->IsModified(), 1);
    EXPECT_EQ(other->IsModified(), 0);
    // Exactly one hint, code 1, carrying m_station as its object.
    ASSERT_EQ(Hints(), std::vector<unsigned>{1});
    EXPECT_EQ(m_hints.hints[0].object, m_station);
    ASSERT_EQ(m_ui.dialogs.size(), 1u);
    EXPECT_EQ(m_ui.dialogs[0].result, QDialog::Accepted);
}

TEST_F(CatchmentDataTest, EditOfAMissingDescriptorClearsItsMissingMark)
{
    CDlgCatchmentData& page = Page();
    CDialogEntryChild* area = Entry(page, "DTM AREA");
    ASSERT_NE(area, nullptr);
    CCatchmentDescriptors& descriptors = *m_station->GetDescriptors();
    const CDataValueBase& areaValue = Descriptor(DescriptorId::kArea);
    // Precondition: the area has missing bits. Without them, the mask check at the end would pass
    // trivially.
    ASSERT_NE(areaValue.GetMissingBits(), 0u);
    // Marks the area as missing before the edit.
    descriptors.SetMissing(&areaValue);

    m_ui.ExpectDialog([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("1403")->setText("12.5");
        dialog.findChild<QPushButton*>("1404")->click();
        return int(QDialog::Rejected);
    });
    area->GetEditButton()->click();
    // After a stored edit, none of the area's bits remain in the descriptors' missing mask.
    EXPECT_EQ(descriptors.GetMissingMask() & areaValue.GetMissingBits(), 0u);
}

TEST_F(CatchmentDataTest, EditThatChangesNothingOrIsRefused)
{
    CDlgCatchmentData& page = Page();
    CDataValueBase& grid = Descriptor(DescriptorId::kIhdtmNgr);
    const QString shown = ToQString(grid.GetText());
    // Precondition: the shown text has letters whose case lowering changes, so the typed text
    // really differs.
    ASSERT_NE(shown.toLower(), shown);
    // Kept so that the refused edit can be checked to leave the area unchanged.
    const double area = Descriptor(DescriptorId::kArea).GetDouble();
    m_hints.hints.clear();

    // Only the letter case differs: closed, nothing stored, nothing sent.
    m_ui.ExpectDialog([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("1403")->setText(shown.toLower());
        dialog.findChild<QPushButton*>("1404")->click();
        return int(QDialog::Rejected);
    });
    // The text still reads as before and the descriptor is not marked modified.
    Entry(page, "IHDTM NGR")->GetEditButton()->click();
    EXPECT_EQ(ToQString(grid.GetText()), shown);
    EXPECT_FALSE(grid.IsModified());

    // A negative area: the dialog stays open with the message, then Cancel.
    m_ui.ExpectDialog([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("1403")->setText("-3");
        dialog.findChild<QPushButton*>("1404")->click();
        // A refused value keeps the dialog open instead of closing it.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.findChild<QLabel*>("1406")->text(),
                  "Error: The edit was not successful.\nDTM AREA takes a number of 0 or more, with a decimal "
                  "point, not a comma.");
        tarnel_test::SaveScreenshot(dialog, QStringLiteral("catchment-edit-refused"));
        // This button closes the dialog, and its recorded result is Rejected (checked below) even
        // though the handler returns Accepted.
        dialog.findChild<QPushButton*>("2")->click();
        return int(QDialog::Accepted);
    });
    Entry(page, "DTM AREA")->GetEditButton()->click();
    EXPECT_EQ(Descriptor(DescriptorId::kArea).GetDouble(), area);
    EXPECT_FALSE(Descriptor(DescriptorId::kArea).IsModified());

    // Neither edit sends a hint or marks the station modified.
    EXPECT_TRUE(m_hints.hints.empty());
    EXPECT_EQ(m_station->IsModified(), 0);
    ASSERT_EQ(m_ui.dialogs.size(), 2u);
    // The case-only edit closed Accepted without storing; the refused one closed Rejected.
    EXPECT_EQ(m_ui.dialogs[0].result, QDialog::Accepted);
    EXPECT_EQ(m_ui.dialogs[1].result, QDialog::Rejected);
}

// A refused text says what the descriptor takes: its kind of number and its
// range, from the descriptor catalogue (FARL, PROPWET 0 to 1; DPSBAR 0 to
// 999; ASPBAR 0 to 360 whole; SAAR6190 whole; AREA no upper bound; a minus
// sign is never taken).
TEST_F(CatchmentDataTest, RefusedEditSaysWhatTheDescriptorTakes)
{
    struct Case
    {
        int id;
        const char* typed;
        const char* takes;
    };
    // Cases cover a comma as the decimal separator, values over the upper bound, minus signs, and
    // whole-number descriptors.
    const Case cases[] = {
        {DescriptorId::kFarl, "5,5", "FARL takes a number from 0 to 1, with a decimal point, not a comma."},
        {DescriptorId::kFarl, "1.5", "FARL takes a number from 0 to 1, with a decimal point, not a comma."},
        {DescriptorId::kFarl, "-0.5", "FARL takes a number from 0 to 1, with a decimal point, not a comma."},
        {DescriptorId::kPropwet, "0,45", "PROPWET takes a number from 0 to 1, with a decimal point, not a comma."},
        {DescriptorId::kDpsbar, "1000", "DPSBAR takes a number from 0 to 999, with a decimal point, not a comma."},
        {DescriptorId::kArea, "-5", "DTM AREA takes a number of 0 or more, with a decimal point, not a comma."},
        {DescriptorId::kSaar6190, "-5", "SAAR6190 takes a whole number of 0 or more."},
        {DescriptorId::kAspbar, "400", "ASPBAR takes a whole number from 0 to 360."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CDataValueBase& value = Descriptor(c.id);
        const CExtString before = value.GetText();
        // Built directly on the descriptor; Run shows it through m_ui's handler.
        CDlgEditEntry dialog(nullptr, &value);
        m_ui.ExpectDialog([&](QDialog& shown) {
            shown.findChild<QLineEdit*>("1403")->setText(QString::fromUtf8(c.typed));
            shown.findChild<QPushButton*>("1404")->click();
            EXPECT_TRUE(shown.isVisible());
            const QLabel* message = shown.findChild<QLabel*>("1406");
            // The message is a fixed first line followed by the descriptor's own description of
            // what it takes.
            EXPECT_EQ(message->text().toStdString(), std::string("Error: The edit was not successful.\n") + c.takes);
            // Both lines show whole.
            for (const QString& line : message->text().split(QLatin1Char('\n')))
                EXPECT_LE(message->fontMetrics().horizontalAdvance(line), message->contentsRect().width());
            return int(QDialog::Rejected);
        });
        dialog.Run();
        // A refused edit leaves IsSaved false and the stored text unchanged.
        EXPECT_FALSE(dialog.IsSaved());
        EXPECT_EQ(value.GetText(), before);
    }

    // A grid reference: its form, with the value shown as the example.
    CDataValueBase& grid = Descriptor(DescriptorId::kIhdtmNgr);
    // For a grid reference, the example in the message is the descriptor's current value.
    EXPECT_EQ(grid.DescribeAccepted(), "IHDTM NGR takes a grid name (GB or IR), then the easting and northing, as in " +
                                           grid.GetText() + ".");
}

TEST_F(CatchmentDataTest, ReturnInTheValueEditSavesOnce)
{
    CDataValueBase& value = Descriptor(DescriptorId::kPropwet);
    CDlgEditEntry dialog(nullptr, &value);
    int saves = 0;
    m_ui.ExpectDialog([&](QDialog& shown) {
        auto* edit = shown.findChild<QLineEdit*>("1403");
        tarnel_test::SaveScreenshot(shown, QStringLiteral("catchment-edit-dialog"));
        // A refused text: Return shows the message and keeps the dialog.
        edit->setText("2.5");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_FALSE(shown.findChild<QLabel*>("1406")->text().isEmpty());
        // Connected only after the refused Return, so `saves` counts finishes caused by the
        // accepted text alone; 1 means Return finished the dialog exactly once.
        QObject::connect(&static_cast<CDlgEditEntry&>(shown), &QDialog::finished, [&] { ++saves; });
        edit->setText("0.45");
        QTest::keyClick(edit, Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    // Run returns Accepted from the second Return, although the handler returns Rejected.
    EXPECT_EQ(dialog.Run(), QDialog::Accepted);
    EXPECT_TRUE(dialog.IsSaved());
    EXPECT_DOUBLE_EQ(value.GetDouble(), 0.45);
    EXPECT_EQ(saves, 1);
}

TEST_F(CatchmentDataTest, InformationPictureTipAndLink)
{
    CDlgEditEntry dialog(nullptr, &Descriptor(DescriptorId::kArea));
    // Called directly without showing the dialog, so that the info picture is set up.
    dialog.OnInitDialog();
    QPushButton* info = dialog.GetInfoPicture();
    EXPECT_EQ(info->toolTip(),
              "Pooled & QMED analysis regeneration\nis recommended after editing site data.\n[click for further info]");
    info->click();
    // The click records a URL with m_ui: the documentation base followed by the page and anchor.
    EXPECT_EQ(m_ui.urls,
              QStringList{QString::fromUtf8(Addresses::kDocumentationBase) + "/Single-Site-Analysis/#editing-data"});
    // This button is the default, which is consistent with Return in the line edit acting on it in
    // the test above.
    EXPECT_TRUE(dialog.findChild<QPushButton*>("1404")->isDefault());
}

// --- Printing

TEST_F(CatchmentDataTest, PrintsOneLinePerDescriptorRow)
{
    CDlgCatchmentData& page = Page();
    CRecordingPrintSurface surface;  // characters 50 wide
    page.SetupPage(surface);
    // Section 0 has three heading lines and one row per visible descriptor; section 1 has no rows.
    EXPECT_EQ(page.GetSectionHeadingLines(0), 3);
    EXPECT_EQ(page.GetSectionRowCount(0), static_cast<int>(std::size(kCatchmentVisibleRows)));
    EXPECT_EQ(page.GetSectionRowCount(1), 0);
    CPrintLine line = page.GetPageRect();
    // The heading, then rows starting at index 1: CENTROID NGR and DTM AREA, each printed as a
    // name and a value.
    page.PrintSectionHeading(0, line);
    page.PrintSectionRows(0, 1, 2, line);
    EXPECT_EQ(surface.Texts(), (std::vector<QString>{"Catchment Descriptors", "CENTROID NGR:",
                                                     Entry(page, "CENTROID NGR")->GetValueText(), "DTM AREA:",
                                                     ToQString(Descriptor(DescriptorId::kArea).GetText())}));
    // The names' column: "BFIHOST19scaled:" and two blanks, 18 characters.
    EXPECT_EQ(surface.texts[1].rect.left, 250);
    EXPECT_EQ(surface.texts[2].rect.left, 250 + 18 * 50);
    // The second printed row lies four lines below the 250 top (three heading lines and one row)
    // at 100 per line: 650.
    EXPECT_EQ(surface.texts[4].rect.top, 250 + 4 * 100);
    page.Clear();
}

TEST_F(CatchmentDataTest, PrintedBeforeShownThenRepaints)
{
    // 2008, so four rows fewer than the catalogue: 28.
    ASSERT_TRUE(m_doc->SetMethodYear(CDocTarnelQOV::kMethodYear2008));
    // The never-shown page takes its station from the document's current station.
    m_doc->SetCurrentStation(m_station);
    CDlgCatchmentData page;
    CRecordingPrintSurface surface;
    page.SetupPage(surface);
    EXPECT_EQ(page.GetStation(), m_station);
    EXPECT_EQ(page.GetSectionRowCount(0), static_cast<int>(std::size(kCatchmentVisibleRows)) - 4);
    // Updates stay disabled from SetupPage on a page never shown until Clear re-enables them.
    EXPECT_FALSE(page.updatesEnabled());
    CPrintLine line = page.GetPageRect();
    page.PrintSectionRows(0, 0, 1, line);
    EXPECT_EQ(surface.Texts().front(), "IHDTM NGR:");
    page.Clear();
    EXPECT_TRUE(page.updatesEnabled());
}

}  // namespace
