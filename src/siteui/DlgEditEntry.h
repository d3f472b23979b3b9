#pragma once

// "Edit Catchment Descriptor": the descriptor's name and its value as text
// to edit. "Save in project" (also Return in the value edit) reads the text
// in the descriptor's own type and range and stores it; a text the
// descriptor refuses leaves the dialog open with a message that says what
// the descriptor takes (its kind of number and range). A text that
// differs from the shown one only in letter case changes nothing.

#include <QDialog>

class CDataValueBase;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgEditEntry : public QDialog
{
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 246;
    static constexpr const char* kEditFailedText = "Error: The edit was not successful.";

    // value: the descriptor to edit (not owned).
    CDlgEditEntry(QWidget* parent, CDataValueBase* value);

    // Name, value text, tooltip and an empty message; run by Run.
    void OnInitDialog();
    // OnInitDialog, then the dialog through the modal hook; its result.
    int Run();

    // Whether a new value was stored.
    bool IsSaved() const { return m_saved; }
    QLineEdit* GetValueEdit() const { return m_edit; }
    QLabel* GetMessageStatic() const { return m_message; }
    QPushButton* GetInfoPicture() const { return m_info; }

public slots:
    // "Save in project".
    void OnSave();
    // The information picture: the documentation page on editing data.
    void OnInfo();

protected:
    // Return in the value edit has already saved through the edit's own
    // signal; it does not press the default button a second time.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The refusal: the first line, then what the descriptor takes.
    QString RefusalText() const;

    CDataValueBase* m_value;
    QLabel* m_message;  // 1406
    QLineEdit* m_edit;  // 1403
    QLabel* m_name;     // 1405
    QPushButton* m_save;  // 1404
    QPushButton* m_info;  // 1672
    bool m_saved = false;
};
