#include "pooledui/DlgGroupSuitabilityComments.h"

#include <fmt/printf.h>

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "controls/GroupCommentRunner.h"
#include "controls/UiHooks.h"
#include "stations/Station.h"

CDlgGroupSuitabilityComments::CDlgGroupSuitabilityComments(CStation& station, const CExtString& comment,
                                                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("458"));
    const std::string caption = fmt::sprintf("Station comments - %u (%s @ %s)", station.GetNumber(),
                                             station.GetName().c_str(), station.GetLocation().c_str());
    setWindowTitle(QString::fromStdString(caption));
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("1592"));
    m_edit->setPlainText(QString::fromStdString(comment).left(kCommentLimit));
    const QFontMetrics metrics = m_edit->fontMetrics();
    m_edit->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 70, metrics.lineSpacing() * 14);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CDlgGroupSuitabilityComments::LimitText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void CDlgGroupSuitabilityComments::LimitText()
{
    const QString text = m_edit->toPlainText();
    if (text.size() <= kCommentLimit)
        return;
    const QSignalBlocker blocker(m_edit);
    m_edit->setPlainText(text.left(kCommentLimit));
    m_edit->moveCursor(QTextCursor::End);
    CUiHooks::Beep();
}

CExtString CDlgGroupSuitabilityComments::GetComment() const
{
    return CExtString(m_edit->toPlainText().left(kCommentLimit).toStdString());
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
