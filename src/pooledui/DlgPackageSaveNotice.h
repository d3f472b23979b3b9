#pragma once

// The notice in front of the main window while the package mode's save
// writes the Velmora file set: "Saving the Velmora file set." and, group by
// group, "Pooling group i of n. Please wait...".

#include "shell/WaitNoticeDialog.h"

class CDlgPackageSaveNotice : public CWaitNoticeDialog
{
    Q_OBJECT

public:
    CDlgPackageSaveNotice(int groupCount, QWidget* parent = nullptr);

    // Shows the group's line (index from 0) and paints it at once.
    void ShowGroup(int index);

    static QString GroupText(int index, int count);

private:
    int m_groupCount;
};
