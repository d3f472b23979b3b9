/*
 * Checks the help-page calls against the addresses they open: documentation pages join a base
 * address and a path, and station pages open only for stations listed in the current project's
 * peak-flows dataset. Each pass sets up a UI hooks scope that records opened URLs and message
 * boxes. It tells the scope whether opening a URL succeeds, and queues an Ok answer for each
 * expected message box before making the calls.
 */
#include "controls/Addresses.h"
#include "controls/HelpPages.h"
#include "project/DocTarnelQOV.h"
#include "project/PeakFlowsDataset.h"
#include "project/ProjectDocumentScope.h"
#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

using tarnel_test::CUiHooksTestScope;

namespace
{

// Read once from the shared base; the first test relies on it having no trailing slash.
const QString kBase = QString::fromUtf8(Addresses::kDocumentationBase);

}  // namespace

TEST(HelpPages, DocumentationPagesOpenBasePlusPathAndGiveTheAddressWhenNoBrowserStarts)
{
    // With no trailing slash, the base plus a path starting with "/" holds exactly one slash at
    // the join.
    EXPECT_FALSE(kBase.endsWith(QLatin1Char('/')));
    const QStringList addresses = {kBase + QStringLiteral("/Single-Site-Analysis/#editing-data"),
                                   kBase + QStringLiteral("/Pooled-&-QMED-Analysis/Urbanisation-Procedures/"), kBase};
    for (const bool browserWorks : {true, false})
    {
        CUiHooksTestScope ui;
        ui.SetOpenUrlResult(browserWorks);
        // One Ok answer per call, queued before the calls so that each failure's box is answered.
        if (!browserWorks)
            for (int i = 0; i < 3; ++i)
                ui.ExpectMessageBox(QMessageBox::Ok);
        ShowHelpPage("/Single-Site-Analysis/#editing-data");
        ShowHelpPage(HelpPage::kUrbanisationProcedures);
        ShowHelpHome();
        // The URLs are recorded in both passes, so opening is attempted even when it fails.
        EXPECT_EQ(ui.urls, addresses);
        ASSERT_EQ(ui.messageBoxes.size(), browserWorks ? 0u : 3u);
        for (std::size_t i = 0; i < ui.messageBoxes.size(); ++i)
        {
            EXPECT_TRUE(ui.messageBoxes[i].text.startsWith(QStringLiteral("No web browser could be started")));
            // The address that failed is the box's last line, after a line break; the stream shows
            // the whole text when the check fails.
            EXPECT_TRUE(ui.messageBoxes[i].text.endsWith(QStringLiteral("\n") + addresses[static_cast<int>(i)]))
                << ui.messageBoxes[i].text.toStdString();
        }
    }
}

TEST(HelpPages, StationPagesOpenOnlyForStationsOfTheProjectDataset)
{
    CDocTarnelQOV document;
    CPeakFlowsDataset dataset;
    dataset.GetManifest().AddEntry(CPeakFlowsManifestEntry(27001));
    document.SetPeakFlowsDataset(dataset);
    // The expected page for the one listed station, its number put in place of the "{}" in the
    // page pattern.
    const QString page27001 = QString::fromUtf8(Addresses::kStationInfoPage).replace(QStringLiteral("{}"), QStringLiteral("27001"));
    struct Case
    {
        const char* name;
        bool withProject;
        long number;
        bool browserWorks;
        QStringList urls;
        bool errorShown;
    };
    // Only a positive number listed in the dataset, with a project, opens a page; a browser
    // failure still records the address and adds one error box.
    const Case cases[] = {
        {"no project", false, 27001, true, {}, false},
        {"station of the dataset", true, 27001, true, {page27001}, false},
        {"station not in the dataset", true, 27002, true, {}, false},
        {"negative number", true, -27001, true, {}, false},
        {"browser fails", true, 27001, false, {page27001}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A null document means there is no current project for this pass.
        CProjectDocumentScope project(c.withProject ? &document : nullptr);
        CUiHooksTestScope ui;
        ui.SetOpenUrlResult(c.browserWorks);
        if (c.errorShown)
            ui.ExpectMessageBox(QMessageBox::Ok);
        OpenStationInfoPage(c.number);
        EXPECT_EQ(ui.urls, c.urls);
        if (c.errorShown)
        {
            ASSERT_EQ(ui.messageBoxes.size(), 1u);
            EXPECT_EQ(ui.messageBoxes[0].text, QStringLiteral("There has been a problem running your browser. "
                                                              "Ensure that you have a working browser installed"));
            EXPECT_EQ(ui.messageBoxes[0].caption, QStringLiteral("Error Contacting EA"));
            EXPECT_EQ(ui.messageBoxes[0].buttons, QMessageBox::Ok);
            EXPECT_EQ(ui.messageBoxes[0].parent, nullptr);
        }
    }
}
