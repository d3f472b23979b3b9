/*
 * Builds the "Project options" pages and sheet. Each page reads its values from the project in
 * OnInitDialog, or shows fixed defaults when there is no project. Its OnOK compares each control
 * with the project and calls a setter only for differences, doing nothing without a project. The
 * General page also records that it stored something. The sheet's TellViews consumes that record
 * after Apply and on OK to send one update to the views; stores made by the confidence page send
 * none.
 */
#include "shell/PSProjectfileOptions.h"

#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>

namespace
{

const QString kDispersionMessage = QStringLiteral("Dispersion value should be in the range of 0 > dispersion < 5");
// Exclusive upper bound checked by OnKillActive; the lower bound is 0, also exclusive.
constexpr double kDispersionLimit = 5.0;
constexpr const char* kDispersionFormat = "%.3f";

// Values shown without a project.
constexpr int kNoDocumentMinimum = 80;
// Without a project, the confidence list runs from 80% to 95% (16 items) with 95% chosen, at index
// 15.
constexpr int kNoDocumentMaximum = 95;
constexpr int kNoDocumentConfidence = 95;

// Radio buttons in a group box, laid out in a column; the button ids are
// their positions.
QButtonGroup* AddRadioColumn(QGroupBox& box, const QStringList& captions, const QString& namePrefix)
{
    // The button group is owned by the box, and each button's id equals its index in captions, so
    // checkedId maps straight onto kResampleCounts or a display value.
    auto* group = new QButtonGroup(&box);
    auto* layout = new QVBoxLayout(&box);
    for (int i = 0; i < captions.size(); ++i)
    {
        auto* button = new QRadioButton(captions[i], &box);
        button->setObjectName(namePrefix + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    return group;
}

}  // namespace

// --- General

void CPPMainOptions::OnInitDialog()
{
    m_rejectedPeriods = new QCheckBox(QStringLiteral("Use QOV rejected period(s) of record"), this);
    m_rejectedPeriods->setObjectName(QStringLiteral("rejectedPeriods"));
    auto* group = new QGroupBox(QStringLiteral("POT dispersion"), this);
    m_dispersion = new CEditFloat(group);
    m_dispersion->setObjectName(QStringLiteral("dispersion"));
    m_dispersion->SetFormat(kDispersionFormat);
    auto* defaultButton = new QPushButton(QStringLiteral("Default"), group);
    defaultButton->setObjectName(QStringLiteral("defaultDispersion"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Dispersion"), group));
    row->addWidget(m_dispersion);
    row->addWidget(defaultButton);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rejectedPeriods);
    layout->addWidget(group);
    layout->addStretch();

    // With no document, the rejected-periods box keeps its unchecked start and the dispersion
    // shows the default.
    if (m_document)
    {
        // Only a stored value of exactly 1 checks the box; OnOK writes back 1 or 0.
        m_rejectedPeriods->setChecked(m_document->GetUseRejectedPeriods() == 1);
        m_dispersion->SetValue(m_document->GetPotDispersion(), kDispersionFormat);
    }
    else
    {
        m_dispersion->SetValue(kDefaultDispersion, kDispersionFormat);
    }
    connect(defaultButton, &QPushButton::clicked, this, [this] {
        m_dispersion->SetValue(kDefaultDispersion, kDispersionFormat);
        SetModified();
    });
    connect(m_rejectedPeriods, &QCheckBox::toggled, this, [this] { SetModified(); });
    connect(m_dispersion, &CEditFloat::changed, this, [this] { SetModified(); });
}

bool CPPMainOptions::OnKillActive()
{
    const double value = m_dispersion->GetValue();
    // Both bounds are strict: 0.0 and 5.0 are refused, while 4.999 passes.
    if (value > 0.0 && value < kDispersionLimit)
        return true;
    CUiHooks::MessageBox(this, kDispersionMessage, QString(), QMessageBox::NoIcon, QMessageBox::Ok);
    m_dispersion->setFocus();
    return false;
}

void CPPMainOptions::OnOK()
{
    if (!m_document)
        return;
    bool changed = false;
    const double dispersion = m_dispersion->GetValue();
    // Compared exactly, so any difference in the double counts as a change.
    if (dispersion != m_document->GetPotDispersion())
    {
        m_document->SetPotDispersion(dispersion);
        changed = true;
    }
    const int useRejected = m_rejectedPeriods->isChecked() ? 1 : 0;
    if (useRejected != m_document->GetUseRejectedPeriods())
    {
        m_document->SetUseRejectedPeriods(useRejected);
        changed = true;
    }
    // ORed in rather than assigned, so a change stored by an earlier Apply stays reported until
    // TakeChanged clears it, even if this OK changes nothing.
    m_changed = m_changed || changed;
}

// --- Confidence intervals

int CPPConfidenceIntervals::ResamplingButtonOf(int count)
{
    // Any count other than 199 and 999, whether 4999 or not, selects "High"; OnOK would then store
    // 4999 for, say, a stored 500.
    if (count == kResampleCounts[0])
        return 0;
    if (count == kResampleCounts[1])
        return 1;
    return 2;
}

int CPPConfidenceIntervals::DisplayButtonOf(unsigned display)
{
    // Display values 0 and 1 map to their own buttons; 2 and above, e.g. 7, map to "Resampled",
    // which OnOK stores as 2.
    return display < 2 ? static_cast<int>(display) : 2;
}

void CPPConfidenceIntervals::OnInitDialog()
{
    auto* outer = new QGroupBox(QStringLiteral("Confidence intervals based on balanced resampling"), this);
    auto* resamplingBox = new QGroupBox(QStringLiteral("Resampling"), outer);
    m_resampling = AddRadioColumn(*resamplingBox, {QStringLiteral("Low"), QStringLiteral("Middle"),
                                                   QStringLiteral("High")},
                                  QStringLiteral("resampling"));
    auto* seedBox = new QGroupBox(QStringLiteral("Seed"), outer);
    m_useTime = new QCheckBox(QStringLiteral("Use time"), seedBox);
    m_useTime->setObjectName(QStringLiteral("useTime"));
    m_seed = new CEditInt(seedBox);
    m_seed->setObjectName(QStringLiteral("seed"));
    auto* seedLayout = new QFormLayout(seedBox);
    seedLayout->addRow(m_useTime);
    seedLayout->addRow(QStringLiteral("Seed"), m_seed);
    auto* displayBox = new QGroupBox(QStringLiteral("Display on graphs"), outer);
    m_display = AddRadioColumn(*displayBox, {QStringLiteral("Not"), QStringLiteral("Percentile"),
                                             QStringLiteral("Resampled")},
                               QStringLiteral("display"));
    m_confidence = new QComboBox(outer);
    m_confidence->setObjectName(QStringLiteral("confidence"));

    auto* confidenceRow = new QHBoxLayout;
    confidenceRow->addWidget(new QLabel(QStringLiteral("Confidence"), outer));
    confidenceRow->addWidget(m_confidence);
    confidenceRow->addStretch();
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(resamplingBox);
    boxes->addWidget(seedBox);
    boxes->addWidget(displayBox);
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->addLayout(boxes);
    outerLayout->addLayout(confidenceRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outer);
    layout->addStretch();

    int minimum = kNoDocumentMinimum;
    int maximum = kNoDocumentMaximum;
    int confidence = kNoDocumentConfidence;
    int seed = 0;
    bool useTime = true;
    int count = kResampleCounts[0];
    unsigned display = 0;
    // Every value is read from the project when there is one; otherwise the no-document defaults
    // stand: 80-95%, 95%, seed 0, clock seeding on, 199 resamples, no display.
    if (m_document)
    {
        m_document->GetCIRange(minimum, maximum);
        confidence = m_document->GetConfidenceLevel();
        seed = m_document->GetRandomSeed();
        useTime = m_document->GetSeedUseTime() == 1;
        count = m_document->GetResamplingCount();
        display = m_document->GetCIDisplay();
    }
    // Kept so OnOK can turn the list index back into a percent, since the list's first item is the
    // minimum.
    m_minimum = minimum;
    for (int percent = minimum; percent <= maximum; ++percent)
        m_confidence->addItem(QString::fromStdString(fmt::format("{}%", percent)));
    // Example: range 80-95 and confidence 90 give index 10; a level outside the range, say 99,
    // leaves no item current, and OnOK then keeps the project's level.
    m_confidence->setCurrentIndex(confidence >= minimum && confidence <= maximum ? confidence - minimum : -1);
    m_seed->SetValue(seed, "%d");
    m_useTime->setChecked(useTime);
    // The seed edit is usable only while clock seeding is off; the toggle handler below keeps this
    // in step.
    m_seed->setEnabled(!useTime);
    m_resampling->button(ResamplingButtonOf(count))->setChecked(true);
    m_display->button(DisplayButtonOf(display))->setChecked(true);

    connect(m_useTime, &QCheckBox::toggled, this, [this](bool checked) {
        m_seed->setEnabled(!checked);
        SetModified();
    });
    connect(m_resampling, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    connect(m_display, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    connect(m_seed, &CEditInt::changed, this, [this] { SetModified(); });
    connect(m_confidence, &QComboBox::activated, this, [this] { SetModified(); });
}

void CPPConfidenceIntervals::OnOK()
{
    if (!m_document)
        return;
    // checkedId is -1 when no button is checked; the clamp turns that into the first button, so
    // 199 resamples.
    const int count = kResampleCounts[std::max(0, m_resampling->checkedId())];
    if (count != m_document->GetResamplingCount())
        m_document->SetResamplingCount(count);
    // Same clamp: no checked display button counts as 0.
    const unsigned display = static_cast<unsigned>(std::max(0, m_display->checkedId()));
    if (display != m_document->GetCIDisplay())
        m_document->SetCIDisplay(display);
    const int useTime = m_useTime->isChecked() ? 1 : 0;
    if (useTime != m_document->GetSeedUseTime())
        m_document->SetSeedUseTime(useTime);
    // With the clock as seed the edit shows the time, which is no seed of
    // the user's.
    if (!useTime && m_seed->GetValue() != m_document->GetRandomSeed())
    {
        m_document->SetRandomSeed(m_seed->GetValue());
        // Only the seed change also marks the project modified here.
        m_document->SetModifiedFlag(true);
    }
    if (m_confidence->currentIndex() >= 0)
    {
        // Index 10 with m_minimum 80 gives 90%.
        const int confidence = m_confidence->currentIndex() + m_minimum;
        if (confidence != m_document->GetConfidenceLevel())
            m_document->SetConfidenceLevel(confidence);
    }
}

// --- The sheet

CPSProjectfileOptions::CPSProjectfileOptions(CDocTarnelQOV* document, QWidget* parent)
    : CPropertySheetBase(QStringLiteral("Project options"), parent), m_document(document)
{
    setObjectName(QStringLiteral("projectOptions"));
    // Each page belongs to the sheet from the moment it is made, so that a
    // constructor stopped by a later allocation takes it down with the sheet.
    m_main = new CPPMainOptions(document);
    m_main->setParent(this);
    m_confidence = new CPPConfidenceIntervals(document);
    m_confidence->setParent(this);
    AddPage(m_main);
    AddPage(m_confidence);
    // Apply stores the pages first (the base's connection), then tells.
    connect(GetApplyButton(), &QPushButton::clicked, this, &CPSProjectfileOptions::TellViews);
}

void CPSProjectfileOptions::accept()
{
    // HasStoredChoices reports true from here on.
    m_stored = true;
    TellViews();
    CPropertySheetBase::accept();
}

void CPSProjectfileOptions::TellViews()
{
    // TakeChanged clears the flag, so Apply followed by OK with no further change sends the update
    // once; the first mask names the station bits, the second the group bits.
    if (m_main->TakeChanged() && m_document)
        m_document->UpdateViewsOfCurrentObjects(ViewHint::kStationBits, ViewHint::kGroupBits);
}

int RunProjectOptionsSheet(CDocTarnelQOV& document, QWidget* parent)
{
    // The sheet lives on the stack for the modal run and, as the pages' parent, takes them down
    // with it on return.
    CPSProjectfileOptions sheet(&document, parent);
    return sheet.DoModal();
}
