#include "controls/EditFloat.h"

#include "series/StringToDouble.h"

namespace
{

constexpr const char* kDefaultFormat = "%lf";

}  // namespace

CEditFloat::CEditFloat(QWidget* parent) : CValidatingEdit(parent) {}

void CEditFloat::SetValue(double value, const char* format)
{
    m_value = value;
    UpdateText(format);
}

void CEditFloat::SetValueFloat(float value, const char* format)
{
    SetValue(static_cast<double>(value), format);
}

void CEditFloat::UpdateText(const char* format)
{
    setText(FormatValue(format));
}

QString CEditFloat::FormatValue(const char* format) const
{
    const char* chosen = format ? format : (!m_format.empty() ? m_format.c_str() : kDefaultFormat);
    return FormatNumber(chosen, kDefaultFormat, m_value);
}

void CEditFloat::SetFormat(const char* format)
{
    m_format = format ? format : "";
}

void CEditFloat::SetRange(double a, double b)
{
    m_maximum = a > b ? a : b;
    m_minimum = a > b ? b : a;
}

double CEditFloat::GetValue()
{
    CheckForOwner();
    return m_value;
}

bool CEditFloat::AcceptsCharacter(QChar character, int caret) const
{
    if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
        return true;
    if (character == QLatin1Char('-'))
        return caret == 0;
    if (character == QLatin1Char('.'))
        return !TextOutsideSelection().contains(QLatin1Char('.'));
    return false;
}

QString CEditFloat::RefusedKeyText(QChar character) const
{
    QString reason;
    if (character == QLatin1Char(','))
        reason = QStringLiteral("\",\" is not accepted here: type a point \".\" before the decimals, and no "
                                "thousands separators.");
    else if (character == QLatin1Char('.'))
        reason = QStringLiteral("\".\" is not accepted here: the number has its decimal point already.");
    else if (character == QLatin1Char('-'))
        reason = MinusAfterStartText();
    else
        return {};
    return reason + QLatin1Char(' ') + NumberRule(m_minimum, m_maximum);
}

bool CEditFloat::CheckText()
{
    const QString shown = text();
    if (shown.isEmpty())
    {
        m_value = 0.0;
        return true;
    }
    const bool typedByUser = isModified();
    double number = 0.0;
    bool replaced = false;
    if (!StringToDouble(ToUtf8(shown), number))
    {
        // No number ("-", ".", a pasted "22,5"): the field keeps the value
        // it held, and shows it.
        number = m_value;
        replaced = true;
    }
    if (number != m_value)
    {
        m_value = number;
        setModified(true);
    }
    if (m_minimum != m_maximum && (m_value < m_minimum || m_value > m_maximum))
    {
        m_value = m_value < m_minimum ? m_minimum : m_maximum;
        replaced = true;
    }
    if (replaced)
    {
        UpdateText();
        setModified(true);
        TellReplaced(typedByUser, shown, NumberRule(m_minimum, m_maximum));
    }
    return !replaced;
}

void CEditFloatNoNotify::UpdateText(const char* format)
{
    SetText(FormatValue(format));
}

void CEditFloatNoNotify::SetText(const QString& text)
{
    if (this->text() == text)
        return;
    SetNotify(false);
    setText(text);
    SetNotify(true);
}
