/*
 * Builds and runs the rejected-period question: a message and three radio options in one button
 * group whose ids 0, 1 and 2 are the choices. A click writes the chosen id into m_choice, which
 * GetChoice returns. Run calls OnInitDialog just before the modal hook; it picks the message for
 * the adding or deleting form and checks the option that matches the preset choice.
 */
#include "siteui/DlgQOVRejected.h"

#include "controls/UiHooks.h"
#include "stations/StringTable.h"
#include "siteui/SiteDialogHelpers.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgQOVRejected::CDlgQOVRejected(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("QOV Rejected block"));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("1061"));
    m_message->setWordWrap(true);
    m_delete = new QRadioButton(QStringLiteral("Delete all data within the QOV rejected block"), this);
    m_delete->setObjectName(QStringLiteral("1058"));
    m_accept = new QRadioButton(QStringLiteral("Accept the data within this QOV rejected block as valid."), this);
    m_accept->setObjectName(QStringLiteral("1059"));
    m_add = new QRadioButton(QStringLiteral("Add your data to the QOV rejected block."), this);
    m_add->setObjectName(QStringLiteral("1060"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_delete, 0);
    group->addButton(m_accept, 1);
    group->addButton(m_add, 2);
    // m_choice changes only through a click; the checked state set in OnInitDialog does not write
    // it, so an untouched dialog returns the preset choice.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_choice = id; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addSpacing(6);
    for (QRadioButton* option : {m_delete, m_accept, m_add})
        layout->addWidget(option);
    layout->addSpacing(6);
    layout->addWidget(MakeOkCancelButtons(*this));
    // The message wraps within the width the options need.
    m_message->setMinimumWidth(m_delete->sizeHint().width() + 60);
}

void CDlgQOVRejected::SetChoice(int choice)
{
    // An out-of-range value keeps the previous choice, e.g. SetChoice(3) after construction leaves
    // 1.
    if (choice >= 0 && choice <= 2)
        m_choice = choice;
}

void CDlgQOVRejected::OnInitDialog()
{
    // Only adding equal to 1 gives the adding text and shows the third option; any other value is
    // the deleting form.
    const int textId = m_adding == 1 ? StringId::kRejectedBlockAdding : StringId::kRejectedBlockDeleting;
    m_message->setText(ToQString(LoadStringTableText(textId)));
    m_add->setVisible(m_adding == 1);
    // Delete is checked first so one option is checked even when neither branch below matches.
    m_delete->setChecked(true);
    if (m_choice == 1)
        m_accept->setChecked(true);
    else if (m_choice == 2 && m_adding)
        m_add->setChecked(true);
    // Resizes the dialog to fit the new message and the shown or hidden third option.
    adjustSize();
}

int CDlgQOVRejected::Run()
{
    OnInitDialog();
    return CUiHooks::RunDialog(*this);
}
