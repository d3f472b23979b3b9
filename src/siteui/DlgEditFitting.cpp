/*
 * Builds the "User distribution" dialog and keeps one record, m_parameters, as its only state. The
 * distribution combo lists every code from 0 up to kDistributionCount, and each item's data is its
 * own code. SetParameters, SetType and SetName each change the record and then call OnInitDialog,
 * which copies the record into the controls. accept copies the controls back into the record and
 * closes the dialog only when the name is not blank. The three parameter edits share one range of
 * plus or minus 1,000,000 and one three-decimal format.
 */
#include "siteui/DlgEditFitting.h"

#include "controls/EditFloat.h"
#include "series/FittingCodes.h"
#include "siteui/SiteDialogHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
constexpr double kParameterLimit = 1000000.0;
constexpr const char* kParameterFormat = "%.3f";
}  // namespace

CDlgEditFitting::CDlgEditFitting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("242"));
    setWindowTitle(QStringLiteral("User distribution"));
    m_parameters.name = "User Defined";
    // A new dialog starts as the G distribution with the name "User Defined"; the constructor's
    // OnInitDialog shows these defaults.
    m_parameters.code = kDistributionG;

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("1050"));
    m_distribution = new QComboBox(this);
    m_distribution->setObjectName(QStringLiteral("1253"));
    // Items are added in code order starting at 0, so an item's index equals its code.
    // OnSelchangeDistribution and accept rely on this when they read currentIndex as a code.
    for (int code = 0; code < kDistributionCount; ++code)
        m_distribution->addItem(ToQString(GetDistributionLongName(code)), code);
    // Each parameter edit gets the same bounds and format; only its object name differs.
    auto makeEdit = [this](const char* id) {
        auto* edit = new CEditFloat(this);
        edit->setObjectName(QString::fromUtf8(id));
        edit->SetRange(-kParameterLimit, kParameterLimit);
        edit->SetFormat(kParameterFormat);
        return edit;
    };
    m_location = makeEdit("1256");
    m_scale = makeEdit("1257");
    m_shape = makeEdit("1254");

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Name"), m_name);
    top->addRow(QStringLiteral("Distribution"), m_distribution);
    auto* group = new QGroupBox(QStringLiteral("Parameters"), this);
    auto* parameters = new QFormLayout(group);
    parameters->addRow(QStringLiteral("Location"), m_location);
    parameters->addRow(QStringLiteral("Scale"), m_scale);
    parameters->addRow(QStringLiteral("Shape"), m_shape);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addWidget(MakeOkCancelButtons(*this));

    // Choosing another distribution only re-enables or disables the shape edit; the record itself
    // changes only in accept.
    connect(m_distribution, &QComboBox::currentIndexChanged, this, &CDlgEditFitting::OnSelchangeDistribution);
    OnInitDialog();
}

bool CDlgEditFitting::HasShape(int code)
{
    return code == kDistributionGL || code == kDistributionGEV || code == kDistributionLN3 ||
           code == kDistributionP3 || code == kDistributionGP;
}

void CDlgEditFitting::SetParameters(const tag_user_parameters& parameters)
{
    m_parameters.code = parameters.code;
    m_parameters.name = parameters.name;
    m_parameters.location = parameters.location;
    m_parameters.scale = parameters.scale;
    m_parameters.shape = parameters.shape;
    OnInitDialog();
}

void CDlgEditFitting::SetType(int code)
{
    // Codes above kFirstUserDistribution leave both the record and the controls untouched.
    if (code > kFirstUserDistribution)
        return;
    m_parameters.code = code;
    OnInitDialog();
}

void CDlgEditFitting::SetName(const QString& name)
{
    const QString trimmed = name.trimmed();
    // A name that is empty after trimming is dropped, so a record never holds a blank name.
    if (trimmed.isEmpty())
        return;
    m_parameters.name = trimmed.toStdString();
    OnInitDialog();
}

void CDlgEditFitting::OnInitDialog()
{
    m_name->setText(ToQString(m_parameters.name));
    m_location->SetValue(m_parameters.location);
    m_scale->SetValue(m_parameters.scale);
    m_shape->SetValue(m_parameters.shape);
    // When the record's code has no item, findData gives -1 and the combo shows nothing. accept
    // then keeps the stored code (see its index check).
    m_distribution->setCurrentIndex(m_distribution->findData(m_parameters.code));
    OnSelchangeDistribution();
}

void CDlgEditFitting::OnSelchangeDistribution()
{
    // The combo index stands for the code, by the order the items were added in.
    m_shape->setEnabled(HasShape(m_distribution->currentIndex()));
}

void CDlgEditFitting::accept()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
    {
        // The dialog stays open so that a name can be typed.
        ShowPlainBox(this, QStringLiteral("Cannot leave the name field blank."));
        return;
    }
    m_parameters.name = name.toStdString();
    // An index of -1 (no item chosen) keeps the code the record already had.
    if (m_distribution->currentIndex() >= 0)
        m_parameters.code = m_distribution->currentIndex();
    m_parameters.location = m_location->GetValue();
    m_parameters.scale = m_scale->GetValue();
    // A disabled shape is stored as 0. A value left in the edit from an earlier distribution that
    // had a shape is therefore not kept.
    m_parameters.shape = m_shape->isEnabled() ? m_shape->GetValue() : 0.0;
    // OK marks the record as included, whatever its earlier state was.
    m_parameters.excluded = tag_user_parameters::kIncluded;
    QDialog::accept();
}
