/*
 * Builds and runs a modal calculator that converts between a peak flow and its return period on
 * the active pooling group's pooled curve, for one of the distributions selected in the project.
 * Typing in either box records it as the direction and clears the other box; Calculate, Return or
 * a new distribution choice then fills the other box through CPooledFloodStatCalc. Refusals appear
 * on a warning line under the boxes that stays hidden otherwise. OnInitDialog must run before the
 * dialog is used, as RunModal does, because it fetches the document and group that every
 * calculation reads.
 */
#include "pooledui/DlgGroupFloodStatCalc.h"

#include "controls/ClosingButton.h"
#include "controls/ColorStatic.h"
#include "controls/EditFloat.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/PooledFittingsTable.h"
#include "project/PooledFloodStatCalc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

constexpr int kCalculatorCodeCount = 8;
constexpr const char* kCalculatorFlowFormat = "%.3f";
constexpr const char* kCalculatorReturnPeriodFormat = "%.2f";

constexpr const char* kCalculatorInformation =
    "Calculate peak flow for a given return period, or return period for a given peak flow. The Calculator should "
    "be used with caution, particularly beyond return periods of 2 * Record Length.\n\nFor some frequency curves, "
    "peak flows or return periods may not be calculable, in which case an error will be displayed. Refer to "
    "sections 15.1.2 and 7.3 of QOV volume 3 for information on bounded distributions.";

// The label is created without a parent; adding it to the dialog's layout gives it the dialog as
// parent.
QLabel* MakeCalculatorLabel(const char* text)
{
    return new QLabel(QString::fromUtf8(text));
}

}  // namespace

CDlgGroupFloodStatCalc::CDlgGroupFloodStatCalc(QWidget* parent) : QDialog(parent)
{
    BuildDialog();
}

void CDlgGroupFloodStatCalc::BuildDialog()
{
    setObjectName(QStringLiteral("466"));
    setWindowTitle(QStringLiteral("Flood Statistics Calculator"));
    auto* layout = new QVBoxLayout(this);

    m_information = new QLabel;
    m_information->setObjectName(QStringLiteral("1466"));
    m_information->setWordWrap(true);
    // About 70 average characters wide, so the wrapped explanation does not squeeze into a narrow
    // column.
    m_information->setMinimumWidth(m_information->fontMetrics().averageCharWidth() * 70);
    layout->addWidget(m_information);
    layout->addSpacing(8);

    layout->addWidget(MakeCalculatorLabel("Distribution"));
    auto* distributionRow = new QHBoxLayout;
    m_distribution = new QComboBox;
    m_distribution->setObjectName(QStringLiteral("1686"));
    m_distribution->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    distributionRow->addWidget(m_distribution);
    distributionRow->addStretch(1);
    layout->addLayout(distributionRow);

    auto* boxes = new QGridLayout;
    boxes->addWidget(MakeCalculatorLabel("Peak Flow m\u00b3/s"), 0, 0);
    boxes->addWidget(MakeCalculatorLabel("Return Period (years)"), 0, 2);
    m_flow = new CEditFloatNoNotify;
    m_flow->setObjectName(QStringLiteral("1592"));
    m_returnPeriod = new CEditFloatNoNotify;
    m_returnPeriod->setObjectName(QStringLiteral("1685"));
    // Wide enough for "9999999.999" (seven whole digits and three decimals) plus 12 pixels of
    // margin.
    for (CEditFloatNoNotify* edit : {m_flow, m_returnPeriod})
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("9999999.999")) + 12);
    auto* calculate = new QPushButton(QStringLiteral("<- Calculate ->"));
    calculate->setObjectName(QStringLiteral("1616"));
    // With auto-default off, Return in an edit box does not press this button; the returnPressed
    // connections below handle it instead.
    calculate->setAutoDefault(false);
    boxes->addWidget(m_flow, 1, 0);
    boxes->addWidget(calculate, 1, 1);
    boxes->addWidget(m_returnPeriod, 1, 2);
    boxes->setColumnStretch(3, 1);
    boxes->setHorizontalSpacing(24);
    layout->addLayout(boxes);

    auto* messageRow = new QHBoxLayout;
    m_warning = new QLabel;
    m_warning->setObjectName(QStringLiteral("1689"));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    m_message = new CColorStatic;
    m_message->setObjectName(QStringLiteral("1688"));
    m_message->SetTextColor(QColor(127, 0, 0));
    messageRow->addWidget(m_warning);
    messageRow->addWidget(m_message, 1);
    // The line keeps its place while hidden, so the dialog does not jump.
    for (QWidget* widget : {static_cast<QWidget*>(m_warning), static_cast<QWidget*>(m_message)})
    {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        widget->hide();
    }
    layout->addLayout(messageRow);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("2"));
    MarkClosingButton(*close);
    close->setAutoDefault(false);
    closeRow->addWidget(close);
    layout->addLayout(closeRow);

    connect(calculate, &QPushButton::clicked, this, &CDlgGroupFloodStatCalc::OnCalculate);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_flow, &CEditFloatNoNotify::changed, this, &CDlgGroupFloodStatCalc::OnFlowChanged);
    connect(m_returnPeriod, &CEditFloatNoNotify::changed, this, &CDlgGroupFloodStatCalc::OnReturnPeriodChanged);
    // Choosing another distribution recalculates at once in the last direction.
    connect(m_distribution, &QComboBox::activated, this, &CDlgGroupFloodStatCalc::OnCalculate);
    // Return calculates from the box it was pressed in (there is no default
    // button to press).
    connect(m_flow, &QLineEdit::returnPressed, this, [this] { OnReturnIn(kFlowTyped); });
    // Return sets the direction from its own box, so the result goes into the other box even when
    // the typed text did not change since the last calculation.
    connect(m_returnPeriod, &QLineEdit::returnPressed, this, [this] { OnReturnIn(kReturnPeriodTyped); });
}

