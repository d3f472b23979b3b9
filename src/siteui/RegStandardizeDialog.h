#pragma once

// The standardisation editors of the single-site and pooled analyses. Each
// edits a working option and, on OK, stores it in its record (the record
// marks itself modified only when the option changed); Cancel leaves the
// record alone.
//
// The pooled editor offers only "Standardised by median": its "Standardised
// by mean" button is shown disabled, since the pooled analysis standardises
// by the median whatever is chosen.

#include <QDialog>

class CDlgRegStandardize;
class CDlgStandardize;
class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// Checks the one button (none when null) of an exclusive group; the group
// can show no button checked, which an exclusive group cannot by itself.
void CheckOnlyButton(QButtonGroup& group, QRadioButton* button);

class CRegStandardizeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRegStandardizeDialog(CDlgRegStandardize& record, QWidget* parent = nullptr);

    // Shows the option and makes it the working option; the pooled editor
    // always shows "Standardised by median".
    virtual void SetOption(int option);
    int GetWorkingOption() const { return m_working; }

    void accept() override;

protected:
    // For the single-site editor, which lays out its own buttons.
    CRegStandardizeDialog(CDlgRegStandardize& record, QWidget* parent, bool pooled);
    QRadioButton* MakeMedianButton();
    void SetWorkingOption(int option) { m_working = option; }

    CDlgRegStandardize& m_record;
    QButtonGroup* m_buttons = nullptr;
    QRadioButton* m_median = nullptr;  // 1041

private:
    int m_working;
};

class CStandardizeDialog : public CRegStandardizeDialog
{
    Q_OBJECT

public:
    explicit CStandardizeDialog(CDlgStandardize& record, QWidget* parent = nullptr);

    // "Standardised by median" for 1, "Not standardised" for 3, neither for
    // the options the editor does not offer (0 and 2).
    void SetOption(int option) override;

private:
    QRadioButton* m_notStandardised = nullptr;  // 1039
};
