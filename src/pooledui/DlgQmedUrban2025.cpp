/*
 * Builds the 2025 urbanisation dialog over a CQmedUrban2025Model. Controls are named with string
 * ids, and the read-outs are found again by those names. The radio group sets the model's user
 * flag. The kind combo and the value edit both go through OnValueChange, which passes the pair to
 * SetKindAndValue and then refreshes the read-outs and the enabled state. UpdateEnabled ties the
 * OK button to CanCommit, and accept checks CanCommit again before committing.
 */
#include "pooledui/DlgQmedUrban2025.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/ColorStatic.h"
#include "controls/EditFloat.h"
#include "controls/HelpPages.h"
#include "controls/PictureButtons.h"
#include "project/DocTarnelQOV.h"
#include "project/QmedUrbanModel.h"
#include "series/StringToDouble.h"
#include "siteui/SiteDialogHelpers.h"

namespace
{

template <typename Widget>
Widget* NameQmedUrban2025Control(Widget* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

}  // namespace

// The model is created before BuildControls and OnInitDialog, because OnInitDialog reads all its
// state from it.
CDlgQmedUrban2025::CDlgQmedUrban2025(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent)
    : QDialog(parent), m_document(document), m_model(std::make_unique<CQmedUrban2025Model>(document, group))
{
    setObjectName(QStringLiteral("470"));
    BuildControls();
    OnInitDialog();
}

CDlgQmedUrban2025::~CDlgQmedUrban2025() = default;

void CDlgQmedUrban2025::BuildControls()
{
    // The read-outs get a minimum width of a ten-character figure, so the grid keeps its width as
    // texts change.
    auto readout = [this](const char* id) {
        auto* label = NameQmedUrban2025Control(new QLabel(this), id);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000.00000")));
        return label;
    };
    auto* defaultRadio = NameQmedUrban2025Control(new QRadioButton(QStringLiteral("Default"), this), "1374");
    auto* userRadio = NameQmedUrban2025Control(new QRadioButton(QStringLiteral("User Defined"), this), "1390");
    m_choice = new QButtonGroup(this);
    m_choice->addButton(defaultRadio, 0);
    m_choice->addButton(userRadio, 1);
    connect(m_choice, &QButtonGroup::idClicked, this, [this](int) { OnChoice(); });

    m_kind = NameQmedUrban2025Control(new QComboBox(this), "1696");
    // Items are added in kind order 0 to kKindCount-1, so a combo index is the kind number passed
    // to SetKindAndValue and read back by GetKind.
    for (int kind = 0; kind < CQmedUrban2025Model::kKindCount; ++kind)
        m_kind->addItem(QString::fromLatin1(CQmedUrban2025Model::KindText(kind)));
    // A kind change and a value edit share one handler, so the model always receives the kind and
    // the value together.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int) { OnValueChange(); });
    m_value = NameQmedUrban2025Control(new CEditFloat(this), "1592");
    // The value edit is capped at the width of a twelve-character figure plus 12 pixels.
    m_value->setMaximumWidth(m_value->fontMetrics().horizontalAdvance(QStringLiteral("0.0000000000")) + 12);
    connect(m_value, &CEditFloat::changed, this, [this] { OnValueChange(); });
    // The note's text is fixed here. Only its visibility changes, in UpdateEnabled.
    m_warning = NameQmedUrban2025Control(new CColorStatic(this), "1702");
    m_warning->setText(QStringLiteral("Value must be between 0-1"));
    // The note keeps its place while hidden, so the rows below never move.
    QSizePolicy policy = m_warning->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_warning->setSizePolicy(policy);
    m_help = NameQmedUrban2025Control(new CButtonHelp(this), "1597");
    connect(m_help, &QAbstractButton::clicked, this, [] { ShowHelpPage(HelpPage::kUrbanisationProcedures); });

    // Left: the default column; right: the user's kind, value and read-outs.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Columns 0 and 1 hold the default side, column 2 is a gap of at least 30 pixels, and columns
    // 3 to 5 hold the user side.
    grid->addWidget(defaultRadio, 0, 0, 1, 2);
    grid->addWidget(userRadio, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("URBEXT2015:"), this), 1, 0);
    grid->addWidget(readout("1697"), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("UAF:"), this), 2, 0);
    grid->addWidget(readout("1539"), 2, 1);
    grid->setColumnMinimumWidth(2, 30);
    grid->addWidget(m_kind, 1, 3, 1, 2);
    grid->addWidget(m_value, 1, 5);
    grid->addWidget(m_warning, 2, 5);
    const std::pair<const char*, const char*> userRows[] = {
        {"URBEXT:", "1698"},
        {"URBAN:", "1700"},
        {"OS Open Built Up Extents proportion:", "1699"},
        {"UAF:", "1701"},
    };
    int line = 3;
    for (const auto& [label, id] : userRows)
    {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), line, 3, 1, 2, Qt::AlignRight);
        grid->addWidget(readout(id), line, 5);
        ++line;
    }
    grid->setColumnStretch(6, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is kept so that UpdateEnabled can enable or disable it.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addWidget(m_help, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addWidget(buttons);
}

void CDlgQmedUrban2025::OnInitDialog()
{
    m_warning->SetTextColor(QColor(255, 0, 0));
    // The URBEXT2015 read-out is set only here and is never refilled.
    findChild<QLabel*>(QStringLiteral("1697"))->setText(QString::fromStdString(m_model->GetURBEXT2015Text()));
    // The combo's setCurrentIndex emits currentIndexChanged. Without the guard, OnValueChange
    // would push a half-loaded kind and value pair back into the model.
    m_filling = true;
    m_choice->button(m_model->IsUser() ? 1 : 0)->setChecked(true);
    m_kind->setCurrentIndex(m_model->GetKind());
    m_value->SetValue(m_model->GetValue());
    m_filling = false;
    // Setting the radio, combo and edit in code calls no handler, so the read-outs and the enabled
    // state are filled explicitly.
    FillReadouts();
    UpdateEnabled();
    setWindowTitle(QStringLiteral("QMED urbanisation parameters. %1")
                       .arg(QString::fromStdString(m_document.GetMethodText())));
}

void CDlgQmedUrban2025::OnChoice()
{
    // The read-outs keep their texts until the value or the kind changes.
    m_model->SetUser(m_choice->checkedId() == 1);
    UpdateEnabled();
}

// Reads the current combo index and the edit text and hands the pair to the model, then refreshes
// what depends on them.
void CDlgQmedUrban2025::OnValueChange()
{
    if (m_filling)
        return;
    // An empty or unreadable entry reaches the model as -1, which lies below the 0-1 range the
    // warning names.
    double value = -1.0;
    if (StringToDouble(m_value->text().toStdString(), value) == 0)
        value = -1.0;
    m_model->SetKindAndValue(m_kind->currentIndex(), value);
    FillReadouts();
    UpdateEnabled();
}

void CDlgQmedUrban2025::FillReadouts()
{
    // The default UAF is refilled along with the user texts whenever the kind or value changes.
    findChild<QLabel*>(QStringLiteral("1539"))->setText(QString::fromStdString(m_model->GetDefaultUAFText()));
    findChild<QLabel*>(QStringLiteral("1701"))->setText(QString::fromStdString(m_model->GetUserUAFText()));
    const CQmedUrban2025Model::UserTexts texts = m_model->GetUserTexts();
    findChild<QLabel*>(QStringLiteral("1698"))->setText(QString::fromStdString(texts.urbext));
    findChild<QLabel*>(QStringLiteral("1700"))->setText(QString::fromStdString(texts.urban));
    findChild<QLabel*>(QStringLiteral("1699"))->setText(QString::fromStdString(texts.builtUp));
}

void CDlgQmedUrban2025::UpdateEnabled()
{
    // OK follows CanCommit in either mode. The warning shows only in user mode with an invalid
    // value, so switching to Default hides it while the value stays as it is.
    const bool user = m_model->IsUser();
    m_ok->setEnabled(m_model->CanCommit());
    m_kind->setEnabled(user);
    m_value->setEnabled(user);
    m_warning->setVisible(user && !m_model->IsValueValid());
}

void CDlgQmedUrban2025::accept()
{
    // accept is public and can run while OK is disabled, so CanCommit is checked again. If it
    // fails, nothing is stored and the dialog stays open.
    if (!m_model->CanCommit())
        return;
    AcceptOnceStored(
        *this,
        [this] {
            m_model->Commit();
            return true;
        },
        [this] { return m_model->HasStored(); });
}
