#pragma once

// The base of the project document: a title, a modified flag and the ordered
// list of views that are told of changes. The document never owns or deletes
// a view: each view adds itself when it is made and removes itself before it
// goes.

#include "text/ExtString.h"

#include <vector>

class CIDocView;
class CObject;

class CDocumentBase
{
public:
    CDocumentBase() = default;
    CDocumentBase(const CDocumentBase&) = delete;
    CDocumentBase& operator=(const CDocumentBase&) = delete;
    virtual ~CDocumentBase() = default;

    const CExtString& GetTitle() const { return m_title; }
    void SetTitle(const CExtString& title) { m_title = title; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Appends the view (once; null is ignored).
    void AddView(CIDocView* view);
    // Removes the view; also while the views are being told of a change.
    virtual void RemoveView(CIDocView* view);
    bool HasView(const CIDocView* view) const;
    const std::vector<CIDocView*>& GetViews() const { return m_views; }

protected:
    // Tells every view except the sender, in list order. The walk goes over
    // the list as it was when the call began and skips views removed
    // meanwhile, so a view may close views (or send a further change, which
    // runs nested) while it is told.
    void UpdateAllViews(CIDocView* sender, unsigned hint, CObject* object);

private:
    CExtString m_title;
    bool m_modified = false;
    std::vector<CIDocView*> m_views;
};
