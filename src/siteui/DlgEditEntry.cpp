/*
 * Edits one descriptor value as text. The dialog shows the name and current text, and Save parses
 * the typed text into the value, keeping the dialog open with a refusal message when parsing
 * fails. Run should be used to show it, because it fills the fields and sizes the message area
 * through OnInitDialog before running the dialog. Return in the edit saves through returnPressed,
 * and the info button opens the editing-data help page.
 */
#include "siteui/DlgEditEntry.h"

#include "controls/ClosingButton.h"
#include "controls/ControlPictures.h"
#include "controls/DlgEditModeControl.h"
#include "controls/HelpPages.h"
#include "controls/MainFrameLink.h"
#include "controls/PictureButtons.h"
#include "controls/UiHooks.h"
#include "shell/FrmTarnelQOV.h"
#include "siteui/SiteDialogHelpers.h"
#include "stations/DataValueBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CDlgEditEntry::CDlgEditEntry(QWidget* parent, CDataValueBase* value) : QDialog(parent), m_value(value)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Edit Catchment Descriptor"));

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("1405"));
    m_name->setTextFormat(Qt::PlainText);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1403"));
    // Makes the edit wide enough for about 24 digits in whatever font is in use.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("1406"));
    m_message->setTextFormat(Qt::PlainText);
    // Room for the two lines of the refusal, so that the dialog keeps its
    // size when it shows (the width is set with the descriptor).
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 2 + 4);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_info = new CPictureButton(ControlPicture::kEditInfo, this);
    m_info->setObjectName(QStringLiteral("1672"));
    m_info->setFlat(true);
    // Neither the info button nor Cancel is auto-default, so Save stays the only default button.
    m_info->setAutoDefault(false);
    m_info->setCursor(Qt::PointingHandCursor);
    m_save = new QPushButton(QStringLiteral("Save in project"), this);
    m_save->setObjectName(QStringLiteral("1404"));
    m_save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    MarkClosingButton(*cancel);
    cancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(m_name, 0, 0);
    fields->addWidget(m_edit, 0, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_info);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &CDlgEditEntry::OnSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::returnPressed, this, &CDlgEditEntry::OnSave);
    connect(m_info, &QPushButton::clicked, this, &CDlgEditEntry::OnInfo);
}

void CDlgEditEntry::OnInitDialog()
{
    if (m_value)
    {
        m_name->setText(ToQString(m_value->GetName()));
        m_edit->setText(ToQString(m_value->GetText()));
    }
    m_info->setToolTip(QString::fromUtf8(CDlgEditModeControl::kInfoTip));
    // The message label is widened to the longest line of the full refusal text plus 8 pixels and
    // then cleared. This way, showing a refusal later does not resize the dialog.
    int messageWidth = 0;
    for (const QString& line : RefusalText().split(QLatin1Char('\n')))
        messageWidth = std::max(messageWidth, m_message->fontMetrics().horizontalAdvance(line));
    m_message->setMinimumWidth(messageWidth + 8);
    m_message->clear();
    m_edit->selectAll();
    m_edit->setFocus();
}

int CDlgEditEntry::Run()
{
    OnInitDialog();
    return CUiHooks::RunDialog(*this);
}

void CDlgEditEntry::OnSave()
{
    if (!m_value)
        return;
    const QString typed = m_edit->text();
    // If the typed text equals the current value, ignoring case, the dialog closes as accepted
    // without parsing, so this call does not set m_saved.
    if (ToQString(m_value->GetText()).compare(typed, Qt::CaseInsensitive) == 0)
    {
        done(QDialog::Accepted);
        return;
    }
    // ParseText is called with false as its second argument. On failure the dialog stays open and
    // shows the refusal under the field.
    m_saved = m_value->ParseText(typed.toStdString(), false);
    if (m_saved)
        done(QDialog::Accepted);
    else
        m_message->setText(RefusalText());
}

QString CDlgEditEntry::RefusalText() const
{
    // The second line, the value's DescribeAccepted text, is added only when there is a value.
    QString text = QString::fromUtf8(kEditFailedText);
    if (m_value)
        text += QLatin1Char('\n') + ToQString(m_value->DescribeAccepted());
    return text;
}

void CDlgEditEntry::OnInfo()
{
    // The main frame shows the page when it is a CFrmTarnelQOV; otherwise ShowHelpPage is called
    // directly.
    if (auto* frame = dynamic_cast<CFrmTarnelQOV*>(GetMainFrameLink()))
        frame->ShowHelpPage(HelpPage::kEditingData);
    else
        ShowHelpPage(HelpPage::kEditingData);
}

void CDlgEditEntry::keyPressEvent(QKeyEvent* event)
{
    // Return in the edit is swallowed because returnPressed has already run OnSave. Passing it on
    // would also press the default Save button and save a second time.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == m_edit)
    {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
