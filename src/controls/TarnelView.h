#pragma once

// The base of the program's views: a widget in a child frame that belongs to
// the open project document's view list from its creation to its
// destruction, is told of every change through OnUpdate, draws itself with
// OnDraw and prints through the print loop. The commands it handles are in
// its command map; Print (57607) runs OnFilePrint.

#include "controls/CommandMap.h"
#include "controls/PrintSurface.h"
#include "project/IDocView.h"
#include "project/ViewHints.h"

#include <QWidget>

#include <memory>
#include <string>

class CDocTarnelQOV;
class CFrmTarnelBase;
class CObject;
class CPoolingGroup;
class QPainter;
class QPrinter;

// What the print loop knows of a print job.
struct CPrintInfo
{
    int minPage = 1;
    int maxPage = 0xFFFF;  // the last page; no limit until the view sets one
    int currentPage = 1;   // 1-based
    QPrinter* printer = nullptr;  // made by DoPreparePrinting
    bool continuePrinting = true; // a view clears it to end the job early
    // The device's page (0, 0, width, height), set for every page printed.
    CPrintLine drawRect;
};

class CTarnelView : public QWidget, public CIDocView, public CICommandTarget
{
    Q_OBJECT

public:
    static constexpr int kCommandPrint = 57607;

    // Joins the open project document's view list (when a project is open).
    explicit CTarnelView(QWidget* parent = nullptr);
    // Leaves the document's view list.
    ~CTarnelView() override;

    CDocTarnelQOV* GetDocument() const { return m_document; }
    // The child frame the view sits in; null when none.
    CFrmTarnelBase* GetParentFrame() const;

    // Run once by the frame after it is shown: by default OnUpdate(null, 0,
    // null).
    // Run by the frame once it has placed the view and shown itself, before
    // the initial update.
    virtual void OnFrameCreated() {}
    virtual void OnInitialUpdate();
    void OnUpdate(CIDocView* sender, unsigned hint, CObject* object) override;
    virtual void OnDraw(QPainter& painter);

    // The pooling group the view shows; null for a view of none. Its frame
    // closes when that group is removed.
    CPoolingGroup* GetShownGroup() const { return m_shownGroup; }
    // Whether the view shows the pooling group: by default the group the
    // view came to show through ShowGroupOfHint.
    virtual bool ShowsPoolingGroup(const CPoolingGroup& group) const;
    // The frame's close has been posted: the view takes no more hints.
    bool IsFrameClosing() const { return m_frameClosing; }

    // Unconfirmed work: what the user typed or chose in the view and has
    // not yet confirmed (stored in the project, applied or saved as the
    // view's own button does). None by default.
    virtual bool HoldsUnconfirmedWork() const { return false; }
    // The view's close question, asked by every road that closes its frame
    // (its close box, Exit, New, Open, a recent file) while it holds
    // unconfirmed work: keep it (as the view's own button does), drop it,
    // or cancel. True when the view may close; false (Cancel, or a keep
    // that could not be done and has said why) leaves the view and its
    // work as they were.
    virtual bool QueryClose() { return true; }

    // The print loop: OnPreparePrinting, OnBeginPrinting, OnPrint for each
    // page of the range chosen (taken after OnBeginPrinting, which may count
    // again on the chosen printer), OnEndPrinting. One surface over the
    // loop's painter reaches the three. OnEndPrinting runs whenever
    // OnBeginPrinting has run. A print-out to a file goes through a
    // temporary file beside the chosen one and replaces it only when whole
    // (CPrintOutFile); when it cannot, "Unable to print to file <path>.
    // <reason>" is shown (OK, no icon) and the chosen file stays as it was.
    // False when preparation was refused or cancelled, or the job failed.
    bool OnFilePrint();

    // Runs the print dialog (through the UI hooks) on a new printer set up
    // for the default printer; false when the user cancels.
    bool DoPreparePrinting(CPrintInfo& info);

    const CCommandMap& GetCommandMap() const override { return m_commands; }

    // The printer of the last print job (null before any).
    QPrinter* GetLastPrinter() const { return m_printer.get(); }

protected:
    // The close-frame hint (ViewHint::kCloseFrame) is meant for the view when
    // it comes with no object, or with a pooling group the view shows: its
    // frame then closes once the document has told every view. True when the
    // view ignores the hint: a close-frame hint, meant for it or not, and any
    // hint after its frame's close was posted.
    bool IgnoresHint(unsigned hint, CObject* object);
    // The one rule by which a view of a pooling group comes to show one,
    // called with each hint the view takes: a hint that carries a pooling
    // group shows that group; any other keeps the group shown; a view that
    // shows none yet shows the document's current group. Returns the group
    // now shown (null when there is none).
    CPoolingGroup* ShowGroupOfHint(CObject* object);

    virtual bool OnPreparePrinting(CPrintInfo& info);
    virtual void OnBeginPrinting(CPrintSurface& surface, CPrintInfo& info);
    // By default draws the view with OnDraw.
    virtual void OnPrint(CPrintSurface& surface, CPrintInfo& info);
    virtual void OnEndPrinting(CPrintSurface& surface, CPrintInfo& info);

    void paintEvent(QPaintEvent* event) override;

    CCommandMap m_commands;

private:
    void ShowPrintFailure(const QString& path, const std::string& reason);

    CDocTarnelQOV* m_document = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    bool m_frameClosing = false;
    CPoolingGroup* m_shownGroup = nullptr;
};
