#pragma once

// "Comments": edits the comment a pooling group keeps for one station. The
// caller reads the group's comment, runs the dialog and on OK stores
// GetComment() under the station's number.
//
// Typing and pasting stop at kCommentLimit characters (code points: an
// emoji counts once); a stored comment is never cut. A longer one (pasted
// into the project file elsewhere) is shown whole, can be shortened but not
// made longer than it was stored (cut and pasted back, it comes back whole),
// and comes back unchanged, to the byte, unless the user edits it. When typed or pasted text does not fit, what fits is taken,
// never part of a character, and a box says the rule that applied and how
// much was left out.

#include <QDialog>
#include <QString>

#include "text/ExtString.h"

class CPoolingGroup;
class CStation;
class QLabel;
class QPlainTextEdit;

class CDlgGroupSuitabilityComments : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCommentLimit = 2048;

    CDlgGroupSuitabilityComments(CStation& station, const CExtString& comment, QWidget* parent = nullptr);

    // The edited text; the comment given, unchanged, while the text shown
    // has not been changed.
    CExtString GetComment() const;

    // Closes the dialog under the command guard: a failure keeps it open
    // and is told.
    void accept() override;

private:
    // After each change of the text: an insertion that would take the text
    // past the limit, or past the stored comment's length when that is
    // longer, keeps only what fits, and the user is told.
    void LimitText();
    // The count of characters below the edit.
    void ShowLength();

    CExtString m_comment;  // as given
    QString m_shown;       // the text shown at first
    QString m_text;        // the text after the last change taken
    QPlainTextEdit* m_edit = nullptr;  // 1592
    QLabel* m_length = nullptr;
};

// Installs the dialog as the program's comments runner (controls area):
// (station, comment) -> the edited comment, or nothing on Cancel.
void RegisterGroupCommentDialog();

// The comment buttons of the pooled pages. The dialog runs (through the
// comments runner) with the comment the group keeps for the station, as a
// member or rejected station or as a donor candidate; a comment that differs
// from it is stored, and every view is told with the group bits and the
// group (without the group as hint object the document would drop its
// current pooling group). Cancel, and OK on the comment as it was, store
// nothing and mark nothing: an empty entry is not a change.
void EditGroupStationComment(CPoolingGroup& group, CStation& station);
void EditGroupDonorComment(CPoolingGroup& group, CStation& station);
