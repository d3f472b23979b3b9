#include "pooledui/DlgGroupSuitabilityComments.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

#include "controls/GroupCommentRunner.h"
#include "controls/UiHooks.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{

// A count with its thousands separated by commas: 14705 -> "14,705".
std::string GroupedCount(qsizetype count)
{
    std::string digits = fmt::format("{}", count);
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), 1, ',');
    return digits;
}

// The lengths of the common start and of the common end of two texts, the
// end not reaching into the start.
std::pair<qsizetype, qsizetype> CommonEnds(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {head, tail};
}

// What the box says when only room of the added characters were taken.
std::string CutMessage(qsizetype added, qsizetype room)
{
    const std::string limit = GroupedCount(CDlgGroupSuitabilityComments::kCommentLimit);
    if (room == 0 && added == 1)
        return fmt::format("A comment can be no longer than {} characters by typing or pasting, so the character "
                           "typed or pasted was not taken.",
                           limit);
    if (room == 0)
        return fmt::format("A comment can be no longer than {} characters by typing or pasting, so the {} "
                           "characters typed or pasted were not taken.",
                           limit, GroupedCount(added));
    return fmt::format("A comment can be no longer than {} characters by typing or pasting: of the {} characters "
                       "typed or pasted, the first {} were taken and the last {} left out.",
                       limit, GroupedCount(added), GroupedCount(room), GroupedCount(added - room));
}

}  // namespace

CDlgGroupSuitabilityComments::CDlgGroupSuitabilityComments(CStation& station, const CExtString& comment,
                                                           QWidget* parent)
    : QDialog(parent), m_comment(comment)
{
    setObjectName(QStringLiteral("458"));
    const std::string caption = fmt::sprintf("Station comments - %u (%s @ %s)", station.GetNumber(),
                                             station.GetName().c_str(), station.GetLocation().c_str());
    setWindowTitle(QString::fromStdString(caption));
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1592"));
    m_edit->setPlainText(QString::fromStdString(comment));
    m_shown = m_edit->toPlainText();
    m_text = m_shown;
    const QFontMetrics metrics = m_edit->fontMetrics();
    m_edit->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 70, metrics.lineSpacing() * 14);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CDlgGroupSuitabilityComments::LimitText);

    m_length = new QLabel(this);
    m_length->setObjectName(QStringLiteral("commentLength"));
    m_length->setWordWrap(true);
    ShowLength();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(m_length);
    layout->addWidget(buttons);
}

void CDlgGroupSuitabilityComments::ShowLength()
{
    const std::string limit = GroupedCount(kCommentLimit);
    const std::string count = GroupedCount(m_text.size());
    m_length->setText(QString::fromStdString(
        m_text.size() <= kCommentLimit
            ? fmt::format("{} of {} characters", count, limit)
            : fmt::format("{} characters: longer than the {} that can be typed or pasted. The comment is kept "
                          "whole; it can be shortened, not lengthened.",
                          count, limit)));
}

void CDlgGroupSuitabilityComments::LimitText()
{
    const QString text = m_edit->toPlainText();
    const qsizetype allowed = std::max<qsizetype>(kCommentLimit, m_text.size());
    if (text.size() <= allowed)
    {
        m_text = text;
        ShowLength();
        return;
    }
    // What the change put in lies between the parts of the text it left.
    const auto [head, tail] = CommonEnds(m_text, text);
    const qsizetype added = text.size() - head - tail;
    const qsizetype removed = m_text.size() - head - tail;
    qsizetype room = std::clamp<qsizetype>(allowed - (m_text.size() - removed), 0, added);
    // A character outside the basic plane is kept whole or not at all.
    if (room > 0 && text[head + room - 1].isHighSurrogate())
        --room;
    {
        const QSignalBlocker blocker(m_edit);
        QTextCursor cursor = m_edit->textCursor();
        cursor.setPosition(static_cast<int>(head + room));
        cursor.setPosition(static_cast<int>(head + added), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_edit->setTextCursor(cursor);
    }
    m_text = m_edit->toPlainText();
    ShowLength();
    CUiHooks::MessageBox(this, QString::fromStdString(CutMessage(added, room)),
                         QString::fromUtf8(CIMessageService::kCaption), QMessageBox::Warning, QMessageBox::Ok);
}

CExtString CDlgGroupSuitabilityComments::GetComment() const
{
    const QString text = m_edit->toPlainText();
    if (text == m_shown)
        return m_comment;
    return CExtString(text.toStdString());
}

void RegisterGroupCommentDialog()
{
    SetGroupCommentRunner([](CStation& station, const CExtString& comment) -> std::optional<CExtString> {
        CDlgGroupSuitabilityComments dialog(station, comment);
        if (CUiHooks::RunDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.GetComment();
    });
}
