/*
 * Keeps the document's unowned views: adding skips null and duplicates, removing drops every copy,
 * and updates walk a snapshot, skipping views removed meanwhile.
 */
#include "project/DocumentBase.h"

#include "project/IDocView.h"

#include <algorithm>

void CDocumentBase::AddView(CIDocView* view)
{
    if (view && !HasView(view))
        m_views.push_back(view);
}

void CDocumentBase::RemoveView(CIDocView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

bool CDocumentBase::HasView(const CIDocView* view) const
{
    return std::find(m_views.begin(), m_views.end(), view) != m_views.end();
}

void CDocumentBase::UpdateAllViews(CIDocView* sender, unsigned hint, CObject* object)
{
    // The copy keeps the loop valid when a view removes views while it is told.
    const std::vector<CIDocView*> snapshot = m_views;
    for (CIDocView* view : snapshot)
    {
        if (view != sender && HasView(view))
            view->OnUpdate(sender, hint, object);
    }
}
