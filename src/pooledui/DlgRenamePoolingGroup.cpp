#include "pooledui/DlgRenamePoolingGroup.h"
#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/UiHooks.h"
#include "pooledui/GroupNameEdit.h"
#include "pooling/PoolingGroup.h"

CDlgRenamePoolingGroup::CDlgRenamePoolingGroup(QWidget* parent, CPoolingGroup& group)
    : QDialog(parent), m_group(group)
{
    setObjectName(QStringLiteral("243"));
    setWindowTitle(QStringLiteral("Rename Pooling-group"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1396"));
    SetUpGroupNameEdit(*m_edit);
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &CDlgRenamePoolingGroup::OnEditChange);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);

    m_edit->setText(QString::fromStdString(group.GetName()));
    m_shownName = m_edit->text();
    OnEditChange();
}

void CDlgRenamePoolingGroup::OnEditChange()
{
    m_ok->setEnabled(!m_edit->text().isEmpty());
}

void CDlgRenamePoolingGroup::accept()
{
    // A name the user did not touch stays whole, even one longer than the
    // edit takes (from an older project). The name is stored whole or not
    // at all; a failure after it (closing the dialog) leaves it stored, and
    // the command shows the group as it is, whatever the dialog answers.
    bool stored = false;
    CCommandGuard::Run(this, [this, &stored] {
        if (m_edit->text() != m_shownName)
            m_group.SetName(CExtString(m_edit->text().trimmed().toStdString()));
        stored = true;
        QDialog::accept();
    });
    if (stored)
        CDialogEnd::EndAccepted(*this);
}

bool RunRenamePoolingGroupDialog(CPoolingGroup& group, QWidget* parent)
{
    CDlgRenamePoolingGroup dialog(parent, group);
    return CUiHooks::RunDialog(dialog) == QDialog::Accepted;
}
