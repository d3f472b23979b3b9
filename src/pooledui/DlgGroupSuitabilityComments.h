#pragma once

// "Comments": edits the comment a pooling group keeps for one station. The
// caller reads the group's comment, runs the dialog and on OK stores
// GetComment() under the station's number.

#include <QDialog>

#include "series/ExtString.h"

class CStation;
class QPlainTextEdit;

class CDlgGroupSuitabilityComments : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCommentLimit = 2048;

    CDlgGroupSuitabilityComments(CStation& station, const CExtString& comment, QWidget* parent = nullptr);

    // The edited text.
    CExtString GetComment() const;

private:
    void LimitText();

    QPlainTextEdit* m_edit = nullptr;  // 1592
};

// Installs the dialog as the program's comments runner (controls area):
// (station, comment) -> the edited comment, or nothing on Cancel.
void RegisterGroupCommentDialog();
