#include "controls/TarnelView.h"

#include "controls/FrmTarnelBase.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

CTarnelView::CTarnelView(QWidget* parent) : QWidget(parent), m_document(GetProjectDocument())
{
    if (m_document)
        m_document->AddView(this);
    m_commands.Add(kCommandPrint, [this] { OnFilePrint(); });
}

CTarnelView::~CTarnelView()
{
    if (m_document)
        m_document->RemoveView(this);
}

CFrmTarnelBase* CTarnelView::GetParentFrame() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<CFrmTarnelBase*>(widget))
            return frame;
    return nullptr;
}

void CTarnelView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CTarnelView::OnUpdate(CIDocView*, unsigned, CObject*)
{
    update();
}

void CTarnelView::OnDraw(QPainter&)
{
}

void CTarnelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnDraw(painter);
}

bool CTarnelView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(info) || !info.printer)
        return false;
    QPainter painter;
    if (!painter.begin(info.printer))
        return false;
    OnBeginPrinting(painter, info);
    const int first = std::max(info.minPage, info.printer->fromPage() > 0 ? info.printer->fromPage() : info.minPage);
    const int last = std::min(info.maxPage, info.printer->toPage() > 0 ? info.printer->toPage() : info.maxPage);
    for (info.currentPage = first; info.currentPage <= last && info.continuePrinting; ++info.currentPage)
    {
        if (info.currentPage > first)
            info.printer->newPage();
        OnPrint(painter, info);
    }
    OnEndPrinting(painter, info);
    painter.end();
    return true;
}

bool CTarnelView::OnPreparePrinting(CPrintInfo& info)
{
    return DoPreparePrinting(info);
}

void CTarnelView::OnBeginPrinting(QPainter&, CPrintInfo&)
{
}

void CTarnelView::OnPrint(QPainter& painter, CPrintInfo& info)
{
    OnDraw(painter);
    // Without an explicit page count a single page is printed.
    if (info.maxPage == 0xFFFF)
        info.continuePrinting = false;
}

void CTarnelView::OnEndPrinting(QPainter&, CPrintInfo&)
{
}

bool CTarnelView::DoPreparePrinting(CPrintInfo& info)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setMinMax(info.minPage, info.maxPage);
    if (CUiHooks::RunDialog(dialog) != QDialog::Accepted)
        return false;
    m_printer = std::move(printer);
    info.printer = m_printer.get();
    return true;
}
