#pragma once

// The edit-mode panel of an editable place: an Edit button whose caption
// switches between the idle caption ("Edit AM") and the editing caption
// ("Save within project"), a Cancel button shown only while editing, and an
// information picture, also shown only while editing, whose tooltip
// recommends regenerating the pooled analyses and whose click opens the help
// page on editing data.

#include <QString>
#include <QWidget>

class CIEditable;
class QLabel;
class QPushButton;

class CDlgEditModeControl : public QWidget
{
    Q_OBJECT

public:
    // The tooltip of the information picture.
    static const char* const kInfoTip;

    CDlgEditModeControl(const QString& idleCaption, const QString& editingCaption, CIEditable* editable,
                        QWidget* parent = nullptr);

    bool IsEditing() const { return m_editing; }
    // Editing, with changes since editing began or was last saved.
    bool HoldsEdits() const;

public slots:
    // Begins editing, or saves and ends it.
    void OnEdit();
    // Ends editing, putting the edited data back.
    void OnCancelEdit();
    // Opens the help page on editing data.
    void OnInfo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowState(bool editing);
    // The Edit button's click: a second click of a double click on "Save
    // within project" does not start editing again.
    void OnEditClicked();

    CIEditable* m_editable;
    QString m_idleCaption;
    QString m_editingCaption;
    bool m_editing = false;
    // The time stamp of the last press on the Edit button, and of the press
    // whose click saved (valid while m_saveKnown).
    quint64 m_pressTime = 0;
    quint64 m_saveTime = 0;
    bool m_saveKnown = false;
    QPushButton* m_editButton;
    QPushButton* m_cancelButton;
    QLabel* m_info;
};
