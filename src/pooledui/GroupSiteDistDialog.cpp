/*
 * Shows the reduced-variate choice, stored in the document at once, and a distribution list whose
 * entries depend on that choice. The selected distribution is written to the document's
 * site-distribution record only in accept, together with its selection-made flag.
 */
#include "pooledui/GroupSiteDistDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "project/DlgGroupSiteDist.h"
#include "project/DocTarnelQOV.h"
#include "series/FittingCodes.h"

namespace
{
constexpr int kLogistic = 0;
constexpr int kDistributionGlo = 0;
constexpr int kDistributionGumbel = 1;
constexpr int kDistributionGev = 2;

QString LongName(int code)
{
    return QString::fromStdString(GetDistributionLongName(code));
}
}  // namespace

CGroupSiteDistDialog::CGroupSiteDistDialog(CDocTarnelQOV& document, QWidget* parent)
    : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("175"));
    setWindowTitle(QStringLiteral("Select Graph Options"));
    m_reducedVariate = new QComboBox(this);
    m_reducedVariate->setObjectName(QStringLiteral("1290"));
    m_distribution = new QComboBox(this);
    m_distribution->setObjectName(QStringLiteral("1289"));
    m_distribution->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list is kept at least as wide as the GEV long name.
    m_distribution->setMinimumContentsLength(static_cast<int>(LongName(kDistributionGev).size()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Reduced variate"), this), 0, 0);
    layout->addWidget(m_reducedVariate, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Distribution"), this), 1, 0);
    layout->addWidget(m_distribution, 1, 1);
    // The buttons span three rows in column 2. Row 2 stretches, so the combos stay at the top.
    layout->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop);
    layout->setRowStretch(2, 1);

    m_reducedVariate->addItem(QStringLiteral("Logistic"));
    m_reducedVariate->addItem(QStringLiteral("Gumbel"));
    m_reducedVariate->setCurrentIndex(m_document.GetReducedVariate());
    FillDistributions();
    connect(m_reducedVariate, &QComboBox::currentIndexChanged, this, &CGroupSiteDistDialog::OnReducedVariateChange);
}

void CGroupSiteDistDialog::OnReducedVariateChange(int index)
{
    // Clearing the combo reports index -1, which is ignored.
    if (index < 0)
        return;
    m_document.SetReducedVariate(index);
    // The list changes with the variate, so the stored index goes back to the first entry.
    m_document.GetGroupSiteDistRecord().SetDistributionIndex(0);
    FillDistributions();
}

void CGroupSiteDistDialog::FillDistributions()
{
    // The blocker keeps clear() and the refill from emitting signals.
    const QSignalBlocker blocker(m_distribution);
    m_distribution->clear();
    // Logistic with median standardisation gives a single entry. Any other combination gives two,
    // so the valid stored index is 0 or 1.
    if (m_document.GetReducedVariate() == kLogistic &&
        m_document.GetPooledStandardisation() == CDocTarnelQOV::kStandardiseByMedian)
        m_distribution->addItem(LongName(kDistributionGlo));
    else
    {
        m_distribution->addItem(LongName(kDistributionGumbel));
        m_distribution->addItem(LongName(kDistributionGev));
    }
    // An index the list does not hold selects nothing.
    m_distribution->setCurrentIndex(m_document.GetGroupSiteDistRecord().GetDistributionIndex());
}

void CGroupSiteDistDialog::accept()
{
    CDlgGroupSiteDist& record = m_document.GetGroupSiteDistRecord();
    // This stores -1 when nothing is selected.
    record.SetDistributionIndex(m_distribution->currentIndex());
    record.SetSelectionMade();
    QDialog::accept();
}
