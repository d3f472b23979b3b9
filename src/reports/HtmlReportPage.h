#pragma once

// The state of one HTML report page while it is built, and the table helpers
// its sections share.

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "reports/HtmlReportWriter.h"
#include "reports/XmlReportText.h"
#include "text/ExtString.h"

class CDocTarnelQOV;
class CPoolingGroup;
class CStation;

struct CHtmlReportWriter::Page
{
    Page(const CDocTarnelQOV& projectDocument, CPoolingGroup& reportGroup)
        : document(projectDocument), group(reportGroup)
    {
    }

    const CDocTarnelQOV& document;
    CPoolingGroup& group;
    CStation* site = nullptr;
    bool method2025 = false;
    int useRejected = 0;
    bool withCharts = false;
    CExtString prefix;
    pugi::xml_node body;
    // The section most recently appended.
    pugi::xml_node section;

    // Of the site, computed once.
    bool suitableForPooling = false;
    bool suitableForQmed = false;
    int recordLength = 0;
    bool hasData = false;
    int amYears = 0;
    int potYears = 0;
    bool hasAM = false;
    bool hasPOT = false;

    // The growth-factor tables and the flood frequency tables, gathered with
    // the pooled curves and copied into the page later.
    pugi::xml_document growthTables;
    pugi::xml_document floodTables;

    // Appends a section (with an h3 heading when given) to the body.
    pugi::xml_node NewSection(const char* heading = nullptr);
    // The chart's image in the parent (nothing without charts).
    pugi::xml_node AddChart(pugi::xml_node parent, std::string_view name, std::string_view alt) const;
};

namespace HtmlReport
{

inline const char* YesNo(bool value)
{
    return value ? "Yes" : "No";
}

// The URBEXT years of the two methods' descriptors.
inline constexpr int kHtmlURBEXTYear2000 = 2000;
inline constexpr int kHtmlURBEXTYear2015 = 2015;

// The value with that many decimals; an empty text when it is not a finite
// number (the XML report's own form).
using XmlReportText::Fixed;

// The text formed by the pattern around a finite value; empty otherwise.
inline std::string FixedWith(double value, int decimals, std::string_view before, std::string_view after)
{
    const std::string number = Fixed(value, decimals);
    return number.empty() ? number : std::string(before) + number + std::string(after);
}

// A flow or QMED (or its standard error) as shown: empty when it is not a
// finite number or below 0, which no flow is (the QMED estimates give -9999
// and -9999.99 when they fail).
inline std::string FlowText(double value, int decimals, std::string_view after = {})
{
    return value < 0.0 ? std::string() : FixedWith(value, decimals, "", after);
}

inline pugi::xml_node AppendElementText(pugi::xml_node parent, const char* name, std::string_view text)
{
    pugi::xml_node element = parent.append_child(name);
    element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return element;
}

// A name-value table (classes "txt-lg name-value", or "name-value" alone
// when not large) with its heading when given; its tbody.
pugi::xml_node AddNameValueTable(pugi::xml_node parent, const char* heading, bool large = true);
// A label and a value row; the value cell.
pugi::xml_node AddNameValueRow(pugi::xml_node tbody, std::string_view label, std::string_view value);
// A data table headed over all its columns, the columns' headings as the
// first tbody row; its tbody.
pugi::xml_node AddDataTable(pugi::xml_node parent, std::string_view heading,
                            std::initializer_list<std::string_view> columns);
// A table-footnote paragraph with the text.
void AddFootnote(pugi::xml_node section, std::string_view text);

// The suitability cells of a member or donor row: suitability for QMED and
// for pooling, counted years, non-flood years and their percentage, and the
// trend test's value and significance.
void AddSuitabilityCells(pugi::xml_node row, const CDocTarnelQOV& document, CStation& station);
// The station's label with its markers (escaped) in a cell with nowrap: for
// the member table whose note explains the "*" and "+".
pugi::xml_node AddStationCell(pugi::xml_node row, const CDocTarnelQOV& document, const CStation& station);
// The station's label without markers (escaped) in a cell with nowrap: the
// station as the other tables name it.
pugi::xml_node AddStationNameCell(pugi::xml_node row, const CStation& station);

}  // namespace HtmlReport
