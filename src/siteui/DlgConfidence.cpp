/*
 * Lets the user pick the one single-site fitting whose confidence intervals the project keeps,
 * using three linked combo boxes whose item data are codes. Filling runs top-down:
 * OnSelchangeFitting refills the techniques and then calls OnSelchangeTechnique to refill the skew
 * options. Each refill reselects the previous code when it is still offered. OnInitDialog loads
 * the project's settings through this chain, and accept writes the three codes back and notifies
 * the views.
 */
#include "siteui/DlgConfidence.h"
#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"

#include "project/DlgSelectFittings.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "series/FittingCodes.h"
#include "siteui/SiteDialogHelpers.h"
#include "stations/Station.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>

namespace
{
// Returns the item data of the current entry, or -1 when the box is empty or has no selection, so
// a cleared box reads as -1 rather than as a code.
int CurrentData(const QComboBox& box)
{
    return box.currentIndex() < 0 ? -1 : box.currentData().toInt();
}

// Selects the entry carrying the data; false (selection unchanged) when
// there is none.
bool SelectData(QComboBox& box, int data)
{
    const int index = box.findData(data);
    if (index < 0)
        return false;
    box.setCurrentIndex(index);
    return true;
}
}  // namespace

CDlgConfidence::CDlgConfidence(CDocTarnelQOV& document, QWidget* parent) : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("258"));
    setWindowTitle(QStringLiteral("Confidence intervals"));
    auto makeBox = [this](const char* id) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromUtf8(id));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(24);
        return box;
    };
    m_fitting = makeBox("1065");
    m_technique = makeBox("1167");
    m_skewness = makeBox("1315");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fitting"), m_fitting);
    form->addRow(QStringLiteral("Technique"), m_technique);
    form->addRow(QStringLiteral("Skewness"), m_skewness);
    QDialogButtonBox* buttons = MakeOkCancelButtons(*this);
    buttons->setOrientation(Qt::Vertical);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(buttons, 0, Qt::AlignTop);

    connect(m_fitting, &QComboBox::currentIndexChanged, this, &CDlgConfidence::OnSelchangeFitting);
    connect(m_technique, &QComboBox::currentIndexChanged, this, &CDlgConfidence::OnSelchangeTechnique);
    // Called from the constructor after the connections are made, so the dialog opens already
    // filled from the project.
    OnInitDialog();
}

void CDlgConfidence::OnInitDialog()
{
    int fitting = kNoFitting;
    int technique = 0;
    int skewness = 0;
    m_document.GetSiteCISettings(fitting, technique, skewness);
    // The stored fitting is kept when GetFittingSelection succeeds, or when it lies from
    // kNoFitting + 1 to kNoFitting + CountUserFittings(); otherwise it becomes None. For example,
    // with two user fittings, 9 and 10 are kept and 11 falls back to 8.
    if (!m_document.GetFittingSelection(fitting, technique, skewness) &&
        (fitting <= kNoFitting || fitting > kNoFitting + m_document.CountUserFittings()))
        fitting = kNoFitting;

    {
        // Signals are blocked while the list is rebuilt, so clear and addItem do not run
        // OnSelchangeFitting on a half-filled list. OnSelchangeFitting is then called once,
        // explicitly, afterwards.
        const QSignalBlocker block(m_fitting);
        m_fitting->clear();
        m_fitting->addItem(QStringLiteral("None"), kNoFitting);
        // Offers every code below kNoFitting except GLNFY, and only those whose selected-fitting
        // option set is nonzero.
        for (int code = 0; code < kNoFitting; ++code)
            if (code != kDistributionGLNFY && m_document.GetSelectedFittingOption(code) != 0)
                m_fitting->addItem(ToQString(GetDistributionLongName(code)), code);
        if (!SelectData(*m_fitting, fitting))
            m_fitting->setCurrentIndex(0);
    }
    OnSelchangeFitting();
    // Technique and skew are selected only after the chain has filled their lists; if a stored
    // code is no longer offered, the first entry stays selected.
    SelectData(*m_technique, technique);
    SelectData(*m_skewness, skewness);
}

void CDlgConfidence::OnSelchangeFitting()
{
    const int fitting = CurrentData(*m_fitting);
    const int previous = CurrentData(*m_technique);
    {
        const QSignalBlocker block(m_technique);
        m_technique->clear();
        const int set = fitting == kNoFitting ? 0 : m_document.GetSelectedFittingOption(fitting);
        // Methods are added in a fixed order: moments (offered for the moments bit or any
        // skew-option bit), maximum likelihood, L-moments, then L-median. None has an empty set,
        // so no technique is offered for it.
        if (set & (CDlgSelectFittings::kSetMoments | CDlgSelectFittings::kSetSkewOptions))
            m_technique->addItem(ToQString(GetMethodLongName(kMethodMOM)), kMethodMOM);
        if (set & CDlgSelectFittings::kSetMaximumLikelihood)
            m_technique->addItem(ToQString(GetMethodLongName(kMethodMLE)), kMethodMLE);
        if (set & CDlgSelectFittings::kSetLMoments)
            m_technique->addItem(ToQString(GetMethodLongName(kMethodLMOM)), kMethodLMOM);
        if (set & CDlgSelectFittings::kSetLMedian)
            m_technique->addItem(ToQString(GetMethodLongName(kMethodLMED)), kMethodLMED);
        if (!SelectData(*m_technique, previous) && m_technique->count() > 0)
            m_technique->setCurrentIndex(0);
    }
    OnSelchangeTechnique();
}

void CDlgConfidence::OnSelchangeTechnique()
{
    const int previous = CurrentData(*m_skewness);
    m_skewness->clear();
    // The skew box is disabled and left empty unless the fitting is kDistributionP3 and the
    // technique is kMethodMOM.
    const bool skewed = CurrentData(*m_fitting) == kDistributionP3 && CurrentData(*m_technique) == kMethodMOM;
    m_skewness->setEnabled(skewed);
    if (!skewed)
        return;
    const int set = m_document.GetSelectedFittingOption(kDistributionP3);
    // Skew option n is offered when bit kSetMoments << (n - 1) is set; for example, option 3 tests
    // kSetMoments << 2.
    for (int option = 1; option <= kSkewCorrectionCount; ++option)
        if (set & (CDlgSelectFittings::kSetMoments << (option - 1)))
            m_skewness->addItem(ToQString(GetSkewCorrectionName(option)), option);
    if (!SelectData(*m_skewness, previous) && m_skewness->count() > 0)
        m_skewness->setCurrentIndex(0);
}

void CDlgConfidence::accept()
{
    // The choices are read first; their store cannot fail. A failure after
    // it (the windows' update, closing the dialog) leaves the project whole,
    // and the dialog ends as OK ends it.
    bool stored = false;
    CCommandGuard::Run(this, [this, &stored] {
        const int fitting = CurrentData(*m_fitting);
        // Technique and skew are read only for codes up to kNoFitting; above it, both are written
        // as -1. For None, the emptied technique and skew boxes read -1 anyway.
        const int technique = fitting <= kNoFitting ? CurrentData(*m_technique) : -1;
        const int skewness = fitting <= kNoFitting ? CurrentData(*m_skewness) : -1;
        m_document.SetSiteCISettings(fitting, technique, skewness);
        stored = true;
        m_document.UpdateAllViewsEx(nullptr, ViewHint::kSiteFrequencyChart, m_document.GetCurrentStation());
        QDialog::accept();
    });
    if (stored)
        CDialogEnd::EndAccepted(*this);
}
