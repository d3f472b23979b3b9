/*
 * Supplies default tab-page behaviour: empty update, print and leave hooks, a page header built
 * from the cached document and the parent frame, grid copying through the focus chain, and keys
 * that never reach the enclosing dialog.
 */
#include "controls/TabDialog.h"

#include "controls/FrameCaption.h"
#include "controls/FrmTarnelBase.h"
#include "controls/SpreadGrid.h"
#include "project/DocTarnelQOV.h"
#include "text/ExtString.h"

#include <QApplication>
#include <QKeyEvent>

CTabDialog::CTabDialog(unsigned templateId) : m_templateId(templateId)
{
    setWindowTitle(QStringLiteral("Dialog"));
}

void CTabDialog::OnUpdate(CIDocView*, unsigned, CObject*)
{
}

void CTabDialog::OnCopyGrid()
{
    CopyFocusedGrid();
}

void CTabDialog::PrintPage(QPainter&)
{
}

void CTabDialog::OnLeavePage()
{
}

void CTabDialog::CreatePage(QWidget* parent)
{
    setParent(parent);
    // The parent is set first so that OnInitDialog overrides already see the page in place.
    OnInitDialog();
}

void CTabDialog::OnInitDialog()
{
    m_document = GetProjectDocument();
}

int CTabDialog::GetPageHeaderLines() const
{
    // Counts the header text's lines plus the frame title, the rule and the empty line that
    // PrintPageHeader adds.
    return CountLines(kPageHeaderText) + 3;
}

void CTabDialog::PrintPageHeader(CPrintLine& line)
{
    PrintCentredLines(FormatPrintedPageHeader(m_document), line);
    const CFrmTarnelBase* frame = FindParentFrame(this);
    PrintCentred(GetPrintedFrameTitle(frame), line);
    PrintRule(line);
    NextLine(line);
}

void CTabDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CopyFocusedGrid()
{
    // Walks up from the focus widget, so a grid is found even when one of its children holds the
    // focus.
    for (QWidget* focus = QApplication::focusWidget(); focus; focus = focus->parentWidget())
        if (auto* grid = qobject_cast<CSpreadGrid*>(focus))
        {
            grid->CopySelection();
            return true;
        }
    return false;
}
