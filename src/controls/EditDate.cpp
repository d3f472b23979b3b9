#include "controls/EditDate.h"


CEditDate::CEditDate(QWidget* parent)
    : CValidatingEdit(parent), m_minimum(1000, 1, 1), m_maximum(2099, 1, 1)
{
}

void CEditDate::UseStyle(int style)
{
    if (style != 0)
        m_style = style;
}

void CEditDate::ShowValue()
{
    setText(QString::fromStdString(m_value.Format(m_style)));
}

int CEditDate::SetDate(int dateNumber, int style)
{
    UseStyle(style);
    CDate date(m_value);
    if (!date.SetDateNumber(dateNumber, 0))
        return 0;
    m_value = date;
    ShowValue();
    return 1;
}

int CEditDate::SetDate(const CDate& date, int style)
{
    UseStyle(style);
    m_value = date;
    ShowValue();
    return 1;
}

int CEditDate::SetDate(int year, int month, int day, int style)
{
    UseStyle(style);
    CDate date(m_value);
    if (!date.SetDate(year, month, day))
        return 0;
    m_value = date;
    ShowValue();
    return 1;
}

int CEditDate::SetDateText(std::string_view text, int style)
{
    UseStyle(style);
    CDate date(m_value);
    if (!date.SetFromString(text))
        return 0;
    m_value = date;
    ShowValue();
    return 1;
}

void CEditDate::SetFormat(int style)
{
    UseStyle(style);
}

CDate CEditDate::GetDate()
{
    CheckForOwner();
    return m_value;
}

CEditDate::SReading CEditDate::Read(const QString& text, int typedAt) const
{
    SReading reading;
    reading.value = m_value;
    if (typedAt >= 0)
    {
        // Any key, but digits alone in a year.
        const QChar character = text.at(typedAt);
        const bool digit = character >= QLatin1Char('0') && character <= QLatin1Char('9');
        reading.kind = m_style != CDate::kStyleYear || digit ? EReading::Date : EReading::NoDate;
        return reading;
    }
    const bool limited = m_minimum.GetPackedDate() != m_maximum.GetPackedDate();
    const QString what = m_style == CDate::kStyleYear ? QStringLiteral("a year") : QStringLiteral("a date");
    reading.told = limited ? QStringLiteral("Enter %1 from %2 to %3.")
                                 .arg(what, QString::fromStdString(m_minimum.Format(m_style)),
                                      QString::fromStdString(m_maximum.Format(m_style)))
                           : QStringLiteral("Enter %1.").arg(what);
    // A text that is no date keeps the value; a blank one says nothing of
    // itself.
    if (reading.value.SetFromString(ToUtf8(text)) != 0)
        reading.kind = EReading::Date;
    else if (!text.trimmed().isEmpty())
        reading.kind = EReading::NoDate;
    // The limits are days: the time of day the value carries does not
    // count. The date kept is held to them, too.
    if (limited)
    {
        const long day = reading.value.GetPackedDate();
        const bool early = day < m_minimum.GetPackedDate();
        if (early || day > m_maximum.GetPackedDate())
        {
            reading.value = early ? m_minimum : m_maximum;
            if (reading.kind != EReading::NoDate)
                reading.kind = EReading::Held;
        }
    }
    return reading;
}

CEditDate::SKeyReading CEditDate::ReadKey(const QString& text, int at) const
{
    return {Read(text, at).kind != EReading::NoDate, QString()};
}

bool CEditDate::CheckText()
{
    const QString shown = text();
    const bool typedByUser = isModified();
    const SReading reading = Read(shown);
    // A text that is no date, or a blank one, keeps the date; the box shows
    // it in the display style either way.
    m_value = reading.value;
    ShowValue();
    if (reading.kind == EReading::Blank || reading.kind == EReading::Date)
        return true;
    TellReplaced(typedByUser, shown, reading.told);
    return false;
}
