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

bool CEditDate::AcceptsCharacter(QChar character, int caret) const
{
    (void)caret;
    if (m_style == CDate::kStyleYear)
        return character >= QLatin1Char('0') && character <= QLatin1Char('9');
    return true;
}

bool CEditDate::CheckText()
{
    const QString shown = text();
    const bool typedByUser = isModified();
    // A text that is no date keeps the value.
    bool replaced = m_value.SetFromString(ToUtf8(shown)) == 0 && !shown.trimmed().isEmpty();
    ShowValue();
    // The limits are days: the time of day the value carries does not count.
    bool limited = m_minimum.GetPackedDate() != m_maximum.GetPackedDate();
    if (limited)
    {
        if (m_value.GetPackedDate() < m_minimum.GetPackedDate())
            m_value = m_minimum;
        else if (m_value.GetPackedDate() > m_maximum.GetPackedDate())
            m_value = m_maximum;
        else
            limited = false;
        if (limited)
        {
            ShowValue();
            replaced = true;
        }
    }
    if (!replaced)
        return true;
    const QString rule = m_minimum.GetPackedDate() != m_maximum.GetPackedDate()
                             ? QStringLiteral("Enter a date from %1 to %2.")
                                   .arg(QString::fromStdString(m_minimum.Format(m_style)),
                                        QString::fromStdString(m_maximum.Format(m_style)))
                             : QStringLiteral("Enter a date.");
    TellReplaced(typedByUser, shown, rule);
    return false;
}
