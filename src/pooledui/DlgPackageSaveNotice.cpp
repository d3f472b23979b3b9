#include "pooledui/DlgPackageSaveNotice.h"

#include <QCoreApplication>
#include <QLabel>

CDlgPackageSaveNotice::CDlgPackageSaveNotice(int groupCount, QWidget* parent)
    : CWaitNoticeDialog(QStringLiteral("Saving the Velmora file set."), GroupText(0, groupCount), parent),
      m_groupCount(groupCount)
{
    setObjectName(QStringLiteral("packageSaveNotice"));
}

QString CDlgPackageSaveNotice::GroupText(int index, int count)
{
    return QStringLiteral("Pooling group %1 of %2. Please wait...").arg(index + 1).arg(count);
}

void CDlgPackageSaveNotice::ShowGroup(int index)
{
    if (auto* line = findChild<QLabel*>(QStringLiteral("noticeWaitText")))
        line->setText(GroupText(index, m_groupCount));
    // A longer line widens the notice, which stays centred.
    Centre();
    raise();
    // Paint now, and let the windows behind repaint what earlier notices
    // covered; the user's input waits until the save is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
