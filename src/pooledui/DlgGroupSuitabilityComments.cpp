#include "pooledui/DlgGroupSuitabilityComments.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>

#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"
#include "controls/GroupCommentRunner.h"
#include "controls/UiHooks.h"
#include "controls/WindowTitleWidth.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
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

// The characters of a text: a surrogate pair is one character.
qsizetype CharacterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
    {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return count;
}

// The UTF-16 length of the text's first characters (as many as given, or
// all there are), cut back to the start of a character as the user sees it,
// so that a letter is never parted from its accent nor an emoji sequence cut.
qsizetype LeadingUnits(QStringView text, qsizetype characters)
{
    qsizetype units = 0;
    for (; units < text.size() && characters > 0; ++units, --characters)
    {
        if (text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate())
            ++units;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.toString());
    graphemes.setPosition(units);
    if (!graphemes.isAtBoundary())
        units = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return units;
}

// The lengths of the common start and of the common end of two texts, the
// end not reaching into the start, neither parting a surrogate pair.
std::pair<qsizetype, qsizetype> CommonEnds(const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    if (head > 0 && before[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (tail > 0 && before[before.size() - tail].isLowSurrogate())
        --tail;
    return {head, tail};
}

// What the box says when only room of the added characters were taken. A
// stored comment longer than the limit (as a project file may hold) can be
// shortened but not made longer than it was stored.
std::string CutMessage(qsizetype added, qsizetype room, qsizetype stored)
{
    const std::string limit = GroupedCount(CDlgGroupSuitabilityComments::kCommentLimit);
    const std::string rule =
        stored > CDlgGroupSuitabilityComments::kCommentLimit
            ? fmt::format("This comment is longer than the {} characters that can be typed or pasted: it can be "
                          "shortened, not made longer than its {} characters",
                          limit, GroupedCount(stored))
            : fmt::format("A comment can be no longer than {} characters by typing or pasting", limit);
    if (room == 0 && added == 1)
        return rule + ", so the character typed or pasted was not taken.";
    if (room == 0)
        return fmt::format("{}, so the {} characters typed or pasted were not taken.", rule, GroupedCount(added));
    const std::string taken = room == 1 ? std::string("the first was taken")
                                        : fmt::format("the first {} were taken", GroupedCount(room));
    const std::string left = added - room == 1 ? std::string("the last left out")
                                               : fmt::format("the last {} left out", GroupedCount(added - room));
    return fmt::format("{}: of the {} characters typed or pasted, {} and {}.", rule, GroupedCount(added), taken, left);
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

    // Wide enough for the window manager to show the station's whole caption
    // beside its buttons, within the screen.
    setMinimumWidth(std::max(minimumSizeHint().width(), TitleBarWidth(*this)));
}

void CDlgGroupSuitabilityComments::ShowLength()
{
    const std::string limit = GroupedCount(kCommentLimit);
    const qsizetype stored = CharacterCount(m_shown);
    const std::string count = GroupedCount(CharacterCount(m_text));
    m_length->setText(QString::fromStdString(
        stored <= kCommentLimit
            ? fmt::format("{} of {} characters", count, limit)
            : fmt::format("{} of {} characters: the stored comment is longer than the {} that can be typed or "
                          "pasted. It is kept whole; it can be shortened, not made longer.",
                          count, GroupedCount(stored), limit)));
}

void CDlgGroupSuitabilityComments::LimitText()
{
    const QString text = m_edit->toPlainText();
    const qsizetype before = CharacterCount(m_text);
    // The ceiling is the stored comment's, not the current text's: a long
    // comment cut and pasted back comes back whole.
    const qsizetype stored = CharacterCount(m_shown);
    const qsizetype allowed = std::max<qsizetype>(kCommentLimit, stored);
    if (CharacterCount(text) <= allowed)
    {
        m_text = text;
        ShowLength();
        return;
    }
    // What the change put in lies between the parts of the text it left.
    const auto [head, tail] = CommonEnds(m_text, text);
    const QStringView inserted = QStringView(text).mid(head, text.size() - head - tail);
    const qsizetype added = CharacterCount(inserted);
    const qsizetype removed = CharacterCount(QStringView(m_text).mid(head, m_text.size() - head - tail));
    // A character is kept whole or not at all.
    const qsizetype keptUnits =
        LeadingUnits(inserted, std::clamp<qsizetype>(allowed - (before - removed), 0, added));
    const qsizetype room = CharacterCount(inserted.left(keptUnits));
    {
        const QSignalBlocker blocker(m_edit);
        QTextCursor cursor = m_edit->textCursor();
        cursor.setPosition(static_cast<int>(head + keptUnits));
        cursor.setPosition(static_cast<int>(head + inserted.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_edit->setTextCursor(cursor);
    }
    m_text = m_edit->toPlainText();
    ShowLength();
    CUiHooks::MessageBox(this, QString::fromStdString(CutMessage(added, room, stored)),
                         QString::fromUtf8(CIMessageService::kCaption), QMessageBox::Warning, QMessageBox::Ok);
}

void CDlgGroupSuitabilityComments::accept()
{
    // The comment is stored by the one who opened the dialog, once it
    // answers OK.
    CCommandGuard::Run(this, [this] { QDialog::accept(); });
    CDialogEnd::UndoFailedClose(*this);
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

namespace
{

// Tells every view of the open project that the group's comments changed.
void AnnounceGroupComment(CPoolingGroup& group)
{
    if (CDocTarnelQOV* document = GetProjectDocument())
        document->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, &group);
}

}  // namespace

void EditGroupStationComment(CPoolingGroup& group, CStation& station)
{
    const std::uint32_t number = station.GetNumber();
    const CExtString current = group.GetComment(number);
    if (auto comment = RunGroupCommentDialog(station, current); comment && *comment != current)
    {
        group.SetStationComment(number, *comment);
        AnnounceGroupComment(group);
    }
}

void EditGroupDonorComment(CPoolingGroup& group, CStation& station)
{
    const std::uint32_t number = station.GetNumber();
    const CExtString current = group.GetDonorComment(number);
    if (auto comment = RunGroupCommentDialog(station, current); comment && *comment != current)
    {
        group.SetDonorComment(number, *comment);
        AnnounceGroupComment(group);
    }
}
