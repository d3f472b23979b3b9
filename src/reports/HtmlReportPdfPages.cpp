// The header and footer pages of the PDF report.

#include <string>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "project/DocTarnelQOV.h"
#include "reports/HtmlReportWriter.h"
#include "reports/ReportValues.h"
#include "text/XmlMemory.h"
#include "stations/IMessageService.h"

namespace
{

// The footer page's failure says "header" too: one message for both pages.
constexpr char kPdfPageSaveFailedMessage[] = "Unable to save report header file {}";

// A page with the PDF style sheet and an empty body; the body.
pugi::xml_node BuildPdfPageSkeleton(pugi::xml_document& page)
{
    page.append_child(pugi::node_doctype).set_value("HTML");
    pugi::xml_node html = page.append_child("html");
    html.append_attribute("lang").set_value("en");
    pugi::xml_node head = html.append_child("head");
    head.append_child("meta").append_attribute("charset").set_value("utf-8");
    pugi::xml_node body = html.append_child("body");
    pugi::xml_node style = head.append_child("style");
    style.append_attribute("type").set_value("text/css");
    style.append_attribute("media").set_value("screen,print");
    style.append_child(pugi::node_pcdata).set_value(CHtmlReportWriter::GetPdfStyleSheet().c_str());
    return body;
}

// The page is saved only when it was built whole. A failure goes to reason
// when one is given, else to a box.
bool SavePdfPage(const pugi::xml_document& page, const CXmlMemory::CCheck& whole, const CExtString& path,
                 std::string* reason)
{
    if (whole.IsWhole() && CHtmlReportWriter::WriteReportFile(page, path))
        return true;
    if (reason != nullptr)
    {
        *reason = whole.IsWhole() ? std::string() : std::string(kReportOutOfMemoryReason);
        return false;
    }
    if (const CDocTarnelQOV* document = GetProjectDocument())
        if (CIMessageService* messages = document->GetMessageService())
            messages->ShowMessage(fmt::format(kPdfPageSaveFailedMessage, path), CIMessageService::Icon::Warning,
                                  CIMessageService::Buttons::Ok);
    return false;
}

}  // namespace

bool CHtmlReportWriter::WriteHeaderPage(const CExtString& path)
{
    const CXmlMemory::CCheck whole;
    pugi::xml_document page;
    AppendPdfHeader(BuildPdfPageSkeleton(page));
    return SavePdfPage(page, whole, path, m_failureReason);
}

bool CHtmlReportWriter::WriteFooterPage(const CExtString& path)
{
    const CXmlMemory::CCheck whole;
    pugi::xml_document page;
    AppendPdfFooter(BuildPdfPageSkeleton(page));
    return SavePdfPage(page, whole, path, m_failureReason);
}
