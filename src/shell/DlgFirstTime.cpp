#include "shell/DlgFirstTime.h"

CDlgFirstTime::CDlgFirstTime(QWidget* parent)
    : CWaitNoticeDialog(QStringLiteral("Loading stations to the Station Manager."), QStringLiteral("Please wait..."),
                        parent)
{
    setObjectName(QStringLiteral("firstTime"));
}
