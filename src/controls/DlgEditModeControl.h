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

    CIEditable* m_editable;
    QString m_idleCaption;
    QString m_editingCaption;
    bool m_editing = false;
    QPushButton* m_editButton;
    QPushButton* m_cancelButton;
    QLabel* m_info;
};
