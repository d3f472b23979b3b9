#pragma once

// The base of the program's views: a widget in a child frame that belongs to
// the open project document's view list from its creation to its
// destruction, is told of every change through OnUpdate, draws itself with
// OnDraw and prints through the print loop. The commands it handles are in
// its command map; Print (57607) runs OnFilePrint.

#include "controls/CommandMap.h"
#include "project/IDocView.h"

#include <QWidget>

#include <memory>

class CDocTarnelQOV;
class CFrmTarnelBase;
class QPainter;
class QPrinter;

// What the print loop knows of a print job.
struct CPrintInfo
{
    int minPage = 1;
    int maxPage = 0xFFFF;  // no limit until the view sets one
    int currentPage = 1;
    QPrinter* printer = nullptr;  // made by DoPreparePrinting
    bool continuePrinting = true; // a view clears it to end the job early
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

    // The print loop: OnPreparePrinting, OnBeginPrinting, OnPrint for each
    // page, OnEndPrinting. False when preparation was refused or cancelled.
    bool OnFilePrint();

    const CCommandMap& GetCommandMap() const override { return m_commands; }

    // The printer of the last print job (null before any).
    QPrinter* GetLastPrinter() const { return m_printer.get(); }

protected:
    virtual bool OnPreparePrinting(CPrintInfo& info);
    virtual void OnBeginPrinting(QPainter& painter, CPrintInfo& info);
    virtual void OnPrint(QPainter& painter, CPrintInfo& info);
    virtual void OnEndPrinting(QPainter& painter, CPrintInfo& info);
    // Runs the print dialog (through the UI hooks) on a new printer; false
    // when the user cancels.
    bool DoPreparePrinting(CPrintInfo& info);

    void paintEvent(QPaintEvent* event) override;

    CCommandMap m_commands;

private:
    CDocTarnelQOV* m_document = nullptr;
    std::unique_ptr<QPrinter> m_printer;
};
