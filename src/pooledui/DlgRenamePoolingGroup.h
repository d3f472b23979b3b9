#pragma once

// "Rename Pooling-group": the group's name in an edit that takes names as
// the new-group dialog does (SetUpGroupNameEdit); OK is offered only while
// the edit holds text, and hands the trimmed text to the group's name setter
// (which keeps the old name for a blank text). The caller renames
// the group's tree item afterwards.

#include <QDialog>
#include <QString>

class CPoolingGroup;
class QLineEdit;
class QPushButton;

class CDlgRenamePoolingGroup : public QDialog
{
    Q_OBJECT

public:
    CDlgRenamePoolingGroup(QWidget* parent, CPoolingGroup& group);

    void accept() override;

private:
    void OnEditChange();

    CPoolingGroup& m_group;
    QLineEdit* m_edit = nullptr;  // 1396
    QString m_shownName;          // the name as the edit first showed it
    QPushButton* m_ok = nullptr;  // 1
};

// Runs the dialog on the group through the modal hook; true on OK.
bool RunRenamePoolingGroupDialog(CPoolingGroup& group, QWidget* parent);
