/*
 * Sets the fixed wait-notice texts and the object name verifyPeakFlows.
 */
#include "shell/DlgVerifyPeakFlows.h"

CDlgVerifyPeakFlows::CDlgVerifyPeakFlows(QWidget* parent)
    : CWaitNoticeDialog(QStringLiteral("Verifying Peak Flow Dataset."), QStringLiteral("Please wait..."), parent)
{
    setObjectName(QStringLiteral("verifyPeakFlows"));
}
