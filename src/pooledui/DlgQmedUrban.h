#pragma once

// "QMED urbanisation parameters" for a 2008 project: the default UAF of the
// site's URBEXT2000 beside a user UAF from an urban area, PRimp and
// impervious factor. OK with "User Defined" refuses inputs out of range
// (message, focus on the edit, dialog kept); OK stores the choice in the
// pooling group (see CQmedUrban2008Model). Cancel changes nothing.

#include <memory>

#include <QDialog>

#include "project/IHost.h"

class QAbstractButton;
class CDocTarnelQOV;
class CEditFloat;
class CPoolingGroup;
class CQmedUrban2008Model;
class QButtonGroup;
class QLabel;

class CDlgQmedUrban : public QDialog
{
    Q_OBJECT

public:
    CDlgQmedUrban(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent = nullptr);
    ~CDlgQmedUrban() override;

    void accept() override;

private:
    void BuildControls();
    void OnInitDialog();
    void OnChoice();
    void OnEditChange(CEditFloat* edit);
    void FillUserColumn();
    void FillUAFs();

    CDocTarnelQOV& m_document;
    std::unique_ptr<CQmedUrban2008Model> m_model;
    bool m_filling = false;
    QButtonGroup* m_choice = nullptr;  // 1374 Default, 1390 User Defined
    CEditFloat* m_urbanArea = nullptr;  // 1529
    CEditFloat* m_primp = nullptr;      // 1530
    CEditFloat* m_factor = nullptr;     // 1516
    QAbstractButton* m_help = nullptr;     // 1597
};

// Runs the 2008 or 2025 dialog through the modal hook.
HostDialogResult RunQmedUrbanDialog(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);
HostDialogResult RunQmedUrban2025Dialog(CDocTarnelQOV& document, CPoolingGroup& group, QWidget* parent);

// Attaches both dialogs to the dashboard's urbanisation command (the
// program's start calls it once).
void RegisterQmedUrbanDialogs();
