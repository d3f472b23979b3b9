/*
 * Holds one CGridReference for an edit box. Keys are filtered by AcceptsCharacter, and a comma
 * gets an explanation from RefusedKeyText. Leaving the box runs CheckText, which parses the text
 * into the value or puts back the text of the value held.
 */
#include "controls/EditGrid.h"

CEditGrid::CEditGrid(bool withGridName, QWidget* parent)
    : CValidatingEdit(parent),
      m_value(withGridName ? CGridReference::kKindLongNamed : CGridReference::kKindLong, 0, 0, false)
{
}

void CEditGrid::SetGridReference(const CGridReference& reference)
{
    m_value = reference;
    setText(QString::fromStdString(m_value.Format(m_separator)));
}

CGridReference CEditGrid::GetGridReference()
{
    CheckForOwner();
    return m_value;
}

bool CEditGrid::AcceptsCharacter(QChar character, int caret) const
{
    (void)caret;
    const char16_t code = character.unicode();
    // The blank is accepted even when the separator is something else. Letters pass only when the
    // held reference has a grid name.
    if ((code >= u'0' && code <= u'9') || code == u' ' || code == static_cast<char16_t>(m_separator))
        return true;
    const bool letter = (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
    return letter && m_value.HasGridName();
}

namespace
{

const QString kGridRule = QStringLiteral("Enter a grid reference.");

}  // namespace

QString CEditGrid::RefusedKeyText(QChar character) const
{
    // Any other refused character gets an empty text.
    if (character != QLatin1Char(','))
        return {};
    return QStringLiteral("\",\" is not accepted here: separate the numbers with a blank. ") + kGridRule;
}

bool CEditGrid::CheckText()
{
    const QString shown = text();
    const bool typedByUser = isModified();
    // When Parse fails, the text is rewritten from m_value in the separator style, and
    // TellReplaced reports the replacement with the rule.
    if (m_value.Parse(ToUtf8(shown)))
        return true;
    setText(QString::fromStdString(m_value.Format(m_separator)));
    TellReplaced(typedByUser, shown, kGridRule);
    return false;
}
