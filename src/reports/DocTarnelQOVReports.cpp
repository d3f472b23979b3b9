// The project document's report methods, defined with the report writers so
// that the project library does not depend on them.

#include "project/DocTarnelQOV.h"

#include "project/ProjectDocumentScope.h"
#include "reports/HtmlReportWriter.h"
#include "reports/XmlReportWriter.h"

bool CDocTarnelQOV::CreateXmlReport(CPoolingGroup& group, const CExtString& path)
{
    // The writer reads the open project: make it this one.
    const CProjectDocumentScope open(this);
    CXmlReportWriter writer;
    return writer.Save(group, path);
}

bool CDocTarnelQOV::CreateHtmlReport(CPoolingGroup& group, CWndUKCoastline* map, const CExtString& path)
{
    const CProjectDocumentScope open(this);
    CHtmlReportWriter writer(map);
    return writer.Save(group, path, false, false);
}
