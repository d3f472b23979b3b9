#pragma once

// The upper pane of the station details window: one station's number, name,
// location, grid reference, catchment area, suitability flags, comments and
// suitability notes, with the buttons that open the single-site analyses.
// In edit mode (the "Edit details" panel, only while the project has no
// pooling groups) the number, name, location, the suitability flags and the
// "User comments" comment can be changed and saved into the project. The
// Tab key walks Number, Name, Location and then the comment tabs.
//
// Printing: an embedded collector holds the parts chosen in "Print Station
// Details" (this view's details and comments, then the AM, POT and
// catchment pages the tab view registered with the frame), each part on
// pages of its own. The view's own part prints the station's fields and
// each comment, its text wrapped in the page width line by line.

#include "controls/IEditable.h"
#include "controls/KeyRouting.h"
#include "controls/PrintJobParts.h"
#include "controls/PrintingView.h"
#include "controls/TNPrintingDialog.h"
#include "controls/ViewBaseForm.h"
#include "project/ViewHints.h"
#include "text/ExtString.h"

class CDlgEditModeControl;
class CEditInt;
class CStation;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

class CViewStationDetails : public CViewBaseForm,
                            public CTNPrintingDialog,
                            public CIEditable,
                            public CIKeyRouting,
                            public CIPrintJobCollector
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 163;
    static constexpr int kMaxTabTitle = 30;
    static constexpr unsigned kHintStationSaved = ViewHint::kStationSaved | ViewHint::kStationDetails;
    static constexpr const char* kUserComments = "User comments";
    static constexpr const char* kQmedNotesTitle = "QMED Suitability";
    static constexpr const char* kPoolingNotesTitle = "Pooling Suitability";

    explicit CViewStationDetails(QWidget* parent = nullptr);
    // Tells the document the view is gone (hint 0x100000 with the current
    // station).
    ~CViewStationDetails() override;

    void OnInitialUpdate() override;
    // A station hint for the station shown while editing keeps the edits
    // as typed; one for another station first settles the window's running
    // edits with the close question (CFrmStationDetails::MayShowStation).
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;

    // Shows the station shown (all fields, the comment tabs, the caption).
    void FillDetails();
    // The caption, grid reference and area: what an edit does not change.
    void FillFixedDetails();
    // The panel is on while the project has no pooling groups, and while an
    // edit runs, so that it can still be saved or cancelled.
    void ShowEditPanelState();
    // "Single Site analysis dashboard - <label>", "*" while the station has
    // unsaved changes, " {Part rejected}" with rejected periods.
    void UpdateFrameTitle();
    void EnableEditing(bool enable);
    bool BeginEdit() override;
    void SaveEdit() override;
    bool CancelEdit() override;
    // A field whose text differs from the station's.
    bool HoldsEdits() const override;
    void SaveToStation();
    // A new comment tab was chosen (by mouse).
    void OnCommentTabChange(int index);
    // Writes a "User comments" text being left at once, then selects the tab.
    void ShowComment(int index);
    // Tab and Shift+Tab without Ctrl: true (consumed) always.
    bool OnTabKey(const QKeyEvent& event);
    void FitCommentBox();
    void UpdateButtons();

    // Keys reach the view while the focus is inside it.
    bool PreTranslateKey(QKeyEvent& event) override;

    // --- Printing
    CPrintingView* GetPrintingView() { return &m_printing; }
    // With ask, "Print Station Details" chooses the parts first (Cancel
    // prints nothing); then the collector prepares (refused without parts).
    virtual bool PreparePrintingWithOptions(CPrintInfo& info, bool ask);
    // Empties the collector and adds, in this order, the details part, the
    // frame's AM page, its POT page and its catchment page, each when chosen.
    void SetPrintParts(bool details, bool amPage, bool potPage, bool descriptorsPage);
    // Cleared, the parts' pages join a larger job without a print dialog.
    void SetPrintOwnJob(bool ownJob);
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    void OnPrint(CPrintSurface& surface, CPrintInfo& info) override;
    void OnEndPrinting(CPrintSurface& surface, CPrintInfo& info) override;
    // As a part of a larger job: prepared without the options dialog.
    void SetJobParts(bool details, bool amPage, bool potPage, bool descriptorsPage) override
    {
        SetPrintParts(details, amPage, potPage, descriptorsPage);
    }
    void SetJobOwnJob(bool ownJob) override { SetPrintOwnJob(ownJob); }
    bool PrepareJob(CPrintInfo& info) override { return PreparePrintingWithOptions(info, false); }
    void BeginJob(CPrintSurface& surface, CPrintInfo& info) override { OnBeginPrinting(surface, info); }
    void PrintJob(CPrintSurface& surface, CPrintInfo& info) override { OnPrint(surface, info); }
    void EndJob(CPrintSurface& surface, CPrintInfo& info) override { OnEndPrinting(surface, info); }

    // The details part: section 0 the station details (a 2-line heading,
    // 6 rows of which the first three print), section 1 the comments, one
    // row per printed line.
    static constexpr int kDetailsSection = 0;
    static constexpr int kCommentsSection = 1;
    // Also wraps the comments for the surface's page width.
    int SetupPage(CPrintSurface& surface) override;
    void Clear() override;
    void PrintPageHeader(CPrintLine& line) override;
    int GetPageHeaderLines() const override;
    int GetSectionHeadingLines(int section) const override;
    int GetSectionRowCount(int section) const override;
    void PrintSectionHeading(int section, CPrintLine& line) override;
    void PrintSectionRows(int section, int firstRow, int rowCount, CPrintLine& line) override;

    CStation* GetStation() const { return m_station; }
    bool IsEditing() const { return m_editing; }
    int GetSelectedTab() const { return m_selectedTab; }
    CDlgEditModeControl* GetEditModePanel() const { return m_editPanel; }
    const CExtString& GetPendingUserComment() const { return m_pendingUserComment; }
    QTabBar* GetCommentTabs() const { return m_commentTabs; }
    QPlainTextEdit* GetCommentBox() const { return m_commentBox; }

