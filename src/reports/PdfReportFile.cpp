#include "reports/PdfReportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "series/PdfFileCheck.h"

namespace
{

// Whether the file's ends are those of a whole PDF (see IsCompletePdfFile).
bool HasPdfEnds(const std::string& path, std::string& error)
{
    if (IsCompletePdfFile(path))
        return true;
    error = "the file does not begin and end as a whole PDF";
    return false;
}

// A file opened for reading as it is: a damaged file is an error, never
// repaired, and warnings are kept for the caller rather than printed.
void OpenStrictly(QPDF& pdf, const std::string& path)
{
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    pdf.processFile(path.c_str());
}

// The first warning of a file, prefixed with the file's role; empty when
// there was none.
std::string FirstWarning(QPDF& pdf, std::string_view role)
{
    if (!pdf.anyWarnings())
        return {};
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    return fmt::format("{}: {}", role, warnings.empty() ? std::string("warning") : std::string(warnings.front().what()));
}

// The first page of a file made into a form to place on other pages.
QPDFObjectHandle FirstPageAsForm(QPDF& from, QPDF& into, std::string_view role)
{
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(from).getAllPages();
    if (pages.empty())
        throw std::runtime_error(fmt::format("the {} has no page", role));
    return into.copyForeignObject(pages.front().getFormXObjectForPage());
}

// Writes the whole of pdf to path without encryption: the user's report is
// never encrypted, whatever the converter's pages were (an encrypted page
// would otherwise pass its encryption, and its bans on printing and
// copying, on to the report).
void WriteUnencrypted(QPDF& pdf, const std::string& path)
{
    QPDFWriter writer(pdf, path.c_str());
    writer.setPreserveEncryption(false);
    writer.write();
}

// Width and height of a form's bounding box.
std::pair<double, double> FormSize(QPDFObjectHandle form)
{
    const QPDFObjectHandle::Rectangle box = form.getDict().getKey("/BBox").getArrayAsRectangle();
    return {box.urx - box.llx, box.ury - box.lly};
}

}  // namespace

bool CPdfReportFile::IsComplete(const std::string& path, std::string& error)
{
    error.clear();
    if (!HasPdfEnds(path, error))
        return false;
    try
    {
        QPDF pdf;
        OpenStrictly(pdf, path);
        if (QPDFPageDocumentHelper(pdf).getAllPages().empty())
        {
            error = "the PDF has no page";
            return false;
        }
        // Reads every object and decodes every stream it can.
        Pl_Discard discard;
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&discard);
        writer.setCompressStreams(false);
        writer.setDecodeLevel(qpdf_dl_generalized);
        writer.write();
        error = FirstWarning(pdf, "the PDF");
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    return error.empty();
}

bool CPdfReportFile::RemoveEncryption(const std::string& path, std::string& error)
{
    error.clear();
    const std::string plain = path + ".plain";
    try
    {
        QPDF pdf;
        OpenStrictly(pdf, path);
        if (!pdf.isEncrypted())
            return true;
        WriteUnencrypted(pdf, plain);
        error = FirstWarning(pdf, "the PDF");
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    if (error.empty() && std::rename(plain.c_str(), path.c_str()) != 0)
        error = fmt::format("the unencrypted PDF could not replace the encrypted one: {}", std::strerror(errno));
    if (!error.empty())
        std::remove(plain.c_str());
    return error.empty();
}

bool CPdfReportFile::LayOverEveryPage(const std::string& pages, const std::string& header, const std::string& footer,
                                      const std::string& output, std::string& error)
{
    error.clear();
    try
    {
        QPDF report;
        QPDF headerPdf;
        QPDF footerPdf;
        OpenStrictly(report, pages);
        OpenStrictly(headerPdf, header);
        OpenStrictly(footerPdf, footer);
        const QPDFObjectHandle headerForm = FirstPageAsForm(headerPdf, report, "header");
        const QPDFObjectHandle footerForm = FirstPageAsForm(footerPdf, report, "footer");
        const auto [headerWidth, headerHeight] = FormSize(headerForm);
        const auto [footerWidth, footerHeight] = FormSize(footerForm);

        std::vector<QPDFPageObjectHelper> reportPages = QPDFPageDocumentHelper(report).getAllPages();
        if (reportPages.empty())
            throw std::runtime_error("the report has no page");
        for (QPDFPageObjectHelper& page : reportPages)
        {
            const QPDFObjectHandle::Rectangle box = page.getTrimBox().getArrayAsRectangle();
            const QPDFObjectHandle::Rectangle top(box.llx, box.ury - headerHeight, box.llx + headerWidth, box.ury);
            const QPDFObjectHandle::Rectangle bottom(box.llx, box.lly, box.llx + footerWidth, box.lly + footerHeight);

            // The page's own resources, with its own list of forms, so that
            // pages sharing them are not changed through each other.
            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary())
            {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            QPDFObjectHandle forms = resources.getKey("/XObject");
            forms = forms.isDictionary() ? forms.shallowCopy() : QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", forms);

            int suffix = 1;
            const std::string headerName = resources.getUniqueResourceName("/TarnelHeader", suffix);
            forms.replaceKey(headerName, headerForm);
            suffix = 1;
            const std::string footerName = resources.getUniqueResourceName("/TarnelFooter", suffix);
            forms.replaceKey(footerName, footerForm);

            // The page's drawing in a saved state, then the two forms on top.
            const std::string placed =
                page.placeFormXObject(headerForm, headerName, top) + page.placeFormXObject(footerForm, footerName, bottom);
            page.addPageContents(report.newStream("q\n"), true);
            page.addPageContents(report.newStream("\nQ\n" + placed), false);
        }

        WriteUnencrypted(report, output);
        for (auto [pdf, role] : {std::pair<QPDF*, std::string_view>{&report, "report"},
                                 {&headerPdf, "header"},
                                 {&footerPdf, "footer"}})
            if (error.empty())
                error = FirstWarning(*pdf, role);
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    if (!error.empty())
        std::remove(output.c_str());
    return error.empty();
}
