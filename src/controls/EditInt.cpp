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
    m_typed = value;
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

CEditInt::SReading CEditInt::Read(const QString& text, int typedAt) const
{
    SReading reading;
    const QString rule = WholeNumberRule(m_minimum, m_maximum);
    if (typedAt >= 0)
    {
        // The character just typed, against the rest of the text; a text
        // on its way to a number ("-") takes it.
        const QChar character = text.at(typedAt);
        reading.kind = EReading::Number;
        if ((character >= QLatin1Char('0') && character <= QLatin1Char('9')) ||
            (character == QLatin1Char('-') && typedAt == 0))
            return reading;
        reading.kind = EReading::NoNumber;
        if (character == QLatin1Char('-'))
            reading.told = MinusAfterStartText() + QLatin1Char(' ') + rule;
        else if (character == QLatin1Char(',') || character == QLatin1Char('.'))
            reading.told =
                QStringLiteral("\"%1\" is not accepted here: type the whole number in digits alone. ").arg(character) +
                rule;
        return reading;
    }
    if (text.isEmpty())
        return reading;
    reading.told = rule;
    CExtString typed(ToUtf8(text));
    if (!typed.GetInt(reading.typed))
    {
        // Beyond the whole numbers a field holds, or none at all.
        reading.kind = EReading::NoNumber;
        return reading;
    }
    reading.value = reading.typed;
    if (m_minimum != m_maximum && (reading.typed < m_minimum || reading.typed > m_maximum))
        reading.value = reading.typed < m_minimum ? m_minimum : m_maximum;
    reading.kind = reading.value == reading.typed ? EReading::Number : EReading::Held;
    return reading;
}

CEditInt::SKeyReading CEditInt::ReadKey(const QString& text, int at) const
{
    const SReading reading = Read(text, at);
    return {reading.kind != EReading::NoNumber, reading.told};
}

void CEditInt::OnTextChanged()
{
    // A text that is no whole number leaves the value alone. A number met
    // while the user types is only the typed value: a refused text falls
    // back to the value the field held before the edit, never to a part of
    // what was typed. A text the program put in (not modified) is held.
    const SReading reading = Read(text());
    if (reading.kind == EReading::Number || reading.kind == EReading::Held)
    {
        m_typed = reading.typed;
        if (!isModified())
            m_value = reading.typed;
    }
    CValidatingEdit::OnTextChanged();
}

bool CEditInt::CheckText()
{
    const QString shown = text();
    const SReading reading = Read(shown);
    if (reading.kind == EReading::Number)
        m_value = m_typed = reading.value;
    if (reading.kind == EReading::Empty || reading.kind == EReading::Number)
        return true;
    const bool typedByUser = isModified();
    // No whole number: the one the box held before the edit, held to the
    // range.
    int value = reading.value;
    if (reading.kind == EReading::NoNumber)
    {
        value = m_value;
        if (m_minimum != m_maximum && (value < m_minimum || value > m_maximum))
            value = value < m_minimum ? m_minimum : m_maximum;
    }
    SetValue(value);
    TellReplaced(typedByUser, shown, reading.told);
    return false;
}
