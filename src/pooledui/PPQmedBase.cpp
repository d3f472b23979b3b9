/*
 * Reads the QMED pages' number boxes, giving -1 when the text is not one finite number.
 */
#include "pooledui/PPQmedBase.h"

#include <charconv>
#include <cmath>
#include <string>

#include <QLineEdit>

CPPQmedBase::CPPQmedBase(unsigned templateId, const QString& title, CPoolingGroup* group)
    : CPropertyPageBase(title), m_templateId(templateId), m_group(group)
{
}

float ReadQmedEditValue(const QLineEdit& edit)
{
    const float value = static_cast<float>(ReadQmedEditNumber(edit));
    // A double beyond float's range becomes infinity in the cast, so it also reads as -1.
    return std::isfinite(value) ? value : -1.0f;
}

double ReadQmedEditNumber(const QLineEdit& edit)
{
    const std::string text = edit.text().trimmed().toStdString();
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop != end test rejects trailing text, as "12abc" parses only "12".
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return -1.0;
    return value;
}
