// A text a record grid refuses, typed and ended with Return, in every
// editable grid of the "Annual Maxima" and "Peaks Over Threshold" pages,
// with the refusal told in a real modal box: one box, the editor still open
// on the typed text behind it, the record unchanged; a text the cell takes
// is stored by Return.

#include "SitePageTestSupport.h"

#include "controls/DlgEditModeControl.h"
#include "controls/SpreadGrid.h"
#include "qtsupport/ShownMessageBoxScope.h"
#include "siteui/DlgAMStationRecords.h"
#include "siteui/DlgPOTStationRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <pugixml.hpp>

#include <functional>
#include <sstream>

namespace
{

using site_page_test::SitePageTest;
using tarnel_test::CShownMessageBoxScope;

enum class EPage
{
    AnnualMaxima,
    PeaksOverThreshold,
};

enum class EGrid
{
    Values,
    Rejected,
    Gaps,
};

constexpr const char* kDateRule = "Enter a valid date within the record.";
// An annual maxima record has no period of record: its dates are any day.
constexpr const char* kAmDateRule = "Enter the date of the annual maximum as day, month and four-digit year "
                                    "(for example 15 12 1998), in the years 1000 to 2199.";
constexpr const char* kFlowRule = "Enter a number from 0 to 9999.999.";
// The fixture's water years.
constexpr const char* kYearRule = "Enter a whole number from 1990 to 1999.";

class RecordGridRefusalTest : public SitePageTest
{
protected:
    // The page on the fixture station, in edit mode, its window active.
    CTabDialog& EditPage(EPage kind)
    {
        CTabDialog* page = nullptr;
        if (kind == EPage::AnnualMaxima)
        {
            auto& am = ShowPage<CDlgAMStationRecords>(m_station);
            am.GetEditModePanel()->OnEdit();
            page = &am;
        }
        else
        {
            auto& pot = ShowPage<CDlgPOTStationRecord>(m_station);
            pot.GetEditModePanel()->OnEdit();
            page = &pot;
        }
        QApplication::setActiveWindow(m_view.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        return *page;
    }

    static CSpreadGrid& Grid(CTabDialog& page, EPage kind, EGrid grid)
    {
        if (kind == EPage::AnnualMaxima)
        {
            auto& am = static_cast<CDlgAMStationRecords&>(page);
            return grid == EGrid::Values ? am.GetValuesGrid() : am.GetRejectedGrid();
        }
        auto& pot = static_cast<CDlgPOTStationRecord&>(page);
        return grid == EGrid::Values ? pot.GetValuesGrid() : grid == EGrid::Rejected ? pot.GetRejectedGrid()
                                                                                     : pot.GetGapsGrid();
    }

    // The grid's open editor, or null.
    static QLineEdit* Editor(CSpreadGrid& grid)
    {
        for (QLineEdit* line : grid.viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }

    // Types the text into the cell, as a user starts typing on it, and
    // presses Return; what the Return set off runs to its end.
    static void TypeAndReturn(CSpreadGrid& grid, int column, int row, const QString& text)
    {
        grid.SetActiveCell(column, row);
        grid.setFocus();
        QTest::keyClicks(&grid, text.left(1));
        QLineEdit* editor = Editor(grid);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Both records as the project would save them.
    std::string RecordsXml()
    {
        CStation copy;
        copy.CopyFrom(*m_station);
        pugi::xml_document document;
        copy.GetAnnualMaxima()->BuildXml(document);
        copy.GetPeakOverThreshold()->BuildXml(document);
        std::ostringstream out;
        document.save(out);
        return out.str();
    }

    std::uint32_t m_lastNumber = site_page_test::kStationNumber;
};

struct GridCase
{
    const char* name;
    EPage page;
    EGrid grid;
    int column;
    int row;
    const char* refused;
    const char* rule;
    // A text the cell takes, and the cell's stored text once it is in.
    const char* taken;
    const char* stored;
};

// The fixture station: AM values of water years 1990-1999 on 15 December
// (row 1: 15 12 1990), the rejected water year 1995 (row 1 of the AM
// rejected grid); POT peaks from 2 November 1990 (row 1), no POT rejected
// periods or gaps, so that a typed date on row 1 of those grids adds a
// period of that day.
const GridCase kGridCases[] = {
    {"AM date", EPage::AnnualMaxima, EGrid::Values, 2, 1, "7", kAmDateRule, "20 12 1990", "12201990"},
    {"AM flow", EPage::AnnualMaxima, EGrid::Values, 3, 1, "abc", kFlowRule, "123.25", "123.250000"},
    {"AM rejected start year", EPage::AnnualMaxima, EGrid::Rejected, 1, 1, "7", kYearRule, "1994", "1994"},
    {"AM rejected end year", EPage::AnnualMaxima, EGrid::Rejected, 2, 1, "abc", kYearRule, "1996", "1996"},
    {"AM rejected year after the record", EPage::AnnualMaxima, EGrid::Rejected, 1, 2, "2030", kYearRule, "1998",
     "1998"},
    {"AM rejected year before the record", EPage::AnnualMaxima, EGrid::Rejected, 2, 1, "1989", kYearRule, "1996",
     "1996"},
    {"POT date", EPage::PeaksOverThreshold, EGrid::Values, 1, 1, "7", kDateRule, "03 11 1990", "11031990"},
    // The fixture's period of record starts on 1 October 1990.
    {"POT date before the record", EPage::PeaksOverThreshold, EGrid::Values, 1, 1, "30 09 1990", kDateRule,
     "03 11 1990", "11031990"},
    {"POT flow", EPage::PeaksOverThreshold, EGrid::Values, 2, 1, "abc", kFlowRule, "75.5", "75.500000"},
    {"POT rejected start", EPage::PeaksOverThreshold, EGrid::Rejected, 1, 1, "7", kDateRule, "10 01 1993",
     "01101993"},
    {"POT rejected end", EPage::PeaksOverThreshold, EGrid::Rejected, 2, 1, "abc", kDateRule, "10 01 1993",
     "01101993"},
    {"POT gap start", EPage::PeaksOverThreshold, EGrid::Gaps, 1, 1, "7", kDateRule, "10 01 1993", "01101993"},
    {"POT gap end", EPage::PeaksOverThreshold, EGrid::Gaps, 2, 1, "abc", kDateRule, "10 01 1993", "01101993"},
};

TEST_F(RecordGridRefusalTest, ARefusedTextAndReturnGiveOneBoxOverTheOpenEditor)
{
    for (const GridCase& c : kGridCases)
    {
        for (const auto answer : {CShownMessageBoxScope::Answer::OkButton, CShownMessageBoxScope::Answer::Escape})
        {
            SCOPED_TRACE(std::string(c.name) +
                         (answer == CShownMessageBoxScope::Answer::OkButton ? ", OK" : ", Escape"));
            const EPage kind = c.page;
            CTabDialog& page = EditPage(kind);
            CSpreadGrid& grid = Grid(page, kind, c.grid);
            const std::string before = RecordsXml();
            const std::string shownBefore = grid.GetSheet().GetText(c.column, c.row);
            {
                CShownMessageBoxScope boxes(answer);
                TypeAndReturn(grid, c.column, c.row, QString::fromLatin1(c.refused));
                EXPECT_EQ(boxes.beeps, 1);
                ASSERT_EQ(boxes.messageBoxes.size(), 1u);
                EXPECT_EQ(boxes.mostAtOnce, 1);
                EXPECT_EQ(boxes.messageBoxes[0].caption.toStdString(), "Invalid value");
                EXPECT_EQ(boxes.messageBoxes[0].text.toStdString(),
                          "\"" + std::string(c.refused) + "\" is not accepted here. " + c.rule);
            }
            // The cell is still in edit with the typed text; nothing stored.
            QPointer<QLineEdit> editor = Editor(grid);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text().toStdString(), c.refused);
            // It takes the keys once its window is active again.
            QApplication::setActiveWindow(m_view.get());
            EXPECT_TRUE(editor->hasFocus());
            EXPECT_EQ(grid.GetSheet().GetText(c.column, c.row), shownBefore);
            EXPECT_EQ(RecordsXml(), before);

            // A text the cell takes, typed over it, is stored by Return.
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(c.taken));
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(Editor(grid), nullptr);
            EXPECT_EQ(grid.GetSheet().GetText(c.column, c.row), c.stored);
            EXPECT_NE(RecordsXml(), before);
            // The next case starts on the fixture's records again.
            m_view.reset();
            m_station = AddStation(site_page_test::MakeFixtureStation(++m_lastNumber));
        }
    }
}

// A refused text left by a click or by a question taking the focus: the
// editor closes on the old value, and the refusal is told once the click
// has landed, only while the grid is still being edited and no other
// question is up.
TEST_F(RecordGridRefusalTest, ARefusedTextLeftOtherwiseIsToldAfterTheClickAndOnlyWhileEditing)
{
    struct Case
    {
        const char* name;
        // Leaves the open editor; the boxes seen meanwhile are checked by it.
        std::function<void(CDlgAMStationRecords&, CShownMessageBoxScope&)> leave;
        bool told;     // the refusal told once the click is done
        bool editing;  // the page still in edit mode
    };
    const auto settle = [] {
        // Longer than the wait for a released button.
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const Case cases[] = {
        {"a click on another cell",
         [&](CDlgAMStationRecords& page, CShownMessageBoxScope& boxes) {
             CSpreadGrid& grid = page.GetValuesGrid();
             const QPoint other = grid.visualRect(grid.GetItemModel().index(2, 2)).center();
             QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, other);
             settle();
             // Not while the button is down: the click lands first.
             EXPECT_TRUE(boxes.messageBoxes.empty());
             QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, other);
         },
         true, true},
        {"a click on the page's Cancel",
         [](CDlgAMStationRecords& page, CShownMessageBoxScope&) {
             auto* cancel = page.GetEditModePanel()->findChild<QAbstractButton*>(QStringLiteral("buttonCancelEdit"));
             ASSERT_NE(cancel, nullptr);
             QTest::mouseClick(cancel, Qt::LeftButton);
         },
         false, false},
        {"another question taking the focus",
         [](CDlgAMStationRecords& page, CShownMessageBoxScope&) {
             CUiHooks::MessageBox(&page, QStringLiteral("Save changes to the project?"), QStringLiteral("TARNEL"),
                                  QMessageBox::Question, QMessageBox::Ok);
         },
         false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& page = static_cast<CDlgAMStationRecords&>(EditPage(EPage::AnnualMaxima));
        CSpreadGrid& grid = page.GetValuesGrid();
        const std::string before = RecordsXml();
        grid.SetActiveCell(3, 1);
        grid.setFocus();
        QTest::keyClicks(&grid, QStringLiteral("a"));
        ASSERT_NE(Editor(grid), nullptr);
        QTest::keyClicks(Editor(grid), QStringLiteral("bc"));
        CShownMessageBoxScope boxes(CShownMessageBoxScope::Answer::OkButton);
        c.leave(page, boxes);
        settle();
        EXPECT_EQ(Editor(grid), nullptr);
        EXPECT_EQ(boxes.beeps, 1);
        EXPECT_LE(boxes.mostAtOnce, 1);
        int refusals = 0;
        for (const CUiMessageBoxCall& call : boxes.messageBoxes)
            if (call.caption == QStringLiteral("Invalid value"))
            {
                ++refusals;
                EXPECT_EQ(call.text.toStdString(), "\"abc\" is not accepted here. Enter a number from 0 to 9999.999. "
                                                   "The cell keeps its value.");
            }
        EXPECT_EQ(refusals, c.told ? 1 : 0);
        EXPECT_EQ(grid.IsReadOnly(), !c.editing);
        EXPECT_EQ(grid.GetSheet().GetText(3, 1), "120.500000");
        EXPECT_EQ(RecordsXml(), before);
        m_view.reset();
    }
}

// After the box the editor is still open; a click on Cancel then closes it
// with the edit, with no second box and nothing stored.
TEST_F(RecordGridRefusalTest, CancelAfterTheBoxClosesTheEditor)
{
    auto& page = static_cast<CDlgAMStationRecords&>(EditPage(EPage::AnnualMaxima));
    CSpreadGrid& grid = page.GetValuesGrid();
    const std::string before = RecordsXml();
    CShownMessageBoxScope boxes(CShownMessageBoxScope::Answer::OkButton);
    TypeAndReturn(grid, 3, 1, QStringLiteral("abc"));
    ASSERT_EQ(boxes.messageBoxes.size(), 1u);
    ASSERT_NE(Editor(grid), nullptr);
    auto* cancel = page.GetEditModePanel()->findChild<QAbstractButton*>(QStringLiteral("buttonCancelEdit"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTest::qWait(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Editor(grid), nullptr);
    EXPECT_TRUE(grid.IsReadOnly());
    EXPECT_EQ(boxes.messageBoxes.size(), 1u);
    EXPECT_EQ(grid.GetSheet().GetText(3, 1), "120.500000");
    EXPECT_EQ(RecordsXml(), before);
}

}  // namespace