private:
    // One printed line of the comments section.
    struct CommentPrintLine
    {
        enum class Kind
        {
            Rule,
            Empty,
            Title,
            Text,
        };
        Kind kind = Kind::Empty;
        QString text;
    };
    void BuildCommentPrintLines();

    void BuildForm();
    // The station's comment title for a comment tab, the notes titles for
    // the notes tabs.
    bool IsUserCommentsTab(int index) const;
    // The text a tab shows.
    QString TabText(int index) const;
    // Shows the new tab's text and decides whether the box is writable.
    void SelectCommentTab(int index);
    void SetCommentWritable(bool writable);

    QLabel* m_anchor = nullptr;              // 1456
    QBoxLayout* m_anchorRow = nullptr;
    bool m_editing = false;
    CExtString m_pendingUserComment;
    QGroupBox* m_suitabilityGroup = nullptr;  // 1296
    QCheckBox* m_qmedCheck = nullptr;         // 1298
    QCheckBox* m_poolingCheck = nullptr;      // 1297
    QTabBar* m_commentTabs = nullptr;         // 1056
    CEditInt* m_number = nullptr;             // 1022
    QLineEdit* m_name = nullptr;              // 1001
    QLineEdit* m_location = nullptr;          // 1002
    QPlainTextEdit* m_commentBox = nullptr;   // 1068
    QLabel* m_area = nullptr;                 // 1663
    QLabel* m_gridReference = nullptr;        // 1664
    QPushButton* m_fittings = nullptr;        // 1543
    QPushButton* m_singleFitting = nullptr;   // 1446
    QPushButton* m_timeSeries = nullptr;      // 1493
    QPushButton* m_frequency = nullptr;       // 1494
    QPushButton* m_help = nullptr;            // 1597
    CStation* m_station = nullptr;
    int m_selectedTab = 0;
    int m_qmedNotesTab = -1;
    int m_poolingNotesTab = -1;
    CDlgEditModeControl* m_editPanel = nullptr;
    CPrintingView m_printing{*this};
    std::vector<CommentPrintLine> m_commentPrintLines;  // while set up for printing
};
