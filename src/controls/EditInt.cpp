#include "controls/EditInt.h"

#include "text/ExtString.h"

namespace
{

constexpr const char* kIntDefaultFormat = "%ld";

}  // namespace

CEditInt::CEditInt(QWidget* parent) : CValidatingEdit(parent) {}

void CEditInt::SetValue(int value, const char* format)
{
    m_value = value;
    setText(FormatNumber(format, kIntDefaultFormat, value));
}

void CEditInt::SetRange(int a, int b)
{
    m_maximum = a > b ? a : b;
    m_minimum = a > b ? b : a;
}

int CEditInt::GetValue()
{
    CheckForOwner();
    return m_value;
}

bool CEditInt::AcceptsCharacter(QChar character, int caret) const
{
    if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
        return true;
    return character == QLatin1Char('-') && caret == 0;
}

QString CEditInt::RefusedKeyText(QChar character) const
{
    if (character == QLatin1Char('-'))
        return MinusAfterStartText() + QLatin1Char(' ') + WholeNumberRule(m_minimum, m_maximum);
    if (character != QLatin1Char(',') && character != QLatin1Char('.'))
        return {};
    return QStringLiteral("\"%1\" is not accepted here: type the whole number in digits alone. ").arg(character) +
           WholeNumberRule(m_minimum, m_maximum);
}

void CEditInt::OnTextChanged()
{
    CExtString typed(ToUtf8(text()));
    typed.GetInt(m_value);  // a text that is no integer leaves the value alone
    CValidatingEdit::OnTextChanged();
}

bool CEditInt::CheckText()
{
    const QString shown = text();
    if (shown.isEmpty())
        return true;
    const bool typedByUser = isModified();
    CExtString typed(ToUtf8(shown));
    bool replaced = false;
    if (!typed.GetInt(m_value))
    {
        // Beyond the whole numbers a field holds: the last one it held.
        SetValue(m_value);
        replaced = true;
    }
    if (m_minimum != m_maximum && (m_value < m_minimum || m_value > m_maximum))
    {
        SetValue(m_value < m_minimum ? m_minimum : m_maximum);
        replaced = true;
    }
    if (replaced)
        TellReplaced(typedByUser, shown, WholeNumberRule(m_minimum, m_maximum));
    return !replaced;
}
