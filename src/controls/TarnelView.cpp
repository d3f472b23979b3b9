#include "controls/TarnelView.h"

#include "controls/DefaultPrinter.h"
#include "controls/FrmTarnelBase.h"
#include "controls/PrintOutFile.h"
#include "controls/QtMessageService.h"
#include "controls/UiHooks.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <QComboBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace
{
// The print dialog's lists (the printer, the paper) are laid out at the
// width of a few characters, and the printer list is filled only as the
// dialog shows, which cuts a printer's name ("Print to Fil"): each list is
// kept at least as wide as its longest choice, measured again whenever its
// choices change (a list's minimum size is not measured again by itself).
void ShowChoicesWhole(QDialog& dialog)
{
    for (QComboBox* list : dialog.findChildren<QComboBox*>())
    {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const auto fit = [list] { list->setMinimumWidth(list->sizeHint().width()); };
        fit();
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, fit);
        QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, fit);
        QObject::connect(list->model(), &QAbstractItemModel::dataChanged, list, fit);
    }
}
}  // namespace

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

bool CTarnelView::ShowsPoolingGroup(const CPoolingGroup& group) const
{
    return m_shownGroup == &group;
}

CPoolingGroup* CTarnelView::ShowGroupOfHint(CObject* object)
{
    if (m_frameClosing)
        return nullptr;
    if (auto* group = dynamic_cast<CPoolingGroup*>(object))
        m_shownGroup = group;
    else if (m_shownGroup == nullptr && m_document != nullptr)
        m_shownGroup = m_document->GetActivePoolingGroup();
    return m_shownGroup;
}

bool CTarnelView::IgnoresHint(unsigned hint, CObject* object)
{
    if (m_frameClosing)
        return true;
    if (hint != ViewHint::kCloseFrame)
        return false;
    const auto* group = dynamic_cast<const CPoolingGroup*>(object);
    if (object && !(group && ShowsPoolingGroup(*group)))
        return true;
    if (CFrmTarnelBase* frame = GetParentFrame())
    {
        m_frameClosing = true;
        // The group may go once the document has told every view.
        m_shownGroup = nullptr;
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }
    return true;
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
    // A print-out to a file replaces the chosen file only when it is whole.
    CPrintOutFile file(*info.printer);
    std::string reason;
    if (!file.Begin(reason))
    {
        ShowPrintFailure(file.GetPath(), reason);
        return false;
    }
    // A print-out to a file that is not whole is told; the old file stays.
    const auto finish = [&](bool printed) {
        if (file.Finish(printed, reason))
            return true;
        if (file.IsToFile())
            ShowPrintFailure(file.GetPath(), reason);
        return false;
    };
    QPainter painter;
    if (!painter.begin(info.printer))
        return finish(false);
    bool ok = true;
    {
        CPainterPrintSurface surface(painter);
        OnBeginPrinting(surface, info);
        const int from = info.printer->fromPage();
        const int to = info.printer->toPage();
        const int first = std::max(info.minPage, from > 0 ? from : info.minPage);
        const int last = std::min(info.maxPage, to > 0 ? to : info.maxPage);
        for (info.currentPage = first; info.currentPage <= last && info.continuePrinting; ++info.currentPage)
        {
            if (info.currentPage > first && !surface.NewPage())
            {
                ok = false;
                break;
            }
            info.drawRect = {0, 0, surface.GetDeviceWidth(), surface.GetDeviceHeight()};
            OnPrint(surface, info);
        }
        OnEndPrinting(surface, info);
    }
    return finish(painter.end() && ok);
}

void CTarnelView::ShowPrintFailure(const QString& path, const std::string& reason)
{
    CQtMessageService messages(this);
    messages.ShowMessage(CPrintOutFile::FailureMessage(path, reason).toStdString(), CIMessageService::Icon::Warning,
                         CIMessageService::Buttons::Ok);
}

bool CTarnelView::OnPreparePrinting(CPrintInfo& info)
{
    return DoPreparePrinting(info);
}

void CTarnelView::OnBeginPrinting(CPrintSurface&, CPrintInfo&)
{
}

void CTarnelView::OnPrint(CPrintSurface& surface, CPrintInfo& info)
{
    if (QPainter* painter = surface.GetPainter())
        OnDraw(*painter);
    // Without an explicit page count a single page is printed.
    if (info.maxPage == 0xFFFF)
        info.continuePrinting = false;
}

void CTarnelView::OnEndPrinting(CPrintSurface&, CPrintInfo&)
{
}

bool CTarnelView::DoPreparePrinting(CPrintInfo& info)
{
    std::unique_ptr<QPrinter> printer = GetDefaultPrinterDC();
    QPrintDialog dialog(printer.get(), this);
    dialog.setMinMax(info.minPage, info.maxPage);
    ShowChoicesWhole(dialog);
    if (CUiHooks::RunDialog(dialog) != QDialog::Accepted)
        return false;
    m_printer = std::move(printer);
    info.printer = m_printer.get();
    return true;
}