void CDlgGroupFloodStatCalc::OnReturnIn(int direction)
{
    m_direction = direction;
    OnCalculate();
}

int CDlgGroupFloodStatCalc::RunModal()
{
    // Refilled on every run, so the distribution list, document and group reflect the project at
    // that moment.
    OnInitDialog();
    return CUiHooks::RunDialog(*this);
}

void CDlgGroupFloodStatCalc::OnInitDialog()
{
    m_information->setText(QString::fromLatin1(kCalculatorInformation));
    m_distribution->clear();
    m_document = GetProjectDocument();
    // Without a document the group stays null and the loop below adds no distributions.
    m_group = m_document ? m_document->GetActivePoolingGroup() : nullptr;
    m_flow->SetFormat(kCalculatorFlowFormat);
    m_returnPeriod->SetFormat(kCalculatorReturnPeriodFormat);
    m_flow->SetText(QString());
    m_returnPeriod->SetText(QString());
    bool glOffered = false;
    // Codes 0 to 7 are tried in ascending order and each selected one is added with its code as
    // item data, so code 0, when offered, always sits at index 0.
    for (int code = 0; m_document && code < kCalculatorCodeCount; ++code)
    {
        if (!m_document->IsGroupDistributionSelected(code))
            continue;
        m_distribution->addItem(QString::fromLatin1(GetPooledLongName(code)), code);
        glOffered = glOffered || code == 0;
    }
    // Nothing is chosen unless the generalised logistic is offered.
    m_distribution->setCurrentIndex(glOffered ? 0 : -1);
}

int CDlgGroupFloodStatCalc::GetSelectedCode() const
{
    const QVariant code = m_distribution->currentData();
    // With no item chosen (index -1) the data is invalid and code 0 is used.
    return code.isValid() ? code.toInt() : 0;
}

void CDlgGroupFloodStatCalc::OnFlowChanged()
{
    // Typing a flow makes the return period the result, so the stale period is cleared and any
    // earlier refusal is hidden.
    m_direction = kFlowTyped;
    HideMessage();
    m_returnPeriod->SetText(QString());
}

void CDlgGroupFloodStatCalc::OnReturnPeriodChanged()
{
    m_direction = kReturnPeriodTyped;
    HideMessage();
    m_flow->SetText(QString());
}

void CDlgGroupFloodStatCalc::OnCalculate()
{
    HideMessage();
    // The starting direction is kFlowTyped, so Calculate before any typing computes a return
    // period from the flow box.
    if (m_direction == kReturnPeriodTyped)
        CalcPeakFlow();
    else
        CalcReturnPeriod();
}

void CDlgGroupFloodStatCalc::CalcPeakFlow()
{
    const CPooledFloodStatCalc calculator(m_document, m_group);
    const CFloodStatOutcome outcome = calculator.CalcPeakFlow(GetSelectedCode(), m_returnPeriod->GetValue());
    // A refusal with an empty message changes nothing visible, and the flow box keeps whatever it
    // held.
    if (outcome.computed)
        m_flow->SetValue(outcome.value);
    else if (!outcome.message.empty())
        ShowMessage(outcome.message);
}

void CDlgGroupFloodStatCalc::CalcReturnPeriod()
{
    const CPooledFloodStatCalc calculator(m_document, m_group);
    const CFloodStatOutcome outcome = calculator.CalcReturnPeriod(GetSelectedCode(), m_flow->GetValue());
    if (outcome.computed)
    {
        m_returnPeriod->SetValue(outcome.value);
        return;
    }
    // Unlike CalcPeakFlow, a failed return period also empties its box, so no earlier result stays
    // beside the new flow.
    m_returnPeriod->SetText(QString());
    if (!outcome.message.empty())
        ShowMessage(outcome.message);
}

void CDlgGroupFloodStatCalc::ShowMessage(const std::string& text)
{
    m_message->setText(QString::fromStdString(text));
    // The colour is set again on every show.
    m_message->SetTextColor(QColor(127, 0, 0));
    m_warning->show();
    m_message->show();
}

void CDlgGroupFloodStatCalc::HideMessage()
{
    m_warning->hide();
    m_message->hide();
}
