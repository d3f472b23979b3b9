#pragma once

// Makes a document the open project for the life of the object and then puts
// back the one that was open before.

class CDocTarnelQOV;
CDocTarnelQOV* SetProjectDocument(CDocTarnelQOV* document);

class CProjectDocumentScope
{
public:
    explicit CProjectDocumentScope(CDocTarnelQOV* document) : m_previous(SetProjectDocument(document)) {}
    ~CProjectDocumentScope() { SetProjectDocument(m_previous); }
    CProjectDocumentScope(const CProjectDocumentScope&) = delete;
    CProjectDocumentScope& operator=(const CProjectDocumentScope&) = delete;

private:
    CDocTarnelQOV* m_previous;
};
