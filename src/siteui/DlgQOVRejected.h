#pragma once

// The question the record pages ask when an edit touches a rejected period:
// delete the period with the data inside it (choice 0), accept the data as
// valid and drop the period (choice 1), or, when data are being added, keep
// the period and add the data to it (choice 2).
//
// Forms: adding (a typed date: nothing set, the second option selected),
// adding from a flow edit (choice 0, the first option selected) and deleting
// (choice 1, adding 0: two options, the second selected).

#include <QDialog>

class QLabel;
class QRadioButton;

class CDlgQOVRejected : public QDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 160;

    // Choice 1, adding form.
    explicit CDlgQOVRejected(QWidget* parent = nullptr);

    // Only 0, 1 and 2 are taken; other values are ignored.
    void SetChoice(int choice);
    void SetAdding(int adding) { m_adding = adding; }
    int GetChoice() const { return m_choice; }

    // Sets the message and the options for the form; run by Run before the
    // dialog shows.
    void OnInitDialog();
    // OnInitDialog, then the dialog through the modal hook; its result.
    int Run();

private:
    QLabel* m_message;
    QRadioButton* m_delete;  // 1058, choice 0
    QRadioButton* m_accept;  // 1059, choice 1
    QRadioButton* m_add;     // 1060, choice 2
    int m_choice = 1;
    int m_adding = 1;
};
