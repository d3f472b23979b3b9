/*
 * Builds the flood statistics calculator and runs its two conversions. A peak flow typed in one
 * box becomes a return period, and a return period typed in the other becomes a peak flow. Each
 * result is shown in a selectable label beside its button. Both conversions go through the core's
 * text functions with the fitting held in m_distribution, m_method and m_skew, which SetFitting
 * changes only for accepted values. SetDocument must be called first, because both handlers return
 * at once without a document or its current station.
 */
#include "siteui/DlgCalculateRP.h"

#include "controls/ControlPictures.h"
#include "controls/EditFloat.h"
#include "controls/ExtendedButton.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"
#include "project/SingleFittingTable.h"
#include "series/FittingCodes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Both boxes show three decimals, and a new box reads 0.000 until something is typed in it.
constexpr const char* kBoxFormat = "%.3f";
// The highest distribution code SetFitting accepts; with the lower bound of 0, the nine codes 0 to
// 8 are taken.
constexpr int kLastFittingCode = 8;

CEditFloat* MakeBox(const char* id)
{
    auto* box = new CEditFloat;
    box->setObjectName(QString::fromLatin1(id));
    box->SetFormat(kBoxFormat);
    box->SetValue(0.0);
    return box;
}

QLabel* MakeResult(const char* id)
{
    auto* result = new QLabel;
    result->setObjectName(QString::fromLatin1(id));
    result->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    result->setMinimumWidth(100);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return result;
}

// The caption doubles as the tooltip, and ShowNormalImage puts up the plain picture before any
// hover happens.
CExtendedButton* MakeButton(int picture, int hover, const char* id, const char* caption)
{
    auto* button = new CExtendedButton(picture, hover);
    button->setObjectName(QString::fromLatin1(id));
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(caption));
    button->ShowNormalImage();
    return button;
}

}  // namespace

CDlgCalculateRP::CDlgCalculateRP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Flood statistics calculator"));
    auto* layout = new QVBoxLayout(this);

    auto* explanation = new QLabel(QString::fromLatin1(kExplanation));
    explanation->setObjectName(QStringLiteral("1466"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto* grid = new QGridLayout;
    m_peakFlow = MakeBox("1318");
    m_returnPeriod = MakeBox("1050");
    m_calcReturnPeriod = MakeButton(ControlPicture::kCalculateRp, ControlPicture::kCalculateRpHover, "1414", "Calc RP");
    m_calcPeakFlow = MakeButton(ControlPicture::kCalculatePf, ControlPicture::kCalculatePfHover, "1415", "Calc PF");
    m_returnPeriodResult = MakeResult("1458");
    m_peakFlowResult = MakeResult("1459");
    grid->addWidget(new QLabel(QStringLiteral("Peak Flow (m^3/s)")), 0, 0);
    grid->addWidget(m_peakFlow, 0, 1);
    grid->addWidget(m_calcReturnPeriod, 0, 2);
    grid->addWidget(m_returnPeriodResult, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Return period (y)")), 1, 0);
    grid->addWidget(m_returnPeriod, 1, 1);
    grid->addWidget(m_calcPeakFlow, 1, 2);
    grid->addWidget(m_peakFlowResult, 1, 3);
    // Only the result column grows, so widening the dialog gives the extra room to the result
    // labels.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("1"));
    layout->addWidget(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_calcReturnPeriod, &QAbstractButton::clicked, this, &CDlgCalculateRP::OnCalcReturnPeriod);
    connect(m_calcPeakFlow, &QAbstractButton::clicked, this, &CDlgCalculateRP::OnCalcPeakFlow);
    // Return calculates from the box it was pressed in.
    connect(m_peakFlow, &QLineEdit::returnPressed, this, &CDlgCalculateRP::OnCalcReturnPeriod);
    connect(m_returnPeriod, &QLineEdit::returnPressed, this, &CDlgCalculateRP::OnCalcPeakFlow);
    explanation->setMinimumWidth(440);
}

void CDlgCalculateRP::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter in either box is dropped here because that box's returnPressed has already
    // run the matching calculation. If it were passed on, QDialog would also take its
    // default-button action. Keys pressed elsewhere keep QDialog's handling.
    const bool inBox = focusWidget() == m_peakFlow || focusWidget() == m_returnPeriod;
    if (inBox && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return;
    QDialog::keyPressEvent(event);
}

void CDlgCalculateRP::SetFitting(int distribution, int method, int skew)
{
    // Each argument is checked on its own and out-of-range values are ignored rather than clamped.
    // For example, SetFitting(12, m, 0) leaves distribution and skew unchanged while m is still
    // taken if it is one of the four method codes.
    if (distribution >= 0 && distribution <= kLastFittingCode)
        m_distribution = distribution;
    if (method == kMethodLMOM || method == kMethodLMED || method == kMethodMOM || method == kMethodMLE)
        m_method = method;
    if (skew >= 1 && skew <= kSkewCorrectionCount)
        m_skew = skew;
}

void CDlgCalculateRP::OnCalcReturnPeriod()
{
    if (!m_document || !m_document->GetCurrentStation())
        return;
    // A flow must be positive: a negative or zero one is refused, not
    // computed with its sign dropped.
    const double peakFlow = m_peakFlow->GetValue();
    // Both tests are needed. The leading '-' in the trimmed text catches a sign the parsed value
    // may not carry, and !(peakFlow > 0.0) catches 0 and also a NaN, which peakFlow <= 0.0 would
    // let through.
    if (m_peakFlow->text().trimmed().startsWith(QLatin1Char('-')) || !(peakFlow > 0.0))
    {
        // The old result is cleared so that a stale return period is not left beside the refused
        // flow, and focus goes back to the box for retyping.
        m_returnPeriodResult->clear();
        CUiHooks::Beep();
        CUiHooks::MessageBox(this, QStringLiteral("The peak flow must be a number greater than 0 m\u00b3/s."),
                             windowTitle(), QMessageBox::Warning, QMessageBox::Ok);
        m_peakFlow->setFocus();
        return;
    }
    const std::string text = CalcReturnPeriodText(*m_document, *m_document->GetCurrentStation(), m_distribution,
                                                  m_method, m_skew, peakFlow);
    m_returnPeriodResult->setText(QString::fromStdString(text));
}

void CDlgCalculateRP::OnCalcPeakFlow()
{
    if (!m_document || !m_document->GetCurrentStation())
        return;
    // The return period is passed as parsed, with no check here, so what a zero or negative period
    // yields is left to CalcPeakFlowText.
    const std::string text = CalcPeakFlowText(*m_document, *m_document->GetCurrentStation(), m_distribution,
                                              m_method, m_skew, m_returnPeriod->GetValue());
    m_peakFlowResult->setText(QString::fromStdString(text));
}
