// The project document's report methods, defined with the report writers so
// that the project library does not depend on them.

#include "project/DocTarnelQOV.h"

#include "project/ProjectDocumentScope.h"
#include "reports/XmlReportWriter.h"

bool CDocTarnelQOV::CreateXmlReport(CPoolingGroup& group, const CExtString& path)
{
    // The writer reads the open project: make it this one.
    const CProjectDocumentScope open(this);
    CXmlReportWriter writer;
    return writer.Save(group, path);
}
