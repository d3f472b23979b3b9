#include "pooledui/DlgPackageSaveNotice.h"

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
    // A longer line widens the notice, which stays centred; the windows
    // behind repaint what earlier notices covered.
    SetSecondText(GroupText(index, m_groupCount));
    ShowNow();
}
