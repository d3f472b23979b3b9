#pragma once

// Small helpers of the XML report writer: elements with one text node,
// booleans and numbers as the report writes them.

#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "reports/XmlReportNames.h"

namespace XmlReportText
{

inline const char* BoolText(bool value)
{
    return value ? XmlReport::kTrue : XmlReport::kFalse;
}

// The value with that many decimals in at least width characters ("%5.4f"
// is Fixed(x, 4, 5)); an empty text when it is not a finite number.
inline std::string Fixed(double value, int decimals, int width = 0)
{
    if (!std::isfinite(value))
        return {};
    return fmt::format("{:{}.{}f}", value, width, decimals);
}

// Appends a child element holding the text (no text node for an empty text).
inline pugi::xml_node AppendText(pugi::xml_node parent, const char* name, std::string_view text)
{
    pugi::xml_node element = parent.append_child(name);
    if (!text.empty())
        element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
    return element;
}

inline pugi::xml_node AppendBool(pugi::xml_node parent, const char* name, bool value)
{
    return AppendText(parent, name, BoolText(value));
}

inline pugi::xml_node AppendFixed(pugi::xml_node parent, const char* name, double value, int decimals)
{
    return AppendText(parent, name, Fixed(value, decimals));
}

// A flow (m3/s) with the decimals; empty for a value no flow has (not
// finite, or negative as the "no estimate" value -1 of a QMED and anything
// scaled from it), so that a failure never reads as a flow.
inline std::string FlowText(double value, int decimals)
{
    return value < 0.0 ? std::string() : Fixed(value, decimals);
}

inline pugi::xml_node AppendFlow(pugi::xml_node parent, const char* name, double value, int decimals)
{
    return AppendText(parent, name, FlowText(value, decimals));
}

inline pugi::xml_node AppendInt(pugi::xml_node parent, const char* name, long long value)
{
    return AppendText(parent, name, fmt::format("{}", value));
}

inline void SetAttribute(pugi::xml_node element, const char* name, std::string_view value)
{
    element.append_attribute(name).set_value(std::string(value).c_str());
}

}  // namespace XmlReportText
