/*
 * Tests the file-dialog helper, the folder browser and the filter-line parser through the UI hook
 * test scope, which hands out queued results (ExpectFileDialog, ExpectFolder) and records each
 * dialog call's settings in fileDialogs and folderBrowsers. Each test queues one result per
 * DoModal or GetDirectory call, then compares what the helper returns with what the recorded call
 * received. A default-built result is not accepted, so DoModal gives 2; an accepted one from
 * Chosen gives 1.
 */
#include "controls/FileDialogHelper.h"
#include "controls/WizBrowseDirectory.h"
#include "project/IHost.h"
#include "qtsupport/UiHooksTestScope.h"
#include "stations/FilePaths.h"

#include <gtest/gtest.h>

using tarnel_test::CUiHooksTestScope;

namespace
{

// Builds an accepted result holding the chosen paths and, optionally, the filter line the user
// picked.
CUiFileDialogResult Chosen(QStringList files, QString filter = {})
{
    CUiFileDialogResult result;
    result.accepted = true;
    result.files = std::move(files);
    result.selectedFilter = std::move(filter);
    return result;
}

}  // namespace

TEST(FileDialogHelper, BuildsTheFilterOfTheMask)
{
    // Each mask with the pipe-separated string BuildFilter returns, ending in "||", and the Qt
    // name filters the dialog gets; "All Files (*.*)" reaches Qt as "All Files (*)".
    struct Case
    {
        std::uint32_t mask;
        const char* filter;
        QStringList qtFilters;
    };
    const Case cases[] = {
        {33, "TARNEL project (*.txml)|*.txml||", {"TARNEL project (*.txml)"}},
        {1, "TARNEL project (*.txml)|*.txml|All Files (*.*)|*.*||", {"TARNEL project (*.txml)", "All Files (*)"}},
        {544, "XML (*xml)|*.xml||", {"XML (*.xml)"}},
        {3616, "PDF (*pdf)|*.pdf|HTML (*html)|*.html|XML (*xml)|*.xml||",
         {"PDF (*.pdf)", "HTML (*.html)", "XML (*.xml)"}},
        {64, "Comma Separated File (*.csv)|*.csv|All Files (*.*)|*.*||",
         {"Comma Separated File (*.csv)", "All Files (*)"}},
        {2 | 4 | 32, "Annual Maxima (*.am)|*.am|Peak Over Threshold (*.pt)|*.pt||",
         {"Annual Maxima (*.am)", "Peak Over Threshold (*.pt)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        CFileDialogHelper helper(true, c.mask, nullptr);
        EXPECT_EQ(helper.BuildFilter(), c.filter);
        // The dialog receives the same lines in Qt's form.
        CUiHooksTestScope ui;
        // The cancelled result still leaves a recorded call, so the filters passed to the dialog
        // can be checked.
        ui.ExpectFileDialog(CUiFileDialogResult{});
        EXPECT_EQ(helper.DoModal(), 2);
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_EQ(ui.fileDialogs[0].nameFilters, c.qtFilters);
    }
    // Mask 0 builds no filter and the dialog gets none.
    CUiHooksTestScope ui;
    ui.ExpectFileDialog(CUiFileDialogResult{});
    CFileDialogHelper helper;
    EXPECT_EQ(helper.DoModal(), 2);
    EXPECT_TRUE(helper.GetFilter().empty());
    EXPECT_TRUE(ui.fileDialogs[0].nameFilters.isEmpty());
}

TEST(FileDialogHelper, SplitsEachChosenFile)
{
    CUiHooksTestScope ui;
    // The paths cover a dotted file name, spaces and a dot in a name, an upper-case extension, no
    // extension and a file at the root.
    ui.ExpectFileDialog(Chosen({"/data/sites/a.b.txml", "/data/Site 27.1 report.pdf", "/data/x.XML",
                                "/data/no extension", "/top.am"}));
    CFileDialogHelper helper(true, FileTypeMask::kProject, nullptr);
    ASSERT_EQ(helper.DoModal(), 1);
    struct Case
    {
        int index;
        const char* path;
        const char* extension;
        std::uint32_t kind;
    };
    // The extension is the text after the last dot of the file name, its case kept. "XML" still
    // gives kXml. Index 5 equals the count and -1 is below zero: both give an empty path and
    // extension and kOther.
    const Case cases[] = {
        {0, "/data/sites/a.b.txml", "txml", StationFileKind::kOther},
        {1, "/data/Site 27.1 report.pdf", "pdf", StationFileKind::kOther},
        {2, "/data/x.XML", "XML", StationFileKind::kXml},
        {3, "/data/no extension", "", StationFileKind::kOther},
        {4, "/top.am", "am", StationFileKind::kAm},
        {5, "", "", StationFileKind::kOther},   // the count
        {-1, "", "", StationFileKind::kOther},
    };
    EXPECT_EQ(helper.GetFileCount(), 5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(helper.GetFilePath(c.index), c.path);
        EXPECT_EQ(helper.GetFileExtension(c.index), c.extension);
        EXPECT_EQ(helper.GetFileKind(c.index), c.kind);
    }
    // The XML kind is checked as the raw value 32 as well as through its named constant.
    EXPECT_EQ(helper.GetFileKind(2), 32u);
}

TEST(FileDialogHelper, DialogSettings)
{
    CUiHooksTestScope ui;
    // One queued result for each of the four DoModal calls below.
    for (int i = 0; i < 4; ++i)
        ui.ExpectFileDialog(CUiFileDialogResult{});
    CFileDialogHelper helper(true, FileTypeMask::kProject, nullptr);
    helper.SetInitialDir("/data/first");
    helper.SetFileName("Mill Brook.txml");
    helper.DoModal();  // multiselect at first
    // An empty initial directory keeps the earlier one: the second call still gets "/data/first".
    helper.SetInitialDir("");
    // The value 2 does not give a multi-file dialog: the second call opens a single file, as 0
    // does at the fourth.
    helper.SetMultiSelect(2);
    helper.DoModal();
    helper.SetMultiSelect(1);
    // With SetOpenDialog(0) the call is a save dialog even with multiselect 1, and only it is
    // recorded with extensionFromFilter set.
    helper.SetOpenDialog(0);
    helper.DoModal();
    helper.SetOpenDialog(1);
    helper.SetMultiSelect(0);
    helper.DoModal();
    ASSERT_EQ(ui.fileDialogs.size(), 4u);
    EXPECT_EQ(ui.fileDialogs[0].mode, CUiFileDialogCall::Mode::OpenFiles);
    EXPECT_EQ(ui.fileDialogs[0].directory, QStringLiteral("/data/first"));
    EXPECT_EQ(ui.fileDialogs[0].fileName, QStringLiteral("Mill Brook.txml"));
    EXPECT_EQ(ui.fileDialogs[1].mode, CUiFileDialogCall::Mode::OpenFile);
    EXPECT_EQ(ui.fileDialogs[1].directory, QStringLiteral("/data/first"));
    EXPECT_EQ(ui.fileDialogs[2].mode, CUiFileDialogCall::Mode::Save);
    EXPECT_TRUE(ui.fileDialogs[2].extensionFromFilter);
    EXPECT_EQ(ui.fileDialogs[3].mode, CUiFileDialogCall::Mode::OpenFile);
    EXPECT_FALSE(ui.fileDialogs[3].extensionFromFilter);
}

TEST(FileDialogHelper, SaveDialogsAddTheExtensionOfTheSelectedFilter)
{
    // typed is the path the dialog returns, path what GetFilePath(0) gives after the helper's
    // handling.
    struct Case
    {
        const char* name;
        bool open;
        const char* typed;
        const char* filter;
        const char* path;
        const char* selected;  // the extension the helper tells of the filter
    };
    // The filter's extension is appended only in a save dialog and only when the typed file name
    // has none. "/p/proj.v2" keeps ".v2", while the dot in "/p.d" belongs to a folder, so ".xml"
    // is added. GetSelectedExtension reports the filter's extension in open dialogs too.
    const Case cases[] = {
        {"project filter", false, "/p/proj", "TARNEL project (*.txml)", "/p/proj.txml", "txml"},
        {"all files", false, "/p/proj", "All Files (*)", "/p/proj", ""},
        {"own extension kept", false, "/p/proj.v2", "TARNEL project (*.txml)", "/p/proj.v2", "txml"},
        {"report as PDF", false, "/r/Site 27", "PDF (*.pdf)", "/r/Site 27.pdf", "pdf"},
        {"another extension kept", false, "/r/report.txt", "PDF (*.pdf)", "/r/report.txt", "pdf"},
        {"open dialogs add nothing", true, "/p/proj", "TARNEL project (*.txml)", "/p/proj", "txml"},
        {"dotted folder", false, "/p.d/proj", "XML (*.xml)", "/p.d/proj.xml", "xml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHooksTestScope ui;
        ui.ExpectFileDialog(Chosen({c.typed}, c.filter));
        CFileDialogHelper helper(c.open, FileTypeMask::kProject | FileTypeMask::kPdf | FileTypeMask::kXml, nullptr);
        ASSERT_EQ(helper.DoModal(), 1);
        EXPECT_EQ(helper.GetFilePath(0), c.path);
        EXPECT_EQ(helper.GetSelectedExtension(), c.selected);
    }
}

TEST(WizBrowseDirectory, RunsTheFolderBrowser)
{
    CUiHooksTestScope ui;
    // The empty second folder stands for a cancelled browser, so that GetDirectory call returns
    // "".
    ui.ExpectFolder(QStringLiteral("/data/peak flows"));
    ui.ExpectFolder(QString());
    ui.ExpectFolder(QStringLiteral("/x"));
    CWizBrowseDirectory browser;
    EXPECT_EQ(browser.GetDirectory(nullptr, "Choose the dataset folder", "/data/start"), "/data/peak flows");
    // A null caption reaches the browser as "Select a Directory", and the "%" in the start path
    // passes unchanged.
    EXPECT_EQ(browser.GetDirectory(nullptr, nullptr, "/other/100%"), "");
    EXPECT_EQ(browser.GetDirectory(nullptr, nullptr, ""), "/x");
    ASSERT_EQ(ui.folderBrowsers.size(), 3u);
    EXPECT_EQ(ui.folderBrowsers[0].caption, QStringLiteral("Choose the dataset folder"));
    EXPECT_EQ(ui.folderBrowsers[0].directory, QStringLiteral("/data/start"));
    EXPECT_EQ(ui.folderBrowsers[1].caption, QStringLiteral("Select a Directory"));
    EXPECT_EQ(ui.folderBrowsers[1].directory, QStringLiteral("/other/100%"));
    EXPECT_TRUE(ui.folderBrowsers[2].directory.isEmpty());
}

TEST(UiHooks, FilterExtension)
{
    struct Case
    {
        const char* line;
        const char* extension;
    };
    // Only a single plain "*.ext" pattern yields an extension. Several patterns, no brackets, a
    // wildcard after the dot or a double extension give "".
    const Case cases[] = {
        {"TARNEL project (*.txml)", "txml"}, {"All Files (*)", ""}, {"Images (*.png *.jpg)", ""},
        {"No brackets", ""},                 {"Odd (*.t*)", ""},    {"Backup (*.tar.gz)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUiHooks::FilterExtension(QString::fromLatin1(c.line)), QString::fromLatin1(c.extension)) << c.line;
}
