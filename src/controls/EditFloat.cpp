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

QString CEditFloat::Rule() const
{
    return NumberRule(m_minimum, m_maximum);
}

double CEditFloat::Held(double value) const
{
    if (m_minimum == m_maximum)
        return value;
    return value < m_minimum ? m_minimum : value > m_maximum ? m_maximum : value;
}

CEditFloat::SReading CEditFloat::Read(const QString& text, int typedAt) const
{
    SReading reading;
    if (typedAt >= 0)
    {
        // The character just typed, against the rest of the text; a text
        // on its way to a number ("-", "1.") takes it.
        const QChar character = text.at(typedAt);
        reading.kind = EReading::Number;
        if (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
            return reading;
        if (character == QLatin1Char('-') && typedAt == 0)
            return reading;
        if (character == QLatin1Char('.') && text.count(QLatin1Char('.')) == 1)
            return reading;
        reading.kind = EReading::NoNumber;
        if (character == QLatin1Char(','))
            reading.told = QStringLiteral("\",\" is not accepted here: type a point \".\" before the decimals, and "
                                          "no thousands separators.");
        else if (character == QLatin1Char('.'))
            reading.told = QStringLiteral("\".\" is not accepted here: the number has its decimal point already.");
        else if (character == QLatin1Char('-'))
            reading.told = MinusAfterStartText();
        if (!reading.told.isEmpty())
            reading.told += QLatin1Char(' ') + Rule();
        return reading;
    }
    if (text.isEmpty())
        return reading;
    reading.told = Rule();
    if (!StringToDouble(ToUtf8(text), reading.value))
    {
        // "-", ".", a pasted "22,5".
        reading.kind = EReading::NoNumber;
        return reading;
    }
    const double held = Held(reading.value);
    reading.kind = held == reading.value ? EReading::Number : EReading::Held;
    reading.value = held;
    return reading;
}

CEditFloat::SKeyReading CEditFloat::ReadKey(const QString& text, int at) const
{
    const SReading reading = Read(text, at);
    return {reading.kind != EReading::NoNumber, reading.told};
}

void CEditFloat::OnTextChanged()
{
    // Only a text the program put in (not modified) says whether the box
    // held a value: an empty text met while the user types does not.
    const EReading kind = Read(text()).kind;
    if (kind != EReading::NoNumber && !isModified())
        m_emptyBefore = kind == EReading::Empty;
    CValidatingEdit::OnTextChanged();
}

bool CEditFloat::CheckText()
{
    const QString shown = text();
    const SReading reading = Read(shown);
    if (reading.kind == EReading::Empty)
    {
        m_value = 0.0;
        m_emptyBefore = true;
        return true;
    }
    const bool typedByUser = isModified();
    if (reading.kind == EReading::NoNumber && m_emptyBefore)
    {
        // No number typed into an empty box: it stays empty, never showing
        // a value the user did not see.
        m_value = 0.0;
        clear();
    }
    else
    {
        // No number: the field keeps the value it held (held to the range,
        // for one the program set beyond it).
        const double value = reading.kind == EReading::NoNumber ? Held(m_value) : reading.value;
        if (value != m_value)
        {
            m_value = value;
            setModified(true);
        }
        m_emptyBefore = false;
        if (reading.kind == EReading::Number)
            return true;
        UpdateText();
    }
    setModified(true);
    TellReplaced(typedByUser, shown, reading.told);
    return false;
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
