#pragma once

// One row of the catchment descriptors page: the descriptor's name, its value
// and an "Edit" button that opens the descriptor editor. A saved edit shows
// the new value, marks the station that owns the descriptor as edited and
// announces it with hint 1.

#include <QWidget>

class CDataValueBase;
class CStation;
class QLabel;
class QPushButton;

class CDialogEntryChild : public QWidget
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 244;
    // The hint a saved edit sends with the station.

    // value: the descriptor shown (not owned); station: the station whose
    // descriptors hold it (not owned), the one an edit marks and announces.
    CDialogEntryChild(QWidget* parent, CDataValueBase* value, CStation* station);

    // Shows the descriptor's name and display text.
    void OnInitDialog();

    QString GetLabelText() const;
    QString GetValueText() const;
    CDataValueBase* GetValue() const { return m_value; }
    CStation* GetStation() const { return m_station; }
    QPushButton* GetEditButton() const { return m_edit; }

public slots:
    // Runs the descriptor editor; after a saved edit: the new value text,
    // the station marked as edited, then hint 1 with the station.
    void OnEdit();

private:
    QLabel* m_name;       // 1399
    QLabel* m_valueText;  // 1400
    QPushButton* m_edit;  // 1398
    CDataValueBase* m_value;
    CStation* m_station;
};
